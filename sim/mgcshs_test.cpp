// Tests of the check of the shocked components on a shock work file made
// here: the closure "OREX" and shocks "SHCK" as lists in record form, then
// the shock values as the record chains "SHOC" and "SHCI".
#include "sim/mgcshs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "cmf/result_units.h"
#include "cmf/run_settings.h"
#include "har/blocked_1d.h"
#include "model/engine_arrays.h"
#include "model/engine_counts.h"
#include "model/engine_work_files.h"
#include "model/value_tables_test_support.h"
#include "sys/close.h"
#include "sys/fileio.h"
#include "sys/filetest_support.h"
#include "sys/open.h"
#include "sys/switches.h"
#include "sys/units.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using value_tables::IV;

// Variables in model order: p1(REG) condensed, components 1 and 2
// exogenous, 1 shocked; bk(REG) backsolved; x condensed, endogenous;
// $del_Newton condensed, exogenous and shocked. Solution columns: p1 1-3,
// bk 4-6, x 7, $del_Newton 8.
class Mgcshs : public value_tables::ValueTables {
 protected:
  void SetUp() override {
    ValueTables::SetUp();
    reset_engine_counts();
    reset_shsolcheck();
    reset_run_settings();
    for (int p : {10, 12, 15, 17}) hvrun().pos(p) = 'n';
    hvseha("on", e_);
    const std::int32_t reg = add_set("REG", {"r1", "r2", "r3"});
    Mqmgcom1& m = mqmgcom1();
    for (const auto& [name, args, st, ncp] : {std::tuple{"p1", IV{reg}, 'c', 3}, std::tuple{"bk", IV{reg}, 'b', 3},
                                              std::tuple{"x", IV{}, 'c', 1}, std::tuple{"$del_Newton", IV{}, 'c', 1}}) {
      const std::int32_t v = add_variable(name, args);
      m.vcstat[value_tables::at(v)] = st;
      if (m.ncp.size() < static_cast<std::size_t>(v)) m.ncp.resize(static_cast<std::size_t>(v));
      m.ncp[value_tables::at(v)] = ncp;
    }
    Dxinc1& d1 = dxinc1();
    d1.numcvc = 3;
    d1.cvcncp = {3, 1, 1};
    d1.cvcnam = {tf_fit("p1", 15), tf_fit("x", 15), tf_fit("$del_Newton", 15)};
    d1.excmp = {2, 0, 1};
    d1.shcomp = {1, 0, 1};
    Dxinc5& d5 = dxinc5();
    d5.mmlist = 10;
    d5.mmshk = 10;
    d5.tbcol = 8;
    allbnc(8, e_);
    dir_ = fs::path(HV_BINARY_DIR) / "test-mgcshs" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }

  // The shock work file, open for reading; `shoc` and `shci` the shock
  // values of p1(r1) and $del_Newton; `orel` the exogenous components of p1.
  std::int32_t work_file(std::vector<float> shoc, std::vector<float> shci,
                         std::vector<std::int32_t> orel = {1, 2}) {
    const std::string name = (dir_ / "shocks.sw1").string();
    std::int32_t u = filetest::new_unit("SWK   ");
    bool ok = false;
    opflpn(u, name, "new", "unformatted", ok, e_);
    EXPECT_TRUE(ok);
    const std::vector<std::int32_t> orex = {2, 0, 1}, shck = {1, 0, 1}, shcl = {1};
    for (const auto& [head, num, list] : {std::tuple{"OREX", orex, orel}, std::tuple{"SHCK", shck, shcl}}) {
      fio::write_record(u, head);
      for (const std::vector<std::int32_t>& v : {num, list})
        wr1i1b(u, static_cast<std::int32_t>(v.size()), array_view<const std::int32_t>(v.data(), v.size()), 1,
               static_cast<std::int32_t>(v.size()), 8000, "    ", e_);
    }
    for (const auto& [head, v] : {std::pair{"SHOC", shoc}, std::pair{"SHCI", shci}}) {
      fio::write_record(u, head);
      wr1r1b(u, static_cast<std::int32_t>(v.size()), array_view<const float>(v.data(), v.size()), 1,
             static_cast<std::int32_t>(v.size()), 8000, "    ", e_);
    }
    clseq(u, "keep", e_);
    opflpn(u, name, "old", "unformatted", ok, e_);
    EXPECT_TRUE(ok);
    return u;
  }

