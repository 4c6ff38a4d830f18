// Matrix structure of the sparse LU on generated patterns: the structural
// rank of the transversal against a plain augmenting-path matching, the
// planted blocks found exactly and the permuted pattern block triangular,
// the column sort against a plain one, and a chain of a million rows
// through the column sort, the transversal and the block form.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "tests/lu/lu_matgen.h"
#include "tests/lu/lu_pipeline.h"
#include "sim/lu_alloc.h"
#include "sim/sx03d.h"
#include "sim/sx10a.h"
#include "sim/sx11a.h"

namespace hv::lugen {
namespace {

// Structural rank by breadth-first augmenting paths from each column.
std::int32_t plain_rank(const Columns& c) {
  const std::int32_t n = c.n;
  std::vector<std::int32_t> row_of_col(static_cast<std::size_t>(n) + 1, 0), col_of_row(static_cast<std::size_t>(n) + 1, 0);
  std::vector<std::int32_t> seen(static_cast<std::size_t>(n) + 1, 0), via(static_cast<std::size_t>(n) + 1, 0);
  std::vector<std::int32_t> queue;
  std::int32_t rank = 0;
  for (std::int32_t s = 1; s <= n; ++s) {
    queue.assign(1, s);
    std::int32_t free_row = 0;
    for (std::size_t h = 0; h < queue.size() && free_row == 0; ++h) {
      const std::int32_t j = queue[h];
      for (std::int32_t k = c.colptr[static_cast<std::size_t>(j - 1)]; k < c.colptr[static_cast<std::size_t>(j)]; ++k) {
        const std::int32_t i = c.rowind[static_cast<std::size_t>(k - 1)];
        if (seen[static_cast<std::size_t>(i)] == s) continue;
        seen[static_cast<std::size_t>(i)] = s;
        via[static_cast<std::size_t>(i)] = j;
        if (col_of_row[static_cast<std::size_t>(i)] == 0) {
          free_row = i;
          break;
        }
        queue.push_back(col_of_row[static_cast<std::size_t>(i)]);
      }
    }
    for (std::int32_t i = free_row; i != 0;) {
      const std::int32_t j = via[static_cast<std::size_t>(i)];
      const std::int32_t before = row_of_col[static_cast<std::size_t>(j)];
      row_of_col[static_cast<std::size_t>(j)] = i;
      col_of_row[static_cast<std::size_t>(i)] = j;
      i = before;
    }
    if (free_row != 0) ++rank;
  }
  return rank;
}

// The matching is one: distinct columns, each pair an entry.
void expect_valid_matching(const Columns& c, const BtfResult& r) {
  std::set<std::pair<std::int32_t, std::int32_t>> entries;
  for (std::int32_t j = 1; j <= c.n; ++j)
    for (std::int32_t k = c.colptr[static_cast<std::size_t>(j - 1)]; k < c.colptr[static_cast<std::size_t>(j)]; ++k)
      entries.insert({c.rowind[static_cast<std::size_t>(k - 1)], j});
  std::set<std::int32_t> cols;
  std::int32_t matched = 0;
  for (std::int32_t i = 1; i <= c.n; ++i) {
    const std::int32_t g = r.iperm[static_cast<std::size_t>(i - 1)];
    if (g == 0) continue;
    ++matched;
    EXPECT_TRUE(entries.count({i, g})) << "row " << i << " column " << g;
    EXPECT_TRUE(cols.insert(g).second) << "column " << g << " twice";
  }
  EXPECT_EQ(matched, r.numnz);
}

std::vector<std::vector<std::int32_t>> found_blocks(const BtfResult& r, std::int32_t n) {
  std::vector<std::vector<std::int32_t>> blocks;
  for (std::int32_t b = 0; b < r.num; ++b) {
    const std::int32_t first = r.ib[static_cast<std::size_t>(b)];
    const std::int32_t last = b + 1 < r.num ? r.ib[static_cast<std::size_t>(b) + 1] - 1 : n;
    std::vector<std::int32_t> cols(r.ior.begin() + first - 1, r.ior.begin() + last);
    std::sort(cols.begin(), cols.end());
    blocks.push_back(cols);
  }
  return blocks;
}

// Every entry of a permuted row lies in its own block or an earlier one.
void expect_block_lower_triangular(const BtfResult& r, std::int32_t n) {
  std::vector<std::int32_t> pos(static_cast<std::size_t>(n) + 1), block(static_cast<std::size_t>(n) + 2);
  for (std::int32_t p = 1; p <= n; ++p) pos[static_cast<std::size_t>(r.ior[static_cast<std::size_t>(p - 1)])] = p;
  for (std::int32_t b = 0; b < r.num; ++b) {
    const std::int32_t last = b + 1 < r.num ? r.ib[static_cast<std::size_t>(b) + 1] - 1 : n;
    for (std::int32_t p = r.ib[static_cast<std::size_t>(b)]; p <= last; ++p) block[static_cast<std::size_t>(p)] = b;
  }
  std::int64_t bad = 0;
  for (std::int32_t row = 1; row <= n; ++row) {
    const std::int32_t prow = pos[static_cast<std::size_t>(row)];
    for (std::int32_t k = 0; k < r.lenr[static_cast<std::size_t>(row - 1)]; ++k) {
      const std::int32_t col = r.icn[static_cast<std::size_t>(r.ip[static_cast<std::size_t>(row - 1)] + k - 1)];
      if (block[static_cast<std::size_t>(pos[static_cast<std::size_t>(col)])] > block[static_cast<std::size_t>(prow)]) ++bad;
    }
  }
  EXPECT_EQ(bad, 0);
}

TEST(LuStructureTest, GeneratorIsSeeded) {
  for (const Family f : all_families()) {
    const Matrix a = generate(f, 500, 7), b = generate(f, 500, 7), c = generate(f, 500, 8);
    EXPECT_EQ(a.rows, b.rows) << family_name(f);
    EXPECT_EQ(a.cols, b.cols) << family_name(f);
    EXPECT_EQ(a.vals, b.vals) << family_name(f);
    EXPECT_NE(a.cols, c.cols) << family_name(f);
    // Magnitudes from 1e-6 to 1 (the near-singular family's tiny pivots
    // apart).
    for (const float v : a.vals) {
      EXPECT_LE(std::abs(v), 1.0f) << family_name(f);
      if (f != Family::nearly_singular) {
        EXPECT_GE(std::abs(v), 0.999e-6f) << family_name(f);
      }
    }
  }
}

// The economic family plants its large core, an eighth of the rows, for
// every order and seed.
TEST(LuStructureTest, EconomicFamilyPlantsItsCore) {
  for (const std::int32_t n : {200, 999, 5000}) {
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
      const Matrix m = generate(Family::economic, n, seed);
      std::size_t largest = 0;
      for (const auto& b : m.blocks) largest = std::max(largest, b.size());
      EXPECT_EQ(largest, static_cast<std::size_t>(n / 8)) << "n=" << n << " seed=" << seed;
    }
  }
}

TEST(LuStructureTest, StructuralRankEqualsPlainMatching) {
  for (const Family f : all_families()) {
    for (const std::uint64_t seed : {1u, 2u, 3u}) {
      for (const std::int32_t n : {1, 2, 37, 3000}) {
        SCOPED_TRACE(family_name(f) + " seed " + std::to_string(seed) + " n " + std::to_string(n));
        Matrix m = generate(f, n, seed);
        if (seed == 2) {
          add_explicit_zeros(m, n / 10 + 1, seed);
          add_duplicates(m, n / 10 + 1, seed);
          add_out_of_range(m, 5, seed);
          clean(m);
        }
        const Columns c = to_columns(m);
        BtfResult r;
        match_and_order(c, r);
        EXPECT_EQ(r.numnz, plain_rank(c));
        // Added entries may raise the planted rank.
        const bool planted = seed != 2;
        if (planted && m.rank >= 0) {
          EXPECT_EQ(r.numnz, m.rank);
        }
        if (planted && m.rank_at_most >= 0) {
          EXPECT_LE(r.numnz, m.rank_at_most);
        }
        expect_valid_matching(c, r);
      }
    }
  }
}

// The transversal as the graph routines give it step by step: the graph,
// the Karp-Sipser start and the search, with iperm as the interface fills
// it from a caller's array holding `fill`.
std::vector<std::int32_t> graph_transversal(const Columns& c, std::int32_t fill, std::int32_t& numnz) {
  const std::int32_t n = c.n;
  BipartiteGraph g;
  build_bipartite_graph(n, c.rowind.data(), static_cast<std::int32_t>(c.rowind.size()), c.colptr.data(), g);
  lu::LuArray<std::int32_t> matei, mate, unmatchedu;
  EXPECT_EQ(matei.allocate(g.n), 0);
  EXPECT_EQ(mate.allocate(g.n), 0);
  EXPECT_EQ(unmatchedu.allocate(n), 0);
  karpsipserinits(g, unmatchedu, matei);
  ms_bfs_graft(g, matei, mate, numnz);
  std::vector<std::int32_t> iperm(static_cast<std::size_t>(n), fill);
  for (std::int32_t grp = 1; grp <= n; ++grp) {
    if (mate(grp) != 0) iperm[static_cast<std::size_t>(mate(grp) - n - 1)] = grp;
  }
  return iperm;
}

// The interface works the start on the caller's lists and goes to the
// graph only when the start leaves columns to augment: the same matching,
// pair for pair, as the graph routines on every family, with and without
// added duplicates and empty columns, and small orders.
TEST(LuStructureTest, TransversalEqualsTheGraphRoutinesPairForPair) {
  for (const Family f : all_families()) {
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u}) {
      for (const std::int32_t n : {1, 2, 3, 9, 64, 2500}) {
        SCOPED_TRACE(family_name(f) + " seed " + std::to_string(seed) + " n " + std::to_string(n));
        Matrix m = generate(f, n, seed);
        if (seed == 2) add_duplicates(m, n / 5 + 1, seed);
        if (seed >= 3) {
          // Thin some columns out (seed 3) or drop every entry of a few
          // (seed 4): the start then leaves columns unmatched or to augment.
          Matrix out;
          out.n = m.n;
          for (std::size_t k = 0; k < m.rows.size(); ++k) {
            const std::int32_t j = m.cols[k];
            if (seed == 3 ? (j % 3 == 0 && k % 2 == 0) : j % 7 == 1) continue;
            out.rows.push_back(m.rows[k]);
            out.cols.push_back(j);
            out.vals.push_back(m.vals[k]);
          }
          m = std::move(out);
        }
        const Columns c = to_columns(m);
        std::int32_t want_numnz = -1;
        const std::vector<std::int32_t> want = graph_transversal(c, -5, want_numnz);
        std::vector<std::int32_t> got(static_cast<std::size_t>(n), -5);
        std::int32_t got_numnz = -1;
        sx11a_interface(n, c.rowind.data(), static_cast<std::int32_t>(c.rowind.size()), c.colptr.data(), nullptr,
                        got.data(), got_numnz);
        EXPECT_EQ(got_numnz, want_numnz);
        EXPECT_EQ(got_numnz, plain_rank(c));
        EXPECT_TRUE(got == want);
        EXPECT_EQ(lu::lu_alloc_state().bytes_held, 0);
      }
    }
  }
}

