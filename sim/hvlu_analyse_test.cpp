// HVLU analysis of a run of blocks: the work kept from one block to the
// next and from one analysis to the next (lists, marks, chains, pool
// chunks) leaves nothing behind that changes the next block's result, and
// is given back on request.
#include "sim/hvlu_analyse.h"

#include <gtest/gtest.h>

#include <vector>

#include "sim/lu_alloc.h"
#include "tests/lu/lu_test_support.h"

namespace hv::hvlu {
namespace {

using Block = lutest::ColumnBlock;

struct Result {
  std::vector<std::int32_t> ip, iq;
  std::int32_t np = 0;
  std::vector<std::int32_t> info;
  bool operator==(const Result&) const = default;
};

Result analyse(const Block& b, std::int32_t iblock) {
  lu::LuArray<std::int32_t> lindepj;
  const lutest::BlockAnalysis a = lutest::analyse_column_block(b, iblock, lindepj);
  return Result{a.ip, a.iq, a.np, a.info};
}

// Bytes held beyond the saved pivots.
std::int64_t held_but_pivots() {
  std::int64_t b = lu::lu_alloc_state().bytes_held;
  for (const PivotSave& ps : m_su25flo().pivs)
    b -= static_cast<std::int64_t>(ps.ipiv.bytes() + ps.jpiv.bytes());
  return b;
}

// The cap on the dense columns moved out counts dense columns only: a
// numerically singular column moved out first leaves room for one more.
TEST(HvluAnalyseTest, SingularColumnsDoNotCountAgainstTheDenseColumnCap) {
  Block b;
  b.rows.push_back({});
  b.vals.push_back({});
  for (std::int32_t i = 1; i <= 30; ++i) {
    b.rows.back().push_back(i);
    b.vals.back().push_back(0.0f);
  }
  for (std::int32_t j = 2; j <= 40; ++j) {
    b.rows.push_back({});
    b.vals.push_back({});
    for (std::int32_t i = 1; i <= 40; ++i) {
      b.rows.back().push_back(i);
      b.vals.back().push_back(i == j ? 50.0f : static_cast<float>(1 + (7 * i + 3 * j) % 5));
    }
  }
  reset_m_su25flo();
  m_su25flo().lu_max_col_dense = 1;
  reallocate_pivs(1);
  const Result r = analyse(b, 1);
  release_analysis_work();
  reset_m_su25flo();
  EXPECT_EQ(r.np, 38);
  ASSERT_GE(r.info.size(), 7u);
  EXPECT_EQ(r.info[6], 2);
}

TEST(HvluAnalyseTest, KeptWorkOfALargerBlockDoesNotChangeTheNextOne) {
  // A dense-ish 6 x 6 block with fill, then a 4 x 4 arrow and a 3 x 3
  // block with a zero column (numerically singular).
  Block big;
  for (std::int32_t j = 1; j <= 6; ++j) {
    big.rows.push_back({});
    big.vals.push_back({});
    for (std::int32_t i = 1; i <= 6; ++i)
      if (i == j || i == 1 || j == 1 || (i + j) % 3 == 0) {
        big.rows.back().push_back(i);
        big.vals.back().push_back(static_cast<float>(i == j ? 4 + i : 1 + (i * j) % 5));
      }
  }
  const Block arrow{{{1, 2, 3, 4}, {1, 2}, {1, 3}, {1, 4}},
                    {{4.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 3.0f}, {1.0f, 3.0f}, {1.0f, 3.0f}}};
  const Block singular{{{1, 2}, {1, 3}, {2, 3}}, {{2.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 5.0f}}};

  reset_m_su25flo();
  const std::int64_t held = held_but_pivots();
  std::vector<Result> alone;
  for (const Block* b : {&arrow, &singular}) {
    reset_m_su25flo();
    reallocate_pivs(1);
    alone.push_back(analyse(*b, 1));
    release_analysis_work();
    EXPECT_EQ(held_but_pivots(), held);
  }
  EXPECT_EQ(alone[0].np, 4);
  EXPECT_EQ(alone[1].info[0], 1);  // singular

  reset_m_su25flo();
  reallocate_pivs(3);
  analyse(big, 3);
  EXPECT_GT(held_but_pivots(), held);  // kept for the next block
  EXPECT_EQ(analyse(arrow, 2), alone[0]);
  EXPECT_EQ(analyse(singular, 1), alone[1]);
  EXPECT_GT(held_but_pivots(), held);  // kept for the next analysis

  // The next analysis of the same blocks, on the work the last one left
  // (the saved pivots reused where they still serve), against each block
  // again on fresh work with the pivots that analysis saved.
  std::vector<Result> again;
  m_su25flo().attempt_reuse = true;
  analyse(big, 3);
  again.push_back(analyse(arrow, 2));
  again.push_back(analyse(singular, 1));
  for (std::size_t k = 0; k < 2; ++k) {
    release_analysis_work();
    m_su25flo().attempt_reuse = true;
    EXPECT_EQ(analyse(k == 0 ? arrow : singular, k == 0 ? 2 : 1), again[k]) << k;
  }
  EXPECT_EQ(again[0], alone[0]);
  release_analysis_work();
  EXPECT_EQ(held_but_pivots(), held);
  // The saved pivots go too, so that later tests find nothing held.
  reset_m_su25flo();
}

}  // namespace
}  // namespace hv::hvlu