  std::string check(std::string_view when, std::int32_t u, double sidone = 0.0, double silen = 1.0,
                    std::int32_t kmstsl = 1) {
    return filetest::terminal_of([&] { mgcshs(when, u, kmstsl, 2, false, sidone, silen, e_); });
  }

  fs::path dir_;
};

struct Row {
  const char* tag;
  float shval, sol, unshocked;
  bool sw198;
  std::int32_t failures;
  const char* kind;  // the line that says how the error is measured
};

TEST_F(Mgcshs, ToleranceTableAtTheEnd) {
  const Row rows[] = {
      {"ratio_1.008", 5.0f, 5.04f, 0.0f, false, 0, ""},
      {"ratio_1.008_tight", 5.0f, 5.04f, 0.0f, true, 1, " [Error reported is a ratio.]"},
      {"negative_pass", -5.0f, -5.04f, 0.0f, false, 0, ""},
      {"negative_fail", -5.0f, -5.06f, 0.0f, false, 1, " [Error reported is a ratio.]"},
      {"near_zero_pass", 1.0E-5f, 1.5E-4f, 0.0f, false, 0, ""},
      {"near_zero_fail", 1.0E-5f, 3.0E-4f, 0.0f, false, 1, " [Error reported is a difference.]"},
      {"unshocked_exact", 5.0f, 5.0f, 1.0E-12f, false, 1, " [Error reported is a difference.]"},
      {"tight_exact", 5.0f, 5.0f, 0.0f, true, 0, ""},
  };
  for (const Row& r : rows) {
    reset_shsolcheck();
    mgdebg().at(198) = r.sw198 ? 1 : 0;
    Dxinc5& d5 = dxinc5();
    for (std::int32_t c = 1; c <= 8; ++c) d5.endsol(c) = 0.0f;
    d5.endsol(1) = r.sol;
    d5.endsol(2) = r.unshocked;
    d5.endsol(7) = 9.0f;  // x is endogenous: never looked at
    d5.endsol(8) = -3.0f;  // $del_Newton is never compared
    const std::int32_t u = work_file({r.shval, 7.0f}, {0.0f, 0.0f});
    const std::string out = check("end", u);
    clseq(u, "keep", e_);
    const Shsolcheck& rec = shsolcheck();
    EXPECT_EQ(rec.numshsolfatalerrors, r.failures) << r.tag;
    EXPECT_EQ(rec.shsolcheckfatalerror, r.failures > 0) << r.tag;
    if (r.failures > 0) {
      EXPECT_EQ(tf_trim(rec.shsolcheckmess[3]), tf_trim(r.kind)) << r.tag;
    }
    // The shocks are written over the computed values of the shocked
    // components, failed or not; the others keep theirs.
    EXPECT_EQ(d5.endsol(1), r.shval) << r.tag;
    EXPECT_EQ(d5.endsol(2), r.unshocked) << r.tag;
    EXPECT_EQ(d5.endsol(7), 9.0f) << r.tag;
    EXPECT_EQ(d5.endsol(8), 7.0f) << r.tag;
  }
}

TEST_F(Mgcshs, EndOfTheLastSubintervalReadsTheFinalShocksWithoutOverwriting) {
  Dxinc5& d5 = dxinc5();
  d5.endsol(1) = 5.0f;
  d5.endsol(8) = -3.0f;
  const std::int32_t u = work_file({5.0f, 7.0f}, {1.0f, 1.0f});
  check("endint", u, 0.5, 0.5);
  EXPECT_EQ(shsolcheck().numshsolfatalerrors, 0);
  EXPECT_EQ(d5.endsol(8), -3.0f);
}

