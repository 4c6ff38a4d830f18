// Tests of the partition sort with its order array (ties included), ranking,
// integer search, integer sums and products, and the block copy with its
// coded checks.
#include "core/sorting.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

namespace hv {
namespace {

using Order = std::vector<std::int32_t>;

// A death test matches the pattern against standard error only, so the child first sends standard
// output there too. The body runs in the child process; what it changes is not seen by the test
// afterwards.
#define STOPS_WITH(body, status, pattern) \
  EXPECT_EXIT(                            \
      {                                   \
        ::dup2(2, 1);                     \
        body;                             \
      },                                  \
      ::testing::ExitedWithCode(status), pattern)

// The threadsafe style starts the test program anew for each death test, and the child runs the
// test body again up to the stopping statement.
class SortingDeath : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// With at most three elements these cases stay in the exchange sort and do not reach the
// partition.
TEST(Sort, SmallCases) {
  struct Case {
    std::vector<float> in;
    bool down;
    std::vector<float> out;
    Order order;
  };
  // For 3, 1, 2 the swaps give 1, 3, 2 and then 1, 2, 3, while order goes from 2, 1, 3 to 2, 3, 1.
  const Case cases[] = {
      {{}, false, {}, {}},
      {{4.0f}, true, {4.0f}, {1}},
      {{3, 1, 2}, false, {1, 2, 3}, {2, 3, 1}},
      {{3, 1, 2}, true, {3, 2, 1}, {1, 3, 2}},
      // The exchange sort moves the first 2 past the second.
      {{2, 2, 1}, false, {1, 2, 2}, {3, 2, 1}},
      {{2, 2, 1}, true, {2, 2, 1}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    std::vector<float> list = c.in;
    // -9 is no valid position, so an entry the sort failed to write would show.
    Order order(list.size(), -9);
    hvqsort(static_cast<std::int32_t>(list.size()), c.down, list, order);
    EXPECT_EQ(list, c.out);
    EXPECT_EQ(order, c.order);
  }
}

// Expected results worked through the partition and exchange steps by hand
// (outside this code) for inputs with many ties.
TEST(Sort, PartitionPathTies) {
  // Twelve elements are partitioned, with the 5 at position 6 as reference. Positions 1 and 12, 3
  // and 11, 6 and 10 are exchanged; the scans then cross with i = 10 and j = 9. The right part
  // holds three 5s with origins 6, 3, 1, which are the last entries of the expected order.
  const std::vector<float> in{5, 3, 5, 1, 3, 5, 2, 3, 1, 5, 2, 4};
  std::vector<float> list = in;
  Order order(in.size());
  hvqsort(12, false, list, order);
  EXPECT_EQ(list, (std::vector<float>{1, 1, 2, 2, 3, 3, 3, 4, 5, 5, 5, 5}));
  EXPECT_EQ(order, (Order{9, 4, 11, 7, 8, 5, 2, 12, 10, 6, 3, 1}));
  list = in;
  // order still holds the first result; the sort renumbers it, so no reset is needed. The expected
  // order is the ascending one read backwards.
  hvqsort(12, true, list, order);
  EXPECT_EQ(list, (std::vector<float>{5, 5, 5, 5, 4, 3, 3, 3, 2, 2, 1, 1}));
  EXPECT_EQ(order, (Order{1, 3, 6, 10, 12, 2, 5, 8, 7, 11, 4, 9}));

  // Keys of 2^40 and -2^62 do not fit in 4 bytes, so a narrowing of the values on the way would
  // show.
  std::vector<std::int64_t> big{-7, 1LL << 40, -7, 0, 1LL << 40, -(1LL << 62), 0, -7, 9};
  Order order8(big.size());
  hvqsorti8(9, false, big, order8);
  EXPECT_EQ(big, (std::vector<std::int64_t>{-(1LL << 62), -7, -7, -7, 0, 0, 9, 1LL << 40, 1LL << 40}));
  EXPECT_EQ(order8, (Order{6, 3, 1, 8, 7, 4, 9, 5, 2}));
}

// Distinct ascending keys make both scans meet on the middle element, 25 in the range 1..50, so
// nothing is exchanged. This also covers the step that keeps that element out of the right part.
TEST(Sort, SortedInputKeepsItsOrder) {
  std::vector<float> list(50);
  std::iota(list.begin(), list.end(), 1.0f);
  Order order(list.size());
  hvqsort(50, false, list, order);
  Order identity(50);
  std::iota(identity.begin(), identity.end(), 1);
  EXPECT_EQ(order, identity);
}

TEST(Sort, LargeInputIsSortedWithItsOrigins) {
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> dist(-50, 50);
  // 7 is the smallest size that is partitioned. With only 101 possible values the larger sizes are
  // full of ties, whose order is left open here.
  for (int n : {7, 8, 13, 1000, 20000}) {
    std::vector<float> in(static_cast<std::size_t>(n));
    for (float& v : in) v = static_cast<float>(dist(gen));
    for (bool down : {false, true}) {
      std::vector<float> list = in;
      Order order(in.size());
      hvqsort(n, down, list, order);
      if (down) {
        // Read from the back, a descending list must be ascending.
        EXPECT_TRUE(std::is_sorted(list.rbegin(), list.rend())) << n;
      } else {
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end())) << n;
      }
      // Sorted, the origins must be exactly 1..n, so none is lost or doubled; the second check
      // ties each value to the origin named for it.
      Order seen = order;
      std::sort(seen.begin(), seen.end());
      for (int k = 0; k < n; ++k) {
        ASSERT_EQ(seen[static_cast<std::size_t>(k)], k + 1);
        ASSERT_EQ(list[static_cast<std::size_t>(k)], in[static_cast<std::size_t>(order[static_cast<std::size_t>(k)] - 1)]);
      }
    }
  }
}

// Keys that do not compare: any order, but every position stays in range and
// the order array stays a permutation.
TEST(Sort, NotANumberStaysInRange) {
  // Each input has more than six elements and a NaN in its middle, which becomes the reference. No
  // key compares with it, so i runs to the right end and j to the left end, and only the bounds
  // stop them.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<std::vector<float>> inputs{
      {nan, nan, nan, nan, nan, nan, nan, nan},
      {3, nan, 1, 7, nan, 2, 9, 4, nan, 0},
      {1, 2, 3, 4, nan, 6, 7, 8, 9},
  };
  for (std::vector<float> list : inputs) {
    Order order(list.size());
    hvqsort(static_cast<std::int32_t>(list.size()), false, list, order);
    std::sort(order.begin(), order.end());
    for (std::size_t k = 0; k < order.size(); ++k) EXPECT_EQ(order[k], static_cast<std::int32_t>(k + 1));
  }
}

