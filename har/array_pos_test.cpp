// Positions, multipliers and partial bases agree on one rule.
#include "har/array_pos.h"

#include <gtest/gtest.h>

#include <array>

namespace hv {
namespace {

TEST(ArrayPos, PositionsFirstIndexFastest) {
  std::string e(70, ' ');
  const std::array<std::int64_t, 15> d{3, 4, 5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  struct Case {
    std::array<std::int64_t, 3> at;
    std::int64_t pos;
  };
  for (const Case& c : {Case{{1, 1, 1}, 1}, Case{{3, 1, 1}, 3}, Case{{1, 2, 1}, 4}, Case{{3, 4, 5}, 60}}) {
    std::array<std::int64_t, 15> a;
    a.fill(1);
    std::copy(c.at.begin(), c.at.end(), a.begin());
    std::int64_t p = 0;
    hvarrposi8(3, 15, a, d, p, e);
    EXPECT_EQ(p, c.pos);
    // The last size never enters the position.
    std::array<std::int64_t, 15> d2 = d;
    d2[2] = 999;
    hvarrposi8(3, 15, a, d2, p, e);
    EXPECT_EQ(p, c.pos);
  }
  std::int64_t p = 0;
  hvarrposi8(0, 15, d, d, p, e);
  EXPECT_EQ(p, 1);
  std::int32_t p4 = 0;
  const std::array<std::int32_t, 3> a4{3, 4, 5}, d4{3, 4, 5};
  hvarrposi4(3, 3, a4, d4, p4, e);
  EXPECT_EQ(p4, 60);
}

TEST(ArrayPos, IncrementalBasesMatchThePosition) {
  std::string e(70, ' ');
  std::array<std::int64_t, 15> d;
  d.fill(1);
  d[0] = 2;
  d[1] = 3;
  d[2] = 4;
  std::array<std::int64_t, 15> m;
  hvcmultarr(1, d, m, e);
  for (std::int64_t v : m) EXPECT_EQ(v, 1);
  hvcmultarr(3, d, m, e);
  EXPECT_EQ(m[0], 1);
  EXPECT_EQ(m[1], 2);
  EXPECT_EQ(m[2], 6);
  EXPECT_EQ(m[3], 1);
  std::array<std::int64_t, 15> a;
  a.fill(1);
  std::array<std::int64_t, 16> base{};
  for (a[2] = 1; a[2] <= 4; ++a[2]) {
    hvcbpbase(3, 3, a, m, base);
    for (a[1] = 1; a[1] <= 3; ++a[1]) {
      hvcbpbase(2, 3, a, m, base);
      for (a[0] = 1; a[0] <= 2; ++a[0]) {
        std::int64_t p = 0;
        hvarrposi8(3, 15, a, d, p, e);
        EXPECT_EQ(base[1] + a[0], p);
      }
    }
  }
  const auto before = base;
  hvcbpbase(4, 3, a, m, base);
  EXPECT_EQ(base, before);
}

}  // namespace
}  // namespace hv
