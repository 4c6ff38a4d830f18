// Tests of the expression walker and its handlers on hand-made token
// streams: rebuilt expressions rendered against golden transcripts
// (model/golden/walk), the stops with their texts and classes, the location
// of an arithmetic error, and the argument checks.
#include "model/expr_walker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/stop.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "model/aritherror.h"
#include "model/code_arrays.h"
#include "model/expr_reduce.h"
#include "model/expr_render.h"
#include "model/engine_counts.h"
#include "model/expr_stacks.h"
#include "model/mapping_tables.h"
#include "model/mqmgcom1.h"
#include "model/mqunits.h"
#include "model/render_test_support.h"
#include "model/token_test_support.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using tokentest::cells;

std::string longop(std::string_view op) { return "[X" + std::string(op.substr(0, 3)) + "]"; }

class ExprWalker : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    reset_mqstack();
    reset_mqunits();
    reset_aritherror();
    reset_code_arrays();
    std::string e(70, ' ');
    mqavek("p", 8, 8, e);  // small, so that the walk has to grow it
    mqavtk("p", 2, 2, e);
    mqaopk("p", 2, 2, e);
    mqaoek("p", 2, 2, e);
    mqamok("p", 2, 2, e);
    mqaink("p", 2, 2, e);
    mqanck("p", 2, 2, e);
    // Sets 1 COM, 2 IND, 3 SUB (a subset of IND), 4 REG.
    md_.stnam = {"COM", "IND", "SUB", "REG"};
    md_.stelst = {'k', 'k', 'k', 'k'};
    sttp_ = {'n', 'n', 'n', 'n'};
    stistm_.assign(4, std::string(6, ' '));
    md_.stszub = {2, 3, 2, 1};
    md_.stadd = {1, 3, 6, 8};
    md_.stel = {"c1", "c2", "i1", "i2", "i3", "i1", "i2", "r1"};
    // Coefficients 1 Y(IND), 2 P(IND), 3 Q(IND), 4 R(IND), 5 S(IND), 6 A,
    // 7 B, 8 C, 9 D, 10 K (integer), 11 L (integer), 12 T(SUB), 13 U(COM),
    // 14 MAPIS(IND) a mapping from IND to SUB.
    md_.csnam = {"Y", "P", "Q", "R", "S", "A", "B", "C", "D", "K", "L", "T", "U", "MAPIS"};
    md_.csnind = {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1};
    cstp_ = {'r', 'r', 'r', 'r', 'r', 'r', 'r', 'r', 'r', 'i', 'i', 'r', 'r', 'r'};
    csstnp_ = {1, 2, 3, 4, 5, 6, 6, 6, 6, 6, 6, 6, 7, 8};
    csstn_ = {2, 2, 2, 2, 2, 3, 1, 2};
    csmpdm_.assign(14, 0);
    csmpcd_.assign(14, 0);
    csmpdm_[13] = 2;
    csmpcd_[13] = 3;
    // Indices 1 i, 2 j, 3 c.
    md_.innam = {"i", "j", "c"};
    // Variables 1 pvar(IND), 2 qvar.
    md_.vcnam = {"pvar", "qvar"};
    md_.vcnind = {1, 0};
    vcstnp_ = {1, 2};
    vcstn_ = {2};
    ssltsn_ = {3};
    ssbgsn_ = {2};
    igvodurar_ = {'n'};
    md_.pad_names();
    w_.mmncs = 14;
    w_.mmnvc = 2;
    w_.mmnst = 4;
    w_.numst = 4;
    w_.csnind = md_.csnind;
    w_.cstp = cstp_;
    w_.vcnind = md_.vcnind;
    w_.stelst = md_.stelst;
    w_.stszub = md_.stszub;
    w_.stnam = md_.stnam;
    w_.numvc = 2;
    w_.numss = 1;
    w_.csstnp = csstnp_;
    w_.csstn = csstn_;
    w_.vcstnp = vcstnp_;
    w_.vcstn = vcstn_;
    w_.csmpdm = csmpdm_;
    w_.csmpcd = csmpcd_;
    w_.ssltsn = ssltsn_;
    w_.ssbgsn = ssbgsn_;
    w_.sttp = sttp_;
    w_.stistm = stistm_;
    w_.csnam = md_.csnam;
    w_.vcnam = md_.vcnam;
    w_.innam = md_.innam;
    w_.igvodurar = igvodurar_;
    w_.render = &r_;
    r_ = md_.tables();
  }

  // Places `stream` in VESK(1 ..) and walks it with the rebuilt cells from
  // VESK(1) on, reading from the walker's copy.
  bool walk(const std::string& notation, WalkArgs a = {}) {
    std::vector<std::string> stream = cells(notation);
    for (std::string& c : stream) std::replace(c.begin(), c.end(), '#', '_');  // "#" an underscore
    Mqstack& s = mqstack();
    const std::int32_t n = static_cast<std::int32_t>(stream.size());
    if (n > s.mmvesk) mqavek("d", n, n, e_);
    std::copy(stream.begin(), stream.end(), s.vesk.begin());
    a.rdst = 1;
    a.rdend = n;
    if (a.vkeep.empty()) a.vkeep = "ko";
    res_ = WalkResult{};
    return mqrwov2(a, w_, res_, e_);
  }

  // The text of VESK(first .. last) as the renderer prints it.
  std::string render(std::int32_t first, std::int32_t last) {
    rendertest::Destinations d;
    Mqstack& s = mqstack();
    mqcndm2("mgdx", TokenStore{0, s.mmvesk, s.vesk}, first, last, "TER", 0, r_, e_);
    std::string out;
    for (const std::string& l : testing_child::split_lines(d.terminal())) {
      if (tf_len_trim(l) == 0) continue;
      const std::string t(tf_trim(l));
      out += t.substr(t.find_first_not_of(' ')) + "\n";
    }
    return out;
  }
  std::string rebuilt() { return render(1, mqstack().tpvesk); }
  std::string vesk_text(std::int32_t first, std::int32_t last) {
    std::string t;
    for (std::int32_t i = first; i <= last; ++i) t += "[" + mqstack().vesk[static_cast<std::size_t>(i - 1)] + "]";
    return t;
  }

  rendertest::RenderModel md_;
  std::vector<std::string> stistm_;
  std::vector<char> sttp_, cstp_, igvodurar_;
  std::vector<std::int32_t> csstnp_, csstn_, csmpdm_, csmpcd_, vcstnp_, vcstn_,
      ssltsn_, ssbgsn_;
  WalkTables w_;
  RenderTables r_;
  WalkResult res_;
  std::string e_ = std::string(70, ' ');
};