TEST(Rank, CopiesAndSortsTheCopy) {
  const std::vector<float> values{0.5f, 9.0f, -1.0f, 9.0f};
  std::vector<float> ranked(4);
  Order order(4);
  std::string err(70, ' ');
  hvrank(4, true, values, ranked, order, err);
  EXPECT_EQ(values, (std::vector<float>{0.5f, 9.0f, -1.0f, 9.0f}));
  // The ascending pass leaves the two 9s with origins 2 and 4; the reversal puts 4 first.
  EXPECT_EQ(ranked, (std::vector<float>{9.0f, 9.0f, 0.5f, -1.0f}));
  EXPECT_EQ(order, (Order{4, 2, 1, 3}));
}

TEST_F(SortingDeath, IntegerSearch) {
  const std::vector<std::int32_t> a{4, 7, 9, 7, 2};
  std::string err(70, ' ');
  bool found = false;
  std::int32_t pos = -1;
  // 7 stands at positions 2 and 4; the first one counts.
  iarfd(7, 5, a, 1, 5, found, pos, err);
  EXPECT_TRUE(found);
  EXPECT_EQ(pos, 2);
  // The slice starts at 3, yet the answer is 4, the position in the whole array.
  iarfd(7, 5, a, 3, 3, found, pos, err);
  EXPECT_EQ(pos, 4);
  // The only 4 is at position 1, before the slice; pos must drop from the earlier 4 to 0.
  iarfd(4, 5, a, 2, 4, found, pos, err);
  EXPECT_FALSE(found);
  EXPECT_EQ(pos, 0);
  // A slice of no elements passes the size check and finds nothing.
  iarfd(4, 5, a, 1, 0, found, pos, err);
  EXPECT_FALSE(found);
  // The slice ends at 2 + 4 - 1 = 5, past the stated dim of 4, although the vector itself has five
  // elements.
  STOPS_WITH(iarfd(2, 4, a, 2, 4, found, pos, err), 4, "E-END too large");
}

