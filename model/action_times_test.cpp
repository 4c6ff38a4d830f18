// CPU time per action: the time and action texts, the line of an ended
// action, the kept times, the report of the longest times of a kind and the
// list of the ten longest submatrices, under injected clocks.
#include <gtest/gtest.h>

#include <functional>

#include "cmf/run_settings.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "model/action_times.h"
#include "model/mqmgcom1.h"
#include "sys/clock.h"

namespace hv {
namespace {


// A model of four formulas (statements 1-4), two equations (statements 5
// and 6) with three variables, and two updates (statements 7 and 8).
class ActionTimesTest : public ::testing::Test {
 protected:
  // The resets come first, so nothing carries over from an earlier test and the injected clock is
  // not wiped again. The stores are allocated last of the model because they take their sizes from
  // the capacities set here.
  void SetUp() override {
    testing_child::start_run_state();
    reset_mqmgcom1();
    reset_run_settings();
    reset_action_times();
    reset_clock_state();
    Mqmgcom1& m = mqmgcom1();
    m.numig = m.mmnig = 8;
    m.igtp = {"fm", "fm", "fm", "fm", "eq", "eq", "ud", "ud"};
    // Read with `igtp`: statement 6 is equation 2, and statement 8 is update 2.
    m.igtbn = {1, 2, 3, 4, 1, 2, 1, 2};
    m.iglno = {17, 23, 40, 41, 50, 60, 70, 80};
    m.numfm = m.mmnfm = 4;
    // Together with `fmtp` this gives one formula for each form of the text: 1 sets PRICE with
    // 'u', 2 sets COEF with 'e', 3 has no coefficient, and 4 has a type with no text.
    m.fmlscn = {2, 1, 0, 3};
    m.fmtp = {'u', 'e', 'u', 'x'};
    m.numcs = m.mmncs = 3;
    m.csnam = {tf_fit("COEF", 12), tf_fit("PRICE", 12), tf_fit("SHARE", 12)};
    m.numvc = m.mmnvc = 3;
    m.vcnam = {tf_fit("p", 15), tf_fit("q", 15), tf_fit("", 15)};
    // Variable 1 is solved from equation 2, variables 2 and 3 from equation 1. The backsolve
    // report finds its equation names this way.
    m.vcbseq = {2, 1, 1};
    m.mmneq = 2;
    m.eqnam = {tf_fit("E_price", 20), tf_fit("E_quantity", 20)};
    m.udlscn = {3, 1};
    allocate_action_times(m.mmnfm, m.mmnvc, m.mmncs);
    // Reads the member at each call, so a test moves the clock by adding to `cpu_`.
    clock_state().cpu_seconds = [this] { return cpu_; };
  }

  // Runs one action of `seconds` on the CPU clock and returns its line.
  std::string timed(const char* kind, std::int32_t igno, std::int32_t vcno, double seconds) {
    // Only the end call is captured, as it is the one that prints. The clock moves by `seconds`
    // between the two readings.
    double start = 0.0;
    mgicpu1act(kind, start, e_);
    cpu_ += seconds;
    ::testing::internal::CaptureStdout();
    mgcpu1act(kind, start, igno, vcno, e_);
    return ::testing::internal::GetCapturedStdout();
  }
  std::string report(const char* kind) {
    ::testing::internal::CaptureStdout();
    // Any statement number below 0 asks for the report, which uses neither the start value nor the
    // variable.
    mgcpu1act(kind, 0.0, -1, 0, e_);
    return ::testing::internal::GetCapturedStdout();
  }
  std::string action(const char* kind, std::int32_t igno, const char* var = " ") {
    // The '#' filling would survive the trim if the routine did not write the whole field.
    std::string s(256, '#');
    mgcpu1actstring(kind, igno, var, s, e_);
    return std::string(tf_trim(s));
  }