// Formula A := <body>: the stream of a scalar formula.
std::string fm(const std::string& body) { return "[OBFM][C6__][O:=_]" + body + "[OEFM]"; }

TEST_F(ExprWalker, RebuiltExpressionsMatchGoldens) {
  const std::string b = "[C7__]", c = "[C8__]", d = "[C9__]", z = "[V2__]";  // z: omitted variable, a known 0
  struct Case {
    const char* name;
    std::string stream;
    std::string type = "fm";
    std::string action = "check";
    bool useintvt = false;
  };
  const std::vector<Case> cases = {
      {"times-before-plus", fm(b + "[OR+_]" + c + "[O*__]" + d)},
      {"minus-groups-left", fm(b + "[OR-_]" + c + "[OR-_]" + d)},
      {"minus-of-a-sum", fm(b + "[OR-_][O(__]" + c + "[OR+_]" + d + "[O)__]")},
      {"power-groups-left", fm(b + "[O^__]" + c + "[O^__]" + d)},
      {"bracket-put-back-for-times", fm(b + "[O*__][O(__]" + c + "[OR+_]" + d + "[O)__]")},
      {"bracket-put-back-for-divisor", fm(b + "[O/__][O(__]" + c + "[O*__]" + d + "[O)__]")},
      {"bracket-dropped-in-sum", fm(b + "[OR+_][O(__]" + c + "[OR+_]" + d + "[O)__]")},
      {"logical-bracket-kept",
       fm("[OBCE]" + longop("BCOND") + "[O(__]" + b + "[OLT_]" + c + "[O)__]" + longop("ECOND") + d + "[OECE]")},
      {"x-times-zero", fm(b + "[O*__]" + z)},
      {"zero-over-x", fm(z + "[O/__]" + b)},
      {"x-plus-zero", fm(b + "[OR+_]" + z)},
      {"x-power-zero-times", fm(b + "[O*__]" + c + "[O^__]" + z)},
      {"x-power-zero", fm(c + "[O^__]" + z)},
      {"zero-minus-x", fm(z + "[OR-_]" + b)},
      {"zero-minus-product", fm(z + "[OR-_]" + b + "[O*__]" + c)},
      {"negated-sum", fm("[ORN_][O(__]" + b + "[OR+_]" + c + "[O)__]")},
      {"conditional-sum",
       "[OBFM][OALL][I1__][S2__][C1__][I1__][O:=_]" + longop("RSUM") + "[I2__][S2__]" + longop("BCOND") +
           "[C2__][I2__][OGT_][R0~~]" + longop("ECOND") + "[C2__][I2__]" + longop("ESUM") + longop("EALL") + "[OEFM]"},
      {"if-with-in",
       "[OBFM][OALL][I1__][S2__][C1__][I1__][O:=_][OBCE]" + longop("BCOND") + "[I1__][OIN_][S3__]" +
           longop("ECOND") + "[C2__][I1__][OECE]" + longop("EALL") + "[OEFM]"},
      {"function-two-arguments",
       fm("[fF__][O(__]" + longop("BFARG") + b + longop("EFARG") + "[O,__]" + longop("BFARG") + c + "[OR+_]" + d +
          longop("EFARG") + "[O)__]")},
      {"nested-sqrt",
       fm("[fSQR][*T__][O(__]" + longop("BFARG") + "[fSQR][*T__][O(__]" + longop("BFARG") + b + longop("EFARG") +
          "[O)__]" + longop("EFARG") + "[O)__]")},
      {"max-of-integers",
       fm("[fMAX][O(__]" + longop("BFARG") + "[C10_]" + longop("EFARG") + "[O,__]" + longop("BFARG") + "[C11_]" +
          longop("EFARG") + "[O)__]"),
       "fm", "check", true},
      {"min-of-integer-and-real",
       fm("[fMIN][O(__]" + longop("BFARG") + "[C10_]" + longop("EFARG") + "[O,__]" + longop("BFARG") + b +
          longop("EFARG") + "[O)__]"),
       "fm", "check", true},
      {"abs-of-integer", fm("[fABS][O(__]" + longop("BFARG") + "[C10_]" + longop("EFARG") + "[O)__]"), "fm", "check",
       true},
      {"round-and-integer-constants",
       fm("[fROU][*ND_][O(__]" + longop("BFARG") + b + longop("EFARG") + "[O)__][OR+_][R2~~][OR+_][R2.0]"), "fm",
       "check", true},
      {"fix-real-times-variable", "[OBEQ]" + b + "[O*__][V1__][I1__][OV+_][ORN_][V2__][OEEQ]", "eq", "fix"},
      {"fix-sum-of-variables",
       "[OBEQ]" + longop("VSUM") + "[I1__][S2__]" + b + "[O*__][V1__][I1__]" + longop("ESUM") + "[OEEQ]", "eq", "fix"},
      {"equation-of-variable-zero", "[OBEQ][V2__][OEEQ]", "eq"},
      {"ras-matrix", fm("[fRAS][*#MA][*TRI][*X__][O(__][C7__][O)__]")},
  };
  std::string transcript;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    WalkArgs a;
    a.igtype = k.type;
    a.checkfixaction = k.action;
    a.useintvt = k.useintvt;
    if (k.type == "eq") a.caller = "merqo";  // a model program walks no equations
    ASSERT_TRUE(walk(k.stream, a));
    const Mqstack& s = mqstack();
    transcript += "== " + std::string(k.name) + " ==\n" + rebuilt();
    transcript += "type " + std::string(1, s.vtsk[0]) + ", values " + std::to_string(s.tpvtsk) + ", ANXST " +
                  std::to_string(res_.anxst) + ", ANXEND " + std::to_string(res_.anxend) + ", TPVESK " +
                  std::to_string(s.tpvesk) + "\n" + vesk_text(1, s.tpvesk) + "\n";
  }
  EXPECT_EQ(e_, std::string(70, ' '));
  rendertest::check_golden(fs::path(HV_SOURCE_DIR) / "model" / "golden" / "walk" / "rebuilt.txt", transcript);
}

