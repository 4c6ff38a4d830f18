// Tests of the kept integer copies: narrow or wide, each compare exact.
#include "sim/su24_reuse.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace hv {
namespace {

TEST(PackedIntsTest, CopiesBackAndComparesExactly) {
  const std::vector<std::vector<std::int32_t>> cases = {
      {},
      {7},
      {-1, 0, 30001, 5, 5, -1},                // narrow, from a negative least value
      {100, 100 + 65535, 100 + 3},             // a span of 2^16 - 1: narrow
      {100, 100 + 65536, 100 + 3},             // a span of 2^16: wide
      {INT_MIN, INT_MAX, 0},                   // the widest span
      {INT_MAX - 2, INT_MAX, INT_MAX - 65535},  // narrow at the top of the range
  };
  for (const std::vector<std::int32_t>& v : cases) {
    SCOPED_TRACE(::testing::PrintToString(v));
    PackedInts p;
    p.assign(v.data(), v.size());
    ASSERT_EQ(p.size(), v.size());
    std::vector<std::int32_t> out(v.size() + 1, 12345);
    p.copy_to(out.data());
    EXPECT_EQ(std::vector<std::int32_t>(out.begin(), out.end() - 1), v);
    EXPECT_EQ(out.back(), 12345);
    EXPECT_TRUE(p.equals(v.data(), v.size()));
    if (!v.empty()) {
      EXPECT_FALSE(p.equals(v.data(), v.size() - 1));
    }
    // A value moved by 2^16 (the same low 16 bits), by one, or to either
    // end of the range, anywhere in the array.
    for (std::size_t k = 0; k < v.size(); ++k)
      for (const std::int64_t moved : {std::int64_t{v[k]} + 65536, std::int64_t{v[k]} - 65536, std::int64_t{v[k]} + 1,
                                       std::int64_t{INT_MIN}, std::int64_t{INT_MAX}}) {
        if (moved < INT_MIN || moved > INT_MAX || moved == v[k]) continue;
        std::vector<std::int32_t> w = v;
        w[k] = static_cast<std::int32_t>(moved);
        EXPECT_FALSE(p.equals(w.data(), w.size())) << "entry " << k << " moved to " << moved;
      }
  }
}

TEST(PackedIntsTest, ALongArrayDiffersInItsLastStretch) {
  std::vector<std::int32_t> v(10000);
  for (std::size_t k = 0; k < v.size(); ++k) v[k] = static_cast<std::int32_t>(k % 977) + 1;
  PackedInts p;
  p.assign(v.data(), v.size());
  EXPECT_TRUE(p.equals(v.data(), v.size()));
  v.back() += 65536;
  EXPECT_FALSE(p.equals(v.data(), v.size()));
  // Assigned again, wide now, and back to narrow.
  p.assign(v.data(), v.size());
  EXPECT_TRUE(p.equals(v.data(), v.size()));
  v.back() -= 65536;
  EXPECT_FALSE(p.equals(v.data(), v.size()));
  p.assign(v.data(), v.size());
  std::vector<std::int32_t> out(v.size());
  p.copy_to(out.data());
  EXPECT_EQ(out, v);
}

TEST(PackedIntsTest, ACopyTakenAgainComparesAndCopiesAsAFreshOne) {
  // Narrow and wide values, taken again unchanged before and after their
  // first use, then changed in the last entry only, then shorter: each
  // time the copy compares and copies back as the values last taken.
  for (const std::int32_t step : {1, 70001}) {
    SCOPED_TRACE(step);
    std::vector<std::int32_t> v(5000);
    for (std::size_t k = 0; k < v.size(); ++k) v[k] = static_cast<std::int32_t>(k % 13) * step - 7;
    PackedInts p;
    p.assign(v.data(), v.size());
    p.assign(v.data(), v.size());  // before any use
    EXPECT_TRUE(p.equals(v.data(), v.size()));
    p.assign(v.data(), v.size());  // after it
    std::vector<std::int32_t> w = v;
    w.back() += 1;
    EXPECT_FALSE(p.equals(w.data(), w.size()));
    EXPECT_TRUE(p.equals(v.data(), v.size()));
    for (const std::vector<std::int32_t>& next : {w, std::vector<std::int32_t>(w.begin(), w.end() - 1)}) {
      p.assign(next.data(), next.size());
      std::vector<std::int32_t> out(next.size());
      p.copy_to(out.data());
      EXPECT_EQ(out, next);
      EXPECT_TRUE(p.equals(next.data(), next.size()));
      EXPECT_FALSE(p.equals(v.data(), v.size()));
    }
  }
}

}  // namespace
}  // namespace hv
