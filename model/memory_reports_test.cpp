// The memory estimates after the preliminary pass: every total set whether
// or not the report is printed, the report under debug switch 96 (golden),
// the unit and decimals of the headline figure, and the caller check.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/state.h"
#include "core/testing_child.h"
#include "model/engine_counts.h"
#include "model/memory_reports.h"
#include "model/render_test_support.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

// Starts each test from fresh run state, because the totals, debug switches and engine counts are
// process-wide and would otherwise carry over from the test before.
class MemoryReports : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    mgdebg() = Mgdebg();
    reset_memory_totals();
    reset_engine_counts();
  }
  static fs::path golden(const char* name) { return fs::path(HV_SOURCE_DIR) / "model" / "golden" / "memory" / name; }
  // A simulating run with equations held in memory; the totals below are
  // worked out by hand from these sizes (4-byte reals and integers).
  static Mgmem1Sizes simulating() {
    Mgmem1Sizes s;
    s.doshck = true;
    s.doeq = true;
    s.doeqmd = true;
    s.xmncol = 100;
    s.xmnrow = 80;
    s.xmcomp = 10;
    s.xmncoldouble = 100.0;
    s.xmnrowdouble = 80.0;
    s.xmcompdouble = 10.0;
    // With 0 here the factor S + 1 is 1, which keeps the hand-worked sums short.
    s.mmsbt = 0;
    s.xbncol = 50;
    s.nmstsl = 1;
    s.tlval = 0;
    s.tpucm = 300;
    s.xsmres = 150;
    s.newterr_dim = 1;
    // One subinterval, with autacc left false, selects the single-slot sizes for vnfgamem and
    // dimmvmem.
    s.nsint = 1;
    s.method = "euler ";
    s.tprcmdouble = 1000.0;
    s.tpicmdouble = 200.0;
    return s;
  }
  // Returns what the call printed, so an empty string shows that the report was held back. The
  // totals stay in memory_totals() for the test to read.
  std::string run1(std::string_view caller, const Mgmem1Sizes& s) {
    ::testing::internal::CaptureStdout();
    mgmem1(caller, s, e_);
    return ::testing::internal::GetCapturedStdout();
  }
  std::string run2(const Mgmem2Counts& c, std::string_view caller = "mg") {
    ::testing::internal::CaptureStdout();
    mgmem2(caller, c, e_);
    return ::testing::internal::GetCapturedStdout();
  }
  // A blank message buffer of 70 characters, shared by the calls within one test.
  std::string e_ = std::string(70, ' ');
};

// Runs the same sizes with the switch off and then on, so the totals are shown not to depend on
// the report.
TEST_F(MemoryReports, SimulatingRunSetsEveryTotalAndReportsOnlyUnderSwitch96) {
  dxinc1().pgdsim = true;
  EXPECT_EQ(run1("mg", simulating()), "");
  const MemoryTotals& t = memory_totals();
  // 607 bytes, 2333 integers and 3166 reals: 607 + 9332 + 12664.
  EXPECT_FLOAT_EQ(t.tmem1, 22603.0f);
  EXPECT_FLOAT_EQ(t.coeffmem, 4800.0f);
  EXPECT_FLOAT_EQ(t.updatedcoeffmem, 1200.0f);
  EXPECT_FLOAT_EQ(t.formulasmem, 6000.0f);
  EXPECT_FLOAT_EQ(t.variablesmem, 600.0f);
  EXPECT_FLOAT_EQ(t.updatemem, 6600.0f);
  // Sim1Mem of (1527 + 880) * 4 = 9628 plus the 200 of mstsolmem.
  EXPECT_FLOAT_EQ(t.lusolvememexcmmnz, 9828.0f);
  EXPECT_FLOAT_EQ(t.backsolvemem, 6021.0f);
  EXPECT_FLOAT_EQ(t.extrapmem, 227.0f);
  EXPECT_FLOAT_EQ(t.submatricesmem, 160.0f);
  EXPECT_FLOAT_EQ(t.unshareablemgmem1, 2688.0f);
  EXPECT_FLOAT_EQ(t.sol1mem, 400.0f);
  EXPECT_FLOAT_EQ(t.mstsolmem, 200.0f);
  EXPECT_FLOAT_EQ(t.vnfgamem, 6.0f);
  EXPECT_FLOAT_EQ(t.dimmvmem, 21.0f);

  mgdebg().at(96) = 1;
  const std::string out = run1("mg", simulating());
  // The same value after a second call shows that totals are set anew, not added up.
  EXPECT_FLOAT_EQ(memory_totals().tmem1, 22603.0f);
  rendertest::check_golden(golden("mgmem1_sim.txt"), out);
  // The interpreter's report gives the variables once, the model program's
  // twice (600 and 1200 bytes).
  EXPECT_NE(out.find("  [It also includes 1.1444092E-03 MB for the Variables.]"), std::string::npos) << out;
  // 600 / 1048576 is 5.7220459E-04, the single count of the variables.
  EXPECT_NE(run1("dx", simulating()).find("  [It also includes 5.7220459E-04 MB"), std::string::npos);
}