  // Starts above 0, so a time kept without subtracting the start value would show.
  double cpu_ = 100.0;
  std::string e_ = std::string(70, ' ');
};

// 0.00004 and 0.00006 lie on either side of the rounding limit of four decimals. The last value
// needs 18 characters where the format has 14.
TEST_F(ActionTimesTest, TimeTexts) {
  const struct {
    float seconds;
    const char* text;
  } cases[] = {{0.0f, "zero"},
               {0.00004f, "less than 0.0001"},
               {12.34567f, "12.3457"},
               {0.00006f, "0.0001"},
               {1.0e12f, "**************"}};
  for (const auto& c : cases) {
    std::string s(20, '#');
    mgcpu1actcpustring(c.seconds, s, e_);
    EXPECT_EQ(s, tf_fit(c.text, 20)) << c.seconds;
  }
}

TEST_F(ActionTimesTest, ActionTexts) {
  EXPECT_EQ(action("fm", 1), "Formula for \"PRICE\" at line number 17");
  EXPECT_EQ(action("fm", 2), "Formula for \"COEF\" (introduced in condensation)");
  EXPECT_EQ(action("fm", 3), "Formula at line number 40");
  // A left-hand-side kind other than "u" and "e": a blank text.
  EXPECT_EQ(action("fm", 4), "");
  EXPECT_EQ(action("sm", 6, "q"), "Submat. Var \"q\" eq \"E_quantity\"");
  EXPECT_EQ(action("bs", 5, "   "), "Bsolve. Var \" \" eq \"E_price\"");
  // 3 is the coefficient here, not a statement: statement 3 is a formula.
  EXPECT_EQ(action("ud", 3), "Update of Coefficient \"SHARE\"");
  std::string kept(256, '#');
  mgcpu1actstring("zz", 1, " ", kept, e_);
  EXPECT_EQ(kept, std::string(256, '#'));
}

TEST_F(ActionTimesTest, EndedActionsPrintTheirLineAndKeepTheirTime) {
  EXPECT_EQ(timed("fm", 1, 0, 12.34567), "  [CPU 12.3457 sec. Formula for \"PRICE\" at line number 17.]\n");
  EXPECT_FLOAT_EQ(action_times().fmcputime[0], 12.34567f);
  EXPECT_EQ(timed("fm", 3, 0, 0.0), "  [CPU zero sec. Formula at line number 40.]\n");
  // Formula 4 has a blank text, which is printed as one blank before the full stop.
  EXPECT_EQ(timed("fm", 4, 0, 1.0), "  [CPU 1.0000 sec.  .]\n");
  EXPECT_EQ(timed("bs", 5, 2, 2.5), "  [CPU 2.5000 sec. Bsolve. Var \"q\" eq \"E_price\".]\n");
  EXPECT_FLOAT_EQ(action_times().vcbscputime[1], 2.5f);
  // Update statement 8 is update 2, whose left-hand side is coefficient 1.
  EXPECT_EQ(timed("ud", 8, 0, 0.5), "  [CPU 0.5000 sec. Update of Coefficient \"COEF\".]\n");
  EXPECT_FLOAT_EQ(action_times().csudcputime[0], 0.5f);

  // Statement number 0: nothing at all.
  const ActionTimes before = action_times();
  // The helper still moves the clock by 3 seconds, but the end call returns before it reads it.
  EXPECT_EQ(timed("fm", 0, 0, 3.0), "");
  EXPECT_EQ(action_times().fmcputime, before.fmcputime);
}

TEST_F(ActionTimesTest, TwoThreadsTimeByTheWallClock) {
  run_settings().mgrun1.numthreadsforfm = 2;
  LocalTime now{2026, 12, 17, 10, 0, 0, 0};
  clock_state().now = [&now] { return now; };
  double start = 0.0;
  mgicpu1act("fm", start, e_);
  EXPECT_DOUBLE_EQ(start, walltime_of(now));
  // 7.25 seconds is exact in binary, so the printed text does not hang on rounding.
  now.second = 7;
  now.millisecond = 250;
  cpu_ += 1000.0;  // the CPU clock is not read
  ::testing::internal::CaptureStdout();
  mgcpu1act("fm", start, 1, 0, e_);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "  [Elapsed 7.2500 sec. Formula for \"PRICE\" at line number 17.]\n");
  EXPECT_EQ(report("fm"),
            " \n Longest 1 Formula CPU times follow.\n"
            "  [Elapsed 7.2500 sec. Formula for \"PRICE\" at line number 17.]\n"
            " End of report of longest 1 CPU times.\n  \n");
}

TEST_F(ActionTimesTest, ReportListsTheLongestFirstAndOnlyOnce) {
  // Nothing above 0: no heading, no closing line.
  EXPECT_EQ(report("fm"), "");
  // Formulas 1 and 3 tie at 2 seconds, to pin the order of equal times: the higher number comes
  // first.
  timed("fm", 1, 0, 2.0);
  timed("fm", 2, 0, 5.0);
  timed("fm", 3, 0, 2.0);
  EXPECT_EQ(report("fm"),
            " \n Longest 3 Formula CPU times follow.\n"
            "  [CPU 5.0000 sec. Formula for \"COEF\" (introduced in condensation).]\n"
            "  [CPU 2.0000 sec. Formula at line number 40.]\n"
            "  [CPU 2.0000 sec. Formula for \"PRICE\" at line number 17.]\n"
            " End of report of longest 3 CPU times.\n  \n");
  // The reported times stay negated, so a second report lists nothing.
  EXPECT_FLOAT_EQ(action_times().fmcputime[1], -5.0f);
  EXPECT_EQ(report("fm"), "");
  // After clearing, a new pass reports afresh.
  clear_formula_times();
  timed("fm", 3, 0, 1.0);
  EXPECT_NE(report("fm").find("Longest 1 Formula"), std::string::npos);
}

TEST_F(ActionTimesTest, BackAndUpdateReportsNameTheirStatements) {
  // The statement and variable pairs agree with `vcbseq`, so the report names the same equations
  // as the lines printed at the time: variable 1 leads to equation 2, variable 3 to equation 1.
  timed("bs", 6, 1, 3.0);
  timed("bs", 5, 3, 4.0);
  EXPECT_EQ(report("bs"),
            " \n Longest 2 Backsolve CPU times follow.\n"
            "  [CPU 4.0000 sec. Bsolve. Var \" \" eq \"E_price\".]\n"
            "  [CPU 3.0000 sec. Bsolve. Var \"p\" eq \"E_quantity\".]\n"
            " End of report of longest 2 CPU times.\n  \n");
  // Statement 7 is update 1, which sets coefficient 3. The time is kept there, and the report
  // names it without going back to the statement.
  timed("ud", 7, 0, 1.5);
  EXPECT_EQ(report("ud"),
            " \n Longest 1 Update CPU times follow.\n"
            "  [CPU 1.5000 sec. Update of Coefficient \"SHARE\".]\n"
            " End of report of longest 1 CPU times.\n  \n");
}

TEST_F(ActionTimesTest, TheTenLongestSubmatrices) {
  const ActionTimes& a = action_times();
  timed("sm", 5, 1, 0.0);  // no time: the list stays unused
  EXPECT_EQ(a.minsmtopcpupos, 0);
  timed("sm", 5, 1, 1.0);  // the first time above 0 goes to slot 1
  EXPECT_EQ(a.minsmtopcpupos, 2);
  EXPECT_EQ(a.smtopcpuinfo[0].vcno, 1);
  EXPECT_EQ(a.smtopcpuinfo[0].eqno, 1);
  // Nine more fill the list; times 2 .. 10 seconds on equation 2.
  for (int k = 2; k <= 10; ++k) timed("sm", 6, 2, k);
  // With all ten slots filled, the smallest time is no longer the 0 of an empty slot but the 1
  // second in slot 1.
  EXPECT_EQ(a.minsmtopcpupos, 1);
  EXPECT_FLOAT_EQ(a.minsmtopcputime, 1.0f);
  // Equal to the smallest: left out; longer: takes the smallest's slot.
  timed("sm", 6, 3, 1.0);
  EXPECT_EQ(a.smtopcpuinfo[0].vcno, 1);
  // Variable 3 has a blank name, which marks the new entry in the line and later in the report.
  const std::string line = timed("sm", 6, 3, 11.0);
  EXPECT_EQ(line, "  [CPU 11.0000 sec. Submat. Var \" \" eq \"E_quantity\".]\n");
  EXPECT_EQ(a.smtopcpuinfo[0].vcno, 3);
  EXPECT_FLOAT_EQ(a.smtopcpuinfo[0].cputime, 11.0f);
  EXPECT_EQ(a.minsmtopcpupos, 2);
  EXPECT_FLOAT_EQ(a.minsmtopcputime, 2.0f);

  const std::string r = report("sm");
  const auto lines = testing_child::split_lines(r);
  // One blank line, the heading, ten entries, the closing line and a last blank line.
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[1], " Longest 10 Submatrix CPU times follow.");
  EXPECT_EQ(lines[2], "  [CPU 11.0000 sec. Submat. Var \" \" eq \"E_quantity\".]");
  EXPECT_EQ(lines[3], "  [CPU 10.0000 sec. Submat. Var \"q\" eq \"E_quantity\".]");
  // The tenth entry is 2 seconds, since 11 took the slot of the 1 second time.
  EXPECT_EQ(lines[11], "  [CPU 2.0000 sec. Submat. Var \"q\" eq \"E_quantity\".]");
  EXPECT_EQ(lines[12], " End of report of longest 10 CPU times.");
}

