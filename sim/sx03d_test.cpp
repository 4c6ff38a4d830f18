// Tests of the block triangular form on small hand-worked patterns.
#include "sim/sx03d.h"

#include <gtest/gtest.h>

#include <vector>

namespace hv {
namespace {

struct Rows {
  std::vector<std::int32_t> icn, ip, lenr;
  explicit Rows(const std::vector<std::vector<std::int32_t>>& rows) {
    for (const auto& r : rows) {
      ip.push_back(static_cast<std::int32_t>(icn.size()) + 1);
      lenr.push_back(static_cast<std::int32_t>(r.size()));
      icn.insert(icn.end(), r.begin(), r.end());
    }
    if (icn.empty()) icn.push_back(0);
  }
};

struct Result {
  std::vector<std::int32_t> ior, ib;
  std::int32_t num = -1;
};

Result run(const Rows& p) {
  const auto n = static_cast<std::int32_t>(p.ip.size());
  Result r;
  r.ior.assign(static_cast<std::size_t>(n), 0);
  r.ib.assign(static_cast<std::size_t>(n), 0);
  std::vector<std::int32_t> iw(3 * static_cast<std::size_t>(n));
  sx03d(n, p.icn.data(), static_cast<std::int32_t>(p.icn.size()), p.ip.data(), p.lenr.data(), r.ior.data(),
        r.ib.data(), r.num, iw.data());
  r.ib.resize(static_cast<std::size_t>(r.num));
  return r;
}

TEST(Sx03dTest, HandWorkedBlocks) {
  // 1 and 2 reach each other; 3 reaches 1; 4 reaches 3. The pair closes
  // first, the later-pushed 2 taking the first position.
  const Result r = run(Rows({{1, 2}, {2, 1}, {3, 1}, {4, 3}}));
  EXPECT_EQ(r.num, 3);
  EXPECT_EQ(r.ior, (std::vector<std::int32_t>{2, 1, 3, 4}));
  EXPECT_EQ(r.ib, (std::vector<std::int32_t>{1, 3, 4}));
}

TEST(Sx03dTest, EdgeCases) {
  // Irreducible: a cycle 1 -> 2 -> 3 -> 1.
  const Result cyc = run(Rows({{1, 2}, {2, 3}, {3, 1}}));
  EXPECT_EQ(cyc.num, 1);
  EXPECT_EQ(cyc.ib, (std::vector<std::int32_t>{1}));
  // Lower triangular: one block per row, in row order.
  const Result tri = run(Rows({{1}, {1, 2}, {1, 2, 3}}));
  EXPECT_EQ(tri.num, 3);
  EXPECT_EQ(tri.ior, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(tri.ib, (std::vector<std::int32_t>{1, 2, 3}));
  // Upper triangular: the last row closes first.
  const Result up = run(Rows({{1, 2, 3}, {2, 3}, {3}}));
  EXPECT_EQ(up.ior, (std::vector<std::int32_t>{3, 2, 1}));
  // Order 0: no blocks and nothing touched.
  std::int32_t num = 99;
  std::int32_t untouched = 5;
  sx03d(0, nullptr, 0, nullptr, nullptr, &untouched, &untouched, num, &untouched);
  EXPECT_EQ(num, 0);
  EXPECT_EQ(untouched, 5);
}

}  // namespace
}  // namespace hv
