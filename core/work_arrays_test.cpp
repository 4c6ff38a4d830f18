// Tests of the character work array.
#include "core/work_arrays.h"

#include <gtest/gtest.h>

#include "core/testing_child.h"

namespace hv {
namespace {

// Takes the character work array through obtain, release and an obtain of zero lines, then checks
// that a second obtain and a release without an obtain both end the run.
TEST(WorkArrays, ObtainReleaseAndMisuse) {
  testing_child::start_run_state();
  std::string e(70, ' ');
  hvacw(3, e);
  auto& s = hvcwk::state();
  EXPECT_EQ(s.dcwork, 3);
  ASSERT_EQ(s.cwork.size(), 3u);
  EXPECT_EQ(s.cwork[2], std::string(1024, ' '));
  hvdcw(e);
  hvacw(0, e);  // an empty array, still held
  EXPECT_TRUE(s.cwork.empty());
  HV_EXPECT_EXIT_CAPTURED(hvacw(2, e), 1, "held");
  EXPECT_NE(testing_child::read_captured("held").out.find("5014"), std::string::npos);
  EXPECT_EQ(s.dcwork, 0);
  // The zero-line array counts as held, so without this release the next check would find nothing
  // to refuse.
  hvdcw(e);
  HV_EXPECT_EXIT_CAPTURED(hvdcw(e), 4, "free");
  EXPECT_NE(testing_child::read_captured("free").out.find("Trying to deallocate something not allocated"), std::string::npos);
}

}  // namespace
}  // namespace hv
