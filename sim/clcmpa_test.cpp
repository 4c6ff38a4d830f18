// Component numbers from variable arguments, the mapping of subset
// positions, and array positions in both index orders.
#include "sim/clcmpa.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/testing_child.h"
#include "har/clas.h"
#include "sim/choice_test_support.h"
#include "sys/filetest_support.h"
#include "sys/switch_getters.h"

namespace hv {
namespace {

using ::testing::HasSubstr;

// Runs argument texts through `clas` and `clcmpa` and compares the selected components, the
// increasing flag and the terminal text with expected values. The fixture starts the run state,
// sets the switches and installs a small model before it takes the set and variable views that
// later calls read. Faults are checked twice: in recovery mode the call returns with `argok`
// false, outside it the exit status and captured output are examined. `hvparg` needs no model and
// is tested without the fixture.
class Clcmpa : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    filetest::standard_switches();
    model_.install();
    sets_ = model_.sets();
    vars_ = model_.vars();
  }

  struct Out {
    bool argok = false, isinc = false;
    std::vector<std::int32_t> comps;
    std::string text;
  };

  // `args` as the argument list of a choice: "(COM,\"c2\")" and the like.
  Out components(const std::string& vname, const std::string& args, bool levok = false, bool capture = true) {
    std::int32_t narg = 0, endpos = 0;
    std::array<std::int32_t, 15> arg{};
    std::array<std::string, 15> arge;
    bool syntok = false, argok = false, fndend = false;
    Out o;
    // The 20 entries match the room passed as `mmcomp`. With `skcomp` 0 the list starts at the
    // first entry, so the first `ncmp` entries are the result.
    std::vector<std::int32_t> comps(20, -1);
    auto call = [&] {
      // An empty text skips the parser and leaves `narg` at 0, which is how the case without
      // arguments, "s", reaches `clcmpa`.
      if (!args.empty()) {
        clas("w", args, sets_.mmnst, sets_.numst, sets_.stnam, true, 15, narg, arg, arge, syntok, argok, fndend,
             endpos, false, e_);
        // A failed assertion leaves only the lambda. `components` still returns, with `argok`
        // false and an empty list, so the caller's own checks fail as well.
        ASSERT_TRUE(syntok && argok);
      }
      std::int32_t ncmp = 0;
      clcmpa(vname, 15, narg, arg, arge, sets_, vars_, 20, "MMCOMP", 0, comps, ncmp, levok, o.argok, o.isinc, e_);
      o.comps.assign(comps.begin(), comps.begin() + ncmp);
    };
    // The exit test passes `capture` false because its macro already captures the output of the
    // stopped run.
    if (capture) {
      o.text = filetest::terminal_of(call);
    } else {
      call();
    }
    return o;
  }

  choicetest::Model model_;
  ArgSetTables sets_;
  ArgVarTables vars_;
  std::string e_ = std::string(70, ' ');
};

TEST_F(Clcmpa, ArgumentsToComponents) {
  struct Case {
    const char* vname;
    const char* args;
    std::vector<std::int32_t> comps;
    bool isinc;
  };
  // "x" runs over COM (3 elements) and REG (2) with the first argument fastest, so a component is
  // com + 3 * (reg - 1): "c2" with REG gives 2 and 2 + 3 = 5. "z" has the sets the other way
  // round, reg + 2 * (com - 1), so REG2 with c1 and c3 gives 2 and 6.
  const std::vector<Case> cases = {
      {"x", "(\"c2\",REG)", {2, 5}, true},
      {"X", "(COM,REG2)", {4, 5, 6}, true},
      {"x", "(COM,REG)", {1, 2, 3, 4, 5, 6}, true},
      // COMB lies in COMA, which lies in COM: c3 through both maps.
      {"x", "(COMB,REG)", {3, 6}, true},
      {"x", "(COMA,\"R1\")", {1, 3}, true},
      // Arguments in the other order: a component list out of order.
      {"z", "(REG2,COMA)", {2, 6}, true},
      {"z", "(REG,\"c3\")", {5, 6}, true},
      // An intertemporal subset by its offset.
      {"y", "(TFWD)", {2, 3, 4}, true},
      {"s", "", {1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.vname) + c.args);
    const Out o = components(c.vname, c.args);
    EXPECT_TRUE(o.argok);
    EXPECT_EQ(o.comps, c.comps);
    EXPECT_EQ(o.isinc, c.isinc);
    // A valid selection must leave the terminal silent.
    EXPECT_EQ(o.text, "");
  }
  // A levels name only when allowed.
  EXPECT_EQ(components("lw", "(COMA)", true).comps, (std::vector<std::int32_t>{1, 3}));
}

