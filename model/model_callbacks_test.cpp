// The coefficient hand-out and value copy the set builder reads through,
// and the parsers' semantic-error report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmf/cmf_test_support.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "model/coef_tables.h"
#include "model/coef_value_copy.h"
#include "model/mgbas1.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"
#include "model/semantic_error.h"

namespace hv {
namespace {

// Sets up two coefficients, integer NSZ and real VALS, with an ssctp that knows an array for
// number 1 alone. A test marks as allocated what it wants handed out.
class CoefHandOut : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    reset_mqmgcom1();
    // allcs has to come before the assignments below, which index entries 0 and 1 of the tables.
    allcs(2, e_);
    Mqmgcom1& m = mqmgcom1();
    m.numcs = 2;
    m.csnam[0] = tf_fit("NSZ", 12);
    m.cstp[0] = 'i';
    m.csnind[0] = 0;
    m.csnam[1] = tf_fit("VALS", 12);
    m.cstp[1] = 'r';
    model_callbacks().ssctp = [this](std::int32_t csno, Tpcsvcrpointers&, Tpcsvcdpointers&, Tpcsvcipointers& i,
                                     std::string&) {
      if (csno == 1) i.pivalues[0].data = &size_;
    };
  }
  // The table outlives the fixture and its ssctp holds the fixture's this pointer, so it is
  // emptied before size_ goes away.
  void TearDown() override { model_callbacks() = ModelCallbacks(); }
  static std::string captured(const char* tag) { return testing_child::read_captured(tag).out; }
  std::string e_ = std::string(70, ' ');
  std::int32_t size_ = 7;
};

TEST_F(CoefHandOut, ValuesOfAnAllocatedCoefficientAndTheStops) {
  mqmgcom1().csisallocated[0] = true;
  std::vector<std::int32_t> ints(3, 0);
  std::vector<float> reals(1, 0.0f);
  // The value 7 goes to position 2, counted from 1, and the neighbours must stay 0.
  mgcuvtv("mg", "cs", 1, false, reals, 1, ints, 2, e_);
  EXPECT_EQ(ints, (std::vector<std::int32_t>{0, 7, 0}));

  // VALS was never marked allocated, so the hand-out stops the run; the output is read back under
  // the tag given here.
  HV_EXPECT_EXIT_CAPTURED(mgcuvtv("mg", "cs", 2, false, reals, 1, ints, 1, e_), 4, "unallocated");
  const std::string out = captured("unallocated");
  EXPECT_NE(out.find(" %% Coeff number 2 \"VALS\" is not allocated yet are about to use it."), std::string::npos)
      << out;
  EXPECT_NE(out.find("E-Coeff not allocated"), std::string::npos);
  struct Stop {
    std::string caller, kind;
    std::int32_t number;
    std::string message;
  };
  // Each row spoils one argument and keeps the others valid: number 3 is past the two
  // coefficients, and the other rows use number 1, which is allocated, so that their stops can
  // come just from the argument tested.
  const Stop stops[] = {{"mg", "cs", 3, "E - csno out of range"},
                        {"mg", "xx", 1, "E - bad csvctp (cs/vc)"},
                        {"zz", "cs", 1, "E - caller should be mg or dx"}};
  int n = 0;
  for (const Stop& s : stops) {
    // The tags run from stop1 to stop3, which keeps the captured output of one case apart from the
    // next.
    const std::string tag = "stop" + std::to_string(++n);
    HV_EXPECT_EXIT_CAPTURED(mgcuvtv(s.caller, s.kind, s.number, false, reals, 1, ints, 1, e_), 4, tag);
    EXPECT_NE(captured(tag.c_str()).find(s.message), std::string::npos) << s.message;
  }
}

TEST_F(CoefHandOut, UpdatedValuesInTheInterpreterOnlyWhenAllocated) {
  Mqmgcom1& m = mqmgcom1();
  m.csucisallocated.assign(2, false);
  float updated = 3.5f;
  model_callbacks().utp = [&updated](std::int32_t, Tpcsvcrpointers& r, Tpcsvcdpointers&, std::string&) {
    r.prvalues[0].data = &updated;
  };
  // A generated program does not test the updated copy.
  Tpcsvcrpointers rp;
  Tpcsvcdpointers dp;
  // isdorpax is still unset, so the call reaches utp although the entry for number 2 is false.
  mgutp(2, rp, dp, e_);
  EXPECT_EQ(*rp.prvalues[0].data, 3.5f);
  mgbas1().isdorpax = true;
  m.csucisallocated[1] = true;
  mgutp(2, rp, dp, e_);
  // Comparing addresses shows that the view points at the variable itself and not at a copy.
  EXPECT_EQ(rp.prvalues[0].data, &updated);
  m.csucisallocated[1] = false;
  HV_EXPECT_EXIT_CAPTURED(mgutp(2, rp, dp, e_), 4, "updated");
  const std::string out = captured("updated");
  EXPECT_NE(out.find(" %% Updated coeff number 2 \"VALS\" is not allocated yet are about to use it.\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("E-Coeff not allocated"), std::string::npos);
  EXPECT_NE(out.find("MGUTP"), std::string::npos);
  // TearDown resets the callbacks alone, so the flag is put back here.
  mgbas1().isdorpax = false;
}

TEST(SemanticError, CountsAnErrorOfAnExtraStatementAndNeedsSemanticChecks) {
  testing_child::start_run_state();
  reset_parser_state();
  cmftest::store_lines({"model = trevo12 ;"});
  std::string e(70, ' ');
  // Offset 8 from the start of the statement is the first letter of trevo12; counted from 1 it is
  // the character number 9 expected in the message below.
  HV_EXPECT_EXIT_CAPTURED(mqsme2(0, hvcm().start(1) + 8, hvcm(), 1, true, e), 4, "off");
  EXPECT_NE(testing_child::read_captured("off").out.find("E-Cannot be semantic error if SEMCHK is FALSE"),
            std::string::npos);
  mqpflags().semchk = true;
  testing::internal::CaptureStdout();
  mqsme2(0, hvcm().start(1) + 8, hvcm(), 1, true, e);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("%% Semantic error in Command file statement number 1 near\n       character number 9."),
            std::string::npos)
      << out;
  // The stopped call ran in a child process, so just the second call counts here. It clears hvok
  // and semok but leaves hvsyok set.
  EXPECT_EQ(mqsdec().nsmer, 1);
  EXPECT_FALSE(mqsdec().hvok);
  EXPECT_TRUE(mqsdec().hvsyok);
  EXPECT_FALSE(mqpflags().semok);
}

}  // namespace
}  // namespace hv