// Stops of the walk and its handlers: the message and its class (the user
// ones exit with status 1, the internal ones with the internal-error exit).
TEST_F(ExprWalker, StopsGiveTheirTextsAndClasses) {
  const std::string b = "[C7__]", c = "[C8__]";
  struct Case {
    const char* tag;
    std::string stream;
    std::string caller, type;
    const char* message;
    bool user;
  };
  const std::vector<Case> cases = {
      {"no-begin", b + "[OEFM]", "mgdx", "fm", "E-BEQ operator expected", true},
      {"mgdx-eq", "[OBEQ]" + b + "[OEEQ]", "mgdx", "eq", "E-Begin operator expected. TKOP=BEQ", false},
      {"merqo-bs", "[OBEQ]" + b + "[OEEQ]", "merqo", "bs", "E-Unexpected type:bs", false},
      {"token-after-end", fm(b) + b, "mgdx", "fm", "E-problem at EEQ", false},
      {"two-operands", fm(b + c), "mgdx", "fm", "E-Expected OP in state 2", false},
      {"bad-prefix", fm("[O*__]" + b), "mgdx", "fm", "E-Invalid operator for state 1: *", true},
      {"ie-not-here", fm("[I1__]"), "mgdx", "fm", "E-IE not allowed here", false},
      {"all-condition-in-eq",
       "[OBEQ][OALL][I1__][S2__]" + longop("BCOND") + b + "[OGT_]" + c + longop("ECOND") + b + longop("EALL") +
           "[OEEQ]",
       "merqo", "eq", "E-ALL condition not allowed in eq/bs", false},
      {"vsum-index-open",
       "[OBEQ][OALL][I1__][S2__]" + longop("VSUM") + "[I1__][S2__][V1__][I1__]" + longop("ESUM") + longop("EALL") +
           "[OEEQ]",
       "merqo", "eq", "E-VSUM Index TKINDN is already on index stack", false},
      {"real-times-logical", fm(b + "[O*__][O(__]" + b + "[OLT_]" + c + "[O)__]"), "mgdx", "fm",
       "E-Unexpected value types", false},
      {"zero-power-zero", fm("[V2__][O^__][V2__]"), "mgdx", "fm", "E-Zero raised to the power zero is undefined",
       true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.tag);
    WalkArgs a;
    a.caller = k.caller;
    a.igtype = k.type;
    // The user stops exit with 1, the internal ones with 4.
    if (k.user) {
      HV_EXPECT_EXIT_CAPTURED(walk(k.stream, a), 1, k.tag);
    } else {
      GTEST_FLAG_SET(death_test_style, "threadsafe");
      EXPECT_EXIT(
          {
            testing_child::redirect_streams(k.tag);
            walk(k.stream, a);
          },
          ::testing::ExitedWithCode(4), "");
    }
    const testing_child::Captured out = testing_child::read_captured(k.tag);
    EXPECT_NE(out.out.find(std::string("(") + k.message), std::string::npos) << out.out;
  }
}

