// Tests of the closure and shock scan of the Command file.
#include "sim/mgclos.h"

#include <gtest/gtest.h>

#include "cmf/cmf_test_support.h"
#include "cmf/lookup.h"
#include "model/mgbas1.h"

namespace hv {
namespace {

// Stores small Command files, runs the closure and shock scan over them and checks the three flags
// and which statements are left taken. The tests work on the one shared statement store and on a
// shared switch, so each stores its own lines first and the homogeneity test puts the switch back.
struct ClosureCase {
  const char* tag;
  std::vector<std::string> lines;
  bool doclos, doshck, isfnlv;
};

TEST(Mgclos, FlagsFromTheStatementsAndEveryStatementFoundAgain) {
  const std::string ex = "exogenous p1 x ;";
  // In "rate % 5" the four characters before the "%" are "ate ", so the rate test does not match.
  // For "tshock p1 = select from coefficient c1" the "=" is word 2 counted from 0, "select" word 3
  // and "coefficient" word 5, which is the i + 3 the scan looks at.
  const ClosureCase cases[] = {
      {"nothing", {"method = euler ;"}, false, false, false},
      {"shocks_without_closure", {"shock p1 = 1 ;", "tshock x = 2 ;"}, false, false, false},
      {"closure_only", {ex, "rest endogenous ;"}, true, false, false},
      {"swap_closure", {"swap a = b ;", "shock a = 1 ;"}, true, true, false},
      {"final_level", {"take closure from solution file s1 ;", "final_level x = 3 ;"}, true, true, true},
      {"tpercent_change", {ex, "tpercent_change x = 3 ;"}, true, true, true},
      {"rate_percent", {ex, "shock x = 2 ;", "shock p1 = RaTe% 5 ;"}, true, true, true},
      {"rate_blank_percent", {ex, "shock p1 = rate % 5 ;"}, true, true, false},
      {"rate_in_ashock", {ex, "ashock p1 = rate% 5 ;", "tshock p1 = rate% 5 ;"}, true, true, false},
      {"tshock_select_coefficient", {ex, "tshock p1 = select from coefficient c1 ;"}, true, true, true},
      {"shock_select_file", {ex, "shock p1 = select from file f1 ;"}, true, true, false},
      {"shock_coefficient", {ex, "ashock p1 = 1 ;", "shock x = coefficient c2 ;"}, true, true, true},
      {"shock_without_equals", {ex, "shock p1 coefficient ;"}, true, true, false},
      {"only_ashock", {ex, "ashock p1 = 0.5 ;"}, true, true, false},
  };
  for (const ClosureCase& c : cases) {
    cmftest::store_lines(c.lines);
    Hvcm& cm = hvcm();
    std::string e(70, ' ');
    // The flags start as the opposite of the expected values, so one that the scan leaves unset
    // fails.
    bool doclos = !c.doclos, doshck = !c.doshck, isfnlv = !c.isfnlv;
    mgclos(doclos, doshck, isfnlv, cm, e);
    EXPECT_EQ(doclos, c.doclos) << c.tag;
    EXPECT_EQ(doshck, c.doshck) << c.tag;
    EXPECT_EQ(isfnlv, c.isfnlv) << c.tag;
    // Each lookup takes what it finds, so lookup k gives k only if the scan left no statement
    // taken.
    for (std::int32_t k = 1; k <= cm.ncm; ++k) {
      std::int32_t num = 0;
      cmgnck(cm, "", num, e);
      EXPECT_EQ(num, k) << c.tag;
    }
  }
}

TEST(Mgclos, ShockStatementsTakenBeforeAreGivenBack) {
  cmftest::store_lines({"exogenous x ;", "shock x = 1 ;", "change y = 2 ;"});
  Hvcm& cm = hvcm();
  std::string e(70, ' ');
  std::int32_t num = 0;
  // Takes statements 2 and 3 ahead of the scan; a free "change" would have made isfnlv true.
  cmgnck(cm, "shock", num, e);
  cmgnck(cm, "change", num, e);
  bool doclos = false, doshck = false, isfnlv = false;
  mgclos(doclos, doshck, isfnlv, cm, e);
  // The taken "change" is not seen; the taken shock is given back first.
  EXPECT_TRUE(doclos && doshck && !isfnlv);
  EXPECT_FALSE(cm.taken(2));
  EXPECT_TRUE(cm.taken(3));
}

TEST(Mgclos, HomogeneitySimulationSetsAllThree) {
  cmftest::store_lines({"method = euler ;"});
  mgbas1().autohomosimtodo = 'r';
  std::string e(70, ' ');
  bool doclos = false, doshck = false, isfnlv = false;
  mgclos(doclos, doshck, isfnlv, hvcm(), e);
  // Reset before the check, since a nonblank value would force all three flags true in later
  // tests.
  mgbas1().autohomosimtodo = ' ';
  EXPECT_TRUE(doclos && doshck && isfnlv);
}

}  // namespace
}  // namespace hv
