// Tests of the allocators of the in-memory Command file.
#include "model/small_stores.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cmf/hvcm.h"
#include "core/testing_child.h"

namespace hv {
namespace {

// Follows one store through prepare, grow and empty; the calls build on each other, so their order
// matters.
TEST(Hvalcm, PrepareAndRecreate) {
  reset_hvcm();
  std::string e(70, ' ');
  hvalcm("p", 1, 1, e);
  Hvcm& cm = hvcm();
  EXPECT_EQ(cm.mmcm, 1);
  EXPECT_EQ(cm.cmst.size(), 1u);
  // Pretends one statement is stored, so that the zero expected after "d" shows a real reset.
  cm.ncm = 1;
  hvalcm("d", 40, 2000, e);
  EXPECT_EQ(cm.mmcm, 40);
  EXPECT_EQ(cm.mmcmch, 2000);
  EXPECT_EQ(cm.cmst.size(), 40u);
  EXPECT_EQ(cm.cmch.size(), 2000u);
  EXPECT_EQ(cm.ncm, 0);
  // Zero sizes still leave the store held, only with empty arrays.
  hvalcm("d", 0, 0, e);
  EXPECT_TRUE(cm.cmch.empty());
  hvalcmfl(3, e);
  EXPECT_EQ(cm.dimcmflines, 3);
  EXPECT_EQ(cm.cmflineend.size(), 3u);
  hvalcmfl(0, e);  // releases what is held, then none
  EXPECT_TRUE(cm.cmflineend.empty());
}

// The first call leaves the store held, so the second must stop with status 5014.
void twice_p() {
  testing_child::start_run_state();
  reset_hvcm();
  std::string e(70, ' ');
  hvalcm("p", 1, 1, e);
  hvalcm("p", 1, 1, e);
}

// After the reset nothing is held, so the release itself must stop.
void d_first() {
  testing_child::start_run_state();
  reset_hvcm();
  std::string e(70, ' ');
  hvalcm("d", 1, 1, e);
}

// The valid "p" beforehand leaves the action letter as the only thing wrong.
void bad_action() {
  testing_child::start_run_state();
  reset_hvcm();
  std::string e(70, ' ');
  hvalcm("p", 1, 1, e);
  hvalcm("x", 5, 5, e);
}

TEST(Hvalcm, MisuseStops) {
  // A failed request ends with code 1, while a failed release and a wrong letter end with 4.
  HV_EXPECT_EXIT_CAPTURED(twice_p(), 1, "twice");
  EXPECT_THAT(testing_child::read_captured("twice").out, ::testing::HasSubstr("(IOSTAT value is 5014.)"));
  HV_EXPECT_EXIT_CAPTURED(d_first(), 4, "dfirst");
  EXPECT_THAT(testing_child::read_captured("dfirst").out, ::testing::HasSubstr("(IOSTAT value is 1.)"));
  HV_EXPECT_EXIT_CAPTURED(bad_action(), 4, "action");
  EXPECT_THAT(testing_child::read_captured("action").out, ::testing::HasSubstr("(E-Unexpected ACTION)"));
}

}  // namespace
}  // namespace hv