// The VSUM stop lists the open indices first.
TEST_F(ExprWalker, VsumStopListsTheIndexStack) {
  WalkArgs a;
  a.caller = "merqo";
  a.igtype = "eq";
  const std::string s = "[OBEQ][OALL][I1__][S2__]" + longop("VSUM") + "[I1__][S2__][V1__][I1__]" + longop("ESUM") +
                        longop("EALL") + "[OEEQ]";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        testing_child::redirect_streams("vsum");
        walk(s, a);
      },
      ::testing::ExitedWithCode(4) , "");
  const std::string out = testing_child::read_captured("vsum").out;
  for (const char* line : {"INSKIP=0, TKINDN=1", "TKSETN=2, NVSUM=1", "NQUANT=1, POS=1", "INPOS=2", "INNISK(1)=1",
                           "STNISK(1)=2 \"IND\""}) {
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
  }
}

// A division by a known zero with DZFAT false ends the walk without a stop.
TEST_F(ExprWalker, DivisionByKnownZeroEndsTheWalk) {
  ASSERT_TRUE(walk(fm("[C7__][O/__][V2__]")));
  EXPECT_TRUE(res_.isdvbz);
  EXPECT_EQ(mqstack().tpvtsk, 3);  // A and both operands left as they were
  EXPECT_EQ(mqstack().tpopsk, 3);
}

