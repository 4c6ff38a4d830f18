// Tests of the expression walker and its handlers on hand-made token
// streams: rebuilt expressions rendered against golden transcripts
// (model/golden/walk), the stops with their texts and classes, the location
// of an arithmetic error, and the argument checks.
#include "model/expr_walker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/stop.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "model/aritherror.h"
#include "model/code_arrays.h"
#include "model/expr_reduce.h"
#include "model/expr_render.h"
#include "model/expr_stacks.h"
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
    stnam_ = {"COM", "IND", "SUB", "REG"};
    stelst_ = {'k', 'k', 'k', 'k'};
    sttp_ = {'n', 'n', 'n', 'n'};
    stistm_.assign(4, std::string(6, ' '));
    stszub_ = {2, 3, 2, 1};
    stadd_ = {1, 3, 6, 8};
    stel_ = {"c1", "c2", "i1", "i2", "i3", "i1", "i2", "r1"};
    // Coefficients 1 Y(IND), 2 P(IND), 3 Q(IND), 4 R(IND), 5 S(IND), 6 A,
    // 7 B, 8 C, 9 D, 10 K (integer), 11 L (integer), 12 T(SUB), 13 U(COM),
    // 14 MAPIS(IND) a mapping from IND to SUB.
    csnam_ = {"Y", "P", "Q", "R", "S", "A", "B", "C", "D", "K", "L", "T", "U", "MAPIS"};
    csnind_ = {1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1};
    cstp_ = {'r', 'r', 'r', 'r', 'r', 'r', 'r', 'r', 'r', 'i', 'i', 'r', 'r', 'r'};
    csstnp_ = {1, 2, 3, 4, 5, 6, 6, 6, 6, 6, 6, 6, 7, 8};
    csstn_ = {2, 2, 2, 2, 2, 3, 1, 2};
    csmpdm_.assign(14, 0);
    csmpcd_.assign(14, 0);
    csmpdm_[13] = 2;
    csmpcd_[13] = 3;
    // Indices 1 i, 2 j, 3 c.
    innam_ = {"i", "j", "c"};
    // Variables 1 pvar(IND), 2 qvar.
    vcnam_ = {"pvar", "qvar"};
    vcnind_ = {1, 0};
    vcstnp_ = {1, 2};
    vcstn_ = {2};
    ssltsn_ = {3};
    ssbgsn_ = {2};
    igvodurar_ = {'n'};
    for (auto* v : {&stnam_, &stel_, &csnam_, &innam_}) {
      for (std::string& s : *v) s = tf_fit(s, 12);
    }
    for (std::string& s : vcnam_) s = tf_fit(s, 15);
    w_.mmncs = 14;
    w_.mmnvc = 2;
    w_.mmnst = 4;
    w_.numst = 4;
    w_.csnind = csnind_;
    w_.cstp = cstp_;
    w_.vcnind = vcnind_;
    w_.stelst = stelst_;
    w_.stszub = stszub_;
    w_.stnam = stnam_;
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
    w_.csnam = csnam_;
    w_.vcnam = vcnam_;
    w_.innam = innam_;
    w_.igvodurar = igvodurar_;
    r_.ref.csnind = csnind_;
    r_.ref.mmnvc = 2;
    r_.ref.vcnind = vcnind_;
    r_.ref.numst = 4;
    r_.ref.stelst = stelst_;
    r_.ref.stszub = stszub_;
    r_.ref.stnam = stnam_;
    r_.csnam = csnam_;
    r_.vcnam = vcnam_;
    r_.stadd = stadd_;
    r_.mmel = 8;
    r_.stel = stel_;
    r_.innam = innam_;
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
      out += std::string(tf_trim(l)) + "\n";
    }
    return out;
  }
  std::string rebuilt() { return render(1, mqstack().tpvesk); }
  std::string vesk_text(std::int32_t first, std::int32_t last) {
    std::string t;
    for (std::int32_t i = first; i <= last; ++i) t += "[" + mqstack().vesk[static_cast<std::size_t>(i - 1)] + "]";
    return t;
  }

  std::vector<std::string> stnam_, stel_, csnam_, innam_, vcnam_, stistm_;
  std::vector<char> stelst_, sttp_, cstp_, igvodurar_;
  std::vector<std::int32_t> stszub_, stadd_, csnind_, vcnind_, csstnp_, csstn_, csmpdm_, csmpcd_, vcstnp_, vcstn_,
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

}  // namespace
}  // namespace hv
