// The averages of the AVC file.
#include "run/avc_file.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <span>
#include <vector>

#include "cmf/result_units.h"
#include "core/arith.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/header_transfer.h"
#include "har/v3_arrays.h"
#include "model/array_sizes.h"
#include "model/coef_tables.h"
#include "model/coef_write.h"
#include "model/mqmgcom1.h"
#include "run/cvl_files.h"
#include "sys/close.h"
#include "sys/inquire.h"
#include "sys/open.h"
#include "sys/switches.h"
#include "sys/units.h"

namespace hv {

namespace {

constexpr char kMgwavc[] = "MGWAVC";

std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

[[noreturn]] void stop(std::string& errmes, std::string_view text, std::int32_t cls) {
  tf_set_message(errmes, text);
  error_stop(kMgwavc, errmes, cls);
  std::abort();
}

std::int32_t new_unit(const char* desc, std::string& errmes) {
  std::int32_t u = 0;
  std::string d = desc;
  hvuni2("new", u, d, errmes);
  return u;
}

// A work array of 2n entries; a failure stops as an allocation error.
template <class T>
std::vector<T> work_array(std::int64_t n, std::string& errmes) {
  try {
    return std::vector<T>(static_cast<std::size_t>(2 * n));
  } catch (const std::bad_alloc&) {
    error_stop(kMgwavc, errmes, alloc_err_id, 5014);
    std::abort();
  }
}

// Coefficient c's header of the file on `unit` into positions
// `start`..`start` + n - 1 of the work array.
template <class T>
void read_values(std::int32_t unit, const std::string& header, std::span<const std::int64_t> dims,
                 std::vector<T>& w, std::int64_t start, std::string& errmes) {
  std::array<std::int64_t, 15> ones;
  ones.fill(1);
  getv3_args g;
  g.readunit = unit;
  g.header = header;
  g.dimarray = dims;
  g.stposarray = ones;
  g.hmtoreadarray = dims;
  if constexpr (std::is_same_v<T, float>) {
    g.readintosingle = true;
    g.sizesinglearray = static_cast<std::int64_t>(w.size());
    g.singlearr = array_view<float>(std::span<float>(w));
    g.singlearrstpos = start;
  } else {
    g.readintoint = true;
    g.sizeintarray = static_cast<std::int64_t>(w.size());
    g.intarr = array_view<std::int32_t>(std::span<std::int32_t>(w));
    g.intarrstpos = start;
  }
  std::string lname(70, ' ');
  std::int32_t nd = 0;
  tphasetandeltinfo se;
  tphabasicinfo basic;
  getv3hace(g, lname, nd, se, basic, errmes);
}

template <class T>
void write_values(std::int32_t unit, const std::string& header, std::int32_t c, std::span<const std::int64_t> dims,
                  const std::vector<T>& w, std::int64_t n, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  tphasetandeltinfo info;
  mghasecv("cs", c, false, {}, {}, info, errmes);
  std::array<std::int64_t, 15> ones;
  ones.fill(1);
  const std::string lname = tf_fit(tf_fit(m.csnam[at(c)], 12) + "  (Average values)", 70);
  putv3_args p;
  p.outunit = unit;
  p.header = header;
  p.numdims = std::max(m.csnind[at(c)], 1);
  p.dimarray = dims;
  if constexpr (std::is_same_v<T, float>) {
    p.writefromsingle = true;
    p.sizesinglearray = n;
    p.singlearr = array_view<const float>(std::span<const float>(w.data(), static_cast<std::size_t>(n)));
    p.writeassingle = true;
  } else {
    p.writefromint = true;
    p.sizeintarray = n;
    p.intarr = array_view<const std::int32_t>(std::span<const std::int32_t>(w.data(), static_cast<std::size_t>(n)));
  }
  p.stposarray = ones;
  p.hmtowritearray = dims;
  p.writse = true;
  p.thishasetandeltinfo = &info;
  p.lname = lname;
  putv3haenossnc(p, errmes);
}

}  // namespace

void mgwavc(const MgwavcArgs& a, std::string& errmes) {
  CallName cn(kMgwavc);
  const Mqmgcom1& m = mqmgcom1();
  std::string echo(5, ' ');
  hveha(echo, errmes);
  hvseha("off", errmes);
  hvaprw("before calling subroutine MGWAVC", " ", errmes);

  std::int32_t slcu = new_unit("TMPUN1", errmes);
  std::int32_t udcu = new_unit("TMPUN2", errmes);
  hv_to_out('t', 0, "\\\\n (Writing Average values of all Coefficients to AVC file.)\\\\n");
  bool ok = false;
  opflpn(slcu, tf_trim(a.slcfil), "old", "header", ok, errmes);
  if (!ok) stop(errmes, "E-Unable to reopen SLC file", user_err_id);
  opflpn(udcu, tf_trim(a.udcfil), "old", "header", ok, errmes);
  if (!ok) stop(errmes, "E-Unable to reopen UDC file", user_err_id);

  bool fatal = false;
  for (std::int32_t c = 1; c <= a.numucs; ++c) {
    // Coefficients never calculated are in neither file, and a text has
    // no average.
    if (m.csow[at(c)] || m.csvodurar[at(c)] == 'y' || m.cscalc[at(c)] == 'n' || m.cstp[at(c)] == 's') continue;
    const char tp = m.cstp[at(c)];
    if (tp != 'r' && tp != 'i') stop(errmes, "E-Unexpected CSTP: " + std::string(1, tp), prog_err_id);
    const std::int64_t n = std::max<std::int64_t>(mgcvsizi8("cs", c, errmes), 1);
    std::array<std::int64_t, 15> dims;
    dims.fill(1);
    for (std::int32_t k = 1; k <= std::min(m.csnind[at(c)], 7); ++k)
      dims[static_cast<std::size_t>(k - 1)] = m.csdim[at7(m.mmncs, c, k)];
    const std::string header = coefficient_header(c, false, errmes);
    if (tp == 'r') {
      std::vector<float> w = work_array<float>(n, errmes);
      read_values(slcu, header, dims, w, 1, errmes);
      read_values(udcu, header, dims, w, n + 1, errmes);
      float* v = w.data();
      const float* after = v + n;
      for (std::int64_t j = 0; j < n; ++j)
        v[j] = static_cast<float>((static_cast<double>(v[j]) + static_cast<double>(after[j])) * 0.5);
      write_values(a.avcun, header, c, dims, w, n, errmes);
    } else {
      std::vector<std::int32_t> w = work_array<std::int32_t>(n, errmes);
      read_values(slcu, header, dims, w, 1, errmes);
      read_values(udcu, header, dims, w, n + 1, errmes);
      write_values(a.avcun, header, c, dims, w, n, errmes);
    }
    bool found = false;
    hvapw2(" The problem occurred while extrapolating",
           "\\\\n  to find updated values of coefficient \"" + std::string(tf_trim(m.csnam[at(c)])) + "\".", false,
           found, errmes);
    fatal = fatal || found;
  }

  hvfnrp("AVC file", a.avcun, errmes);
  clnwhf(a.avcun, "keep", errmes);
  if (mgslc1().delnewslc) {
    // A new SLC file the run does not keep has served its purpose here.
    hv_to_out('t', 0, "Closing and deleting new SLC file");
    clseq(slcu, "delete", errmes);
  } else {
    clseq(slcu, "keep", errmes);
  }
  clseq(udcu, "keep", errmes);
  hvunit("end", slcu, errmes);
  hvunit("end", udcu, errmes);
  hvseha(echo, errmes);
  if (fatal) stop(errmes, "E-Arithmetic problem encountered during routine MGWAVC", user_err_id);
  hvaprw("while updating coefficients in subroutine MGWAVC", " ", errmes);
}

}  // namespace hv