TEST_F(Mgcshs, TwoFailuresKeepTheFirstMessageAndCountBoth) {
  Dxinc5& d5 = dxinc5();
  d5.endsol(1) = 6.0f;
  d5.endsol(2) = 1.0E-12f;
  const std::int32_t u = work_file({5.0f, 7.0f}, {0.0f, 0.0f});
  const std::string out = check("end", u);
  const Shsolcheck& rec = shsolcheck();
  EXPECT_EQ(rec.numshsolfatalerrors, 2);
  EXPECT_EQ(tf_trim(rec.shsolcheckmess[0]), " %%  There was a problem accumulating the results for");
  EXPECT_EQ(tf_trim(rec.shsolcheckmess[1]), " p1(r1) (which is a shocked component).");
  EXPECT_EQ(tf_trim(rec.shsolcheckmess[2]), " This happened in subinterval number 2.");
  EXPECT_EQ(tf_trim(rec.shsolcheckmess[3]), " [Error reported is a ratio.]");
  EXPECT_FLOAT_EQ(rec.shsolcheckerrorreal, 0.2f);
  EXPECT_EQ(rec.shsolcheckmess[0].size(), 80u);
  EXPECT_EQ(out,
            "  [Information only. Found 2 new fatal errors in routine MGCSHS.   On this call, WhenCalled=end, "
            "KMSTSL=1.]\n");
}

TEST_F(Mgcshs, AccurateRunComparesTheCalculationWithTheInterimShocks) {
  Dxinc5& d5 = dxinc5();
  d5.dmstsl = 2;
  all_mstsol(8, e_);
  d5.mstsol(1, 1, 2) = 2.0f;         // p1(r1) in the second calculation
  d5.mstsol(2, 1, 2) = 1.0E-12f;     // p1(r2): exogenous, not shocked
  // MSTSOL lives on its work file between calls.
  EngineWorkFiles& ew = engine_work_files();
  ew.usemstsolwk = true;
  ew.mstsolwkun = filetest::new_unit("MSTWK ");
  bool ok = false;
  opflpn(ew.mstsolwkun, (dir_ / "mstsol.wk").string(), "new", "unformatted", ok, e_);
  ASSERT_TRUE(ok);
  mgwdmstsol(8, false, e_);
  ASSERT_EQ(d5.mstsol.n1, 1);
  run_settings().cpdoac = true;
  d5.tshlst = 1;
  allmli(10, e_);
  d5.shlst(1) = 1;
  mgdebg().at(197) = 1;
  const std::int32_t u = work_file({5.0f, 7.0f}, {2.0f, 0.5f});
  const std::string out = check("endmstsl", u, 0.0, 1.0, 2);
  const Shsolcheck& rec = shsolcheck();
  EXPECT_EQ(rec.numshsolfatalerrors, 1);
  EXPECT_EQ(tf_trim(rec.shsolcheckmess[1]), " p1(r2) which is exogenous and not shocked.");
  EXPECT_EQ(tf_trim(rec.shsolcheckmess[2]), " This happened in subinterval number 2");
  EXPECT_EQ(tf_trim(rec.shsolcheckmess[3]), "    at the end of multi-step solution number 2.");
  EXPECT_EQ(tf_trim(rec.shsolcheckmess[4]), " [Error reported is a difference.]");
  EXPECT_THAT(out, HasSubstr(" p1(r2) which is exogenous and not shocked.\n"));
  EXPECT_THAT(out, HasSubstr("SOLVAL="));
  EXPECT_THAT(out, HasSubstr("WhenCalled=endmstsl, KMSTSL=2.]"));
  // Put back on its work file, unchanged.
  EXPECT_EQ(d5.mstsol.n1, 1);
  std::int32_t n = 8;
  mgarmstsol(true, n, false, e_);
  ew.usemstsolwk = false;
  EXPECT_EQ(d5.mstsol(1, 1, 2), 2.0f);
  EXPECT_EQ(d5.mstsol(2, 1, 2), 1.0E-12f);
}

