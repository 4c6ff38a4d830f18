// Tests of the SU24 control defaults.
#include "sim/su24i.h"

#include <gtest/gtest.h>

#include "core/state.h"

namespace hv {
namespace {

TEST(Su24iTest, EveryEntryWrittenAndSwitch207RaisesTheDensity) {
  mgdebg().debg.fill(0);
  Su24Cntl cntl;
  Su24Icntl icntl;
  // No default is -1, so an entry that su24i leaves unwritten fails the comparisons below.
  cntl.fill(-1.0f);
  icntl.fill(-1);
  su24i(cntl, icntl);
  EXPECT_EQ(cntl, (Su24Cntl{0.4f, 0.1f, 0.0f, 0.0f, 0.5f}));
  EXPECT_EQ(icntl, (Su24Icntl{0, 0, 0, 3, 128, 1, 1, 0, 10}));
  mgdebg().at(207) = 1;
  su24i(cntl, icntl);
  // Switched off again before the checks, because the switches outlive this test and 207 would
  // change cntl(1) elsewhere.
  mgdebg().at(207) = 0;
  EXPECT_EQ(cntl, (Su24Cntl{0.5f, 0.1f, 0.0f, 0.0f, 0.5f}));
  EXPECT_EQ(icntl, (Su24Icntl{0, 0, 0, 3, 128, 1, 1, 0, 10}));
}

}  // namespace
}  // namespace hv
