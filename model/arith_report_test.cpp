// Tests of the arithmetic-error report that need no Table file: the
// heading, problem and value messages of each kind of code with a message
// field that already holds an error (the report returns there), the
// refused codes and statement kinds, the active-index lines, and the names
// of the stream headers. The reports that read a stream and write values
// are tested on fixture models in tests/arith_report_test.cpp.
#include "model/arith_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing_child.h"
#include "core/textfield.h"
#include "model/aritherror.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/render_test_support.h"
#include "model/set_tables.h"

namespace hv {
namespace {

class ArithReportUnit : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    reset_aritherror();
    reset_mqmgcom1();
    Aritherror& a = aritherror();
    a.currentaction = tf_fit("formula for coefficient \"Y\"", 120);
    a.currentaction2 = tf_fit("at line 7 in the KDL file", 120);
    a.currentigtp = "fm";
    a.currentactno1 = 1;
    a.errorrval1 = 2.5f;
    a.errorrval2 = -0.5f;
  }
};

TEST_F(ArithReportUnit, ProblemMessagesThenReturnWhenTheFieldHoldsAnError) {
  // The doubled backslash marks in the report's texts come out as line ends, and every output line
  // gains a leading blank, so four blanks in the source are five here.
  const std::string heading =
      " \n     Arithmetic error report\n     -----------------------\n"
      " \n  %% Error doing formula for coefficient \"Y\",\n     at line 7 in the KDL file.\n";
  const auto problem = [](const std::string& sentence) {
    return " \n     " + sentence + "\n     This occurred first when:\n  \n";
  };
  struct Case {
    std::int32_t code;
    std::string expected;
  };
  // 12 and 22 share one text. Code 3 has no value line, and -100 and -120 have neither heading nor
  // sentence.
  const std::vector<Case> cases = {
      {2, heading + problem("Division by zero when this is not allowed.") + "     numerator=2.500000\n"},
      {3, heading + problem("Division of zero by zero when this is not allowed.")},
      {12, heading + problem("Zero raised to a negative power.") + "     power = -0.5000000\n"},
      {22, heading + problem("Zero raised to a negative power.") + "     power = -0.5000000\n"},
      {14, heading + problem("Negative number raised to non-integer power.") +
               "     negative = 2.500000, non-integer power= -0.5000000\n"},
      {24, heading + problem("Integer raised to negative power in an integer expression.") +
               "     integer = 2.500000, negative power = -0.5000000\n"},
      {35, heading + problem("Attempt to take CUMLOGNORMAL of zero or of a negative number.") +
               "     value of CUMLOGNORMAL argument is 2.500000\n"},
      {-100, " \n    This occurred doing formula for coefficient \"Y\",\n     at line 7 in the KDL file.\n"},
      {-120, " \n    This occurred while completing formula for coefficient \"Y\".\n"},
  };
  // A count other than zero shows both a reset and an increase, so the check at the end proves
  // that no header was used.
  mgbas1().numheadassertfailwritten = 5;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.code);
    // The leading "E" is what makes mgier return after the problem text; with a blank field it
    // would go on to read unit 0.
    std::string e = tf_fit("E-earlier", 70);
    {
      rendertest::Destinations d;
      mgier(k.code, 0, e);
      EXPECT_EQ(d.terminal(), k.expected);
    }
    // The caller's earlier error must come back unchanged, not replaced by the stop message of the
    // code.
    EXPECT_EQ(e, tf_fit("E-earlier", 70));
  }
  EXPECT_EQ(mgbas1().numheadassertfailwritten, 5);
}

// Refused codes and statement kinds stop as internal errors; code 1 before
// the heading, an unknown code after it.
TEST_F(ArithReportUnit, RefusedCodesAndKinds) {
  struct Case {
    const char* tag;
    std::int32_t code;
    const char* igtp;
    const char* message;
    bool heading;
  };
  // The third case has a valid code, so it gets past the table lookup and is refused only when the
  // statement kind is examined.
  const std::vector<Case> cases = {
      {"code1", 1, "fm", "(E-Do not expect IER=1 here)", false},
      {"code5", 5, "fm", "(E-Unexpected IER=5)", true},
      {"kind", 2, "eq", "(E-Unexpected currentIGTP:eq)", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.tag);
    aritherror().currentigtp = k.igtp;
    HV_EXPECT_EXIT_CAPTURED(
        {
          std::string e(70, ' ');
          mgier(k.code, 0, e);
        },
        4, k.tag);
    const std::string out = testing_child::read_captured(k.tag).out;
    EXPECT_NE(out.find(k.message), std::string::npos) << out;
    // Compares presence with expectation, so a heading printed for code 1 fails as much as one
    // missing for the others.
    EXPECT_EQ(out.find("Arithmetic error report") != std::string::npos, k.heading) << out;
  }
}

