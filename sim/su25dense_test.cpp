// Tests of the dense LU kernels: the small worked cases, rejected columns,
// the column blocks of the level-3 kernel and the agreement of all three.
#include "sim/su25dense.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/lu/su25_test_factors.h"

namespace hv {
namespace {

using su25test::DenseMat;

struct Kernel {
  std::string name;
  std::function<void(DenseMat&, float, std::vector<std::int32_t>&, std::int32_t&)> run;
};

std::vector<Kernel> kernels(std::int32_t nb = 2) {
  auto ld = [](const DenseMat& a) { return a.m > 0 ? a.m : 1; };
  return {
      {"su25e", [ld](DenseMat& a, float t, std::vector<std::int32_t>& p,
                     std::int32_t& r) { su25e(a.m, a.n, a.v.data(), ld(a), t, p.data(), r); }},
      {"su25f", [ld](DenseMat& a, float t, std::vector<std::int32_t>& p,
                     std::int32_t& r) { su25f(a.m, a.n, a.v.data(), ld(a), t, p.data(), r); }},
      {"su25g", [ld, nb](DenseMat& a, float t, std::vector<std::int32_t>& p,
                         std::int32_t& r) { su25g(a.m, a.n, a.v.data(), ld(a), nb, t, p.data(), r); }},
  };
}

DenseMat by_rows(std::int32_t m, std::int32_t n, std::vector<float> rows) {
  DenseMat a(m, n);
  for (std::int32_t i = 1; i <= m; ++i)
    for (std::int32_t j = 1; j <= n; ++j) a(i, j) = rows[static_cast<std::size_t>((i - 1) * n + (j - 1))];
  return a;
}

TEST(Su25Dense, SmallCases) {
  struct Case {
    std::string what;
    std::int32_t m, n;
    std::vector<float> in;
    float pivtol;
    std::vector<std::int32_t> ipiv;
    std::int32_t rank;
    std::vector<float> out;  // by rows
  };
  const std::vector<Case> cases = {
      {"regular 2x2", 2, 2, {1, 2, 3, 4}, 0.0f, {2, 2}, 2, {3, 4, 1.0f / 3.0f, 2.0f / 3.0f}},
      {"singular 2x2", 2, 2, {1, 2, 2, 4}, 0.0f, {2, -2}, 1, {2, 4, 0.5f, 0}},
      // |largest| equal to the tolerance: the column is rejected and moved
      // to the end, the second column then pivots.
      {"tolerance is not enough", 2, 2, {0.5f, 1, -0.5f, 3}, 0.5f, {2, -1}, 1, {3, 0, 1.0f / 3.0f, 0}},
      // equal magnitudes: the first row of them
      {"tie", 3, 1, {1, -3, 3}, 0.0f, {2}, 1, {-3, -1.0f / 3.0f, -1}},
      {"no rows", 0, 3, {}, 0.0f, {-1, -1, -1}, 0, {}},
  };
  for (const Case& c : cases) {
    for (const Kernel& k : kernels()) {
      SCOPED_TRACE(c.what + " " + k.name);
      DenseMat a = by_rows(c.m, c.n, c.in);
      std::vector<std::int32_t> ipiv(static_cast<std::size_t>(c.n), 99);
      std::int32_t rank = -1;
      k.run(a, c.pivtol, ipiv, rank);
      EXPECT_EQ(ipiv, c.ipiv);
      EXPECT_EQ(rank, c.rank);
      const DenseMat want = by_rows(c.m, c.n, c.out);
      for (std::size_t e = 0; e < a.v.size(); ++e) EXPECT_NEAR(a.v[e], want.v[e], 1e-6f) << e;
    }
  }
  for (const Kernel& k : kernels()) {
    DenseMat a(2, 0);
    std::vector<std::int32_t> ipiv(1, 99);
    std::int32_t rank = -1;
    k.run(a, 0.0f, ipiv, rank);
    EXPECT_EQ(rank, 0) << k.name;
    EXPECT_EQ(ipiv[0], 99) << k.name;
  }
}

// (P A Q)(:, 1..RANK) - L U(1..RANK, 1..RANK), largest magnitude, in double.
double reconstruction_error(const DenseMat& a0, const DenseMat& f, const std::vector<std::int32_t>& ipiv,
                            std::int32_t rank) {
  DenseMat pa = a0;
  for (std::int32_t k = 1; k <= rank; ++k)
    for (std::int32_t j = 1; j <= pa.n; ++j) std::swap(pa(k, j), pa(ipiv[k - 1], j));
  for (std::int32_t p = pa.n; p > rank; --p)
    for (std::int32_t i = 1; i <= pa.m; ++i) std::swap(pa(i, -ipiv[p - 1]), pa(i, p));
  double worst = 0;
  for (std::int32_t j = 1; j <= rank; ++j)
    for (std::int32_t i = 1; i <= pa.m; ++i) {
      double s = 0;
      for (std::int32_t k = 1; k <= std::min(i, j); ++k) s += (k == i ? 1.0 : f(i, k)) * f(k, j);
      worst = std::max(worst, std::fabs(s - pa(i, j)));
    }
  return worst;
}

// Dense blocks with planted dependent columns (combinations, a copy, a zero
// column): the three kernels find the same pivots and rank, the same pivot
// columns up to rounding, and factors that give back the permuted matrix.
TEST(Su25Dense, DependentColumnsGiveOneRank) {
  struct Shape {
    std::int32_t m, n, nb;
  };
  for (const Shape s : {Shape{50, 40, 4}, Shape{30, 30, 8}, Shape{24, 36, 5}, Shape{40, 40, 64}}) {
    SCOPED_TRACE(std::to_string(s.m) + "x" + std::to_string(s.n) + " nb " + std::to_string(s.nb));
    DenseMat a = su25test::random_mat(s.m, s.n, static_cast<std::uint32_t>(s.m * 7 + s.n), 0.0, 4.0f);
    const std::int32_t n = s.n;
    for (std::int32_t i = 1; i <= s.m; ++i) {
      a(i, 3) = 2.0f * a(i, 9) - a(i, n - 1);  // depends on later columns
      a(i, 11) = a(i, 2) + 0.5f * a(i, 5);
      a(i, n / 2) = a(i, 1);
      a(i, n - 3) = 0.0f;
    }
    const std::int32_t want_rank = std::min(s.m, n - 4);
    std::vector<DenseMat> out;
    std::vector<std::vector<std::int32_t>> pivs;
    for (const Kernel& k : kernels(s.nb)) {
      DenseMat f = a;
      std::vector<std::int32_t> ipiv(static_cast<std::size_t>(n));
      std::int32_t rank = -1;
      k.run(f, 1e-3f, ipiv, rank);
      EXPECT_EQ(rank, want_rank) << k.name;
      EXPECT_LT(reconstruction_error(a, f, ipiv, rank), 1e-4) << k.name;
      out.push_back(f);
      pivs.push_back(ipiv);
    }
    EXPECT_EQ(pivs[0], pivs[1]);
    EXPECT_EQ(pivs[0], pivs[2]);
    for (std::int32_t j = 1; j <= want_rank; ++j)
      for (std::int32_t i = 1; i <= s.m; ++i) {
        EXPECT_NEAR(out[1](i, j), out[0](i, j), 1e-4f) << i << "," << j;
        EXPECT_NEAR(out[2](i, j), out[0](i, j), 1e-4f) << i << "," << j;
      }
    // Columns moved to the end: zero from their rejection row down after
    // su25e and su25g; su25f has put row-of-U values in rows up to RANK.
    bool f_differs = false;
    for (std::int32_t p = want_rank + 1; p <= n; ++p) {
      const std::int32_t row = -pivs[0][p - 1];
      for (std::int32_t i = row; i <= s.m; ++i) {
        EXPECT_EQ(out[0](i, p), 0.0f) << "su25e " << i << "," << p;
        EXPECT_EQ(out[2](i, p), 0.0f) << "su25g " << i << "," << p;
        if (out[1](i, p) != 0.0f) f_differs = true;
      }
    }
    if (want_rank < s.m && want_rank < n) {
      EXPECT_TRUE(f_differs);
    }
  }
}

// The blocked kernel: one block when NB covers the matrix (no level-3
// call); with NB = 2 a rejected column whose partner lies beyond the block
// gets the block's exchanges and triangular solve before it is treated.
TEST(Su25Dense, ColumnBlocks) {
  DenseMat a = su25test::random_mat(6, 6, 11, 0.0, 2.0f);
  for (std::int32_t i = 1; i <= 6; ++i) a(i, 2) = -a(i, 1);  // rejected in the first block
  std::vector<std::int32_t> pe(6), pg(6);
  std::int32_t re = 0, rg = 0;
  DenseMat fe = a;
  su25e(6, 6, fe.v.data(), 6, 1e-4f, pe.data(), re);
  for (std::int32_t nb : {2, 6, 100}) {
    SCOPED_TRACE(nb);
    DenseMat fg = a;
    su25_dense_stats() = {};
    su25g(6, 6, fg.v.data(), 6, nb, 1e-4f, pg.data(), rg);
    EXPECT_EQ(su25_dense_stats().blocked_runs, 1);
    if (nb >= 6) {
      EXPECT_EQ(su25_dense_stats().strsm_calls, 0);
      EXPECT_EQ(su25_dense_stats().sgemm_calls, 0);
    } else {
      EXPECT_GT(su25_dense_stats().sgemm_calls, 0);
    }
    EXPECT_EQ(rg, 5);
    EXPECT_EQ(pg, pe);
    EXPECT_EQ(pg[5], -2);
    for (std::size_t e = 0; e < fe.v.size(); ++e) EXPECT_NEAR(fg.v[e], fe.v[e], 1e-5f) << e;
  }
  // The selection by the control value.
  for (std::int32_t icntl5 : {-1, 0, 1, 2, 128}) {
    DenseMat f = a;
    su25_dense_stats() = {};
    std::int32_t r = 0;
    su25_dense(icntl5, 6, 6, f.v.data(), 6, 1e-4f, pg.data(), r);
    EXPECT_EQ(su25_dense_stats().blocked_runs, icntl5 > 1 ? 1 : 0) << icntl5;
    EXPECT_EQ(pg, pe) << icntl5;
  }
}

}  // namespace
}  // namespace hv