// Changes the sizes so that the per-column slots, the gragg factor S + 3 and the scaling term come
// into play together. Switch 96 is off, so the direct call prints nothing.
TEST_F(MemoryReports, SeveralSubintervalsAndGraggSizeTheExtrapolationArrays) {
  dxinc1().pgdsim = true;
  Mgmem1Sizes s = simulating();
  s.nsint = 2;
  s.method = "gragg ";
  // S = 1 makes S + 1 = 2 and S + 3 = 4, so the two factors can be told apart in the expected
  // values.
  s.mmsbt = 1;
  s.xrcow = 30;
  s.scaleq = true;
  mgmem1("mg", s, e_);
  const MemoryTotals& t = memory_totals();
  EXPECT_FLOAT_EQ(t.vnfgamem, 300.0f);           // 6B
  EXPECT_FLOAT_EQ(t.dimmvmem, 50.0f * 21.0f);    // B(4R + I + 1)
  EXPECT_FLOAT_EQ(t.sol1mem, 50.0f * 4.0f * 4);  // B(S + 3)R
  EXPECT_FLOAT_EQ(t.mstsolmem, 2.0f * 50 * 4);   // (S + 1)BKR
  // Sim1Mem: a = 19W + 7 = 1527, b = 13W = 1040.
  EXPECT_FLOAT_EQ(t.lusolvememexcmmnz, 1527.0f * 4 + 1040.0f * 4 + 400.0f);
}

TEST_F(MemoryReports, NoSimulationNorShocks) {
  dxinc1().pgdsim = true;
  // This first call leaves 400 in sol1mem, without which the check further down that the value is
  // kept would prove nothing.
  mgmem1("mg", simulating(), e_);
  ASSERT_FLOAT_EQ(memory_totals().sol1mem, 400.0f);
  dxinc1().pgdsim = false;
  mgdebg().at(96) = 1;
  Mgmem1Sizes s;
  s.tprcmdouble = 1000.0;
  const std::string out = run1("mg", s);
  const MemoryTotals& t = memory_totals();
  // With no simulation the fixed counts of 26 integers and 5 reals apply: 124 bytes, with
  // mstsolmem back at 0.
  EXPECT_FLOAT_EQ(t.lusolvememexcmmnz, 26.0f * 4 + 5.0f * 4);
  EXPECT_FLOAT_EQ(t.mstsolmem, 0.0f);
  EXPECT_FLOAT_EQ(t.sol1mem, 400.0f);  // kept from the call before
  EXPECT_FLOAT_EQ(t.updatedcoeffmem, 0.0f);
  EXPECT_FLOAT_EQ(t.tmem1, 26.0f * 4 + (1000.0f + 5.0f) * 4);
  rendertest::check_golden(golden("mgmem1_nosim.txt"), out);
  // These lines depend on simorshock, doeq and sim, all false here, so none of them may appear.
  EXPECT_EQ(out.find("XBNCOLMEM"), std::string::npos);
  EXPECT_EQ(out.find("MMNZ,MMNZ1"), std::string::npos);
  EXPECT_EQ(out.find("Variables"), std::string::npos);
}

