// Applying a component choice to one variable: the outcome sentences,
// repeated choices, pool refusals and the recovery paths.
#include "sim/cai1v2.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "core/testing_child.h"
#include "sim/chsvs.h"
#include "sys/filetest_support.h"
#include "sys/switch_getters.h"

namespace hv {
namespace {

using ::testing::HasSubstr;

// Variables p (10 components, all in the pool), q (6, pool 1 2 5 6) and
// r (3, none in the pool).
class Cai1v2 : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    filetest::standard_switches();
    big_ = std::string(10, 'y') + "yynnyy" + "nnn";
    sub_ = std::string(19, 'n');
  }

  ChoiceLists lists(std::string_view ssdesc = "summed over") {
    return ChoiceLists{3,        ncomp_, names_, colbf_, "endogenous", ssdesc, 19, 0, big_, 19, 0, sub_,
                       bgcomp_, sscomp_};
  }

  struct Out {
    bool doneok = false;
    std::int32_t nadd = -1, notnew = -1;
    std::string text;
  };

  Out apply(const char* name, char which, std::vector<std::int32_t> comps, std::string_view ssdesc = "summed over",
            bool capture = true) {
    Out o;
    std::int32_t vnum = 0;
    if (comps.empty()) comps.push_back(0);
    const auto number = which == 's' ? static_cast<std::int32_t>(comps.size()) : 0;
    const ChoiceLists cl = lists(ssdesc);
    auto call = [&] {
      chai1v(cl, name, which, 'y', '?', vnum, 20, 0, number, comps, true, 'y', 80, o.nadd, o.notnew, o.doneok, e_);
    };
    if (capture) {
      o.text = filetest::terminal_of(call);
    } else {
      call();
    }
    return o;
  }

  std::vector<std::int32_t> ncomp_{10, 6, 3}, colbf_{0, 10, 16}, bgcomp_{10, 4, 0}, sscomp_{0, 0, 0};
  std::vector<std::string> names_{"p              ", "q              ", "r              "};
  std::string big_, sub_;
  std::string e_ = std::string(70, ' ');
};

TEST_F(Cai1v2, SentencesAndRepeats) {
  Out o = apply("p", 's', {2, 3, 4, 9});
  EXPECT_TRUE(o.doneok);
  EXPECT_EQ(o.nadd, 4);
  EXPECT_EQ(o.notnew, 0);
  EXPECT_EQ(sscomp_[0], 4);
  EXPECT_EQ(sub_.substr(0, 10), "nyyynnnnyn");
  const std::string heading = "  (The following components of 'p' have been chosen to be summed over :\n  2-4, 9\n";
  EXPECT_EQ(o.text, heading);
  // The same list again: nothing new, and the line saying so.
  o = apply("P", 's', {2, 3, 4, 9});
  EXPECT_TRUE(o.doneok);
  EXPECT_EQ(o.nadd, 0);
  EXPECT_EQ(o.notnew, 4);
  EXPECT_EQ(sscomp_[0], 4);
  EXPECT_EQ(o.text, heading + " \n  (4 of these components were already summed over.)\n");
  // All of a variable, then only the pool's part of another.
  o = apply("p", 'a', {});
  EXPECT_EQ(o.nadd, 6);
  EXPECT_EQ(sscomp_[0], 10);
  EXPECT_EQ(o.text, "  (All components of 'p' chosen to be summed over.)\n \n  (4 of these components were already summed "
                    "over.)\n");
  o = apply("q", 'a', {});
  EXPECT_EQ(o.nadd, 4);
  EXPECT_EQ(sub_.substr(10, 6), "yynnyy");
  EXPECT_EQ(o.text, "  (The following components of 'q' have been chosen to be summed over :\n  1-2, 5-6\n");
  // Nothing in the pool: chosen whole as a subtotal, with the Zero sentence.
  o = apply("r", 'a', {});
  EXPECT_TRUE(o.doneok);
  EXPECT_EQ(o.nadd, 0);
  EXPECT_EQ(o.text, "  (Zero components of 'r' have been chosen to be summed over.)\n");
}

