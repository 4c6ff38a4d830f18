// Tests of the flat views of coefficient-pointer holders.
#include "har/flatten.h"

#include <gtest/gtest.h>

#include "har/har_test_support.h"

#include <vector>

namespace hv {
namespace {

// Two calls share the same holders and views, so the second also shows that a lower rank picks its
// own member while the rank-2 one is still set.
TEST(Flatten, ViewsOfTheMemberOfTheRank) {
  std::vector<float> m(12);
  for (std::size_t k = 0; k < 12; ++k) m[k] = static_cast<float>(k + 1);
  tpcsvcrpointers rp;
  tpcsvcdpointers dp;
  tpcsvcipointers ip;
  auto& two = rp.member(2);  // a 3 x 4 array
  two.data = m.data();
  two.rank = 2;
  two.ubound[0] = 3;
  two.ubound[1] = 4;
  array_view<float> r;
  array_view<double> d;
  array_view<std::int32_t> i;
  flatten_ptr_array(rp, dp, ip, r, d, i, 0, 0, 0, 2);
  EXPECT_EQ(r.extent, 12);
  // The first index runs fastest: column 1 takes elements 1 to 3, so flat element 4 is (1, 2),
  // stored in m[3] as 4.
  EXPECT_EQ(r(4), 4.0f);  // element (1, 2)
  EXPECT_TRUE(d.empty());  // members not in use
  EXPECT_TRUE(i.empty());

  double scalar = 2.5;
  auto& one = dp.member(1);
  one.data = &scalar;
  one.rank = 1;
  one.ubound[0] = 1;
  flatten_ptr_array(rp, dp, ip, r, d, i, 0, 0, 0, 1);
  EXPECT_EQ(d.extent, 1);
  EXPECT_EQ(d(1), 2.5);
}

TEST(Flatten, RankOutsideOneToFourteenStops) {
  testing_child::start_run_state();
  tpcsvcrpointers rp;
  tpcsvcdpointers dp;
  tpcsvcipointers ip;
  array_view<float> r;
  array_view<double> d;
  array_view<std::int32_t> i;
  // The nearest ranks on either side of 1 to 14; each stop runs in its own child process.
  for (int k : {0, 15}) {
    HAR_EXPECT_STOP(flatten_ptr_array(rp, dp, ip, r, d, i, 0, 0, 0, k), 4, "Pointer Dim to large for Cflatten");
  }
}

}  // namespace
}  // namespace hv
