// The analyse phase with pivot reuse on generated matrices: permutations,
// blocks and stored entries checked independently, each block's pivots
// replayed in double against the threshold, the reuse lines on a second
// analysis, a failing saved pivot in one block only, a broken block form,
// structurally and numerically singular input, repeated and out-of-range
// entries, argument errors, and the dense-column screen at 30 entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/lu/lu_analyse_support.h"
#include "tests/lu/lu_matgen.h"
#include "sim/hvlu_analyse.h"
#include "sim/hvlu_lists.h"
#include "tests/lu/lu_test_support.h"
#include "sim/su24a.h"

namespace hv::lugen {
namespace {

// Runs the analysis on generated matrices and holds its orders, counts and terminal lines against
// checks worked out separately. In most tests a matrix goes through analyse, and the result is
// passed to expect_valid_analysis for its structure and to expect_pivots_pass for its pivots. The
// analysis keeps permutations and pivots between calls, so a second call within a test tries to
// reuse them, and the lines it writes tell which parts were taken over. Tests that need a fresh
// start reset that state between calls, and the fixture resets it around each test.
class LuAnalyseTest : public lutest::LuWorkspaceTest {
 protected:
  void SetUp() override {
    lutest::LuWorkspaceTest::SetUp();
    reset_su24mod();
    hvlu::reset_m_su25flo();
  }
  void TearDown() override {
    reset_su24mod();
    hvlu::reset_m_su25flo();
    lutest::LuWorkspaceTest::TearDown();
  }
};

TEST_F(LuAnalyseTest, EveryFamilyGivesValidOrdersAndStablePivots) {
  for (const Family f : all_families()) {
    // The singular family cannot meet the full rank of 300 expected below; it has its own test.
    if (f == Family::singular) continue;
    SCOPED_TRACE(family_name(f));
    const Matrix m = generate(f, 300, 11);
    // All families here have order 300, so without the resets the pattern saved from one family
    // would be tried on the next and write reuse lines, which the check for no lines would then
    // report.
    hvlu::reset_m_su25flo();
    reset_su24mod();
    const Analysis r = analyse(m);
    // Repeated pairs of the generator are counted and flagged.
    EXPECT_EQ(r.info[0], r.info[10] > 0 ? 1 : 0);
    EXPECT_EQ(r.info[9], 300);
    expect_valid_analysis(m, r);
    const std::int64_t checked = expect_pivots_pass(m, r, 400);
    if (f != Family::triangular && f != Family::chain) {
      EXPECT_GT(checked, 0);
    }
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(r.lines.empty()) << r.lines.front();
    EXPECT_TRUE(hvlu::m_su25flo().attempt_reuse);
  }
}


std::string joined(const Analysis& r) {
  std::string s;
  for (const auto& l : r.lines) s += l + "\n";
  return s;
}

// Row of A at each position.
std::vector<std::int32_t> row_at(const Analysis& r) {
  // Inverts the row permutation: k(i) is the position of row i, so k(3) = 1 gives v[1] = 3. Slot 0
  // is unused because positions count from 1. The column half needs no such inverse, as k(n + p)
  // already gives the column at position p.
  std::vector<std::int32_t> v(static_cast<std::size_t>(r.n) + 1);
  for (std::int32_t i = 1; i <= r.n; ++i) v[static_cast<std::size_t>(r.k(i))] = i;
  return v;
}

// First position of each block.
std::vector<std::int32_t> block_firsts(const Analysis& r) {
  // The leading 0 lets block jb be read as f[jb]. Blocks of orders 2, 3 and 1 give first positions
  // 1, 3 and 6.
  std::vector<std::int32_t> f{0};
  std::int32_t p = 1;
  for (std::int32_t jb = 1; jb <= r.nb(); ++jb) {
    f.push_back(p);
    p += r.order(jb);
  }
  return f;
}

// Values change by factors from 1 to 1.0006, in a cycle of seven entries, while the pattern stays
// the same. Saved permutations therefore still fit, and saved pivots keep nearly the stability
// they had.
Matrix perturbed(const Matrix& m) {
  Matrix p = m;
  for (std::size_t k = 0; k < p.vals.size(); ++k) p.vals[k] *= 1.0f + 1e-4f * static_cast<float>(k % 7);
  return p;
}

// Terminal lines carry the channel's blank before the message's own.
const std::vector<std::string> kReused = {"  Reusing permutations for zero free diagonal",
                                          "  Reusing strong connect permutations", "  ReUse of pivots successful"};

TEST_F(LuAnalyseTest, SecondAnalysisOfThePatternReusesEverything) {
  const Matrix m = generate(Family::economic, 3000, 21);
  const Analysis r1 = analyse(m, 0.25f);
  expect_valid_analysis(m, r1);
  // The first analysis fixes the stability a saved pivot must keep.
  EXPECT_EQ(hvlu::m_su25flo().lu_reuse_u, 0.25f);
  const Matrix m2 = perturbed(m);
  const Analysis r2 = analyse(m2, 0.25f);
  EXPECT_EQ(r2.lines, kReused) << joined(r2);
  expect_valid_analysis(m2, r2);
  // Only this leading part of keep is compared, 6 n + 2 entries and three more for each block:
  // with n = 3000 and 10 blocks that is 18032. What lies behind it is not held to be equal.
  const std::size_t used = 6 * static_cast<std::size_t>(m.n) + 2 + 3 * static_cast<std::size_t>(r1.nb());
  EXPECT_TRUE(std::equal(r1.keep.begin(), r1.keep.begin() + static_cast<std::ptrdiff_t>(used), r2.keep.begin()));
  EXPECT_EQ(r1.jcn, r2.jcn);
  expect_pivots_pass(m2, r2, 400);
}

TEST_F(LuAnalyseTest, FailingSavedPivotOfOneBlockLeavesTheOthersReused) {
  const Matrix m = generate(Family::economic, 3000, 22);
  const Analysis r1 = analyse(m);
  const auto firsts = block_firsts(r1);
  std::vector<std::int32_t> general;
  for (std::int32_t jb = 1; jb <= r1.nb(); ++jb)
    if (r1.flag(jb) >= 1) general.push_back(jb);
  // Two blocks with saved pivots are needed, one to fail and at least one other to show that its
  // pivots are still reused.
  ASSERT_GE(general.size(), 2u);
  // The last one is analysed first; its first saved pivot is made small.
  const std::int32_t jb = general.back();
  // The first pivot of the block sits on the diagonal at the block's first position p, so its row
  // is the one placed at p and its column is k(n + p).
  const std::int32_t p = firsts[static_cast<std::size_t>(jb)];
  const std::int32_t i = row_at(r1)[static_cast<std::size_t>(p)], j = r1.k(m.n + p);
  Matrix m2 = m;
  // The loop runs over all entries, so a repeated pair at this place is scaled in each of its
  // parts and the sum shrinks too. The pattern is untouched, which is why both permutations are
  // still reported as reused.
  for (std::size_t k = 0; k < m2.nnz(); ++k)
    if (m2.rows[k] == i && m2.cols[k] == j) m2.vals[k] *= 1e-5f;
  const Analysis r2 = analyse(m2);
  ASSERT_GE(r2.lines.size(), 5u) << joined(r2);
  EXPECT_EQ(r2.lines[0], kReused[0]);
  EXPECT_EQ(r2.lines[1], kReused[1]);
  EXPECT_EQ(r2.lines[2], "  Failed Reusing pivots in subblock " + std::to_string(jb) + " for pivot 1 out of " +
                             std::to_string(r1.flag(jb)));
  // The stability in the form F7.5.
  const std::string& why = r2.lines[3];
  // The fixed text up to and including "0." takes 39 characters, the five decimals stand at 39 to
  // 43 and the rest starts at 44. Only the form of the number is checked, as its digits depend on
  // the generated values.
  EXPECT_EQ(why.substr(0, 39), "     The pivot elements stability of 0.") << why;
  EXPECT_EQ(why.substr(39, 5).find_first_not_of("0123456789"), std::string::npos) << why;
  EXPECT_EQ(why.substr(44), " is less than HVLUPivotReuseU") << why;
  EXPECT_EQ(r2.lines.back(), "  Only part of previous pivots have been reused");
  // Two lines for the permutations, two for the failing block and the closing one make five; a
  // second failing block would add more.
  EXPECT_EQ(r2.lines.size(), 5u) << "only the one block fails: " << joined(r2);
  expect_valid_analysis(m2, r2);
  expect_pivots_pass(m2, r2, 400);
  // The block chose new pivots, which a third analysis reuses.
  const Analysis r3 = analyse(perturbed(m2));
  EXPECT_EQ(r3.lines, kReused) << joined(r3);
}

TEST_F(LuAnalyseTest, BrokenBlockFormIsRecomputedAndReuseStaysOn) {
  const Matrix m = generate(Family::economic, 2000, 23);
  const Analysis r1 = analyse(m);
  ASSERT_GE(r1.nb(), 3);
  const auto firsts = block_firsts(r1);
  // An entry from a row of the last block into the first block's column.
  Matrix m2 = m;
  // The row at the last position and the column at the first one put the entry below the diagonal
  // blocks, where the saved form has none. The diagonal itself loses nothing, so the first
  // permutation is still reused and only the block form has to be found again.
  m2.rows.push_back(row_at(r1)[static_cast<std::size_t>(m.n)]);
  m2.cols.push_back(r1.k(m.n + 1));
  m2.vals.push_back(0.5f);
  const Analysis r2 = analyse(m2);
  EXPECT_EQ(r2.lines, (std::vector<std::string>{
                          kReused[0], "  Failed reusing strong connect permutation: recomputing pivot structure"}))
      << joined(r2);
  EXPECT_TRUE(hvlu::m_su25flo().attempt_reuse);
  expect_valid_analysis(m2, r2);
  // The added entry links the last block back to the first, so blocks that were separate are
  // expected to merge.
  EXPECT_LT(r2.nb(), r1.nb());
  const Analysis r3 = analyse(perturbed(m2));
  EXPECT_EQ(r3.lines, kReused) << joined(r3);
}

TEST_F(LuAnalyseTest, TriangularMatrixAnalysesNoBlock) {
  const Matrix m = generate(Family::triangular, 500, 24);
  const Analysis r1 = analyse(m);
  expect_valid_analysis(m, r1);
  // A flag of -1 marks a block taken as triangular, with no pivots chosen; blocks with saved
  // pivots have a flag of 1 or more.
  for (std::int32_t jb = 1; jb <= r1.nb(); ++jb) EXPECT_EQ(r1.flag(jb), -1);
  EXPECT_EQ(r1.info[7], 0);  // orders of the blocks given to HVLU
  EXPECT_EQ(r1.info[4], 500);
  const Analysis r2 = analyse(m);
  // The success line for the pivots is expected even though no block had any to reuse.
  EXPECT_EQ(r2.lines, kReused) << joined(r2);
}

// Triangular columns long and short (placed by sorting, or by counting),
// their rows given in descending order: the diagonal first, the rest
// ascending, as the structure check demands.
TEST_F(LuAnalyseTest, TriangularColumnsOfEveryLengthKeepTheDiagonalFirst) {
  Matrix m;
  m.n = 40;
  for (std::int32_t j = 1; j <= m.n; ++j) {
    // Column 40 is full with 39 entries above the diagonal, column 20 has 12 and the others at
    // most 2. Column 20 is thus given as rows 20 down to 8, 13 entries in all.
    const std::int32_t above = j == 40 ? 39 : (j == 20 ? 12 : std::min(j - 1, 2));
    for (std::int32_t i = j; i >= j - above; --i) {
      m.rows.push_back(i);
      m.cols.push_back(j);
      m.vals.push_back(i == j ? 4.0f : 0.5f);
    }
  }
  const Analysis r = analyse(m);
  expect_valid_analysis(m, r);
  for (std::int32_t jb = 1; jb <= r.nb(); ++jb) EXPECT_EQ(r.flag(jb), -1);
}

TEST_F(LuAnalyseTest, StructurallySingularMatricesListUnmatchedRowsAndColumns) {
  struct Case {
    const char* name;
    Matrix m;
  };
  std::vector<Case> cases;
  {
    Matrix m = generate(Family::banded, 60, 31);
    const std::int32_t c = m.cols[0];
    // The copy keeps the order n of 60 while its entries are rebuilt without column c, so one
    // column stays empty and the rank falls short.
    Matrix e = m;
    e.rows.clear();
    e.cols.clear();
    e.vals.clear();
    for (std::size_t k = 0; k < m.nnz(); ++k)
      if (m.cols[k] != c) {
        e.rows.push_back(m.rows[k]);
        e.cols.push_back(m.cols[k]);
        e.vals.push_back(m.vals[k]);
      }
    cases.push_back({"empty column", e});
  }
  {
    // Three columns confined to two rows.
    Matrix m = generate(Family::banded, 60, 32);
    // Picks columns from the first five entries, stepping past a repeated one. The set drops any
    // repeat that remains, and the rank assertion in the loop below confirms that the matrix
    // really is singular.
    const std::set<std::int32_t> three{m.cols[0], m.cols[1] != m.cols[0] ? m.cols[1] : m.cols[2],
                                       m.cols[3] != m.cols[0] && m.cols[3] != m.cols[1] ? m.cols[3] : m.cols[4]};
    Matrix e = m;
    e.rows.clear();
    e.cols.clear();
    e.vals.clear();
    for (std::size_t k = 0; k < m.nnz(); ++k)
      if (!three.count(m.cols[k])) {
        e.rows.push_back(m.rows[k]);
        e.cols.push_back(m.cols[k]);
        e.vals.push_back(m.vals[k]);
      }
    // Three columns with entries in rows 7 and 19 alone can be matched to two rows at most, so one
    // of them is left over whatever the rest of the matrix holds.
    for (const std::int32_t c : three)
      for (const std::int32_t r : {7, 19}) {
        e.rows.push_back(r);
        e.cols.push_back(c);
        e.vals.push_back(0.25f);
      }
    cases.push_back({"columns confined", e});
  }
  cases.push_back({"generated", generate(Family::singular, 400, 33)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_su24mod();
    hvlu::reset_m_su25flo();
    const std::int32_t rank = structural_rank(c.m);
    ASSERT_LT(rank, c.m.n);
    const Analysis r = analyse(c.m);
    EXPECT_EQ(r.info[0], -4);
    EXPECT_EQ(r.info[9], rank);
    const std::int32_t def = c.m.n - rank;
    // On this error keep lists the unmatched rows from its start and the unmatched columns from
    // offset n. With n = 60 and rank 59 there is one of each, in keep[0] and keep[60].
    std::vector<std::int32_t> rows(r.keep.begin(), r.keep.begin() + def);
    std::vector<std::int32_t> cols(r.keep.begin() + c.m.n, r.keep.begin() + c.m.n + def);
    // Sorted with no equal neighbours means strictly ascending, so no row or column is listed
    // twice.
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()) && std::adjacent_find(rows.begin(), rows.end()) == rows.end());
    EXPECT_TRUE(std::is_sorted(cols.begin(), cols.end()) && std::adjacent_find(cols.begin(), cols.end()) == cols.end());
    // Without the unmatched columns the rank is unchanged.
    Matrix rest = c.m;
    const std::set<std::int32_t> gone(cols.begin(), cols.end());
    // Column 0 lies outside 1..n, which takes the entry out of the matrix. If the listed columns
    // are truly the unmatched ones, a largest matching does without them and the rank must stay
    // the same.
    for (std::size_t k = 0; k < rest.nnz(); ++k)
      if (gone.count(rest.cols[k])) rest.cols[k] = 0;
    EXPECT_EQ(structural_rank(rest), rank);
    // After a failed analysis there is nothing complete to reuse, so the next one must start
    // afresh.
    EXPECT_FALSE(hvlu::m_su25flo().attempt_reuse);
  }
}

TEST_F(LuAnalyseTest, NumericallySingularBlocksReportDependentColumns) {
  const Matrix base = generate(Family::banded, 80, 41);
  // A copy of one column over another, and a column of explicit zeros.
  const std::int32_t c = base.cols[0];
  std::vector<std::int32_t> rows_c;
  std::vector<float> vals_c;
  for (std::size_t k = 0; k < base.nnz(); ++k)
    if (base.cols[k] == c) {
      rows_c.push_back(base.rows[k]);
      vals_c.push_back(base.vals[k]);
    }
  Matrix copy;
  // Overwriting column d with a copy of column c can also spoil the structural rank, which would
  // end in the -4 return instead. Targets are tried in turn until one keeps full structural rank,
  // so that only the values make the matrix singular.
  for (std::int32_t d = 1; d <= base.n; ++d) {
    if (d == c) continue;
    copy = base;
    copy.rows.clear();
    copy.cols.clear();
    copy.vals.clear();
    for (std::size_t k = 0; k < base.nnz(); ++k)
      if (base.cols[k] != d) {
        copy.rows.push_back(base.rows[k]);
        copy.cols.push_back(base.cols[k]);
        copy.vals.push_back(base.vals[k]);
      }
    for (std::size_t q = 0; q < rows_c.size(); ++q) {
      copy.rows.push_back(rows_c[q]);
      copy.cols.push_back(d);
      copy.vals.push_back(vals_c[q]);
    }
    if (structural_rank(copy) == base.n) break;
  }
  // The loop may also run out with no target found, so the result is checked once more before it
  // is used.
  ASSERT_EQ(structural_rank(copy), base.n);
  // The zeros stay as stored entries: the pattern, and with it the structural rank, is that of the
  // base matrix, while the column adds nothing numerically.
  Matrix zeros = base;
  for (std::size_t k = 0; k < zeros.nnz(); ++k)
    if (zeros.cols[k] == c) zeros.vals[k] = 0.0f;
  for (const Matrix* m : {&copy, &zeros}) {
    reset_su24mod();
    hvlu::reset_m_su25flo();
    const Analysis r = analyse(*m);
    // The warning for rank deficiency is 2 and the one for repeated entries adds 1, so a matrix
    // with both gives 3.
    EXPECT_EQ(r.info[0], 2 + (r.info[10] > 0 ? 1 : 0));
    EXPECT_EQ(r.info[9], base.n);
    EXPECT_LT(r.info[4], base.n);
    ASSERT_TRUE(r.lindepj_allocated);
    ASSERT_FALSE(r.lindepj.empty());
    // The listed columns are tested on their own: a column and its copy, for example, are two
    // columns of rank 1. A list of independent columns would fail here.
    EXPECT_LT(numerical_rank(*m, r.lindepj), static_cast<std::int32_t>(r.lindepj.size()));
    if (m == &zeros) {
      EXPECT_NE(std::find(r.lindepj.begin(), r.lindepj.end(), c), r.lindepj.end());
    }
    expect_valid_analysis(*m, r);
  }
}

TEST_F(LuAnalyseTest, RepeatedAndOutOfRangeEntriesAreCounted) {
  Matrix m = generate(Family::banded, 200, 51);
  const Analysis clean = analyse(m);
  // The base must be free of repeats, or the exact count of 5 further down would not hold.
  ASSERT_EQ(clean.info[10], 0);
  add_out_of_range(m, 3, 52);
  reset_su24mod();
  const Analysis out = analyse(m);
  EXPECT_EQ(out.info[0], 1);
  EXPECT_EQ(out.info[11], 3);
  EXPECT_GT(out.jcn[0], 0);
  expect_valid_analysis(m, out);
  // These come on top of the three out-of-range entries already in m, so the last analysis must
  // count both kinds separately.
  add_duplicates(m, 5, 53);
  reset_su24mod();
  const Analysis both = analyse(m);
  EXPECT_EQ(both.info[0], 1);
  EXPECT_EQ(both.info[10], 5);
  EXPECT_EQ(both.info[11], 3);
  // The sign of jcn[0] tells whether repeats were found: it stays positive with out-of-range
  // entries alone and turns negative once there are repeats.
  EXPECT_LT(both.jcn[0], 0);
  expect_valid_analysis(m, both);
}

TEST_F(LuAnalyseTest, ArgumentErrorsReturnAtOnce) {
  struct Case {
    std::int32_t n, ne, job, la, info1;
  };
  const Matrix m = generate(Family::banded, 10, 61);
  const auto ne = static_cast<std::int32_t>(m.nnz());
  // Each case spoils one argument: the order, the entry count, a length one short of 2 NE, and a
  // job just below and just above the accepted ones. The arrays themselves keep their full length,
  // so only the number passed is wrong.
  for (const Case c : {Case{0, ne, 1, 2 * ne, -1}, Case{10, 0, 1, 2 * ne, -2}, Case{10, ne, 1, 2 * ne - 1, -3},
                       Case{10, ne, 0, 2 * ne, -6}, Case{10, ne, 4, 2 * ne, -6}}) {
    std::vector<float> a(2 * m.nnz());
    std::vector<std::int32_t> irn(2 * m.nnz()), jcn = m.cols, keep(100, 0);
    std::copy(m.rows.begin(), m.rows.end(), irn.begin());
    Su24Cntl cntl;
    Su24Icntl icntl;
    su24i(cntl, icntl);
    Su24Info info{};
    float rinfo = 0;
    lu::LuArray<std::int32_t> lindepj;
    su24a_clean(c.n, c.n, c.ne, c.job, c.la, a.data(), irn.data(), jcn.data(), keep, cntl, icntl, info, rinfo,
                lindepj);
    EXPECT_EQ(info[0], c.info1);
    // The length error also returns the length needed: with 30 entries, 59 is refused and 60 is
    // reported.
    if (c.info1 == -3) {
      EXPECT_EQ(info[2], 2 * ne);
    }
    EXPECT_EQ(jcn, m.cols);
  }
}

// A diagonal block with one more column holding `rows` entries in rows
// 1..rows and the last row: once the first pivot takes row 1, the column
// has rows live entries.
struct DenseCase {
  std::int32_t rows, np;
};

TEST_F(LuAnalyseTest, DenseScreenNeedsThirtyLiveEntries) {
  // With 30 rows the last column holds 31 entries, rows 1 to 30 and row 100. The pivot in row 1
  // leaves 30 live ones, so the column is set aside and np is 99. With 29 rows only 29 stay live
  // and all 100 columns are pivoted.
  for (const DenseCase dc : {DenseCase{30, 99}, DenseCase{29, 100}}) {
    const std::int32_t n = 100;
    std::vector<std::int32_t> irn, starts;
    std::vector<float> a;
    for (std::int32_t j = 1; j < n; ++j) {
      // Column starts count from 1, hence the size before the push plus one; the single-entry
      // columns 1 to 99 start at 1 to 99 and the long one at 100.
      starts.push_back(static_cast<std::int32_t>(irn.size()) + 1);
      irn.push_back(j);
      a.push_back(1.0f);
    }
    starts.push_back(static_cast<std::int32_t>(irn.size()) + 1);
    for (std::int32_t i = 1; i <= dc.rows; ++i) {
      irn.push_back(i);
      a.push_back(0.5f);
    }
    irn.push_back(n);
    a.push_back(1.0f);
    hvlu::reset_m_su25flo();
    // The block is analysed directly as block 1, so the store for saved pivots is set up here,
    // after the reset and before the call.
    hvlu::reallocate_pivs(1);
    // iq goes in as the column starts and comes back as the column order, so it is a copy and
    // starts stays as built.
    std::vector<std::int32_t> ip(n), iq = starts;
    std::int32_t np = 0, info[7];
    float rinfo = 0;
    const float cntl[5] = {0.4f, 0.1f, 0.0f, 0.0f, 0.5f};
    lu::LuArray<std::int32_t> lindepj;
    hvlu::su24interface(n, n, static_cast<std::int32_t>(irn.size()), 0, a.data(), irn.data(), iq.data(), cntl,
                        nullptr, ip.data(), np, info, rinfo, 1, lindepj);
    EXPECT_EQ(np, dc.np) << dc.rows;
    if (dc.np < n) {
      EXPECT_EQ(iq[n - 1], n);  // the trailing slot
    }
    // info[6] counts the columns left to the full part, 1 in the first case and 0 in the second.
    EXPECT_EQ(info[6], n - dc.np);
    EXPECT_EQ(info[0], 0);
  }
}

TEST_F(LuAnalyseTest, LargeMatricesAnalyseAndReuse) {
  for (const Family f : {Family::economic, Family::chain}) {
    SCOPED_TRACE(family_name(f));
    // Both matrices have order 100000, so the saved state of the first is cleared before the
    // second is analysed.
    reset_su24mod();
    hvlu::reset_m_su25flo();
    const Matrix m = generate(f, 100000, 71);
    const Analysis r1 = analyse(m);
    expect_valid_analysis(m, r1);
    expect_pivots_pass(m, r1, 50);
    // Reuse at this size is shown on the cheap chain; the economic system
    // shows it at a few thousand rows above.
    if (f != Family::chain) continue;
    const Analysis r2 = analyse(perturbed(m));
    EXPECT_EQ(r2.lines, kReused) << joined(r2);
  }
}

}  // namespace
}  // namespace hv::lugen
