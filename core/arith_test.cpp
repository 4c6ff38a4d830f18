/*
 * Raises the processor's floating-point flags with real operations, or sets the run-wide integer
 * flag by hand, and checks what the reports make of them: description, message, printed warning,
 * counters or the end of the run. Both kinds of flag outlive the call that raised them, so the
 * fixture clears them around every test. Calls that end the run go through
 * HV_EXPECT_EXIT_CAPTURED, and their output is read back by tag. The checked operations are driven
 * by tables of operands, expected result and expected flag.
 */
#include "core/arith.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfenv>
#include <limits>
#include <string>

#include "core/state.h"
#include "core/testing_child.h"

namespace hv {
namespace {

using ::testing::HasSubstr;
using testing_child::read_captured;

// Real operations whose only purpose is to raise the processor's flags.
void overflow() {
  // Without volatile the compiler could work out the product itself, and no flag would be raised
  // at run time.
  volatile double big = std::numeric_limits<double>::max();
  volatile double r = big * 4.0;
  (void)r;
}
void divide_by_zero() {
  // A nonzero number over zero raises the division flag; zero over zero, as in invalid(), raises
  // the invalid-operation flag instead.
  volatile double one = 1.0, zero = 0.0;
  volatile double r = one / zero;
  (void)r;
}
void invalid() {
  volatile double zero = 0.0;
  volatile double r = zero / zero;
  (void)r;
}

std::string describe() {
  bool isprob = false;
  std::string desc(128, ' ');
  std::string msg(70, ' ');
  hvaprb(true, isprob, desc, msg);
  return isprob ? std::string(tf_trim(desc)) : std::string("<none>");
}

class Arith : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    reset_ieee();
  }
  void TearDown() override {
    reset_ieee();
    // Tests set this flag directly, and while it is set the checked operations give 1, so it must
    // not reach the next test.
    hvbas1().intarithproblem = false;
  }
  // The length matters: reports cut their message to the caller's field, here 70 characters.
  std::string errmes = std::string(70, ' ');
};

TEST_F(Arith, FlagsRaisedByRealOperationsAreDescribedInOrderAndCleared) {
  struct Case {
    void (*raise1)();
    void (*raise2)();
    const char* text;
  };
  // The two-flag cases raise invalid first, yet it is expected last: the text follows a fixed
  // order, not the order of raising.
  const Case cases[] = {
      {overflow, nullptr, "arithmetic overflow"},
      {divide_by_zero, nullptr, "division by zero"},
      {invalid, nullptr, "invalid operation"},
      {invalid, overflow, "arithmetic overflow, invalid operation"},
      {invalid, divide_by_zero, "division by zero, invalid operation"},
  };
  for (const Case& c : cases) {
    c.raise1();
    if (c.raise2) c.raise2();
    EXPECT_EQ(describe(), c.text);
    EXPECT_EQ(describe(), "<none>") << "flags cleared after " << c.text;
  }
}

TEST_F(Arith, DescriptionIsCutAndFlagsStayWithoutReset) {
  overflow();
  divide_by_zero();
  bool isprob = false;
  // "arithmetic overflow, " takes 21 of the 25 characters, which leaves room for "divi".
  std::string desc(25, ' ');
  hvaprb(false, isprob, desc, errmes);
  EXPECT_TRUE(isprob);
  EXPECT_EQ(desc, "arithmetic overflow, divi");
  // The full text is still available because the call above passed reset as false.
  EXPECT_EQ(describe(), "arithmetic overflow, division by zero");
  // Underflow and inexact are not watched.
  std::feraiseexcept(FE_UNDERFLOW | FE_INEXACT);
  EXPECT_EQ(describe(), "<none>");
}

