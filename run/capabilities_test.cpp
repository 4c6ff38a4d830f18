/*
 * Checks the text and the stops of `mqcdpd` by comparing captured output. `Counts` supplies
 * neutral defaults and `call` passes them on with unit 0, so a case names only what it changes.
 * Cases that return run from a table, while cases that stop go through the exit macro and their
 * output is read back by name.
 */
#include "run/capabilities.h"

#include <gtest/gtest.h>

#include <string>

#include "core/testing_child.h"

namespace hv {
namespace {

// The cases use designated initialisers, which must follow the order of these fields. The defaults
// alone form the case of a run with no actions that is not fatal.
struct Counts {
  std::int32_t neqpg = 0, tnumce = 0, numeq = 0, ndspg = 0, nwrpg = 0, naspg = 0, ntrpg = 0;
  bool skpsmd = false, pgdsim = false, nacfat = false;
};

void call(const Counts& c) {
  std::string e(70, ' ');
  mqcdpd(0, c.neqpg, c.tnumce, c.numeq, c.ndspg, c.nwrpg, c.naspg, c.ntrpg, c.skpsmd, c.pgdsim, c.nacfat, e);
}

TEST(Mqcdpd, OneLinePerCapability) {
  testing_child::start_run_state();
  struct Case {
    const char* name;
    Counts counts;
    const char* out;
  };
  // Expected lines begin with six blanks where `mqcdpd` writes five, because the output adds one
  // in front.
  const Case cases[] = {
      {"one write", {.nwrpg = 1, .nacfat = true}, "      o can carry out 1 WRITEs\n"},
      {"condensed equations",
       {.neqpg = 2, .tnumce = 5, .numeq = 7, .skpsmd = true},
       "      o can create the Equations file (for the condensed system)\n"},
      {"everything",
       {.neqpg = 1, .tnumce = 7, .numeq = 7, .ndspg = 12, .nwrpg = 3, .naspg = 4, .ntrpg = 10, .skpsmd = true,
        .pgdsim = true},
       "      o can create the Equations file\n      o can produce 12 DISPLAYs\n      o can carry out 3 WRITEs\n"
       "      o can check 4 ASSERTIONs\n      o can carry out 10 TRANSFERs\n"
       "      o can carry out multi-step simulations\n"},
      {"only simulations", {.pgdsim = true, .nacfat = true}, "      o can carry out multi-step simulations\n"},
      {"no actions, not fatal", {}, "      o can carry out no actions (as yet)\n"},
      {"equations page without the flag's pages", {.skpsmd = true}, "      o can carry out no actions (as yet)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::testing::internal::CaptureStdout();
    call(c.counts);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.out);
  }
}

TEST(Mqcdpd, StopsWithNothingToDoOrAMissingFlag) {
  // A user error is expected to exit with 1, the program error below with 4.
  HV_EXPECT_EXIT_CAPTURED(call({.nacfat = true}), 1, "none");
  const std::string none = testing_child::read_captured("none").out;
  EXPECT_NE(none.find("      o can carry out no actions (as yet)\n \n  %% Stopping because are no actions to carry "
                      "out.\n"),
            std::string::npos)
      << none;
  EXPECT_NE(none.find(" (E-No actions to carry out)\n"), std::string::npos);

  // `nwrpg` is set too, which shows that the missing flag stops the run even when it has a WRITE
  // to carry out.
  HV_EXPECT_EXIT_CAPTURED(call({.neqpg = 1, .nwrpg = 1}), 4, "skpsmd");
  EXPECT_NE(testing_child::read_captured("skpsmd").out.find(" (E-SKPSMD problem)\n"), std::string::npos);
}

}  // namespace
}  // namespace hv
