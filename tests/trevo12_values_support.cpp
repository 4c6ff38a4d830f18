// The values IRIO4D should have on the trevo12 fixture, and Header Array
// files opened and read back.
#include "trevo12_values_support.h"

#include <array>
#include <cstdlib>
#include <optional>
#include <span>

#include "auxfiles_support.h"
#include "cmf/data_files.h"
#include "core/textfield.h"
#include "har/header_transfer.h"
#include "har/v3_arrays.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/projection_map.h"
#include "model/rwd_statements.h"
#include "model/subset_statements.h"
#include "model/engine_counts.h"
#include "model/coef_tables.h"
#include "run/trevo12_numbers.h"
#include "sys/close.h"
#include "sys/filetest_support.h"
#include "sys/open.h"
#include "sys/units.h"

namespace hv::trevo12test {

std::vector<float> irio4d_reference(std::int32_t only_com) {
  std::vector<float> v(16, 0.0f);
  for (std::int32_t ind = 1; ind <= 2; ++ind)
    for (std::int32_t src = 1; src <= 2; ++src)
      for (std::int32_t dst = 1; dst <= 2; ++dst)
        for (std::int32_t com = 1; com <= 2; ++com) {
          if (only_com != 0 && com != only_com) continue;
          const std::int32_t i = src + 2 * (ind - 1), j = com + 2 * (dst - 1);
          v[static_cast<std::size_t>(ind + 2 * (src - 1) + 4 * (dst - 1) + 8 * (com - 1) - 1)] =
              static_cast<float>(i + 4 * (j - 1));
        }
  return v;
}

std::int32_t open_har(const std::string& path, const char* status, const char* unit_name) {
  std::int32_t u = 0;
  std::string d(unit_name), e(70, ' ');
  hvuni2("new", u, d, e);
  bool ok = false;
  opflpn(u, path, status, "header", ok, e);
  if (!ok) std::abort();
  return u;
}

void formula20() {
  std::string e(70, ' ');
  const float* flow = auxtest::real_values(trevo12::kFlow);
  float* irio = auxtest::real_values(trevo12::kIrio4d);
  const std::int32_t* si2src = mgctp_ints(trevo12::kSi2Src, e);
  const std::int32_t* si2ind = mgctp_ints(trevo12::kSi2Ind, e);
  const std::int32_t* cd2com = mgctp_ints(trevo12::kCd2Com, e);
  const std::int32_t* cd2dst = mgctp_ints(trevo12::kCd2Dst, e);
  for (std::int32_t i = 0; i < 4; ++i)
    for (std::int32_t j = 0; j < 4; ++j)
      irio[(si2ind[i] - 1) + 2 * (si2src[i] - 1) + 4 * (cd2dst[j] - 1) + 8 * (cd2com[j] - 1)] = flow[i + 4 * j];
}

void start_first_pass() {
  std::string e(70, ' ');
  Mqmgcom1& m = mqmgcom1();
  for (std::int32_t g = 1; g <= m.numig; ++g) m.doig[static_cast<std::size_t>(g - 1)] = 'y';
  Mgrun1& run = mgrun1();
  std::string d = "WRUN  ";
  hvuni2("new", run.wrun, d, e);
  bool ok = false;
  opflpn(run.wrun, tf_trim(m.afn(2, 1)), "new", "header", ok, e);
  run.lfnowr = 2;
  run.lffowr = 'h';
  run.wrfsno = 1;
  run.dowr = true;
  run.calc1 = true;
  mgrun1().fstpas = true;
}

void statement_pass() {
  std::string e(70, ' ');
  Mqmgcom1& m = mqmgcom1();
  const auto at = [](std::int32_t n) { return static_cast<std::size_t>(n - 1); };
  for (std::int32_t c = 1; c <= m.numcs; ++c)
    for (std::int32_t k = 1; k <= 7; ++k)
      m.csdim[at7(m.mmncs, c, k)] =
          k <= m.csnind[at(c)] ? m.ssz[at(m.csstn[at(m.csstnp[at(c)] + k - 1)])] : 1;
  start_first_pass();
  dxinc1().echo1 = true;
  for (std::int32_t g = 1; g <= m.numig; ++g) {
    const std::string& tp = m.igtp[at(g)];
    if (tp == "ss") {
      mgniss(g, e);
    } else if (tp == "mf") {
      mgpmp(m.igtbn[at(g)], e);
    } else if (tp == "rd" || tp == "wr" || tp == "ds") {
      mgdorwd(g, e);
    } else if (tp == "fm" && m.igtbn[at(g)] == 2) {
      formula20();
    }
  }
  clnwhf(mgrun1().wrun, "keep", e);
}

HeaderRead read_header(const std::string& path, const std::string& header, bool integers) {
  HeaderRead r;
  const std::int32_t u = filetest::new_unit();
  bool ok = false;
  std::string e(70, ' ');
  opflpn(u, path, "old", "header", ok, e);
  if (!ok) return r;
  translate_header_info(u, str(header), std::nullopt, &r.basic, &r.se);
  std::array<std::int64_t, 15> dims, ones;
  dims.fill(1);
  ones.fill(1);
  std::int64_t total = 1;
  for (std::int32_t k = 0; k < r.basic.numdims; ++k) {
    dims[static_cast<std::size_t>(k)] = r.basic.sizearrayi8[static_cast<std::size_t>(k)];
    r.dims.push_back(dims[static_cast<std::size_t>(k)]);
    total *= dims[static_cast<std::size_t>(k)];
  }
  r.values.assign(static_cast<std::size_t>(total), -1.0f);
  r.ints.assign(static_cast<std::size_t>(total), -1);
  getv3_args g;
  g.readunit = u;
  g.header = header;
  g.dimarray = dims;
  g.readintosingle = !integers;
  g.sizesinglearray = total;
  g.singlearr = array_view<float>(std::span<float>(r.values));
  g.readintoint = integers;
  g.sizeintarray = total;
  g.intarr = array_view<std::int32_t>(std::span<std::int32_t>(r.ints));
  g.stposarray = ones;
  g.hmtoreadarray = dims;
  std::string lname(1024, ' ');
  std::int32_t nd = 0;
  // The read fills records of its own; those above stay as the header's
  // records gave them.
  tphasetandeltinfo se;
  tphabasicinfo basic;
  getv3hace(g, lname, nd, se, basic, e);
  clseq(u, "keep", e);
  r.lname = std::string(tf_trim(basic.longname));
  return r;
}

}  // namespace hv::trevo12test