TEST_F(Arith, WarningModeReportsCountsAndNamesThePlace) {
  hvbas1().arithmeticproblemfatal = false;
  overflow();
  invalid();
  hvbas1().intarithproblem = true;
  ::testing::internal::CaptureStdout();
  // The prefix takes 23 characters, "arithmetic overflow, " 21 and "invalid operation, " 19, so
  // only 7 of the 70 remain, enough for "integer" but not for " overflow".
  hvaprw(" while calculating formula for coefficient \"IRIO4D\"", "at line 22 in the KDL file", errmes);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_THAT(out, HasSubstr(" \n  %%WARNING. Have encountered the following arithmetic problem(s)\n"
                             "    arithmetic overflow, invalid operation, integer overflow\n"
                             "  This problem occurred   while calculating formula for coefficient \"IRIO4D\"\n"
                             "  at line 22 in the KDL file\n"));
  // The message is cut to the length of the caller's field.
  EXPECT_EQ(errmes, "W-Arithmetic problem - arithmetic overflow, invalid operation, integer");
  // Three problems were pending, but one report counts once.
  EXPECT_EQ(hvbas1().numberarithmeticproblemsfound, 1);
  EXPECT_EQ(dict_str_int_get(*stop_state().warning_count, str("arithmetic problem"), 0), 1);
  EXPECT_TRUE(hvbas1().intarithproblem) << "the integer flag is its callers' to clear";
}

TEST_F(Arith, OnlyTheIntegerFlagLeavesTheProcessorFlagsAlone) {
  hvbas1().arithmeticproblemfatal = false;
  hvbas1().intarithproblem = true;
  // Underflow is not reported, so the message names the integer problem alone, and finding the
  // flag still set afterwards shows that the report did not clear it.
  std::feraiseexcept(FE_UNDERFLOW);
  ::testing::internal::CaptureStdout();
  hvaprw("here", "", errmes);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(tf_trim(errmes), "W-Arithmetic problem - integer overflow");
  EXPECT_NE(std::fetestexcept(FE_UNDERFLOW), 0);
}

TEST_F(Arith, AfterTwentyWarningsProblemsAreCountedSilently) {
  hvbas1().arithmeticproblemfatal = false;
  // The next problem is the 21st: it prints nothing, but the message and both counters are still
  // updated.
  hvbas1().numberarithmeticproblemsfound = 20;
  divide_by_zero();
  ::testing::internal::CaptureStdout();
  hvaprw("p1", "p2", errmes);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(hvbas1().numberarithmeticproblemsfound, 21);
  EXPECT_EQ(tf_trim(errmes), "W-Arithmetic problem - division by zero");
  EXPECT_EQ(dict_str_int_get(*stop_state().warning_count, str("arithmetic problem"), 0), 1);
}

TEST_F(Arith, NoProblemChangesNothing) {
  ::testing::internal::CaptureStdout();
  hvaprw("p1", "p2", errmes);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(errmes, std::string(70, ' '));
  EXPECT_EQ(hvbas1().numberarithmeticproblemsfound, 0);
}

TEST_F(Arith, FatalModeWithoutStopTellsTheCaller) {
  divide_by_zero();
  bool found = false;
  ::testing::internal::CaptureStdout();
  // With stopiffindandfatal false, a fatal problem comes back through `found` and the run goes on;
  // errmes stays blank.
  hvapw2("p1", "", false, found, errmes);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(found);
  EXPECT_THAT(out, HasSubstr("  %% Have encountered the following arithmetic problem(s)\n    division by zero\n"));
  EXPECT_EQ(errmes, std::string(70, ' '));
}

TEST_F(Arith, FatalProblemAfterAFormulaEndsTheRunThroughTheFormulaReport) {
  // The hooks are shared by the whole process, so the registered one is kept and put back at the
  // end.
  const auto registered = arith_hooks().mgier;
  arith_hooks().mgier = [](std::int32_t ier, std::int32_t axtun, std::string&) {
    std::printf(" mgier %d %d\n", static_cast<int>(ier), static_cast<int>(axtun));
  };
  auto body = [&] {
    invalid();
    // With whilecompletingupdate false the formula report receives code -100 and the unit, 77.
    hvaprw2(true, 77, false, 0, " while calculating formula for coefficient \"X\"", "", errmes);
  };
  HV_EXPECT_EXIT_CAPTURED(body(), 1, "fatal");
  const std::string out = read_captured("fatal").out;
  EXPECT_THAT(out, HasSubstr(" \n     Arithmetic error report\n     -----------------------\n"));
  EXPECT_THAT(out, HasSubstr(" mgier -100 77\n"));
  EXPECT_THAT(out, ::testing::Not(HasSubstr("This problem occurred")));
  EXPECT_THAT(out, HasSubstr(" (ERROR RETURN FROM ROUTINE:HVAPW3)\n (E-Arithmetic problem - invalid operation)\n"));
  arith_hooks().mgier = registered;
}