// Location of an arithmetic error: the operands of the selected operation,
// numbered in the order of reduction; an occurrence beyond those present
// leaves the walk complete.
TEST_F(ExprWalker, LocatesTheFailingOperation) {
  const std::string b = "[C7__]", c = "[C8__]", d = "[C9__]";
  const std::string two_divisions = fm(b + "[O/__][O(__]" + c + "[OR-_]" + d + "[O)__][OR+_]" + c + "[O/__]" + d);
  const std::string nested_sqrt =
      fm("[fSQR][*T__][O(__]" + longop("BFARG") + "[fSQR][*T__][O(__]" + longop("BFARG") + b + longop("EFARG") +
         "[O)__][OR+_]" + c + longop("EFARG") + "[O)__][O^__]" + d);
  struct Case {
    std::string stream, type;
    std::int32_t number;
    bool found;
    std::string first, second;
  };
  const std::vector<Case> cases = {
      {two_divisions, "divz", 1, true, "B\n", "C - D\n"},
      {two_divisions, "divz", 2, true, "C\n", "D\n"},
      {two_divisions, "divz", 3, false, "", ""},
      {nested_sqrt, "sqrt", 1, true, "", "B\n"},
      {nested_sqrt, "sqrt", 2, true, "", "SQRT{B} + C\n"},
      {nested_sqrt, "power", 1, true, "SQRT{SQRT[B] + C}\n", "D\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.type + std::to_string(k.number));
    WalkArgs a;
    a.findaritherrorexp = true;
    a.aritherrortype = k.type;
    a.errordivno = a.errorsqrtno = a.errorpowerno = k.number;
    ASSERT_TRUE(walk(k.stream, a));
    EXPECT_EQ(res_.errorfound, k.found);
    if (!k.found) {
      EXPECT_EQ(res_.errorexpend, 0);
      EXPECT_EQ(mqstack().tpvtsk, 1);  // the walk ran to the end
      continue;
    }
    const std::int32_t end = res_.errorexpend, l1 = res_.lenerrorexp1, l2 = res_.lenerrorexp2;
    EXPECT_EQ(k.first.empty() ? "" : render(end - l2 - l1 + 1, end - l2), k.first);
    EXPECT_EQ(render(end - l2 + 1, end), k.second);
  }
}

// In the walk of the arithmetic-error report a failure comes back as its
// "E" message instead of ending the run.
TEST_F(ExprWalker, FailureInTheReportWalkComesBack) {
  WalkArgs a;
  a.findaritherrorexp = true;
  a.aritherrortype = "divz";
  a.errordivno = 1;
  EXPECT_FALSE(walk(fm("[C7__][C8__]"), a));
  EXPECT_EQ(std::string(tf_trim(e_)), "E-Expected OP in state 2");
  EXPECT_FALSE(mqrw().failure_returns);
  a.aritherrortype = "divide";
  EXPECT_FALSE(walk(fm("[C7__]"), a));
  EXPECT_EQ(std::string(tf_trim(e_)), "E-Unexpected ArithErrorType: divide");
}

// Argument checks (the compiler's walk): a subset accepted, an unrelated
// set refused after its three lines, a mapping chain checked stage by
// stage, an IN condition narrowing an index's set and restoring it.
TEST_F(ExprWalker, ArgumentChecks) {
  WalkArgs a;
  a.caller = "merqo";
  a.checkargsasexpected = true;
  a.vkeep = "kk";
  reset_mqmgcom1();
  mqalmf("p", 1, 1, e_);
  const std::string all_ind = "[OBFM][OALL][I1__][S2__]", all_sub = "[OBFM][OALL][I1__][S3__]";
  const std::string end = longop("EALL") + "[OEFM]";
  // Y(i) := P(i) over SUB, a subset of IND: accepted.
  EXPECT_TRUE(walk(all_sub + "[C1__][I1__][O:=_][C2__][I1__]" + end, a));
  // Y(i) := T(MAPIS(i)) over IND: IND is MAPIS's domain, its codomain SUB is T's set.
  EXPECT_TRUE(walk(all_ind + "[C1__][I1__][O:=_][C12_][m14_][I1__]" + end, a));
  // Y(i) := IF(i IN SUB, T(i)): T's argument is accepted inside the condition.
  EXPECT_TRUE(walk(all_ind + "[C1__][I1__][O:=_][OBCE]" + longop("BCOND") + "[I1__][OIN_][S3__]" +
                       longop("ECOND") + "[C12_][I1__][OECE]" + end,
                   a));
  EXPECT_EQ(mqstack().tpncsk, 0);
  EXPECT_EQ(mqstack().stnisk[0], 2);  // i ranges over IND again
  // The mapping-use records of the narrowing: IND to SUB for a model
  // program and for the interpreter.
  const Mqmgcom1& m = mqmgcom1();
  ASSERT_EQ(m.nummf, 2);
  EXPECT_EQ(m.mfneededformgordx[0], 'm');
  EXPECT_EQ(m.mfneededformgordx[1], 'd');
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(m.mfdomain[static_cast<std::size_t>(k)], 2);
    EXPECT_EQ(m.mfcodomain[static_cast<std::size_t>(k)], 3);
  }
  struct Refused {
    const char* tag;
    std::string stream;
    std::vector<std::string> lines;
  };
  const std::vector<Refused> refused = {
      // Y(i) := U(i): IND is not COM.
      {"unrelated",
       all_ind + "[C1__][I1__][O:=_][C13_][I1__]" + end,
       {" %% Argument number 1 of \"U\" not in expected set **", "ActualSetNo=2 \"IND\", ExpectedSetNo=1 \"COM\""}},
      // Y(i) := T(i) over IND: IND is not in SUB.
      {"superset",
       all_ind + "[C1__][I1__][O:=_][C12_][I1__]" + end,
       {"ActualSetNo=2 \"IND\", ExpectedSetNo=3 \"SUB\""}},
      // Y(i) := U(MAPIS(i)): the first stage holds, the mapping's codomain SUB is not COM.
      {"mapping-stage",
       all_ind + "[C1__][I1__][O:=_][C13_][m14_][I1__]" + end,
       {"ActualSetNo=3 \"SUB\", ExpectedSetNo=1 \"COM\""}},
  };
  for (const Refused& k : refused) {
    SCOPED_TRACE(k.tag);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
          testing_child::redirect_streams(k.tag);
          walk(k.stream, a);
        },
        ::testing::ExitedWithCode(4), "");
    const std::string out = testing_child::read_captured(k.tag).out;
    EXPECT_NE(out.find("Expression processing is:"), std::string::npos) << out;
    for (const std::string& l : k.lines) EXPECT_NE(out.find(l), std::string::npos) << l << "\n" << out;
    EXPECT_NE(out.find("(E-Argument not in expected set)"), std::string::npos) << out;
  }
}