TEST_F(Mgcshs, InUseShocksThatDifferFromTheGivenOnesAreNotCompared) {
  // The accurate run shocks p1(r2) in place of p1(r1).
  Dxinc5& d5 = dxinc5();
  d5.dmstsl = 1;
  all_mstsol(8, e_);
  d5.mstsol(1, 1, 1) = 4.0f;
  d5.mstsol(8, 1, 1) = 0.5f;
  run_settings().cpdoac = true;
  d5.tshlst = 1;
  allmli(10, e_);
  d5.shlst(1) = 2;
  const std::int32_t u = work_file({5.0f, 7.0f}, {2.0f, 0.5f});
  const std::string out = check("endmstsl", u, 0.0, 1.0, 1);
  // p1(r1) is left alone; p1(r2), given as exogenous and not shocked, must
  // still be 0.
  EXPECT_EQ(shsolcheck().numshsolfatalerrors, 0);
  EXPECT_EQ(out, "");
}

TEST_F(Mgcshs, ListOutOfOrderIsWarnedAndStillChecked) {
  Dxinc5& d5 = dxinc5();
  d5.endsol(1) = 5.0f;
  d5.endsol(2) = 1.0E-12f;
  const std::int32_t u = work_file({5.0f, 7.0f}, {0.0f, 0.0f}, {2, 1});
  const std::string out = check("end", u);
  EXPECT_THAT(out, HasSubstr("  %%WARNING IN RPTRD\n  Components in list for variable number  1\n"
                             "  are not in strictly increasing order.\n  When J= 1\n  N3= 2 and N4= 1\n"));
  // p1(r2) is still exogenous and unshocked.
  EXPECT_EQ(shsolcheck().numshsolfatalerrors, 1);
  EXPECT_EQ(tf_trim(shsolcheck().shsolcheckmess[1]), " p1(r2) which is exogenous and not shocked.");
}

TEST_F(Mgcshs, Stops) {
  HV_EXPECT_EXIT_CAPTURED(mgcshs("later", 0, 1, 1, false, 0.0, 1.0, e_), 4, "when");
  EXPECT_THAT(testing_child::read_captured("when").out, HasSubstr("E-Unexpected WhenCalled:later"));
  // One shock fewer than the shocked components.
  HV_EXPECT_EXIT_CAPTURED(mgcshs("end", work_file({5.0f}, {0.0f}), 1, 1, false, 0.0, 1.0, e_), 4, "tshock");
  EXPECT_THAT(testing_child::read_captured("tshock").out, HasSubstr("E-SHKPOS/UseTShock problem"));
  // A given list naming a component beyond the variable's size: a damaged
  // list on the file.
  HV_EXPECT_EXIT_CAPTURED(mgcshs("end", work_file({5.0f, 7.0f}, {0.0f}, {1, 4}), 1, 1, false, 0.0, 1.0, e_), 1,
                          "given");
  EXPECT_THAT(testing_child::read_captured("given").out, HasSubstr("N1 < N3"));
  // An in-use list of the accurate run naming a component beyond p1's size.
  run_settings().cpdoac = true;
  Dxinc5& d5 = dxinc5();
  d5.dmstsl = 1;
  all_mstsol(8, e_);
  d5.tshlst = 1;
  allmli(10, e_);
  d5.shlst(1) = 4;
  HV_EXPECT_EXIT_CAPTURED(mgcshs("endmstsl", work_file({5.0f, 7.0f}, {2.0f, 0.5f}), 1, 1, false, 0.0, 1.0, e_), 4,
                          "inuse");
  EXPECT_THAT(testing_child::read_captured("inuse").out, HasSubstr("E-Component list does not fit"));
}

}  // namespace
}  // namespace hv
