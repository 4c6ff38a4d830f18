// End-of-run summaries of range-check and assertion warnings, against
// golden transcripts, with the run's warning count.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/dict_str_int.h"
#include "core/stop.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "model/mgbas1.h"
#include "model/range_warnings.h"
#include "model/render_test_support.h"
#include "model/warning_summaries.h"
#include "sys/filetest_support.h"

namespace hv {
namespace {

std::int32_t warnings() {
  if (!stop_state().warning_count) return 0;
  return dict_str_int_get(*stop_state().warning_count, str("general"), 0);
}

std::filesystem::path golden(const std::string& name) {
  return std::filesystem::path(HV_SOURCE_DIR) / "model" / "golden" / "warnings" / (name + ".txt");
}

class WarningSummaries : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    filetest::standard_switches();
    reset_range_warnings();
    reset_mgbas1();
    mgirwa(e_);
  }
  std::string e_ = std::string(70, ' ');
};

TEST_F(WarningSummaries, ResetSetsCountsAndLimits) {
  Mgrcw1& w = mgrcw1();
  w = Mgrcw1{true, 1, 2, 3, 4, 5, 6};
  mgbas1().naswn = 7;
  mgirwa(e_);
  EXPECT_TRUE(w.autacc);  // not touched
  EXPECT_EQ((std::vector<std::int32_t>{w.mxinrw, w.ninrw, w.mxudrw, w.nudrw, w.mxexrw, w.nexrw}),
            (std::vector<std::int32_t>{5, 0, 5, 0, 5, 0}));
  EXPECT_EQ(mgbas1().naswn, 0);
  EXPECT_EQ(mgbas1().mxaswn, 5);
  EXPECT_EQ(mgbas1().mxassfailpos, 20);
}

// Each case: the counts of initial, updated and extrapolated failures and
// of failed assertions, the golden transcript (none: nothing written) and
// the warnings it adds to the run's count.
TEST_F(WarningSummaries, SummariesByKind) {
  struct Case {
    const char* name;
    std::int32_t ninrw, nudrw, nexrw, naswn;
    std::int32_t added;
  };
  const Case cases[] = {
      {"none", 0, 0, 0, 0, 0},
      {"updated", 0, 12, 0, 0, 1},
      {"initial_extrapolated", 3, 0, 40000, 0, 1},
      {"all_kinds", 1, 1, 1, 0, 1},
      {"assertions", 0, 0, 0, 3, 0},
  };
  for (const Case& c : cases) {
    mgirwa(e_);
    mgrcw1().ninrw = c.ninrw;
    mgrcw1().nudrw = c.nudrw;
    mgrcw1().nexrw = c.nexrw;
    mgbas1().naswn = c.naswn;
    mgbas1().assertfailfilename = tf_fit("/runs/sj-fail.har", 512);
    const std::int32_t before = warnings();
    const std::string out = filetest::terminal_of([&] { mgerwa(e_); });
    EXPECT_EQ(warnings() - before, c.added) << c.name;
    if (std::string(c.name) == "none") {
      EXPECT_EQ(out, "");
      continue;
    }
    rendertest::check_golden(golden(c.name), out);
  }
}

}  // namespace
}  // namespace hv
