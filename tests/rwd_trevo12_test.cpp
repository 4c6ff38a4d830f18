// The trevo12 fixture through its statements in model order, as the
// statement pass takes them, in a child of the set-build driver: SUBSETs
// 8 and 9, the set mappings, the READ of group 17 and the WRITE of group
// 21 through the statement routine with the echo on, formula 20 by hand
// between them. The log shows the READ before the WRITE; the written
// file, read back with the Header Array reader, holds the reference loop.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "cmf/data_files.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "har/header_transfer.h"
#include "har/metadata.h"
#include "har/v3_arrays.h"
#include "model/coef_pointers.h"
#include "model/coef_tables.h"
#include "model/engine_counts.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/projection_map.h"
#include "model/rwd_statements.h"
#include "model/subset_statements.h"
#include "setbuild_driver.h"
#include "sys/close.h"
#include "sys/filetest_support.h"
#include "sys/open.h"
#include "sys/units.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

std::size_t at(std::int64_t n) { return static_cast<std::size_t>(n - 1); }

constexpr std::int32_t kFlow = 5, kIrio = 6;

// IRIO4D(ind, src, dst, com) = FLOW(src + 2(ind-1), com + 2(dst-1)) with
// FLOW(i, j) = i + 4(j-1).
std::vector<float> reference() {
  std::vector<float> v(16, 0.0f);
  for (std::int32_t ind = 1; ind <= 2; ++ind)
    for (std::int32_t src = 1; src <= 2; ++src)
      for (std::int32_t dst = 1; dst <= 2; ++dst)
        for (std::int32_t com = 1; com <= 2; ++com) {
          const std::int32_t i = src + 2 * (ind - 1), j = com + 2 * (dst - 1);
          v[at(ind + 2 * (src - 1) + 4 * (dst - 1) + 8 * (com - 1))] = static_cast<float>(i + 4 * (j - 1));
        }
  return v;
}

// The first pass of the first calculation, statement by statement.
void statement_pass() {
  std::string e(70, ' ');
  Mqmgcom1& m = mqmgcom1();
  for (std::int32_t c = 1; c <= m.numcs; ++c)
    for (std::int32_t k = 1; k <= 7; ++k)
      m.csdim[at7(m.mmncs, c, k)] =
          k <= m.csnind[at(c)] ? m.ssz[at(m.csstn[at(m.csstnp[at(c)] + k - 1)])] : 1;
  for (std::int32_t g = 1; g <= m.numig; ++g) m.doig[at(g)] = 'y';
  // The new file open on the write channel.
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
  psimmod1().fstpas = true;
  dxinc1().echo1 = true;

  for (std::int32_t g = 1; g <= m.numig; ++g) {
    const std::string& tp = m.igtp[at(g)];
    if (tp == "ss") {
      mgniss(g, e);
    } else if (tp == "mf") {
      mgpmp(m.igtbn[at(g)], e);
    } else if (tp == "rd" || tp == "wr") {
      mgdorwd(g, e);
    } else if (tp == "fm" && m.igtbn[at(g)] == 2) {
      const float* flow = auxtest::real_values(kFlow);
      float* irio = auxtest::real_values(kIrio);
      const std::int32_t* si2src = mgctp_ints(1, e);
      const std::int32_t* si2ind = mgctp_ints(2, e);
      const std::int32_t* cd2com = mgctp_ints(3, e);
      const std::int32_t* cd2dst = mgctp_ints(4, e);
      for (std::int32_t i = 0; i < 4; ++i)
        for (std::int32_t j = 0; j < 4; ++j)
          irio[(si2ind[i] - 1) + 2 * (si2src[i] - 1) + 4 * (cd2dst[j] - 1) + 8 * (cd2com[j] - 1)] = flow[i + 4 * j];
    }
  }
  clnwhf(run.wrun, "keep", e);
}

// The statements' own argument sets.
void with_statement_args(fixture::Model& mod) {
  mod.reads[0].args = {6, 7, 0, 0, 0, 0, 0};
  mod.writes[0].args = {3, 2, 5, 1, 0, 0, 0};
}

class Trevo12ReadWrite : public auxtest::AuxFilesTest {
 protected:
  void SetUp() override {
    AuxFilesTest::SetUp();
    folder_ = auxtest::setbuild_folder("Trevo12Rwd");
  }
  fs::path folder_;
};

TEST_F(Trevo12ReadWrite, ReadFormulaWriteInModelOrder) {
  const std::string folder = folder_.string();
  setbuild::Run r;
  for (std::int32_t c = 1; c <= 4; ++c) r.int_values[c] = std::vector<std::int32_t>(4, 0);
  r.real_values[kFlow] = std::vector<float>(16, 0.0f);
  r.real_values[kIrio] = std::vector<float>(16, -1.0f);
  r.after_sets = [] { statement_pass(); };
  HV_EXPECT_EXIT_CAPTURED(
      {
        fs::current_path(folder);
        fixture::Model mod = fixture::trevo12();
        mod.writes[0].vltp = 'c';
        with_statement_args(mod);
        setbuild::run(folder, mod, r);
      },
      0, "trevo12");
  const std::string out = testing_child::read_captured("trevo12").out;
  const auto rd = out.find("Reading FLOW(SRCIND,COMDST)\n");
  const auto wr = out.find("Writing IRIO4D(IND,SRC,DST,COM)\n");
  ASSERT_NE(rd, std::string::npos) << out;
  ASSERT_NE(wr, std::string::npos) << out;
  EXPECT_LT(rd, wr);

  const std::int32_t u = filetest::new_unit();
  bool ok = false;
  std::string e(70, ' ');
  opflpn(u, folder + "/trevo12out.har", "old", "header", ok, e);
  ASSERT_TRUE(ok);
  tphabasicinfo basic;
  tphasetandeltinfo se;
  translate_header_info(u, str("IR4D"), std::nullopt, &basic, &se);
  EXPECT_EQ(tf_trim(basic.longname), "Four-dimensional input-output table");
  EXPECT_EQ(tf_trim(se.csname), "IRIO4D");
  std::array<std::int64_t, 15> dims, ones;
  dims.fill(1);
  ones.fill(1);
  for (std::size_t k = 0; k < 4; ++k) dims[k] = 2;
  std::vector<float> values(16, -1.0f);
  std::vector<std::int32_t> ints(1);
  getv3_args g;
  g.readunit = u;
  g.header = "IR4D";
  g.dimarray = dims;
  g.readintosingle = true;
  g.sizesinglearray = 16;
  g.singlearr = array_view<float>(std::span<float>(values));
  g.sizeintarray = 1;
  g.intarr = array_view<std::int32_t>(std::span<std::int32_t>(ints));
  g.stposarray = ones;
  g.hmtoreadarray = dims;
  std::string lname(1024, ' ');
  std::int32_t nd = 0;
  getv3hace(g, lname, nd, se, basic, e);
  clseq(u, "keep", e);
  EXPECT_EQ(values, reference());
}

}  // namespace
}  // namespace hv