// The formula Y(i) = P(i)/(Q(i) - R(i)) + SQRT(S(i)) as generated code runs
// it: one plain loop, no test per element, the floating-point flags cleared
// before and tested once after.
bool formula_loop(const std::vector<double>& p, const std::vector<double>& q, const std::vector<double>& r,
                  const std::vector<double>& s, std::vector<double>& y) {
  std::feclearexcept(FE_ALL_EXCEPT);
  for (std::size_t i = 0; i < y.size(); ++i) y[i] = p[i] / (q[i] - r[i]) + std::sqrt(s[i]);
  return std::fetestexcept(FE_DIVBYZERO | FE_INVALID) != 0;
}

// The checked pass after a raised flag: the first failing element, the kind
// of its failing operation and its occurrence number in the formula (one
// division and one root, so each is occurrence 1).
struct Located {
  std::size_t element = 0;
  std::string kind;
  std::int32_t occurrence = 0;
};
Located checked_pass(const std::vector<double>& p, const std::vector<double>& q, const std::vector<double>& r,
                     const std::vector<double>& s) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    if (q[i] - r[i] == 0.0) return {i + 1, "divz", 1};
    if (s[i] < 0.0) return {i + 1, "sqrt", 1};
  }
  return {};
}

TEST(ExprFlags, TheBuildKeepsIeeeSemantics) {
  volatile double zero = 0.0;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(nan == nan);
  std::feclearexcept(FE_ALL_EXCEPT);
  volatile double inf = 1.0 / zero;
  EXPECT_TRUE(std::isinf(inf));
  EXPECT_NE(std::fetestexcept(FE_DIVBYZERO), 0);
}

