// Tests of the in-place column sort: the order within a column that the
// chain following gives, a sorted input, no entries, and a displacement.
#include "sim/sx10a.h"

#include <gtest/gtest.h>

#include <vector>

namespace hv {
namespace {

TEST(Sx10aTest, HandWorkedChainOrder) {
  // Entry k: column, row k, value k. Position 1's chain carries entry 1 to
  // column 2's first place, entry 3 on to its second, and entry 4 into
  // column 1's first place; entry 2 then lands behind entry 4.
  std::vector<float> a = {1, 2, 3, 4, 5};
  std::vector<std::int32_t> inum = {1, 2, 3, 4, 5};
  std::vector<std::int32_t> jnum = {2, 1, 2, 1, 2};
  std::vector<std::int32_t> jptr(2, -7);
  sx10a(2, 5, a.data(), inum.data(), jptr.data(), jnum.data(), 0);
  EXPECT_EQ(a, (std::vector<float>{4, 2, 1, 3, 5}));
  EXPECT_EQ(inum, (std::vector<std::int32_t>{4, 2, 1, 3, 5}));
  EXPECT_EQ(jptr, (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(jnum, (std::vector<std::int32_t>(5, 0)));
}

TEST(Sx10aTest, EdgeCases) {
  // No entries: every column starts at 1.
  std::vector<std::int32_t> jptr(4, 9);
  sx10a(4, 0, nullptr, nullptr, jptr.data(), nullptr, 0);
  EXPECT_EQ(jptr, (std::vector<std::int32_t>(4, 1)));

  // Already in column order, columns displaced by 10: values and rows stay,
  // and the columns are left at -10.
  std::vector<float> a = {0.5f, -1.0f, 2.0f, 7.0f};
  std::vector<std::int32_t> inum = {3, 1, 2, 2};
  std::vector<std::int32_t> jnum = {-9, -9, -7, -6};  // columns 1, 1, 3, 4
  std::vector<std::int32_t> jp(4, 0);
  sx10a(4, 4, a.data(), inum.data(), jp.data(), jnum.data(), 10);
  EXPECT_EQ(a, (std::vector<float>{0.5f, -1.0f, 2.0f, 7.0f}));
  EXPECT_EQ(inum, (std::vector<std::int32_t>{3, 1, 2, 2}));
  EXPECT_EQ(jp, (std::vector<std::int32_t>{1, 3, 3, 4}));
  EXPECT_EQ(jnum, (std::vector<std::int32_t>(4, -10)));
}

}  // namespace
}  // namespace hv