// Checks both sides of the limit between kilobytes and megabytes, then figures large enough to
// lose a decimal.
TEST_F(MemoryReports, HeadlineFigureUnitsAndDecimals) {
  mgdebg().at(96) = 1;
  const auto headline = [](const std::string& out) {
    const auto p = out.find("approximately ");
    // 14 is the length of "approximately ", so the result runs from the figure to the end of its
    // line.
    return out.substr(p + 14, out.find('\n', p) - p - 14);
  };
  // 7 bytes per statement group: 142857 groups are 999999 bytes.
  Mgmem2Counts c;
  c.xnumig = 142857;
  EXPECT_EQ(headline(run2(c)), "976.56 KB (kilobytes).");
  EXPECT_FLOAT_EQ(memory_totals().tmem2, 999999.0f);
  // 142856 * 7 = 999992, and two more integers of 4 bytes bring the total to exactly 1000000.
  c.xnumig = 142856;
  c.tcsmvc = 2;
  EXPECT_EQ(headline(run2(c)), "0.95 MB (megabytes).");
  EXPECT_FLOAT_EQ(memory_totals().tmem2, 1000000.0f);
  // 8e9 + 4e9 bytes: 11444.09 megabytes, one decimal.
  c = Mgmem2Counts{};
  // Still below 2147483647, so the count does not wrap although its bytes go far beyond 4-byte
  // range.
  c.tcsmvc = 2000000000;
  c.mxdxrs = 1000000000;
  EXPECT_EQ(headline(run2(c, "dx")), "11444.1 MB (megabytes).");
  // The interpreter's stacks count only for the caller "dx".
  run2(c, "mg");
  EXPECT_FLOAT_EQ(memory_totals().tmem2, 8.0e9f);

  Mgmem1Sizes s;
  // 3.0e9 reals are 12e9 bytes; the 124 bytes of fixed counts vanish in the rounding of the
  // figure.
  s.tprcmdouble = 3.0e9;
  const std::string out = run1("mg", s);
  // 24 characters take in the figure, the unit and the line end, so extra decimals would fail the
  // comparison.
  EXPECT_EQ(out.substr(out.find("approximately ") + 14, 24), "11444.1 MB (megabytes).\n");
}

TEST_F(MemoryReports, Mgmem2CountsAndReport) {
  Mgmem2Counts c;
  c.doeq = true;
  c.pgdsim = true;
  c.tcsmvc = 1;
  c.xnumig = 2;
  c.xcsrig = 3;
  c.xnumst = 4;
  c.xnumss = 5;
  c.numcs = 6;
  c.ncsstn = 7;
  c.xnumwr = 8;
  c.numrd = 9;
  c.xnumfl = 10;
  c.numvc = 11;
  c.nvcstn = 12;
  c.numeq = 13;
  c.neqstn = 14;
  c.numcvc = 15;
  c.numbvc = 16;
  c.xcvcsn = 17;
  c.xbvcsn = 18;
  c.mxdxrs = 100;  // the interpreter's stacks: not counted for "mg"
  // Integers 1+2+3+32+20+96+7+8+90+20 = 279, + 154+12+52+14+105 = 616,
  // + 17+48+18 = 699; bytes 6+416+576+32+648+12310 = 13988,
  // + 1254+1326+465 = 17033, + 464 = 17497.
  EXPECT_EQ(run2(c), "");
  // 2796 bytes of integers and 17497 single bytes give 20293.
  EXPECT_FLOAT_EQ(memory_totals().tmem2, 699.0f * 4 + 17497.0f);
  mgdebg().at(96) = 1;
  rendertest::check_golden(golden("mgmem2.txt"), run2(c));
}

TEST_F(MemoryReports, UnexpectedCallerStops) {
  // Each stop is expected to end with 4, and its captured output is read back by the name given
  // here.
  HV_EXPECT_EXIT_CAPTURED(mgmem1("mq", Mgmem1Sizes{}, e_), 4, "mgmem1");
  EXPECT_NE(testing_child::read_captured("mgmem1").out.find("E-Unexpected CALLER"), std::string::npos);
  // An upper-case caller word must be refused too.
  HV_EXPECT_EXIT_CAPTURED(mgmem2("MG", Mgmem2Counts{}, e_), 4, "mgmem2");
  EXPECT_NE(testing_child::read_captured("mgmem2").out.find("(ERROR RETURN FROM ROUTINE:MGMEM2)"),
            std::string::npos);
}

}  // namespace
}  // namespace hv