// End to end: the loop raises a flag, the checked pass finds the element
// and the occurrence, and the report's walk of the formula's stream prints
// the operands of the failing operation.
TEST_F(ExprWalker, ArithmeticErrorEndToEnd) {
  const std::string stream = "[OBFM][OALL][I1__][S2__][C1__][I1__][O:=_][C2__][I1__][O/__][O(__][C3__][I1__][OR-_]"
                             "[C4__][I1__][O)__][OR+_][fSQR][*T__][O(__]" + longop("BFARG") + "[C5__][I1__]" +
                             longop("EFARG") + "[O)__]" + longop("EALL") + "[OEFM]";
  struct Case {
    std::vector<double> q, r, s;
    std::size_t element;
    std::string kind, first, second;
  };
  const std::vector<Case> cases = {
      {{2, 3, 4}, {1, 3, 1}, {1, 1, 1}, 2, "divz", "P(i)\n", "Q(i) - R(i)\n"},
      {{2, 3, 4}, {1, 1, 1}, {1, 1, -1}, 3, "sqrt", "", "S(i)\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.kind);
    const std::vector<double> p = {1, 2, 3};
    std::vector<double> y(3);
    ASSERT_TRUE(formula_loop(p, k.q, k.r, k.s, y));
    const Located at = checked_pass(p, k.q, k.r, k.s);
    EXPECT_EQ(at.element, k.element);
    ASSERT_EQ(at.kind, k.kind);
    Aritherror& ae = aritherror();
    (k.kind == "divz" ? ae.errordivno : ae.errorsqrtno) = at.occurrence;
    WalkArgs a;
    a.inskip = 1;
    a.findaritherrorexp = true;
    a.aritherrortype = at.kind;
    a.errordivno = ae.errordivno;
    a.errorsqrtno = ae.errorsqrtno;
    ASSERT_TRUE(walk(stream, a));
    ASSERT_TRUE(res_.errorfound);
    const std::int32_t end = res_.errorexpend, l1 = res_.lenerrorexp1, l2 = res_.lenerrorexp2;
    EXPECT_EQ(l1 == 0 ? "" : render(end - l2 - l1 + 1, end - l2), k.first);
    EXPECT_EQ(render(end - l2 + 1, end), k.second);
    // An occurrence beyond those present: nothing found, the walk complete.
    a.errordivno = a.errorsqrtno = 2;
    ASSERT_TRUE(walk(stream, a));
    EXPECT_FALSE(res_.errorfound);
    EXPECT_EQ(mqstack().tpvtsk, 1);
  }
  std::vector<double> y(3);
  EXPECT_FALSE(formula_loop({1, 2, 3}, {2, 3, 4}, {1, 1, 1}, {1, 1, 1}, y));
}

// The compiler's entry walks a statement of the model tables with the
// argument checks on: a subset accepted, an unrelated set refused.
TEST_F(ExprWalker, CompilerEntryChecksArguments) {
  reset_mqmgcom1();
  Mqmgcom1& m = mqmgcom1();
  m.numig = m.mmnig = 1;
  m.igtp = {"fm"};
  m.igvodurar = {'n'};
  m.numst = m.mmnst = 4;
  m.stnam = md_.stnam;
  m.stelst = md_.stelst;
  m.sttp = sttp_;
  m.stistm = stistm_;
  m.stszub = md_.stszub;
  m.ssz = md_.stszub;
  m.numss = m.mmnss = 1;
  m.ssltsn = ssltsn_;
  m.ssbgsn = ssbgsn_;
  m.numcs = m.mmncs = 14;
  m.csnam = md_.csnam;
  m.csnind = md_.csnind;
  m.cstp = cstp_;
  m.csstnp = csstnp_;
  m.csstn = csstn_;
  m.csmpdm = csmpdm_;
  m.csmpcd = csmpcd_;
  m.numvc = 2;
  m.mmnvc = 2;
  m.vcnam = md_.vcnam;
  m.vcnind = md_.vcnind;
  m.vcstnp = vcstnp_;
  m.vcstn = vcstn_;
  dxinc5().innam = md_.innam;
  auto compile = [&](const std::string& notation) {
    const std::vector<std::string> stream = cells(notation);
    const std::int32_t n = static_cast<std::int32_t>(stream.size());
    if (n > mqstack().mmvesk) mqavek("d", n, n, e_);
    std::copy(stream.begin(), stream.end(), mqstack().vesk.begin());
    mqrwovc(1, 0, 1, n, 0, 0, e_);
  };
  compile("[OBFM][OALL][I1__][S3__][C1__][I1__][O:=_][C2__][I1__]" + longop("EALL") + "[OEFM]");
  EXPECT_EQ(mqstack().tpvtsk, 1);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        testing_child::redirect_streams("unrelated");
        compile("[OBFM][OALL][I1__][S2__][C1__][I1__][O:=_][C13_][I1__]" + longop("EALL") + "[OEFM]");
      },
      ::testing::ExitedWithCode(4), "");
  const std::string out = testing_child::read_captured("unrelated").out;
  EXPECT_NE(out.find("ActualSetNo=2 \"IND\", ExpectedSetNo=1 \"COM\""), std::string::npos) << out;
  EXPECT_NE(out.find("(E-Argument not in expected set)"), std::string::npos) << out;
}

}  // namespace
}  // namespace hv