TEST_F(Cai1v2, RefusalsInRecoveryChangeNothing) {
  hvsrec(true, e_);
  struct Case {
    const char* name;
    char which;
    std::vector<std::int32_t> comps;
    const char* ssdesc;
    const char* text;
  };
  const std::string none = " (No change made to components of '";
  const std::vector<Case> cases = {
      {"v", 'a', {}, "retained", "  'v' is not one of the variables.\n  (No change made to components of 'v'.)\n"},
      {"r", 'a', {}, "retained",
       " \n  No components of 'r' are endogenous.\n  Hence none can be chosen to be retained.\n  (No change made to "
       "components of 'r'.)\n"},
      {"r", 's', {1}, "summed over",
       " \n  No components of 'r' are endogenous.\n  Hence none can be chosen to be summed over.\n  (No change made "
       "to components of 'r'.)\n"},
      {"q", 's', {1, 2, 3, 4, 5, 6, 7}, "retained",
       " \n  The number of components nominated (7) is out of range.\n  Variable 'q' only has 6 components.\n  (No "
       "change made to components of 'q'.)\n"},
      {"q", 's', {0}, "retained",
       " \n  Component number 0 chosen is out of range.\n  Variable 'q' only has 6 components.\n  (No change made to "
       "components of 'q'.)\n"},
      {"q", 's', {7}, "retained",
       " \n  Component number 7 chosen is out of range.\n  Variable 'q' only has 6 components.\n  (No change made to "
       "components of 'q'.)\n"},
      {"q", 's', {1, 3}, "retained",
       " \n  Component number 3 of variable 'q' is not endogenous\n   and so it cannot be chosen to be retained.\n  (No "
       "change made to components of 'q'.)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Out o = apply(c.name, c.which, c.comps, c.ssdesc);
    EXPECT_FALSE(o.doneok);
    EXPECT_EQ(o.text, c.text);
    EXPECT_EQ(sub_, std::string(19, 'n'));
    EXPECT_EQ(sscomp_, (std::vector<std::int32_t>{0, 0, 0}));
  }
}

TEST_F(Cai1v2, RefusalOutsideRecoveryStops) {
  HV_EXPECT_EXIT_CAPTURED(apply("q", 's', {9}, "retained", false), 1, "norec");
  EXPECT_THAT(testing_child::read_captured("norec").out, HasSubstr("Component number 9 chosen is out of range."));
}

TEST_F(Cai1v2, ChoiceBySets) {
  // Variables over the sets 1,2 (p), 2,1 (q) and none (r).
  const std::vector<std::int32_t> vcnind{2, 2, 0}, vcstn{1, 2, 2, 1};
  ArgVarTables vars;
  vars.numvc = 3;
  vars.vcnam = names_;
  vars.vcnind = vcnind;
  vars.dvcstn = 4;
  vars.vcstn = vcstn;
  const std::vector<std::string> stnam{"COM         ", "REG         "};
  std::vector<std::int32_t> vord(3, 0);
  ChoiceOrder order{true, 3, vord, 0};
  std::int32_t nfound = 0;
  const ChoiceLists cl = lists();
  const std::vector<std::int32_t> regcom{2, 1}, comcom{1, 1};
  std::string text = filetest::terminal_of(
      [&] { chsvs(cl, stnam, vars, 80, 2, regcom, nfound, order, true, 'y', e_); });
  EXPECT_EQ(nfound, 1);
  EXPECT_EQ(order.nvch, 1);
  EXPECT_EQ(vord[0], 2);
  EXPECT_EQ(sscomp_[1], 4);
  text = filetest::terminal_of([&] { chsvs(cl, stnam, vars, 80, 2, comcom, nfound, order, true, 'y', e_); });
  EXPECT_EQ(nfound, 0);
  EXPECT_EQ(text, " \n  There are no variables of the form\n  '(COM,COM)'\n  available for selection.\n");
  // Variables without arguments: r has nothing in the pool.
  text = filetest::terminal_of([&] { chsvs(cl, stnam, vars, 80, 0, comcom, nfound, order, true, 'y', e_); });
  EXPECT_EQ(nfound, 0);
  EXPECT_EQ(text, " \n  There are no macro variables available for selection.\n");
}

}  // namespace
}  // namespace hv
