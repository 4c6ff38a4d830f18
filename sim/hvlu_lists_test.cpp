// HVLU lists: merge order on equal rows, a fill of 21 folded into the
// base, the searches in sorted parts, a chain whose first column is zero,
// a column update whose products are all zero, a column update that
// drops stale rows while taking fill (in its block, or in a larger one),
// a column update whose base fills its block as one with room, a column
// update with the pivot column's end marked as one without (with and
// without stale rows in the base), a chain element moved to the head as a
// remove and an add leave it, and exact zeros passed over by the search
// whatever the threshold.
#include "sim/hvlu_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "sim/hvlu_analyse.h"
#include "sim/hvlu_search.h"
#include "sim/lu_pools.h"

namespace hv::hvlu {
namespace {

class HvluListsTest : public ::testing::Test {
 protected:
  void SetUp() override { marks(8, 8); }
  void TearDown() override {
    destroy_pools();
    rdestroy_pools();
    su25flo_types().used_row.release();
    su25flo_types().used_col.release();
  }
  static void marks(std::int32_t m, std::int32_t n) {
    Su25floTypes& t = su25flo_types();
    t.used_row.release();
    t.used_col.release();
    ASSERT_EQ(t.used_row.allocate(m), 0);
    ASSERT_EQ(t.used_col.allocate(n), 0);
  }
  // The lists of an m x n matrix (ne entries in columns from starts),
  // with fresh marks and the column chains made.
  static void listed(Elimination& e, std::int32_t m, std::int32_t n, std::int32_t ne, const std::int32_t* irn,
                     const std::int32_t* starts, const float* a) {
    reset_m_su25flo();
    allocate_lists(e.l, m, n);
    convert_hsl(e.l, m, n, ne, irn, starts, a);
    marks(m, n);
    ASSERT_EQ(e.col_chains.allocate(n + 1), 0);
    create_col_chains(e);
  }
  // A column list with the given rows and values in its base.
  static void column(IvecP& col, RvecP& val, const std::vector<std::int32_t>& rows, const std::vector<float>& v) {
    const auto n = static_cast<std::int32_t>(rows.size());
    col = IvecP{};
    val = RvecP{};
    col.ipow = pool_class(n);
    col.ivec = get_block(col.ipow);
    val.rvec = get_block_r(col.ipow);
    for (std::int32_t k = 0; k < n; ++k) {
      col.ivec[k] = rows[static_cast<std::size_t>(k)];
      val.rvec[k] = v[static_cast<std::size_t>(k)];
    }
    col.nelement = col.vec_len = n;
  }
  // The lists of an 8 x 8 block whose column 1 holds `prows` and column 2
  // `brows` (columns 3 to 8 empty; the work arrays of an update are as long
  // as the order), with fresh marks.
  static void two_columns(Elimination& e, std::vector<std::int32_t> prows, std::vector<float> pvals,
                          const std::vector<std::int32_t>& brows, const std::vector<float>& bvals) {
    allocate_lists(e.l, 8, 8);
    const auto np = static_cast<std::int32_t>(prows.size());
    prows.insert(prows.end(), brows.begin(), brows.end());
    pvals.insert(pvals.end(), bvals.begin(), bvals.end());
    const auto ne = static_cast<std::int32_t>(prows.size());
    std::vector<std::int32_t> starts(8, ne + 1);
    starts[0] = 1;
    starts[1] = np + 1;
    convert_hsl(e.l, 8, 8, ne, prows.data(), starts.data(), pvals.data());
    marks(8, 8);
  }
};

TEST_F(HvluListsTest, MergeKeepsBothEqualRowsAugmentationFirst) {
  std::int32_t base[8] = {1, 3, 5};
  float rbase[8] = {10, 30, 50};
  const std::int32_t aug[] = {3, 4};
  const float raug[] = {31, 40};
  merge_list_ir_base(base, 3, aug, 2, rbase, raug);
  EXPECT_EQ(std::vector<std::int32_t>(base, base + 5), (std::vector<std::int32_t>{1, 3, 3, 4, 5}));
  EXPECT_EQ(std::vector<float>(rbase, rbase + 5), (std::vector<float>{10, 31, 30, 40, 50}));
  // Into new arrays, dropping used rows.
  su25flo_types().used_row(3) = 1;
  std::int32_t out[8];
  float rout[8];
  const std::int32_t b2[] = {1, 3, 5};
  const float rb2[] = {1, 3, 5};
  const std::int32_t a2[] = {2};
  const float ra2[] = {2};
  EXPECT_EQ(merge_list_ir(b2, 3, a2, 1, rb2, ra2, out, rout), 3);
  EXPECT_EQ(std::vector<std::int32_t>(out, out + 3), (std::vector<std::int32_t>{1, 2, 5}));
  EXPECT_EQ(std::vector<float>(rout, rout + 3), (std::vector<float>{1, 2, 5}));
}

TEST_F(HvluListsTest, FillOfTwentyOneEndsInTheBase) {
  marks(40, 4);
  for (const std::int32_t nfill : {20, 21}) {
    IvecP col;
    RvecP val;
    column(col, val, {1, 30}, {1.0f, 2.0f});
    std::vector<std::int32_t> rows;
    std::vector<float> v;
    for (std::int32_t r = 2; r < 2 + nfill; ++r) {
      rows.push_back(r);
      v.push_back(static_cast<float>(r));
    }
    merge_col_val_fill(col, rows.data(), nfill, val, v.data());
    EXPECT_EQ(col.nelement, nfill + 2);
    if (nfill == 21) {
      EXPECT_EQ(col.ivec_aug, nullptr);
      EXPECT_EQ(col.ipow2, -1);
      EXPECT_EQ(col.vec_len, 23);
      EXPECT_EQ(col.ipow, pool_class(23));
      for (std::int32_t k = 0; k + 1 < col.vec_len; ++k) EXPECT_LT(col.ivec[k], col.ivec[k + 1]);
      EXPECT_EQ(val.rvec[22], 2.0f);  // row 30 last
    } else {
      EXPECT_EQ(col.vec_len_aug, 20);
      EXPECT_EQ(col.vec_len, 2);
    }
  }
}

TEST_F(HvluListsTest, SearchesInSortedParts) {
  const std::int32_t list[] = {2, 4, 6, 8};
  struct Case {
    std::int32_t target, istart, iend, pos;
  };
  for (const Case c : {Case{6, 1, 4, 3}, Case{5, 1, 4, 0}, Case{2, 2, 4, 0}, Case{4, 3, 2, 0}, Case{8, 4, 4, 4}})
    EXPECT_EQ(find_in_ordered(c.target, list, c.istart, c.iend), c.pos) << c.target;
  // Windows on both sides of the length where the search changes its way.
  std::vector<std::int32_t> longer;
  for (std::int32_t k = 1; k <= 40; ++k) longer.push_back(3 * k);
  for (const Case c : {Case{3, 1, 32, 1}, Case{96, 1, 32, 32}, Case{99, 1, 32, 0}, Case{99, 1, 33, 33},
                       Case{120, 1, 40, 40}, Case{60, 8, 40, 20}, Case{61, 8, 40, 0}, Case{21, 8, 40, 0},
                       Case{24, 8, 39, 8}, Case{117, 8, 39, 39}, Case{1, 1, 40, 0}, Case{121, 1, 40, 0}})
    EXPECT_EQ(find_in_ordered(c.target, longer.data(), c.istart, c.iend), c.pos)
        << c.target << " in " << c.istart << ".." << c.iend;
  EXPECT_EQ(find_in_ordered_row(4, list, 1, 4), 2);
  su25flo_types().used_row(4) = 1;
  EXPECT_EQ(find_in_ordered_row(4, list, 1, 4), 0);
}

// Every element of chains of one to four elements moved to the head: the
// links, ends and length a remove and an add give, element by element.
TEST_F(HvluListsTest, MoveToHeadLeavesTheChainAsRemoveAndAdd) {
  for (std::int32_t len = 1; len <= 4; ++len) {
    for (std::int32_t at = 1; at <= len; ++at) {
      std::vector<IlinkedList> moved(6), readded(6);
      IlinkedListP cm{}, cr{};
      // Columns 5, 4, ... joined at the head: the chain runs 6-len .. 5.
      for (std::int32_t c = 5; c > 5 - len; --c) {
        ll_add_element(moved.data(), c, cm);
        ll_add_element(readded.data(), c, cr);
      }
      const std::int32_t c = 5 - len + at;
      ll_move_to_head(moved.data(), c, cm);
      ll_remove_element(readded.data(), c, cr);
      ll_add_element(readded.data(), c, cr);
      SCOPED_TRACE(testing::Message() << "length " << len << ", element " << at);
      EXPECT_EQ(cm.list, c);
      EXPECT_EQ(cm.list, cr.list);
      EXPECT_EQ(cm.last, cr.last);
      EXPECT_EQ(cm.len_list, cr.len_list);
      for (std::size_t k = 1; k < moved.size(); ++k) {
        EXPECT_EQ(moved[k].next, readded[k].next) << k;
        EXPECT_EQ(moved[k].prev, readded[k].prev) << k;
      }
    }
  }
}

TEST_F(HvluListsTest, ChainWhoseFirstColumnIsZeroReturnsIt) {
  Elimination e;
  const std::int32_t irn[] = {1, 2, 1, 2};
  const std::int32_t starts[] = {1, 3};
  const float a[] = {0.0f, 0.0f, 1.0f, 2.0f};
  listed(e, 2, 2, 4, irn, starts, a);
  std::int32_t j = 0, ipiv = 0, jpiv = 0, isearch = 0;
  float cpiv = 4.0f, pivrat = 0.0f, maxent = -1.0f;
  EXPECT_TRUE(find_pivot_column(e.chain(2), e.el(), e.l, j, cpiv, 1.0f, 0.0f, 0.1f, pivrat, ipiv, jpiv, maxent,
                                isearch, 256));
  EXPECT_EQ(j, 1);
  EXPECT_EQ(maxent, 0.0f);
  EXPECT_EQ(ipiv, 0);
  free_lists(e.l);
}

TEST_F(HvluListsTest, UpdateWithOnlyZeroProductsRemovesThePivotRow) {
  Elimination e;
  allocate_lists(e.l, 3, 2);
  // Column 1 (pivot column): rows 1, 2 with 2, 0; column 2: rows 1, 3.
  const std::int32_t irn[] = {1, 2, 1, 3};
  const std::int32_t starts[] = {1, 3};
  const float a[] = {2.0f, 0.0f, 4.0f, 5.0f};
  convert_hsl(e.l, 3, 2, 4, irn, starts, a);
  marks(3, 2);
  const IvecP& pcol = e.l.col_row_map(1);
  const std::int32_t row2 = e.l.row_col_map(2).nelement;
  apply_pivot_to_col(1, pcol, e.l.vals(1).rvec, 1, 2, e.l);
  const IvecP& col = e.l.col_row_map(2);
  EXPECT_EQ(col.nelement, 1);
  EXPECT_EQ(col.ivec_aug, nullptr);
  EXPECT_EQ(col.vec_len, 1);
  EXPECT_EQ(col.ivec[0], 3);
  EXPECT_EQ(e.l.row_col_map(2).nelement, row2);
  EXPECT_EQ(su25flo_types().used_row(1), 0);
  free_lists(e.l);
}

TEST_F(HvluListsTest, UpdateDropsStaleRowsAndMergesFillIntoTheBase) {
  // Column 2 holds rows 1, 2, 3 (4, 7, 9), row 2 already eliminated; the
  // pivot is row 1 of column 1 (value 2), so the multiplier is -2.
  struct Case {
    std::vector<std::int32_t> prows;
    std::vector<float> pvals;
    bool grows;
  };
  const Case cases[] = {
      {{1, 4, 6}, {2.0f, 3.0f, 5.0f}, false},                // 3 entries: room in the block of 4
      {{1, 4, 5, 6, 7}, {2.0f, 3.0f, 0.5f, 5.0f, 1.0f}, true},  // 5 entries: a block of 8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prows.size());
    Elimination e;
    two_columns(e, c.prows, c.pvals, {1, 2, 3}, {4.0f, 7.0f, 9.0f});
    su25flo_types().used_row(2) = 1;
    IvecP& col = e.l.col_row_map(2);
    col.nelement = 2;
    const int ipow = col.ipow;
    apply_pivot_to_col(1, e.l.col_row_map(1), e.l.vals(1).rvec, 1, 2, e.l);
    std::vector<std::int32_t> rows{3};
    std::vector<float> vals{9.0f};
    for (std::size_t k = 1; k < c.prows.size(); ++k) {
      rows.push_back(c.prows[k]);
      vals.push_back(c.pvals[k] * -2.0f);
    }
    const auto len = static_cast<std::int32_t>(rows.size());
    EXPECT_EQ(col.nelement, len);
    EXPECT_EQ(col.vec_len, len);
    EXPECT_EQ(col.ivec_aug, nullptr);
    EXPECT_EQ(col.nelement_aug, 0);
    EXPECT_EQ(col.ipow, c.grows ? ipow + 1 : ipow);
    EXPECT_EQ(std::vector<std::int32_t>(col.ivec, col.ivec + len), rows);
    EXPECT_EQ(std::vector<float>(e.l.vals(2).rvec, e.l.vals(2).rvec + len), vals);
    // Each fill row lists the column.
    const IvecP& r4 = e.l.row_col_map(4);
    EXPECT_EQ(r4.nelement, 2);
    EXPECT_EQ(std::vector<std::int32_t>(r4.ivec, r4.ivec + r4.vec_len), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(su25flo_types().used_row(1), 0);
    free_lists(e.l);
  }
}

TEST_F(HvluListsTest, UpdateOfABaseThatFillsItsBlockMatchesOneWithRoom) {
  // Column 2 holds rows 1, 2, 3, 5 (4, 7, 9, 11), row 2 already
  // eliminated; the pivot is row 1 of column 1 (rows 1, 4, 6), multiplier
  // -2: rows 4 and 6 are fill.
  for (const bool full : {false, true}) {
    SCOPED_TRACE(full);
    Elimination e;
    two_columns(e, {1, 4, 6}, {2.0f, 3.0f, 5.0f}, {1, 2, 3, 5}, {4.0f, 7.0f, 9.0f, 11.0f});
    su25flo_types().used_row(2) = 1;
    IvecP& col = e.l.col_row_map(2);
    RvecP& val = e.l.vals(2);
    if (full) {
      // The same base in a block of exactly four entries.
      std::int32_t* ni = get_block(3);
      float* nr = get_block_r(3);
      std::copy(col.ivec, col.ivec + 4, ni);
      std::copy(val.rvec, val.rvec + 4, nr);
      return_block(col.ivec, col.ipow);
      return_block_r(val.rvec, col.ipow);
      col.ivec = ni;
      val.rvec = nr;
      col.ipow = 3;
    }
    col.nelement = 3;
    apply_pivot_to_col(1, e.l.col_row_map(1), e.l.vals(1).rvec, 1, 2, e.l);
    EXPECT_EQ(col.nelement, 4);
    EXPECT_EQ(col.vec_len, 4);
    EXPECT_EQ(col.ivec_aug, nullptr);
    EXPECT_EQ(std::vector<std::int32_t>(col.ivec, col.ivec + col.vec_len), (std::vector<std::int32_t>{3, 4, 5, 6}));
    EXPECT_EQ(std::vector<float>(val.rvec, val.rvec + col.vec_len), (std::vector<float>{9.0f, -6.0f, 11.0f, -10.0f}));
    const IvecP& r6 = e.l.row_col_map(6);
    EXPECT_EQ(std::vector<std::int32_t>(r6.ivec, r6.ivec + r6.vec_len), (std::vector<std::int32_t>{1, 2}));
    free_lists(e.l);
  }
}

TEST_F(HvluListsTest, UpdateWithThePivotColumnsEndMarkedMatchesOneWithout) {
  // Column 2 holds rows 2, 3, 5, 8 (row 3 already eliminated); the pivot is
  // row 5 of column 1. The pivot column's rows fall before, among and after
  // the base's, matching some; a -0 base value that no row matches and a
  // product of 0 (no fill) come through as they stand.
  struct Case {
    std::vector<std::int32_t> prows;
    std::vector<float> pvals;
  };
  const Case cases[] = {
      {{5}, {2.0f}},
      {{1, 5}, {1.0f, 4.0f}},
      {{1, 2, 4, 5, 6, 7}, {3.0f, 0.0f, 1.5f, 4.0f, 0.25f, 6.0f}},
      {{2, 5, 8}, {1.0f, 2.0f, -3.0f}},
      {{4, 5, 6, 7}, {1.0f, 8.0f, 2.0f, 0.0f}},
  };
  struct Result {
    std::vector<std::int32_t> rows;
    std::vector<std::uint32_t> bits;
    std::vector<std::vector<std::int32_t>> row_lists;
    std::int32_t nelement = 0;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prows.size());
    Result got[2];
    for (int marked = 0; marked < 2; ++marked) {
      Elimination e;
      two_columns(e, c.prows, c.pvals, {2, 3, 5, 8}, {-0.0f, 7.0f, 3.0f, 1.0f});
      su25flo_types().used_row(3) = 1;
      IvecP& col = e.l.col_row_map(2);
      col.nelement = 3;
      IvecP& pcol = e.l.col_row_map(1);
      // Past the rows: a row number above every other, or one below any.
      ASSERT_LT(pcol.vec_len, pow2(pcol.ipow));
      pcol.ivec[pcol.vec_len] = marked != 0 ? kLargestInt : 0;
      const std::int32_t piv_pos =
          static_cast<std::int32_t>(std::find(c.prows.begin(), c.prows.end(), 5) - c.prows.begin()) + 1;
      apply_pivot_to_col(5, pcol, e.l.vals(1).rvec, piv_pos, 2, e.l);
      Result& r = got[marked];
      r.nelement = col.nelement;
      r.rows.assign(col.ivec, col.ivec + col.vec_len);
      for (std::int32_t k = 0; k < col.vec_len; ++k) r.bits.push_back(std::bit_cast<std::uint32_t>(e.l.vals(2).rvec[k]));
      for (std::int32_t i = 1; i <= 8; ++i) {
        const IvecP& row = e.l.row_col_map(i);
        r.row_lists.emplace_back(row.ivec, row.ivec + row.vec_len);
        r.row_lists.back().push_back(row.nelement);
      }
      free_lists(e.l);
    }
    EXPECT_EQ(got[1].nelement, got[0].nelement);
    EXPECT_EQ(got[1].rows, got[0].rows);
    EXPECT_EQ(got[1].bits, got[0].bits);
    EXPECT_EQ(got[1].row_lists, got[0].row_lists);
    // The base keeps -0 where no product reaches row 2.
    if (std::find(c.prows.begin(), c.prows.end(), 2) == c.prows.end()) {
      const auto at = std::find(got[1].rows.begin(), got[1].rows.end(), 2) - got[1].rows.begin();
      ASSERT_LT(at, static_cast<std::ptrdiff_t>(got[1].bits.size()));
      EXPECT_EQ(got[1].bits[static_cast<std::size_t>(at)], std::bit_cast<std::uint32_t>(-0.0f));
    }
  }
}

TEST_F(HvluListsTest, UpdateOfABaseWithoutStaleRowsMatchesOneWithout) {
  // Every row of column 2 is live; the pivot row sits first, among or last
  // of them, or is its only row. The pivot column's other rows fall
  // before, among and after the base's (past its end too), matching some;
  // a product of 0 makes no fill, and a -0 that no row matches stays.
  struct Case {
    std::vector<std::int32_t> brows;
    std::vector<float> bvals;
    std::int32_t ipiv;
    std::vector<std::int32_t> prows;
    std::vector<float> pvals;
    std::vector<std::int32_t> rows;  // column 2 after the update
  };
  const Case cases[] = {
      {{2, 5, 8}, {-0.0f, 3.0f, 1.0f}, 5, {1, 5, 6}, {1.0f, 4.0f, 2.0f}, {1, 2, 6, 8}},
      {{2, 5, 8}, {1.0f, 3.0f, -0.0f}, 2, {2, 4, 7, 8}, {2.0f, 1.0f, 0.0f, 3.0f}, {4, 5, 8}},
      {{2, 5, 8}, {1.0f, 3.0f, 2.0f}, 8, {3, 8}, {1.0f, 5.0f}, {2, 3, 5}},
      {{1, 2, 3, 4, 5, 6, 7}, {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f}, 4, {2, 4, 8}, {3.0f, 2.0f, 1.0f},
       {1, 2, 3, 5, 6, 7, 8}},
      {{3}, {2.0f}, 3, {3}, {4.0f}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ipiv);
    std::vector<std::int32_t> rows[2];
    std::vector<std::uint32_t> bits[2];
    std::vector<std::vector<std::int32_t>> row_lists[2];
    for (int marked = 0; marked < 2; ++marked) {
      Elimination e;
      two_columns(e, c.prows, c.pvals, c.brows, c.bvals);
      IvecP& col = e.l.col_row_map(2);
      IvecP& pcol = e.l.col_row_map(1);
      ASSERT_LT(pcol.vec_len, pow2(pcol.ipow));
      pcol.ivec[pcol.vec_len] = marked != 0 ? kLargestInt : 0;
      const std::int32_t piv_pos =
          static_cast<std::int32_t>(std::find(c.prows.begin(), c.prows.end(), c.ipiv) - c.prows.begin()) + 1;
      apply_pivot_to_col(c.ipiv, pcol, e.l.vals(1).rvec, piv_pos, 2, e.l);
      EXPECT_EQ(col.nelement, static_cast<std::int32_t>(c.rows.size()));
      rows[marked].assign(col.ivec, col.ivec + col.vec_len);
      for (std::int32_t k = 0; k < col.vec_len; ++k)
        bits[marked].push_back(std::bit_cast<std::uint32_t>(e.l.vals(2).rvec[k]));
      for (std::int32_t i = 1; i <= 8; ++i) {
        const IvecP& row = e.l.row_col_map(i);
        row_lists[marked].emplace_back(row.ivec, row.ivec + row.vec_len);
        row_lists[marked].back().push_back(row.nelement);
      }
      free_lists(e.l);
    }
    EXPECT_EQ(rows[1], c.rows);
    EXPECT_EQ(rows[1], rows[0]);
    EXPECT_EQ(bits[1], bits[0]);
    EXPECT_EQ(row_lists[1], row_lists[0]);
    // A base value that no product reaches comes through as it stands.
    for (std::size_t b = 0; b < c.brows.size(); ++b) {
      const std::int32_t r = c.brows[b];
      if (r == c.ipiv || std::find(c.prows.begin(), c.prows.end(), r) != c.prows.end()) continue;
      const auto at = std::find(rows[1].begin(), rows[1].end(), r) - rows[1].begin();
      ASSERT_LT(at, static_cast<std::ptrdiff_t>(bits[1].size()));
      EXPECT_EQ(bits[1][static_cast<std::size_t>(at)], std::bit_cast<std::uint32_t>(c.bvals[b]));
    }
  }
}

TEST_F(HvluListsTest, SearchPassesOverExactZerosWhateverTheThreshold) {
  // Column 1 holds 0 and -0 in the rows of fewest entries, the least
  // positive real and 1 in the others; with a threshold of 0 the least
  // positive real is the cheapest admissible entry, with one of a half only
  // the 1 is admissible.
  struct Case {
    float u;
    std::int32_t ipiv;
    float pivrat;
  };
  const float tiny = std::numeric_limits<float>::denorm_min();
  const Case cases[] = {{0.0f, 3, tiny}, {0.5f, 4, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.u);
    Elimination e;
    const std::int32_t irn[] = {1, 2, 3, 4, 3, 4, 4};
    const std::int32_t starts[] = {1, 5, 7, 8};
    const float a[] = {0.0f, -0.0f, tiny, 1.0f, 1.0f, 1.0f, 1.0f};
    listed(e, 4, 4, 7, irn, starts, a);
    std::int32_t j = 0, ipiv = 0, jpiv = 0, isearch = 0;
    float cpiv = 16.0f, pivrat = 0.0f, maxent = -1.0f;
    EXPECT_FALSE(find_pivot_column(e.chain(4), e.el(), e.l, j, cpiv, 3.0f, 0.0f, c.u, pivrat, ipiv, jpiv, maxent,
                                   isearch, 256));
    EXPECT_EQ(ipiv, c.ipiv);
    EXPECT_EQ(jpiv, 1);
    EXPECT_EQ(pivrat, c.pivrat);
    free_lists(e.l);
  }
}

}  // namespace
}  // namespace hv::hvlu