// The active-index lines: none, the singular line, and element names from
// a set with known names or positions from one without.
TEST_F(ArithReportUnit, ActiveIndexLines) {
  Mqmgcom1& m = mqmgcom1();
  m.numst = m.mmnst = 2;
  m.stnam = {tf_fit("COM", 12), tf_fit("REG", 12)};
  // Set 1 has known element names and set 2 has not, which exercises both forms of the value text.
  m.stelst = {'k', 'n'};
  // Set 1 starts at place 1 of the element names, so its element 2 is "c2".
  m.stadd = {1, 3};
  dxinc3().mmel = 2;
  dxinc3().stel = {tf_fit("c1", 12), tf_fit("c2", 12)};
  Aritherror& a = aritherror();
  a.currentigtp = "xx";  // stops right after the index lines
  a.errorindname[0] = tf_fit("c", 12);
  a.errorindsetno[0] = 1;
  // Values are stored from entry 1, names and sets from entry 0; entry 0 of the values is not
  // used.
  a.errorindval[1] = 2;
  a.errorindname[1] = tf_fit("r", 12);
  a.errorindsetno[1] = 2;
  // Far beyond the two stored names: for a set without names the position itself is printed and no
  // name is needed.
  a.errorindval[2] = 7;
  struct Case {
    const char* tag;
    std::int32_t active;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"none", 0, {}},
      {"one", 1, {"     (There is 1 active index)\n", "     index \"c\" from set \"COM\", value \"c2\" (element 2)\n"}},
      {"two", 2,
       {"     (There are 2 active indices)\n", "     index \"c\" from set \"COM\", value \"c2\" (element 2)\n",
        "     index \"r\" from set \"REG\", value \"7\" (element 7)\n"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.tag);
    // Both indices stay filled in for every case; the count alone decides how many are shown.
    a.numactiveind = k.active;
    HV_EXPECT_EXIT_CAPTURED(
        {
          std::string e(70, ' ');
          mgier(2, 0, e);
        },
        4, k.tag);
    const std::string out = testing_child::read_captured(k.tag).out;
    std::string expected;
    for (const std::string& l : k.lines) expected += l;
    // The value line is the last text before the index lines, so it marks where they must begin.
    const std::size_t after = out.find("numerator=2.500000\n");
    // Has to end the test on failure, because the position is used in the arithmetic below.
    ASSERT_NE(after, std::string::npos) << out;
    // 19 is the length of the marker with its line end: 10 for "numerator=", 8 for the number and
    // 1 for the line end.
    EXPECT_EQ(out.substr(after + 19, expected.size()), expected) << out;
    // "active ind" is common to the singular and plural lines, so one search covers both; for a
    // count of 0 neither may appear.
    EXPECT_EQ(out.find("active ind") == std::string::npos, k.lines.empty()) << out;
  }
}

TEST_F(ArithReportUnit, StreamHeaderNames) {
  struct Case {
    const char* kind;
    std::int32_t n1, n2;
    const char* name;
  };
  // Numbers of one and two digits show that they are written without padding.
  const std::vector<Case> cases = {
      {"fm", 1, 0, "FM1"}, {"ud", 12, 0, "UD12"}, {"sm", 3, 14, "SME3V14"}, {"bs", 10, 2, "BSE10V2"}};
  for (const Case& k : cases) {
    std::string name, e(70, ' ');
    std::int32_t len = 0;
    mgierheader(k.kind, k.n1, k.n2, name, len, e);
    // The name is compared with its padding and the length without it: "FM1" is 40 characters long
    // with length 3.
    EXPECT_EQ(name, tf_fit(k.name, 40));
    EXPECT_EQ(len, static_cast<std::int32_t>(std::string(k.name).size()));
  }
  const auto bad_kind = [] {
    std::string name, e(70, ' ');
    std::int32_t len = 0;
    mgierheader("eq", 1, 0, name, len, e);
  };
  HV_EXPECT_EXIT_CAPTURED(bad_kind(), 4, "badkind");
  const std::string out = testing_child::read_captured("badkind").out;
  EXPECT_NE(out.find("(E-Unexpected ACTP: eq [Expect fm,sm,bs or ud])"), std::string::npos) << out;
  // The stop has to name the routine that refused the kind, not mgier.
  EXPECT_NE(out.find("MGIERHeader"), std::string::npos) << out;
}

}  // namespace
}  // namespace hv
