// Tests of the transversal on small patterns: a diagonal, an empty column,
// two columns with one shared row, the structure of the bipartite graph,
// and a Karp-Sipser chain that needs no augmenting path.
#include "sim/sx11a.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "sim/lu_alloc.h"

namespace hv {
namespace {

struct Cols {
  std::vector<std::int32_t> icn, ip;
  std::int32_t licn = 0;
  explicit Cols(const std::vector<std::vector<std::int32_t>>& cols) {
    for (const auto& c : cols) {
      ip.push_back(static_cast<std::int32_t>(icn.size()) + 1);
      icn.insert(icn.end(), c.begin(), c.end());
    }
    licn = static_cast<std::int32_t>(icn.size());
    if (icn.empty()) icn.push_back(0);
  }
  std::int32_t n() const { return static_cast<std::int32_t>(ip.size()); }
};

std::vector<std::int32_t> transversal(const Cols& c, std::int32_t& numnz) {
  std::vector<std::int32_t> iperm(static_cast<std::size_t>(c.n()), 0);
  sx11a_interface(c.n(), c.icn.data(), c.licn, c.ip.data(), nullptr, iperm.data(), numnz);
  return iperm;
}

TEST(Sx11aTest, SmallPatterns) {
  std::int32_t numnz = -1;
  EXPECT_EQ(transversal(Cols({{1}, {2}, {3}}), numnz), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(numnz, 3);
  // Column 2 is empty: rank 2, one row unmatched.
  const auto empty = transversal(Cols({{1, 2}, {}, {2, 3}}), numnz);
  EXPECT_EQ(numnz, 2);
  EXPECT_EQ(std::count(empty.begin(), empty.end(), 0), 1);
  // Columns 1 and 2 hold only row 2: the lower-numbered column gets it.
  const auto shared = transversal(Cols({{2}, {2}, {1, 3}}), numnz);
  EXPECT_EQ(numnz, 2);
  EXPECT_EQ(shared[1], 1);
  // A full rank pattern that needs an augmenting path after the greedy
  // start: column 1 takes row 1 first, column 2 then has only row 1.
  const auto aug = transversal(Cols({{1, 2}, {1}}), numnz);
  EXPECT_EQ(numnz, 2);
  EXPECT_EQ(aug, (std::vector<std::int32_t>{2, 1}));
  EXPECT_EQ(lu::lu_alloc_state().bytes_held, 0);
}

TEST(Sx11aTest, GraphListsNeighboursInEntryOrder) {
  const Cols c({{2, 1}, {1}});
  BipartiteGraph g;
  build_bipartite_graph(c.n(), c.icn.data(), c.licn, c.ip.data(), g);
  EXPECT_EQ(g.n, 4);
  EXPECT_EQ(g.m, 6);
  std::vector<std::int32_t> vp(g.vtx_pointer.data(), g.vtx_pointer.data() + 5);
  std::vector<std::int32_t> ev(g.endv.data(), g.endv.data() + 6);
  EXPECT_EQ(vp, (std::vector<std::int32_t>{1, 3, 4, 6, 7}));
  // group 1: members 4, 3; group 2: member 3; member 3 (row 1): groups 1,
  // 2; member 4 (row 2): group 1.
  EXPECT_EQ(ev, (std::vector<std::int32_t>{4, 3, 3, 1, 2, 1}));
}

TEST(Sx11aTest, KarpSipserFollowsDegreeOneVerticesDepthFirst) {
  // A chain: column j holds rows j and j+1, the last column row n only.
  // Column n has degree 1 and starts the matching; each match lowers the
  // degree of its neighbour to 1, down to column 1.
  const std::int32_t n = 50;
  std::vector<std::vector<std::int32_t>> cols;
  for (std::int32_t j = 1; j < n; ++j) cols.push_back({j, j + 1});
  cols.push_back({n});
  const Cols c(cols);
  BipartiteGraph g;
  build_bipartite_graph(c.n(), c.icn.data(), c.licn, c.ip.data(), g);
  lu::LuArray<std::int32_t> unmatched, mate;
  ASSERT_EQ(unmatched.allocate(n), 0);
  ASSERT_EQ(mate.allocate(2 * n), 0);
  EXPECT_EQ(karpsipserinits(g, unmatched, mate), 0);
  bool diagonal = true;
  for (std::int32_t j = 1; j <= n; ++j) diagonal = diagonal && mate(j) == j + n;
  EXPECT_TRUE(diagonal);
}

// Entries ahead of the first group belong to no group: the matching is
// that of the same groups stored from the first entry, pair for pair.
TEST(Sx11aTest, EntriesAheadOfTheFirstGroup) {
  // A band with a few longer columns: greedy starts and augmenting paths.
  const std::int32_t n = 60;
  std::vector<std::vector<std::int32_t>> cols;
  for (std::int32_t j = 1; j <= n; ++j) {
    std::vector<std::int32_t> c;
    for (std::int32_t i = std::max(1, j - 2); i <= std::min(n, j + 1); ++i) c.push_back((i * 7) % n + 1);
    if (j % 9 == 0) c.push_back((j * 5) % n + 1);
    cols.push_back(c);
  }
  const Cols plain(cols);
  std::int32_t want_numnz = -1;
  const std::vector<std::int32_t> want = transversal(plain, want_numnz);

  Cols gap(cols);
  gap.icn.insert(gap.icn.begin(), {1, 2, 3});
  for (auto& p : gap.ip) p += 3;
  gap.licn += 3;
  std::int32_t numnz = -1;
  EXPECT_EQ(transversal(gap, numnz), want);
  EXPECT_EQ(numnz, want_numnz);
  EXPECT_EQ(lu::lu_alloc_state().bytes_held, 0);
}

}  // namespace
}  // namespace hv
