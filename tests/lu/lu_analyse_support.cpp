// The analyse phase run on generated matrices, and its independent checks.
#include "tests/lu/lu_analyse_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/testing_child.h"
#include "sim/lu_alloc.h"
#include "sim/su24i.h"
#include "sys/filetest_support.h"

namespace hv::lugen {

namespace {

// Turns a position counted from 1, as the analysis stores them, into a vector index: position 1 is
// index 0. Positions must be at least 1, as 0 would wrap to a huge index.
std::size_t at(std::int64_t pos) { return static_cast<std::size_t>(pos - 1); }

// Looks at n values starting at index from. The range test stands before the lookup in seen, which
// it keeps in bounds. As n values without a repeat in 1..n must hit each number once, no second
// pass is needed: 2, 3, 2 with n = 3 fails at the second 2.
bool is_permutation(const std::vector<std::int32_t>& v, std::size_t from, std::int32_t n) {
  std::vector<char> seen(static_cast<std::size_t>(n) + 1, 0);
  for (std::int32_t k = 0; k < n; ++k) {
    const std::int32_t x = v[from + static_cast<std::size_t>(k)];
    if (x < 1 || x > n || seen[static_cast<std::size_t>(x)]) return false;
    seen[static_cast<std::size_t>(x)] = 1;
  }
  return true;
}

// The in-range entries, repeated pairs summed in input order, ordered by
// (row, column).
struct Summed {
  std::pair<std::int32_t, std::int32_t> first;
  float second;
};
// Entries (2,1)=1, (1,1)=3, (2,1)=4 give (1,1)=3, (2,1)=5. A pair whose values cancel stays in the
// list with value 0, which the count of stored entries in expect_valid_analysis relies on.
std::vector<Summed> summed(const Matrix& m) {
  std::vector<std::size_t> idx;
  for (std::size_t k = 0; k < m.nnz(); ++k)
    if (m.rows[k] >= 1 && m.rows[k] <= m.n && m.cols[k] >= 1 && m.cols[k] <= m.n) idx.push_back(k);
  // The sort has to be stable: float sums depend on the order of adding, and repeats are to be
  // added as they came.
  std::stable_sort(idx.begin(), idx.end(), [&m](std::size_t x, std::size_t y) {
    return std::make_pair(m.rows[x], m.cols[x]) < std::make_pair(m.rows[y], m.cols[y]);
  });
  std::vector<Summed> e;
  for (const std::size_t k : idx) {
    const std::pair<std::int32_t, std::int32_t> ij{m.rows[k], m.cols[k]};
    if (!e.empty() && e.back().first == ij) {
      e.back().second += m.vals[k];
    } else {
      e.push_back({ij, m.vals[k]});
    }
  }
  return e;
}

}  // namespace

Analysis analyse(const Matrix& m, float u) {
  Analysis r;
  r.n = m.n;
  r.u = u;
  const auto ne = static_cast<std::int32_t>(m.nnz());
  // The input fills the first half of a and irn; the second half is room for su24a_clean, which is
  // told the length 2 * ne. These are copies, so m keeps the original entries for the checks to
  // compare with.
  r.a.assign(2 * m.nnz(), 0.0f);
  r.irn.assign(2 * m.nnz(), 0);
  std::copy(m.vals.begin(), m.vals.end(), r.a.begin());
  std::copy(m.rows.begin(), m.rows.end(), r.irn.begin());
  r.jcn = m.cols;
  // The length is the most that can be used, 6n + 2 + 3nb with nb = n. The filler -7 lets
  // expect_valid_analysis see whether anything beyond the used part was written.
  r.keep.assign(9 * static_cast<std::size_t>(m.n) + 2, -7);
  Su24Cntl cntl;
  Su24Icntl icntl;
  su24i(cntl, icntl);
  // Set after su24i, which is handed the same controls, so that u is the threshold the analysis
  // gets.
  cntl[1] = u;
  lu::LuArray<std::int32_t> lindepj;
  const std::string out = filetest::terminal_of([&] {
    su24a_clean(m.n, m.n, ne, 1, 2 * ne, r.a.data(), r.irn.data(), r.jcn.data(), r.keep, cntl, icntl, r.info,
                r.rinfo, lindepj);
  });
  r.lines = testing_child::split_lines(out);
  // Kept apart from the values, since an empty vector alone could not tell an unallocated array
  // from one of size zero.
  r.lindepj_allocated = lindepj.allocated();
  for (std::int32_t k = 1; k <= lindepj.size(); ++k) r.lindepj.push_back(lindepj(k));
  return r;
}

// Builds a maximum matching of columns to rows, one start column at a time; values play no part.
// With column 1 holding rows 1 and 2 and column 2 holding row 1, column 1 first takes row 1.
// Column 2 then finds row 1 held, moves on to column 1, which still has row 2 free, and both end
// up matched: rank 2.
std::int32_t structural_rank(const Matrix& m) {
  const auto n = static_cast<std::size_t>(m.n);
  std::vector<std::vector<std::int32_t>> cols(n + 1);
  for (std::size_t k = 0; k < m.nnz(); ++k)
    if (m.rows[k] >= 1 && m.rows[k] <= m.n && m.cols[k] >= 1 && m.cols[k] <= m.n)
      cols[static_cast<std::size_t>(m.cols[k])].push_back(m.rows[k]);
  // In col_of_row 0 means a free row. seen holds the last start column that reached a row, so it
  // needs no clearing between searches.
  std::vector<std::int32_t> col_of_row(n + 1, 0), seen(n + 1, 0);
  std::int32_t rank = 0;
  for (std::int32_t s = 1; s <= m.n; ++s) {
    // Iterative depth-first search for an augmenting path from column s.
    std::vector<std::pair<std::int32_t, std::size_t>> stack{{s, 0}};
    std::vector<std::int32_t> via_rows;
    bool found = false;
    while (!stack.empty() && !found) {
      // These are references into the stack, so advancing next is remembered when the search
      // returns to this column. They must not be used after emplace_back below, which may move the
      // storage.
      auto& [j, next] = stack.back();
      const auto& rows = cols[static_cast<std::size_t>(j)];
      if (next == rows.size()) {
        stack.pop_back();
        // Drops the row that led to the column just given up. The start column was reached through
        // no row, hence the test for empty.
        if (!via_rows.empty()) via_rows.pop_back();
        continue;
      }
      const std::int32_t i = rows[next++];
      if (seen[static_cast<std::size_t>(i)] == s) continue;
      seen[static_cast<std::size_t>(i)] = s;
      via_rows.push_back(i);
      if (col_of_row[static_cast<std::size_t>(i)] == 0) {
        found = true;
      } else {
        stack.emplace_back(col_of_row[static_cast<std::size_t>(i)], 0);
      }
    }
    // The matching is changed only after a full path is found, so a failed search leaves it as it
    // was.
    if (!found) continue;
    ++rank;
    // Column stack[d] takes row via_rows[d].
    for (std::size_t d = 0; d < stack.size(); ++d) col_of_row[static_cast<std::size_t>(via_rows[d])] = stack[d].first;
  }
  return rank;
}

// Gaussian elimination on a dense copy. Columns (1,2) and (2,4) give the rows 1 2 and 2 4: the
// pivot is 2, the factor 0.5, and 2 - 0.5 * 4 = 0 leaves no second pivot, so the rank is 1.
std::int32_t numerical_rank(const Matrix& m, const std::vector<std::int32_t>& cols) {
  const auto n = static_cast<std::size_t>(m.n), c = cols.size();
  std::vector<std::vector<double>> d(n, std::vector<double>(c, 0.0));
  for (const auto& [ij, v] : summed(m))
    for (std::size_t q = 0; q < c; ++q)
      if (cols[q] == ij.second) d[static_cast<std::size_t>(ij.first - 1)][q] += v;
  double big = 0.0;
  for (const auto& row : d)
    for (const double v : row) big = std::max(big, std::fabs(v));
  std::int32_t rank = 0;
  std::size_t r0 = 0;
  for (std::size_t q = 0; q < c && r0 < n; ++q) {
    std::size_t p = r0;
    for (std::size_t i = r0; i < n; ++i)
      if (std::fabs(d[i][q]) > std::fabs(d[p][q])) p = i;
    // A column with nothing significant left uses up no row. With <= an all-zero matrix, where big
    // is 0, is skipped too and never divides by zero.
    if (std::fabs(d[p][q]) <= 1e-9 * big) continue;
    std::swap(d[p], d[r0]);
    for (std::size_t i = r0 + 1; i < n; ++i) {
      const double f = d[i][q] / d[r0][q];
      for (std::size_t j = q; j < c; ++j) d[i][j] -= f * d[r0][j];
    }
    ++r0;
    ++rank;
  }
  return rank;
}

// The order of the checks matters: an ASSERT leaves this function at once, and later steps use
// values as indices that earlier ones have put in range. The caller itself goes on after such a
// return.
void expect_valid_analysis(const Matrix& m, const Analysis& r) {
  const std::int32_t n = m.n;
  ASSERT_GE(r.info[0], 0);
  ASSERT_TRUE(is_permutation(r.keep, 0, n)) << "row positions";
  ASSERT_TRUE(is_permutation(r.keep, static_cast<std::size_t>(n), n)) << "column order";
  const std::int32_t nb = r.nb();
  ASSERT_GE(nb, 1);
  ASSERT_LE(nb, n);
  // Entries used: 6N + 2 + 3NB; nothing written beyond.
  const std::size_t used = 6 * static_cast<std::size_t>(n) + 2 + 3 * static_cast<std::size_t>(nb);
  for (std::size_t q = used; q < r.keep.size(); ++q) ASSERT_EQ(r.keep[q], -7) << "KEEP(" << q + 1 << ")";
  std::vector<std::int32_t> blk(static_cast<std::size_t>(n) + 1), first(static_cast<std::size_t>(nb) + 1);
  std::int32_t p = 1;
  for (std::int32_t jb = 1; jb <= nb; ++jb) {
    ASSERT_GE(r.order(jb), 1);
    ASSERT_TRUE(r.flag(jb) == -1 || (r.flag(jb) >= 0 && r.flag(jb) <= r.order(jb))) << "block " << jb;
    first[static_cast<std::size_t>(jb)] = p;
    for (std::int32_t q = 0; q < r.order(jb); ++q) blk[static_cast<std::size_t>(p++)] = jb;
  }
  ASSERT_EQ(p, n + 1) << "blocks cover 1..N";
  std::vector<std::int32_t> colpos(static_cast<std::size_t>(n) + 1);
  // The two permutations run in opposite directions: k(i) is the position of row i, while k(n + q)
  // is the column at position q. Inverting the second gives both as position by original number.
  for (std::int32_t q = 1; q <= n; ++q) colpos[static_cast<std::size_t>(r.k(n + q))] = q;
  // Two pointer arrays of n + 1 entries each, for the diagonal-block parts and for the parts above
  // them. The last pointer of the first equals the first of the second, so the two groups of
  // entries lie back to back from position 1.
  const std::int64_t iptrd = 4 * static_cast<std::int64_t>(n), iptro = 5 * static_cast<std::int64_t>(n) + 1;
  // Stored entries: diagonal-block rows inside the block (diagonal first
  // in a triangular one), the others in earlier blocks.
  const auto entries = summed(m);
  const std::int32_t newne = r.k(iptro + n + 1) - 1;
  ASSERT_EQ(newne, static_cast<std::int32_t>(entries.size()));
  ASSERT_EQ(r.k(iptrd + 1), 1);
  ASSERT_EQ(r.k(iptrd + n + 1), r.k(iptro + 1));
  std::vector<std::int32_t> col_of_pos(static_cast<std::size_t>(newne) + 1, 0);
  for (std::int32_t c = 1; c <= n; ++c) {
    const std::int32_t jb = blk[static_cast<std::size_t>(c)], j1 = first[static_cast<std::size_t>(jb)];
    const bool tri = r.flag(jb) == -1;
    // Rows ascend in each part (after the diagonal of a triangular column).
    for (std::int32_t q = r.k(iptrd + c); q < r.k(iptrd + c + 1); ++q) {
      const std::int32_t row = r.irn[at(q)];
      ASSERT_TRUE(row >= j1 && row < j1 + r.order(jb)) << "column " << c << " row " << row;
      if (tri) {
        ASSERT_TRUE(q == r.k(iptrd + c) ? row == c : row < c) << "triangular column " << c;
      }
      // The diagonal leads a triangular column though its row is the largest, so the comparison
      // starts one entry later there: rows 3, 1, 2 are in order for column 3.
      if (q > r.k(iptrd + c) + (tri ? 1 : 0)) {
        ASSERT_LT(r.irn[at(q - 1)], row) << "column " << c;
      }
      col_of_pos[static_cast<std::size_t>(q)] = c;
    }
    for (std::int32_t q = r.k(iptro + c); q < r.k(iptro + c + 1); ++q) {
      ASSERT_LT(r.irn[at(q)], j1) << "column " << c;
      if (q > r.k(iptro + c)) {
        ASSERT_LT(r.irn[at(q - 1)], r.irn[at(q)]) << "column " << c;
      }
      col_of_pos[static_cast<std::size_t>(q)] = c;
    }
  }
  // The load map through JCN puts every value where its row and column
  // went; summing where pairs repeat.
  std::vector<float> loaded(static_cast<std::size_t>(m.nnz()) + 1, 0.0f);
  for (std::size_t k = 0; k < m.nnz(); ++k) {
    const std::int32_t i = m.rows[k], j = m.cols[k];
    std::int32_t q = r.jcn[k];
    // Only the first entry may carry a minus sign here; its magnitude is the place.
    if (k == 0) q = std::abs(q);
    ASSERT_GE(q, 1);
    ASSERT_LE(q, static_cast<std::int32_t>(m.nnz()));
    // Entries outside the matrix are sent behind the stored ones, to places newne + 1 up to nnz.
    if (i < 1 || i > n || j < 1 || j > n) {
      ASSERT_GT(q, newne);
      continue;
    }
    ASSERT_LE(q, newne);
    ASSERT_EQ(r.irn[at(q)], r.k(i)) << "entry " << k + 1;
    ASSERT_EQ(col_of_pos[static_cast<std::size_t>(q)], colpos[static_cast<std::size_t>(j)]) << "entry " << k + 1;
    loaded[static_cast<std::size_t>(q)] += m.vals[k];
  }
  for (const auto& [ij, v] : entries) {
    const std::int32_t rb = blk[static_cast<std::size_t>(r.k(ij.first))];
    const std::int32_t cb = blk[static_cast<std::size_t>(colpos[static_cast<std::size_t>(ij.second)])];
    // A row's block may not come after its column's block, which makes the permuted matrix block
    // upper triangular.
    ASSERT_LE(rb, cb) << "entry below the blocks";
  }
  EXPECT_EQ(r.info[3], static_cast<std::int32_t>(m.nnz()));
}

// Needs an analysis that has passed expect_valid_analysis, as KEEP values serve as indices
// unchecked. A result of 0 means that nothing was replayed, for instance because the blocks are
// all triangular or too large.
std::int64_t expect_pivots_pass(const Matrix& m, const Analysis& r, std::int32_t max_order) {
  const std::int32_t n = m.n;
  std::vector<std::int32_t> colpos(static_cast<std::size_t>(n) + 1);
  for (std::int32_t q = 1; q <= n; ++q) colpos[static_cast<std::size_t>(r.k(n + q))] = q;
  // The entries by the block of their column: (row position, column
  // position, value).
  std::vector<std::int32_t> blk(static_cast<std::size_t>(n) + 1);
  for (std::int32_t jb = 1, p = 1; jb <= r.nb(); ++jb)
    for (std::int32_t q = 0; q < r.order(jb); ++q) blk[static_cast<std::size_t>(p++)] = jb;
  struct Entry {
    std::int32_t rp, cp;
    double v;
  };
  std::vector<std::vector<Entry>> by_block(static_cast<std::size_t>(r.nb()) + 1);
  for (const auto& [ij, v] : summed(m)) {
    const std::int32_t cp = colpos[static_cast<std::size_t>(ij.second)];
    by_block[static_cast<std::size_t>(blk[static_cast<std::size_t>(cp)])].push_back({r.k(ij.first), cp, v});
  }
  std::int64_t checked = 0;
  std::int32_t j1 = 1;
  // j1 is the block's first position. It moves on in the loop header, before jb does, so skipped
  // blocks advance it as well.
  for (std::int32_t jb = 1; jb <= r.nb(); j1 += r.order(jb), ++jb) {
    const std::int32_t nc = r.order(jb), np = r.flag(jb);
    if (np < 0 || nc > max_order) continue;
    const auto sz = static_cast<std::size_t>(nc);
    std::vector<double> d(sz * sz, 0.0);
    auto D = [&](std::size_t i, std::size_t j) -> double& { return d[i * sz + j]; };
    for (const Entry& e : by_block[static_cast<std::size_t>(jb)]) {
      const std::int32_t rp = e.rp - j1, cp = e.cp - j1;
      // Rows of earlier blocks give a negative rp and are left out; they take no part in this
      // block's elimination.
      if (rp >= 0 && rp < nc) D(static_cast<std::size_t>(rp), static_cast<std::size_t>(cp)) = e.v;
    }
    // Only the first np columns have sparse pivots to test; the rest of the block is updated but
    // not judged.
    for (std::size_t k = 0; k < static_cast<std::size_t>(np); ++k) {
      double big = 0.0;
      for (std::size_t i = k; i < sz; ++i) big = std::max(big, std::fabs(D(i, k)));
      // The replay is in double while the values were given in float, so one percent of slack is
      // left: with u = 0.1 and a largest entry of 8, a pivot of about 0.792 is enough.
      EXPECT_GE(std::fabs(D(k, k)), 0.99 * r.u * big) << "block " << jb << " pivot " << k + 1;
      EXPECT_GT(std::fabs(D(k, k)), 0.0) << "block " << jb << " pivot " << k + 1;
      ++checked;
      // A zero pivot has already failed the check above; skipping its step avoids the division.
      if (D(k, k) == 0.0) continue;
      for (std::size_t i = k + 1; i < sz; ++i) {
        if (D(i, k) == 0.0) continue;
        const double f = D(i, k) / D(k, k);
        for (std::size_t j = k + 1; j < sz; ++j) D(i, j) -= f * D(k, j);
        D(i, k) = 0.0;
      }
    }
  }
  return checked;
}

}  // namespace hv::lugen