TEST_F(ActionTimesTest, UnknownKindsAndABadListStop) {
  const struct {
    const char* tag;
    std::function<void(std::string&)> run;
    const char* routine;
    const char* text;
  } stops[] = {
      {"start",
       [](std::string& e) {
         double s = 0.0;
         mgicpu1act("xx", s, e);
       },
       "MGICPU1Act", "E-Unexpected ACTTP: xx"},
      {"end", [](std::string& e) { mgcpu1act("FM", 0.0, 1, 0, e); }, "MGCPU1Act", "E-Unexpected ACTTP: FM"},
      {"list",
       [this](std::string& e) {
         // A smallest time above 0 while no slot was ever used cannot come from the timing calls.
         // The action then takes 1 second, as a time of 0.5 or less would be left out before the
         // check is reached.
         action_times().minsmtopcputime = 0.5f;
         double s = 0.0;
         mgicpu1act("sm", s, e);
         cpu_ += 1.0;
         mgcpu1act("sm", s, 5, 1, e);
       },
       "MGCPU1Act", "E-Expect MinSMTopCPUTime zero"},
  };
  for (const auto& s : stops) {
    HV_EXPECT_EXIT_CAPTURED(s.run(e_), 4, s.tag);
    const std::string out = testing_child::read_captured(s.tag).out;
    EXPECT_NE(out.find(std::string("(ERROR RETURN FROM ROUTINE:") + s.routine + ")"), std::string::npos) << out;
    EXPECT_NE(out.find(s.text), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace hv