TEST_F(Arith, CheckedIntegerOperations) {
  struct Case {
    char op;
    std::int32_t a, b, result;
    bool flagged;
  };
  // 65536 * 65536 is 2^32 and is flagged, while -2147483647 - 1 is exactly the smallest 32-bit
  // value and fits. 3^-1 truncates to 0 without a flag. -46341 * 46340 lies just inside the lower
  // limit.
  const Case cases[] = {
      {'*', 65536, 65536, 1, true},        {'+', 2147483647, 1, 1, true}, {'-', 5, 7, -2, false},
      {'-', -2147483647, 1, -2147483647 - 1, false},                       {'^', 2, 10, 1024, false},
      {'^', 2, 31, 1, true},               {'^', 3, -1, 0, false},         {'^', 10, 2000, 1, true},
      {'*', -46341, 46340, -2147441940, false},
  };
  for (const Case& c : cases) {
    // Needed in each pass, since a flag left by one case would turn the next result into 1.
    hvbas1().intarithproblem = false;
    EXPECT_EQ(hvintop(c.op, c.a, c.b), c.result) << c.op << " " << c.a << " " << c.b;
    EXPECT_EQ(hvbas1().intarithproblem, c.flagged) << c.op << " " << c.a << " " << c.b;
  }
  EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID), 0) << "checks raise no processor flag";
  // While the flag is set every checked operation gives 1.
  hvbas1().intarithproblem = true;
  // 5 - 7 would fit as -2; the 1 comes from the flag alone.
  EXPECT_EQ(hvintop('-', 5, 7), 1);
  EXPECT_EQ(hvrintop('*', 2.5f, 3, errmes), 1);
}

TEST_F(Arith, CheckedMixedOperations) {
  struct Case {
    char op;
    float a;
    std::int32_t b, result;
    bool flagged;
  };
  // Results are cut toward zero: 7.5 gives 7, -5.5 gives -5 and 0.5 gives 0. 2147483647 has no
  // exact float and rounds to 2147483648, already out of range; 10^40 exceeds even the float
  // range.
  const Case cases[] = {
      {'+', 2147483647.0f, 1, 1, true}, {'*', 2.5f, 3, 7, false},   {'-', -2.5f, 3, -5, false},
      {'^', 2.0f, 10, 1024, false},     {'^', 10.0f, 40, 1, true},  {'*', -1.0e9f, 3, 1, true},
      {'^', 2.0f, -1, 0, false},
  };
  for (const Case& c : cases) {
    hvbas1().intarithproblem = false;
    EXPECT_EQ(hvrintop(c.op, c.a, c.b, errmes), c.result) << c.op << " " << c.a << " " << c.b;
    EXPECT_EQ(hvbas1().intarithproblem, c.flagged) << c.op << " " << c.a << " " << c.b;
  }
  EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID), 0);
}

TEST_F(Arith, UnknownMixedOperatorIsAnInternalError) {
  // An unknown operator ends the run with status 4 rather than setting the flag, which is kept for
  // results that do not fit.
  HV_EXPECT_EXIT_CAPTURED(hvrintop('/', 1.0f, 1, errmes), 4, "optype");
  EXPECT_THAT(read_captured("optype").out, HasSubstr(" (E-Unexpected OpType: /)\n"));
}

}  // namespace
}  // namespace hv
