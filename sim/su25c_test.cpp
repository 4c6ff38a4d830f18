// Tests of the block solves through factors written by hand in the factor
// layout: A x = b and A' x = b on regular and rank-deficient blocks with
// and without a full part, the column order, the dense solve on its own,
// and the trace of large solution values.
#include "sim/su25c.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/lu/lu_test_support.h"
#include "tests/lu/su25_test_factors.h"

namespace hv {
namespace {

using su25test::DenseMat;

struct Solved {
  std::vector<float> x;
  Su25Info info{};
};

Solved solve(const DenseMat& a, const su25test::BlockFactors& f, const std::vector<float>& b, bool trans,
             std::int32_t icntl5 = 128, const std::vector<std::int32_t>& iq = {0}) {
  Su25Icntl icntl{};
  icntl[4] = icntl5;
  Solved s;
  s.info.fill(77);
  s.x.assign(static_cast<std::size_t>(trans ? a.m : a.n), -9.0f);
  std::vector<float> w(static_cast<std::size_t>(trans ? a.n : a.m), -9.0f);
  const std::vector<float> b0 = b;
  su25c(a.m, a.n, icntl, iq.data(), f.np, trans, static_cast<std::int32_t>(f.fact.size()), f.fact.data(),
        f.irnf.data(), f.iptrl.data(), f.iptru.data(), b.data(), s.x.data(), w.data(), s.info);
  EXPECT_EQ(b, b0) << "b is not altered";
  return s;
}

std::vector<float> ones_and_more(std::int32_t n) {
  std::vector<float> x(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) x[static_cast<std::size_t>(i)] = 1.0f + 0.25f * static_cast<float>(i % 7) - 0.1f * static_cast<float>(i);
  return x;
}

// Regular blocks: every split between packed and full part, every kernel
// and both forms of the dense solve.
TEST(Su25c, RegularBlocksBothWays) {
  struct Case {
    std::int32_t n, np, icntl5;
    double zeros;
  };
  const std::vector<Case> cases = {{1, 1, 128, 0.0},  {1, 0, 128, 0.0}, {12, 12, 128, 0.6}, {12, 0, 128, 0.0},
                                   {12, 5, 128, 0.5}, {12, 5, 1, 0.5},  {12, 5, 0, 0.5},    {40, 30, 4, 0.8},
                                   {40, 37, 2, 0.7}, {6, 1, 128, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("n " + std::to_string(c.n) + " np " + std::to_string(c.np) + " icntl5 " + std::to_string(c.icntl5));
    const DenseMat a = su25test::random_mat(c.n, c.n, static_cast<std::uint32_t>(c.n + 3 * c.np), c.zeros, 2.0f);
    const su25test::BlockFactors f = su25test::build_factors(a, c.np, 0.0f, c.icntl5);
    ASSERT_EQ(f.rank, c.n);
    for (bool trans : {false, true}) {
      const std::vector<float> b = su25test::times(a, ones_and_more(c.n), trans);
      const Solved s = solve(a, f, b, trans, c.icntl5);
      EXPECT_EQ(s.info[0], 77) << "info is not touched";
      EXPECT_LE(su25test::backward_error(a, s.x, b, trans), 1e-5) << "trans " << trans;
    }
  }
}

// Rank-deficient blocks with a consistent right-hand side: the solution
// satisfies the system and the columns without pivot get 0.
TEST(Su25c, RankDeficientBlocks) {
  for (std::int32_t np : {16, 9, 0}) {
    SCOPED_TRACE("np " + std::to_string(np));
    const std::int32_t n = 16;
    DenseMat a = su25test::random_mat(n, n, 5, 0.5, 3.0f);
    for (std::int32_t i = 1; i <= n; ++i) {
      a(i, 4) = a(i, 2) - 2.0f * a(i, 1);  // no pivot in column 4
      a(i, 12) = a(i, 3);                  // nor in column 12
    }
    const su25test::BlockFactors f = su25test::build_factors(a, np, 1e-3f);
    ASSERT_EQ(f.rank, n - 2);
    for (bool trans : {false, true}) {
      const std::vector<float> b = su25test::times(a, ones_and_more(n), trans);
      const Solved s = solve(a, f, b, trans);
      EXPECT_LE(su25test::backward_error(a, s.x, b, trans), 1e-5) << "trans " << trans;
      if (!trans && np == 16) {
        EXPECT_EQ(s.x[3], 0.0f);
        EXPECT_EQ(s.x[11], 0.0f);
      }
    }
  }
}

// The forward and back passes over packed factors only (NP = N, no column
// order) in their plain order, every update through memory.
std::vector<float> plain_packed_solve(std::int32_t n, const su25test::BlockFactors& f, std::vector<float> w) {
  auto F = [&f](std::int64_t p) { return f.fact[static_cast<std::size_t>(p - 1)]; };
  auto R = [&f](std::int64_t p) { return f.irnf[static_cast<std::size_t>(p - 1)]; };
  auto L = [&f](std::int32_t j) -> std::int64_t { return j == 0 ? 2 : f.iptrl[static_cast<std::size_t>(j - 1)]; };
  auto U = [&f](std::int32_t j) -> std::int64_t { return f.iptru[static_cast<std::size_t>(j - 1)]; };
  std::vector<float> x(static_cast<std::size_t>(n));
  for (std::int32_t j = 1; j <= n; ++j) {
    const std::int64_t ia = U(j) + 1, ib = L(j);
    const float prod = w[static_cast<std::size_t>(R(ia) - 1)] * F(ia);
    x[static_cast<std::size_t>(j - 1)] = prod;
    if (prod != 0.0f)
      for (std::int64_t p = ia + 1; p <= ib; ++p) w[static_cast<std::size_t>(R(p) - 1)] -= F(p) * prod;
  }
  for (std::int32_t j = n; j >= 2; --j) {
    const float xj = x[static_cast<std::size_t>(j - 1)];
    for (std::int64_t p = L(j - 1) + 1; p <= U(j); ++p) x[static_cast<std::size_t>(R(p) - 1)] -= F(p) * xj;
  }
  return x;
}

// su25c's solution for packed factors only (NP = N, no column order),
// called without `solve`'s check that b is left as it was, which a NaN in
// b fails.
std::vector<float> packed_solution(std::int32_t n, const su25test::BlockFactors& f, const std::vector<float>& b) {
  Su25Icntl icntl{};
  icntl[4] = 128;
  Su25Info info{};
  const std::int32_t iq0 = 0;
  std::vector<float> x(static_cast<std::size_t>(n), -9.0f), w(static_cast<std::size_t>(n), -9.0f);
  su25c(n, n, icntl, &iq0, f.np, false, static_cast<std::int32_t>(f.fact.size()), f.fact.data(), f.irnf.data(),
        f.iptrl.data(), f.iptru.data(), b.data(), x.data(), w.data(), info);
  return x;
}

// An arrow block of order n: a strong diagonal, a dense last row and a
// dense last column.
DenseMat arrow_block(std::int32_t n) {
  DenseMat a(n, n);
  for (std::int32_t i = 1; i <= n; ++i) {
    a(i, i) = 4.0f + 0.01f * static_cast<float>(i % 13);
    a(n, i) = 0.5f - 0.003f * static_cast<float>(i % 17);
    a(i, n) = -0.25f + 0.002f * static_cast<float>(i % 11);
  }
  return a;
}

// An arrow block (a dense last row and column on a strong diagonal) whose
// last row every L column updates: the forward pass keeps that row apart
// and still gives the plain order's solution to the bit, with zeros of both
// signs and NaNs in the right-hand side (in the dense row and elsewhere).
TEST(Su25c, DenseRowKeptApartMatchesPlainOrder) {
  const std::int32_t n = 300;
  const DenseMat a = arrow_block(n);
  const su25test::BlockFactors f = su25test::build_factors(a, n);
  ASSERT_EQ(f.rank, n);
  const std::vector<float> base = su25test::times(a, ones_and_more(n), false);
  struct Case {
    const char* name;
    std::int32_t at;  // entry set to `value` (from 1), 0 none, -1 all
    float value;
  };
  const Case cases[] = {{"plain", 0, 0.0f},
                        {"-0 in the dense row", n, -0.0f},
                        {"-0 and +0 elsewhere", 7, -0.0f},
                        {"NaN in the dense row", n, std::nanf("")},
                        {"NaN elsewhere", 11, std::nanf("")},
                        {"-0 everywhere (every product zero, the dense row kept -0)", -1, -0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> b = base;
    if (c.at > 0) b[static_cast<std::size_t>(c.at - 1)] = c.value;
    if (c.at < 0) std::fill(b.begin(), b.end(), c.value);
    if (c.at == 7) b[8] = 0.0f;
    const std::vector<float> x = packed_solution(n, f, b);
    const std::vector<float> want = plain_packed_solve(n, f, b);
    EXPECT_EQ(std::memcmp(x.data(), want.data(), want.size() * sizeof(float)), 0);
  }
}

// Arrow blocks with U entries in some packed columns that still end with
// their pivot and the dense row: those columns leave the runs of plain
// arrow columns for the general steps, and the solution stays that of the
// plain order to the bit.
TEST(Su25c, DenseRowKeptApartWithUEntries) {
  const std::int32_t n = 300;
  struct Entry {
    std::int32_t row, col;
  };
  struct Case {
    const char* name;
    std::vector<Entry> above;  // entries above the diagonal
  };
  const Case cases[] = {{"single columns inside runs", {{3, 17}, {150, 151}, {40, 299}}},
                        {"the first columns and runs of such columns", {{1, 2}, {2, 3}, {1, 4}, {60, 61}, {60, 62}}},
                        {"every other column", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DenseMat a = arrow_block(n);
    for (const Entry& e : c.above) a(e.row, e.col) = 0.7f - 0.01f * static_cast<float>(e.row % 5);
    if (c.above.empty())
      for (std::int32_t j = 3; j < n; j += 2) a(j - 1, j) = 0.3f;
    const su25test::BlockFactors f = su25test::build_factors(a, n);
    ASSERT_EQ(f.rank, n);
    std::vector<float> b = su25test::times(a, ones_and_more(n), false);
    b[10] = -0.0f;
    const std::vector<float> x = packed_solution(n, f, b);
    const std::vector<float> want = plain_packed_solve(n, f, b);
    EXPECT_EQ(std::memcmp(x.data(), want.data(), want.size() * sizeof(float)), 0);
    EXPECT_LE(su25test::backward_error(a, x, b, false), 1e-5);
  }
}

// Arrow blocks whose dense column is the full part: the packed columns
// have no U entries, so the back pass leaves them; one U entry in a single
// packed column, or a packed column without pivot, still gives the solved
// system (that column's component 0).
TEST(Su25c, BackPassOverPackedColumnsOnlyWhereNeeded) {
  const std::int32_t n = 40;
  struct Case {
    const char* name;
    std::int32_t u_row, u_col;  // one entry above the diagonal (0: none)
    std::int32_t empty_col;     // a column left empty (0: none)
  };
  const Case cases[] = {{"no U entries", 0, 0, 0}, {"one U entry", 3, 17, 0}, {"a column without pivot", 0, 0, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DenseMat a = arrow_block(n);
    if (c.u_row > 0) a(c.u_row, c.u_col) = 0.7f;
    std::vector<float> x0 = ones_and_more(n);
    if (c.empty_col > 0) {
      for (std::int32_t i = 1; i <= n; ++i) a(i, c.empty_col) = 0.0f;
      x0[static_cast<std::size_t>(c.empty_col - 1)] = 0.0f;
    }
    const su25test::BlockFactors f = su25test::build_factors(a, n - 1);
    ASSERT_EQ(f.rank, c.empty_col > 0 ? n - 1 : n);
    for (bool trans : {false, true}) {
      if (trans && c.empty_col > 0) continue;  // A' x = b is not consistent then
      const std::vector<float> b = su25test::times(a, x0, trans);
      const Solved s = solve(a, f, b, trans);
      EXPECT_LE(su25test::backward_error(a, s.x, b, trans), 1e-5) << "trans " << trans;
      if (c.empty_col > 0) {
        EXPECT_EQ(s.x[static_cast<std::size_t>(c.empty_col - 1)], 0.0f);
      }
    }
  }
}

// Factors of A Q solve A x = b and A' x = b when the column order Q is given.
TEST(Su25c, ColumnOrder) {
  const std::int32_t n = 10;
  const DenseMat a = su25test::random_mat(n, n, 9, 0.4, 2.0f);
  const std::vector<std::int32_t> iq = {3, 1, 10, 2, 5, 4, 9, 6, 8, 7};
  DenseMat aq(n, n);
  for (std::int32_t j = 1; j <= n; ++j)
    for (std::int32_t i = 1; i <= n; ++i) aq(i, j) = a(i, iq[static_cast<std::size_t>(j - 1)]);
  const su25test::BlockFactors f = su25test::build_factors(aq, 6);
  for (bool trans : {false, true}) {
    const std::vector<float> b = su25test::times(a, ones_and_more(n), trans);
    const Solved s = solve(aq, f, b, trans, 128, iq);
    EXPECT_LE(su25test::backward_error(a, s.x, b, trans), 1e-5) << "trans " << trans;
  }
}

TEST(Su25c, EmptyBlockIsAnError) {
  Su25Icntl icntl{};
  Su25Info info{};
  const std::int32_t iq = 0, ip = 3;
  float f[4] = {}, b = 1, x = 0, w = 0;
  std::int32_t irnf[4] = {};
  for (auto [m, n] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{-2, 3}}) {
    info.fill(5);
    su25c(m, n, icntl, &iq, 0, false, 4, f, irnf, &ip, &ip, &b, &x, &w, info);
    EXPECT_EQ(info[0], -1);
    EXPECT_EQ(info[1], 5);
  }
}

// The dense solve: with no pivot (RANK 0) the whole solution is zero; with
// a rejected column the exchanges are undone, in both forms of the sweeps.
TEST(Su25h, RankAndExchanges) {
  for (std::int32_t icntl5 : {0, 1}) {
    for (bool trans : {false, true}) {
      SCOPED_TRACE(std::to_string(icntl5) + (trans ? " trans" : ""));
      const float a[4] = {5, 6, 7, 8};
      const std::int32_t none[2] = {-1, -1};
      std::vector<float> b = {3, 4};
      su25h(trans, 2, 2, a, 2, none, b.data(), icntl5);
      EXPECT_EQ(b, (std::vector<float>{0, 0}));
    }
    // (1 2; 2 4) x = (2, 4): the kernel leaves (2 4; 0.5 0), IPIV (2, -2).
    DenseMat m(2, 2);
    m(1, 1) = 1;
    m(1, 2) = 2;
    m(2, 1) = 2;
    m(2, 2) = 4;
    std::int32_t ipiv[2], rank = 0;
    su25e(2, 2, m.v.data(), 2, 0.0f, ipiv, rank);
    std::vector<float> b = {2, 4};
    su25h(false, 2, 2, m.v.data(), 2, ipiv, b.data(), icntl5);
    EXPECT_EQ(b, (std::vector<float>{2, 0}));
    b = {1, 2};  // A' x = (1, 2): x = (0, 0.5)
    su25h(true, 2, 2, m.v.data(), 2, ipiv, b.data(), icntl5);
    EXPECT_EQ(b, (std::vector<float>{0, 0.5f}));
  }
}

class Su25cTrace : public lutest::LuWorkspaceTest {};

TEST_F(Su25cTrace, LargeValuesUnderSwitch24) {
  DenseMat a(3, 3);
  a(1, 1) = 1;
  a(2, 2) = 2;
  a(3, 3) = 1;
  a(1, 3) = 1;
  const su25test::BlockFactors f = su25test::build_factors(a, 2);
  const std::vector<float> b = {3.0e6f, 1, -5.0e6f};
  EXPECT_TRUE(lines_of([&] { solve(a, f, b, false); }).empty()) << "switch off";
  mgdebg().at(24) = 1;
  const std::vector<std::string> lines = lines_of([&] { solve(a, f, b, false); });
  EXPECT_EQ(lines, (std::vector<std::string>{" SU25C. Large value. I=1, X(I)=8000000.",
                                             " SU25C. Large value. I=3, X(I)=-5000000."}));
  EXPECT_TRUE(lines_of([&] { solve(a, f, b, true); }).empty()) << "transposed";
  EXPECT_TRUE(lines_of([&] { solve(a, f, {1, 2, 3}, false); }).empty()) << "nothing large";
}

}  // namespace
}  // namespace hv