TEST(IntegerArrays, SumAndProductWrap) {
  std::string err(70, ' ');
  const std::vector<std::int32_t> a{INT32_MAX, 1, 5};
  std::int32_t total = -1;
  // n is 2, so the 5 stays out and the sum passes the largest 4-byte value by one.
  inttot(3, 2, a, total, err);
  EXPECT_EQ(total, INT32_MIN);
  inttot(3, 0, a, total, err);
  EXPECT_EQ(total, 0);
  std::int32_t prod = 0;
  const std::vector<std::int32_t> b{65536, 65536, 3};
  // 65536 * 65536 is 2^32, which wraps to 0.
  intprod(2, b, prod, err);
  EXPECT_EQ(prod, 0);
  intprod(0, b, prod, err);
  EXPECT_EQ(prod, 1);
  intprod(-2, b, prod, err);
  EXPECT_EQ(prod, 1);
  const std::vector<std::int32_t> c{-3, 4, 5};
  intprod(3, c, prod, err);
  EXPECT_EQ(prod, -60);
  // The blanks passed in must survive, since neither routine has an error to report here.
  EXPECT_EQ(err, std::string(70, ' '));
}

TEST(BlockCopy, CopiesOnlyTheBlock) {
  const Dims7 d{3, 4, 2, 1, 1, 1, 2};
  // Extents of 1 are left out of the product; the arrays have 48 elements.
  const std::size_t size = 3 * 4 * 2 * 2;
  std::vector<float> a1(size);
  // All source values differ, so an element copied from the wrong place would be noticed.
  std::iota(a1.begin(), a1.end(), 1.0f);
  std::vector<float> a2(size, 0.0f);
  std::string err(70, ' ');
  const Dims7 s{2, 2, 1, 1, 1, 1, 2};
  const Dims7 n{2, 2, 2, 1, 1, 1, 1};
  hveqar(d, a1, a2, s, n, err);
  for (int i7 = 1; i7 <= 2; ++i7) {
    for (int i3 = 1; i3 <= 2; ++i3) {
      for (int i2 = 1; i2 <= 4; ++i2) {
        for (int i1 = 1; i1 <= 3; ++i1) {
          // The strides are written out again here, apart from the code under test: 1, 3, 12 and
          // 24.
          const std::size_t p = static_cast<std::size_t>((i1 - 1) + 3 * (i2 - 1) + 12 * (i3 - 1) + 24 * (i7 - 1));
          // Dimension 3 is taken whole and so needs no condition; the block has 2 * 2 * 2 = 8
          // elements.
          const bool inside = i1 >= 2 && i2 >= 2 && i2 <= 3 && i7 == 2;
          EXPECT_EQ(a2[p], inside ? a1[p] : 0.0f) << i1 << i2 << i3 << i7;
        }
      }
    }
  }
  // A count of 0 copies nothing; whole arrays copy with starts 1.
  std::vector<double> b1(size, 2.5);
  std::vector<double> b2(size, 0.0);
  // The 0 sits in dimension 3 while the other counts are full, so a loop that copied first and
  // tested later would leave values behind.
  hveqardbl(d, b1, b2, Dims7{1, 1, 1, 1, 1, 1, 1}, Dims7{3, 4, 0, 1, 1, 1, 2}, err);
  EXPECT_EQ(b2, std::vector<double>(size, 0.0));
  hveqardbl(d, b1, b2, Dims7{1, 1, 1, 1, 1, 1, 1}, d, err);
  EXPECT_EQ(b2, b1);
}

TEST_F(SortingDeath, BlockCopyChecks) {
  const Dims7 d{2, 2, 2, 2, 2, 2, 2};
  // Seven extents of 2 make 2^7 = 128 elements.
  std::vector<float> a1(128, 1.0f);
  std::vector<float> a2(128, 0.0f);
  std::string err(70, ' ');
  const Dims7 ones{1, 1, 1, 1, 1, 1, 1};
  // Each call breaks one rule, and the position in the message tells which: here the start of
  // dimension 3 is 0.
  STOPS_WITH(hveqar(d, a1, a2, Dims7{1, 1, 0, 1, 1, 1, 1}, ones, err), 4, "E--TYPE: 1  POSITION: 130");
  STOPS_WITH(hveqar(d, a1, a2, ones, Dims7{1, 1, 1, 1, -1, 1, 1}, err), 4, "E--TYPE: 1  POSITION: 250");
  // Start and count are both valid alone, but 2 + 2 - 1 = 3 lies beyond the extent of 2.
  STOPS_WITH(hveqar(d, a1, a2, Dims7{1, 1, 1, 1, 1, 1, 2}, Dims7{1, 1, 1, 1, 1, 1, 2}, err), 4,
             "E--TYPE: 1  POSITION: 370");
  std::vector<double> b1(128, 1.0);
  std::vector<double> b2(128, 0.0);
  STOPS_WITH(hveqardbl(d, b1, b2, Dims7{0, 1, 1, 1, 1, 1, 1}, ones, err), 4, "E--TYPE: 1  POSITION: 110");
}

}  // namespace
}  // namespace hv