TEST(LuStructureTest, PlantedBlocksFoundExactly) {
  for (const Family f : all_families()) {
    for (const std::uint64_t seed : {11u, 12u}) {
      const Matrix m = generate(f, 4000, seed);
      if (m.rank != m.n) continue;
      SCOPED_TRACE(family_name(f) + " seed " + std::to_string(seed));
      BtfResult r;
      match_and_order(to_columns(m), r);
      ASSERT_EQ(r.numnz, m.n);
      expect_block_lower_triangular(r, m.n);
      if (m.blocks.empty()) continue;
      std::vector<std::vector<std::int32_t>> planted = m.blocks;
      for (auto& b : planted) std::sort(b.begin(), b.end());
      std::vector<std::vector<std::int32_t>> found = found_blocks(r, m.n);
      EXPECT_EQ(r.num, static_cast<std::int32_t>(planted.size()));
      std::sort(planted.begin(), planted.end());
      std::sort(found.begin(), found.end());
      EXPECT_TRUE(found == planted);
    }
  }
}

TEST(LuStructureTest, ColumnSortAgreesWithAPlainSort) {
  for (const Family f : {Family::economic, Family::random}) {
    Matrix m = generate(f, 2000, 5);
    add_duplicates(m, 50, 5);
    std::vector<float> a = m.vals;
    std::vector<std::int32_t> inum = m.rows, jnum = m.cols, jptr(static_cast<std::size_t>(m.n));
    sx10a(m.n, static_cast<std::int32_t>(a.size()), a.data(), inum.data(), jptr.data(), jnum.data(), 0);
    const Columns c = to_columns(m);
    // The same start of each column, and the same entries in each column.
    EXPECT_TRUE(std::equal(jptr.begin(), jptr.end(), c.colptr.begin()));
    std::multiset<std::tuple<std::int32_t, std::int32_t, float>> want, got;
    for (std::size_t k = 0; k < m.rows.size(); ++k) want.insert({m.cols[k], m.rows[k], m.vals[k]});
    for (std::int32_t j = 1; j <= m.n; ++j) {
      const std::int32_t end = j < m.n ? jptr[static_cast<std::size_t>(j)] : static_cast<std::int32_t>(a.size()) + 1;
      for (std::int32_t k = jptr[static_cast<std::size_t>(j - 1)]; k < end; ++k)
        got.insert({j, inum[static_cast<std::size_t>(k - 1)], a[static_cast<std::size_t>(k - 1)]});
    }
    EXPECT_TRUE(got == want) << family_name(f);
  }
}

TEST(LuStructureTest, ChainOfAMillionRows) {
  // Column j holds rows j-1 and j: the transversal's degree-one chain and
  // the block search both reach depth n, held on their own stacks.
  const Matrix m = generate(Family::chain, 1000000, 3);
  std::vector<float> a = m.vals;
  std::vector<std::int32_t> inum = m.rows, jnum = m.cols, jptr(static_cast<std::size_t>(m.n) + 1);
  sx10a(m.n, static_cast<std::int32_t>(a.size()), a.data(), inum.data(), jptr.data(), jnum.data(), 0);
  jptr[static_cast<std::size_t>(m.n)] = static_cast<std::int32_t>(a.size()) + 1;
  Columns c;
  c.n = m.n;
  c.colptr = std::move(jptr);
  c.rowind = std::move(inum);
  BtfResult r;
  match_and_order(c, r);
  EXPECT_EQ(r.numnz, m.n);
  EXPECT_EQ(r.num, m.n);
  expect_block_lower_triangular(r, m.n);
}

}  // namespace
}  // namespace hv::lugen
