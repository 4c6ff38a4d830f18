// Tests of the run's random-number generator: pinned sequences from an
// injected seed and the 19-digit texts.
#include "core/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace hv {
namespace {

// Values worked out from the seeding and step formulas outside this code.
TEST(Random, PinnedSequenceFromInjectedSeed) {
  nd_random_number::seed_from(123456789012345LL, 140737488355328LL + 4096);
  EXPECT_EQ(nd_random_number::state().s1, 176856319030184LL);
  EXPECT_EQ(nd_random_number::state().s2, 105864737443160LL);
  EXPECT_EQ(random_str_ch19(), "7839183743276113202");
  EXPECT_EQ(random_str_ch19(), "5379403353052794777");
  EXPECT_EQ(random_str_ch19(), "8771539578785554559");
}

TEST(Random, SmallValueIsPaddedWithZeros) {
  nd_random_number::state() = {1, 0};
  EXPECT_EQ(random_str_ch19(), "0000000000008388673");
}

TEST(Random, ClockSeedGivesNineteenDigitTexts) {
  seed_random();
  std::set<std::string> seen;
  for (int k = 0; k < 200; ++k) {
    const std::string r = random_str_ch19();
    ASSERT_EQ(r.size(), 19u);
    ASSERT_TRUE(std::all_of(r.begin(), r.end(), [](char c) { return c >= '0' && c <= '9'; })) << r;
    seen.insert(r);
  }
  EXPECT_EQ(seen.size(), 200u);
}

}  // namespace
}  // namespace hv