TEST_F(Clcmpa, FaultsInRecoveryReturn) {
  // Recovery has to be on before the first case, or the first fault would end the test program
  // instead of returning.
  hvsrec(true, e_);
  struct Case {
    const char* vname;
    const char* args;
    const char* text;
  };
  // The last case leaves `levok` false, so "lx" must be reported as unknown.
  const std::vector<Case> cases = {
      {"x", "(\"c9\",REG)",
       " \n  Argument number 1 of variable 'x' is '\"c9\"'.\n   This is not an element of the required set 'COM'.\n"},
      {"x", "(COM,OTHER)",
       " \n  Argument number 2 of variable 'x' is 'OTHER'.\n   This is not a subset of the required set 'REG'.\n"},
      {"x", "(COM,COMA)",
       " \n  Argument number 2 of variable 'x' is 'COMA'.\n   This is not a subset of the required set 'REG'.\n"},
      {"x", "(COM)", " \n  Expected 2 arguments for variable 'x', but found 1.\n"},
      {"lx", "(COM,REG)", " \n  Unknown variable 'lx'.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.vname) + c.args);
    const Out o = components(c.vname, c.args);
    EXPECT_FALSE(o.argok);
    EXPECT_EQ(o.text, c.text);
  }
}

TEST_F(Clcmpa, FaultOutsideRecoveryStops) {
  HV_EXPECT_EXIT_CAPTURED(components("x", "(REG,REG)", false, false), 1, "norec");
  const std::string out = testing_child::read_captured("norec").out;
  EXPECT_THAT(out, HasSubstr("This is not a subset of the required set 'COM'."));
}

TEST(Hvparg, BothOrders) {
  struct Case {
    const char* fastin;
    std::vector<std::int32_t> sizes, args;
    std::int32_t position;
  };
  // For sizes 3, 2 and indices 2, 2, order "f" gives 2 + 3 * 1 = 5 and order "l" gives 2 + 2 * 1 =
  // 4. No arguments at all give position 1.
  const std::vector<Case> cases = {
      {"f", {}, {}, 1},
      {"f", {3, 2}, {2, 2}, 5},
      {"f", {3, 2, 4}, {1, 2, 3}, 1 + 3 * (1 + 2 * 2)},
      {"l", {3, 2}, {2, 2}, 4},
      {"l", {3, 2, 4}, {1, 2, 3}, 3 + 4 * (1 + 2 * 0)},
      {"f", {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 1024},
  };
  std::string e(70, ' ');
  for (const Case& c : cases) {
    std::int32_t p = 0;
    hvparg(c.fastin, 15, static_cast<std::int32_t>(c.sizes.size()), c.sizes, c.args, p, e);
    EXPECT_EQ(p, c.position) << c.fastin << " " << c.sizes.size();
  }
  testing_child::start_run_state();
  std::int32_t p = 0;
  // The same ones serve as sizes and as index values. Eight arguments stop the run only in order
  // "l"; the table above passes ten in order "f".
  const std::vector<std::int32_t> eight(8, 1);
  HV_EXPECT_EXIT_CAPTURED(hvparg("l", 15, 8, eight, eight, p, e), 4, "l8");
  EXPECT_THAT(testing_child::read_captured("l8").out, HasSubstr("E-Not implemented"));
  HV_EXPECT_EXIT_CAPTURED(hvparg("x", 15, 1, eight, eight, p, e), 4, "fastin");
  EXPECT_THAT(testing_child::read_captured("fastin").out, HasSubstr("E-Unexpected FASTIN"));
  HV_EXPECT_EXIT_CAPTURED(hvparg("f", 2, 3, eight, eight, p, e), 4, "mmarg");
  EXPECT_THAT(testing_child::read_captured("mmarg").out, HasSubstr("E-MMARG is not large enough"));
}

}  // namespace
}  // namespace hv
