// The solve through the SU24 factors on analysed and factorised generated
// matrices: the backward errors against the measures computed here in
// double from the returned solution, refinement on well-conditioned
// families, the step limit, the roll-back after a worse step, the forward
// error bound against a dense double solve, the thread count of the
// transposed residual pass, and the argument returns.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/lu/lu_analyse_support.h"
#include "tests/lu/lu_factor_support.h"
#include "tests/lu/lu_matgen.h"
#include "sim/fx05.h"
#include "sim/hvlu_analyse.h"
#include "tests/lu/lu_test_support.h"
#include "sim/mgmnz.h"
#include "sim/su24a.h"
#include "sim/su24c.h"
#include "sim/su24i.h"
#include "sim/m4828i.h"
#include "sim/wkrsid.h"
#include "model/engine_counts.h"

namespace hv::lugen {
namespace {

// In-range entries with repeated pairs summed, as (row, column) -> value.
std::map<std::pair<std::int32_t, std::int32_t>, float> entries(const Matrix& m) {
  std::map<std::pair<std::int32_t, std::int32_t>, float> e;
  for (std::size_t k = 0; k < m.nnz(); ++k)
    if (m.rows[k] >= 1 && m.rows[k] <= m.n && m.cols[k] >= 1 && m.cols[k] <= m.n)
      e[{m.rows[k], m.cols[k]}] += m.vals[k];
  return e;
}

struct Solved {
  std::vector<float> x, rhs;
  Su24Error error{-5.0f, -5.0f, -5.0f};
  Su24Info info{};
  std::vector<std::string> lines;
};

// The two backward-error measures of x, formed in double.
std::pair<double, double> measures(const Matrix& m, const std::vector<float>& b, const std::vector<float>& x,
                                   bool trans) {
  const auto n = static_cast<std::size_t>(m.n);
  std::vector<double> res(n), rabs(n, 0.0), rnrm(n, 0.0);
  for (std::size_t i = 0; i < n; ++i) res[i] = b[i];
  for (const auto& [rc, v] : entries(m)) {
    const auto eq = static_cast<std::size_t>((trans ? rc.second : rc.first) - 1);
    const auto un = static_cast<std::size_t>((trans ? rc.first : rc.second) - 1);
    res[eq] -= static_cast<double>(v) * x[un];
    rabs[eq] += std::fabs(static_cast<double>(v) * x[un]);
    rnrm[eq] += std::fabs(static_cast<double>(v));
  }
  double dxmax = 0.0, om1 = 0.0, om2 = 0.0;
  for (float v : x) dxmax = std::max(dxmax, std::fabs(static_cast<double>(v)));
  for (std::size_t i = 0; i < n; ++i) {
    const double bi = std::fabs(static_cast<double>(b[i]));
    const double tau = (rnrm[i] * dxmax + bi) * static_cast<double>(n) * 1000.0 * 1.1921e-7;
    if (bi + rabs[i] > tau) {
      om1 = std::max(om1, std::fabs(res[i]) / (bi + rabs[i]));
    } else if (tau > 0) {
      om2 = std::max(om2, std::fabs(res[i]) / (rabs[i] + rnrm[i] * dxmax));
    }
  }
  return {om1, om2};
}

// x of A x = b (A' x = b) in double by Gaussian elimination with partial
// pivoting.
std::vector<double> dense_solve(const Matrix& m, const std::vector<float>& b, bool trans) {
  const auto n = static_cast<std::size_t>(m.n);
  std::vector<std::vector<double>> a(n, std::vector<double>(n + 1, 0.0));
  for (const auto& [rc, v] : entries(m)) {
    const auto i = static_cast<std::size_t>(rc.first - 1), j = static_cast<std::size_t>(rc.second - 1);
    (trans ? a[j][i] : a[i][j]) = v;
  }
  for (std::size_t i = 0; i < n; ++i) a[i][n] = b[i];
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t p = k;
    for (std::size_t i = k + 1; i < n; ++i)
      if (std::fabs(a[i][k]) > std::fabs(a[p][k])) p = i;
    std::swap(a[k], a[p]);
    for (std::size_t i = k + 1; i < n; ++i) {
      const double f = a[i][k] / a[k][k];
      for (std::size_t j = k; j <= n; ++j) a[i][j] -= f * a[k][j];
    }
  }
  std::vector<double> x(n);
  for (std::size_t k = n; k-- > 0;) {
    double s = a[k][n];
    for (std::size_t j = k + 1; j < n; ++j) s -= a[k][j] * x[j];
    x[k] = s / a[k][k];
  }
  return x;
}

class LuSolveTest : public lutest::LuWorkspaceTest {
 protected:
  void SetUp() override {
    lutest::LuWorkspaceTest::SetUp();
    reset_su24mod();
    hvlu::reset_m_su25flo();
    su24i(cntl_, icntl_);
  }
  void TearDown() override {
    reset_su24mod();
    hvlu::reset_m_su25flo();
    lutest::LuWorkspaceTest::TearDown();
  }

  // Analyses and factorises m into the workspace.
  void factorise_matrix(const Matrix& m, float u = 0.1f) {
    reset_su24mod();
    hvlu::reset_m_su25flo();
    const Analysis an = analyse(m, u);
    ASSERT_GE(an.info[0], 0) << m.n;
    const auto n = static_cast<std::int64_t>(m.n);
    f_ = factorise_in(m, an, 2 * static_cast<std::int64_t>(m.nnz()) + n * n + 50 * n);
    ASSERT_EQ(f_.info[0], 0);
  }

  // A generated matrix with explicit zeros among its entries, analysed
  // and factorised; an arrow's dense row is the one the residual passes
  // sum apart.
  Matrix factorised_with_zeros(Family fam, std::int32_t n, std::uint64_t seed, std::int32_t zeros,
                               std::uint64_t zero_seed) {
    Matrix m = generate(fam, n, seed);
    clean(m);
    add_explicit_zeros(m, zeros, zero_seed);
    factorise_matrix(m);
    if (fam == Family::arrow) {
      EXPECT_GT(su24_heavy_row(n, mgmnz().eqrow.data(), f_.keep.data()), 0);
    }
    return m;
  }

  Solved solve(std::int32_t n, const std::vector<float>& b, bool trans, std::int32_t job) {
    Solved r;
    r.rhs = b;
    r.x.assign(static_cast<std::size_t>(n), -9.0f);
    std::vector<float> w(4 * static_cast<std::size_t>(n));
    std::vector<std::int32_t> iw(static_cast<std::size_t>(n));
    Mgmnz& z = mgmnz();
    const std::int32_t la = std::min(z.eqrow.size(), z.eqcoef.size());
    r.lines = lines_of([&] {
      su24c(n, n, trans, job, la, z.eqcoef.data(), z.eqrow.data(), f_.keep.data(), cntl_, icntl_, r.rhs.data(),
            r.x.data(), r.error, w.data(), iw.data(), r.info);
    });
    return r;
  }

  static std::vector<float> rhs_for(std::int32_t n, std::uint32_t seed) {
    std::vector<float> b(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < b.size(); ++i)
      b[i] = static_cast<float>(static_cast<double>((i * 37 + seed * 11) % 19) / 7.0 - 1.2);
    return b;
  }

  static std::string count_line(std::int32_t k) {
    return "  [Number of iterations in SU24C was " + std::to_string(k) + ".]";
  }

  Factorised f_;
  Su24Cntl cntl_{};
  Su24Icntl icntl_{};
};

bool same_bits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// Every family both ways: job 1 leaves rhs and the two measures alone; job 2
// is that one solve with both measures, as computed here from its x; job 3
// refines to a backward error of at most 1e-6 on the well-conditioned
// families, its measures again those of its x.
TEST_F(LuSolveTest, JobsOneToThreeOnGeneratedFamilies) {
  const std::vector<std::pair<Family, bool>> families = {
      {Family::economic, false}, {Family::arrow, true},  {Family::banded, true},
      {Family::triangular, true}, {Family::random, true}, {Family::chain, true}};
  for (const auto& [fam, well] : families) {
    for (const std::int32_t n : {1, 7, 60}) {
      const Matrix m = generate(fam, n, 5 + static_cast<std::uint64_t>(n));
      factorise_matrix(m);
      if (HasFatalFailure()) return;
      for (const bool trans : {false, true}) {
        const std::string at = family_name(fam) + " n=" + std::to_string(n) + (trans ? " trans" : "");
        const std::vector<float> b = rhs_for(n, 3);
        const Solved r1 = solve(n, b, trans, 1);
        EXPECT_EQ(r1.info[0], 0) << at;
        EXPECT_TRUE(same_bits(r1.rhs, b)) << at;
        EXPECT_EQ(r1.error[0], -5.0f) << at;
        EXPECT_EQ(r1.error[1], -5.0f) << at;
        EXPECT_EQ(r1.error[2], 0.0f) << at;
        EXPECT_TRUE(r1.lines.empty()) << at;

        const Solved r2 = solve(n, b, trans, 2);
        EXPECT_EQ(r2.info[0], 0) << at;
        EXPECT_TRUE(same_bits(r2.x, r1.x)) << at;
        EXPECT_TRUE(r2.lines.empty()) << at;
        const auto [o1, o2] = measures(m, b, r2.x, trans);
        EXPECT_NEAR(r2.error[0], o1, 2e-6 + 1e-3 * o1) << at;
        EXPECT_NEAR(r2.error[1], o2, 2e-6 + 1e-3 * o2) << at;

        const Solved r3 = solve(n, b, trans, 3);
        ASSERT_EQ(r3.lines.size(), 1u) << at;
        EXPECT_EQ(r3.lines[0].rfind("  [Number of iterations in SU24C was ", 0), 0u) << at;
        EXPECT_EQ(r3.error[2], 0.0f) << at;
        const auto [p1, p2] = measures(m, b, r3.x, trans);
        EXPECT_NEAR(r3.error[0], p1, 2e-6 + 1e-3 * p1) << at;
        EXPECT_NEAR(r3.error[1], p2, 2e-6 + 1e-3 * p2) << at;
        if (well) {
          EXPECT_EQ(r3.info[0], 0) << at;
          EXPECT_LE(p1 + p2, 1e-6) << at;
        }
      }
    }
  }
}

// A right-hand side the first solve meets exactly: no step, both measures 0.
TEST_F(LuSolveTest, ExactFirstSolveCountsNoStep) {
  const Matrix m = generate(Family::economic, 40, 9);
  factorise_matrix(m);
  for (const std::int32_t job : {3, 4}) {
    const Solved r = solve(40, std::vector<float>(40, 0.0f), false, job);
    EXPECT_EQ(r.info[0], 0);
    EXPECT_EQ(r.lines, std::vector<std::string>{count_line(0)});
    EXPECT_EQ(r.error, (Su24Error{0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(same_bits(r.x, std::vector<float>(40, 0.0f)));
  }
}

// With cntl(5) = 0 every second step that leaves any error counts as a
// stall: when its measures are worse than those of the first solve, the
// first solve comes back with its measures and a count of 0, else the
// second with a count of 1. The second iterate is what two steps with no
// stall test give (icntl(9) = 2: the -8 return, count 1, no estimate).
TEST_F(LuSolveTest, StallRollsBackAndStepLimitGivesMinusEight) {
  bool rolled_back = false, kept = false;
  for (const Family fam : {Family::nearly_singular}) {
    for (std::uint64_t seed = 1; seed <= 64 && !(rolled_back && kept); ++seed) {
      const std::int32_t n = 60;
      const Matrix m = generate(fam, n, seed);
      // A pivot threshold this small makes the steps erratic.
      factorise_matrix(m, 1e-6f);
      if (HasFatalFailure()) return;
      for (const bool trans : {false, true}) {
        const std::vector<float> b = rhs_for(n, static_cast<std::uint32_t>(seed));
        const Solved first = solve(n, b, trans, 2);
        cntl_[4] = 1e30f;
        icntl_[8] = 2;
        const Solved second = solve(n, b, trans, 4);
        icntl_[8] = 10;
        cntl_[4] = 0.0f;
        const Solved stalled = solve(n, b, trans, 3);
        cntl_[4] = 0.5f;
        // Cases that converge within two steps show neither path.
        const float om1 = first.error[0] + first.error[1];
        if (om1 + 1.0f <= 1.0f || second.info[0] == 0) continue;
        EXPECT_EQ(second.info[0], -8);
        EXPECT_EQ(second.lines, std::vector<std::string>{count_line(1)});
        EXPECT_EQ(second.error[2], 0.0f);
        const float om2 = second.error[0] + second.error[1];
        EXPECT_EQ(stalled.info[0], 0);
        if (om2 > om1) {
          rolled_back = true;
          EXPECT_TRUE(same_bits(stalled.x, first.x));
          EXPECT_EQ(stalled.error[0], first.error[0]);
          EXPECT_EQ(stalled.error[1], first.error[1]);
          EXPECT_EQ(stalled.lines, std::vector<std::string>{count_line(0)});
        } else {
          kept = true;
          EXPECT_TRUE(same_bits(stalled.x, second.x));
          EXPECT_EQ(stalled.lines, std::vector<std::string>{count_line(1)});
        }
      }
    }
  }
  EXPECT_TRUE(rolled_back);
  EXPECT_TRUE(kept);
}

// The forward-error estimate of job 4 is not below the error measured
// against a dense solve in double (beyond the rounding of x to single
// precision), on small systems of every family.
TEST_F(LuSolveTest, ForwardErrorBoundHoldsOnSmallCases) {
  std::int32_t estimated = 0;
  for (const Family fam : {Family::economic, Family::nearly_singular, Family::arrow, Family::banded,
                           Family::random, Family::chain}) {
    for (const std::int32_t n : {5, 12, 30}) {
      const Matrix m = generate(fam, n, 21 + static_cast<std::uint64_t>(n));
      factorise_matrix(m);
      if (HasFatalFailure()) return;
      for (const bool trans : {false, true}) {
        const std::string at = family_name(fam) + " n=" + std::to_string(n) + (trans ? " trans" : "");
        const std::vector<float> b = rhs_for(n, 8);
        const Solved r = solve(n, b, trans, 4);
        ASSERT_EQ(r.info[0], 0) << at;
        const std::vector<double> xt = dense_solve(m, b, trans);
        double dmax = 0.0, xmax = 0.0;
        for (std::size_t i = 0; i < xt.size(); ++i) {
          dmax = std::max(dmax, std::fabs(r.x[i] - xt[i]));
          xmax = std::max(xmax, std::fabs(static_cast<double>(r.x[i])));
        }
        const double fwd = xmax > 0 ? dmax / xmax : dmax;
        // Less the rounding of x itself to single precision.
        EXPECT_GE(static_cast<double>(r.error[2]), fwd - 0x1p-24) << at;
        if (r.error[2] > 0.0f) ++estimated;
      }
    }
  }
  EXPECT_GT(estimated, 0);
}

// The transposed residual pass gives the same bits with 1 and 8 threads.
TEST_F(LuSolveTest, TransposedResultsDoNotDependOnThreads) {
  const std::int32_t n = 400;
  const Matrix m = generate(Family::economic, n, 77);
  factorise_matrix(m);
  const std::vector<float> b = rhs_for(n, 5);
  const int before = omp_get_max_threads();
  omp_set_num_threads(1);
  const Solved one = solve(n, b, true, 4);
  omp_set_num_threads(8);
  const Solved eight = solve(n, b, true, 4);
  omp_set_num_threads(before);
  EXPECT_TRUE(same_bits(one.x, eight.x));
  EXPECT_EQ(std::memcmp(one.error.data(), eight.error.data(), sizeof(Su24Error)), 0);
  EXPECT_EQ(one.lines, eight.lines);
}

// Job-2 solves that leave their backward errors pending, then the finish
// (or a job-1 solve, which forms them first), leave every output bit as
// plain job-2 solves do: x, rhs, error, iw and all of w, on the block form
// (economic) and a single block (arrow), both ways.
TEST_F(LuSolveTest, PendingBackwardErrorsEqualPlainJobTwo) {
  for (const Family fam : {Family::economic, Family::arrow}) {
    const std::int32_t n = 80;
    const Matrix m = generate(fam, n, 21);
    factorise_matrix(m);
    const auto nn = static_cast<std::size_t>(n);
    Mgmnz& z = mgmnz();
    const std::int32_t la = std::min(z.eqrow.size(), z.eqcoef.size());
    for (const bool trans : {false, true}) {
      for (const std::int32_t last_job : {2, 1}) {
        struct Out {
          std::vector<float> x, rhs, w;
          std::vector<std::int32_t> iw;
          Su24Error error{-5.0f, -5.0f, -5.0f};
          Su24Info info{};
        };
        auto run = [&](Su24Pending* pending) {
          Out o;
          o.w.assign(4 * nn, -3.0f);
          o.iw.assign(nn, -7);
          std::uint32_t seed = 3;
          for (const std::int32_t job : {2, 2, last_job}) {
            o.rhs = rhs_for(n, seed++);
            o.x.assign(nn, -9.0f);
            su24c(n, n, trans, job, la, z.eqcoef.data(), z.eqrow.data(), f_.keep.data(), cntl_, icntl_,
                  o.rhs.data(), o.x.data(), o.error, o.w.data(), o.iw.data(), o.info, pending);
          }
          if (pending != nullptr) su24c_finish(*pending, o.error, o.w.data(), o.iw.data());
          return o;
        };
        const Out plain = run(nullptr);
        Su24Pending pending;
        const Out deferred = run(&pending);
        const std::string at = family_name(fam) + (trans ? " trans" : "") + " then job " + std::to_string(last_job);
        EXPECT_FALSE(pending.active) << at;
        EXPECT_TRUE(same_bits(plain.x, deferred.x)) << at;
        EXPECT_TRUE(same_bits(plain.rhs, deferred.rhs)) << at;
        EXPECT_TRUE(same_bits(plain.w, deferred.w)) << at;
        EXPECT_EQ(plain.iw, deferred.iw) << at;
        EXPECT_EQ(std::memcmp(plain.error.data(), deferred.error.data(), sizeof(Su24Error)), 0) << at;
        EXPECT_EQ(plain.info, deferred.info) << at;
        // Not a comparison of zeros.
        if (last_job == 2) {
          EXPECT_GT(plain.error[0] + plain.error[1], 0.0f) << at;
        }
      }
    }
  }
}

// The sums of a job-2 solve's residual pass (|a x| and |a| per equation of
// the permuted system, left in w) against the same sums formed here over
// the permuted columns in order, with explicit zeros in the matrix: the
// arrow's dense row, summed apart from the other rows, agrees to the bit;
// so do each equation's category (in iw) and the two backward errors
// formed from them, with equations in both categories.
TEST_F(LuSolveTest, BackwardErrorSumsInColumnOrder) {
  for (const Family fam : {Family::economic, Family::arrow}) {
    SCOPED_TRACE(family_name(fam));
    const std::int32_t n = 90;
    const Matrix m = factorised_with_zeros(fam, n, 29, 20, 3);
    const auto nn = static_cast<std::size_t>(n);
    Mgmnz& z = mgmnz();
    const std::int32_t la = std::min(z.eqrow.size(), z.eqcoef.size());
    // The second right-hand side is that of a solution with one very large
    // component, so that equations without it fall in the second category.
    std::vector<float> big(nn, 0.0f);
    for (std::size_t k = 0; k < m.nnz(); ++k) {
      const float xk = m.cols[k] == 1 ? 1.0e6f : 1.0f + static_cast<float>(m.cols[k] % 3);
      big[static_cast<std::size_t>(m.rows[k] - 1)] += m.vals[k] * xk;
    }
    bool second_seen = false;
    for (const std::vector<float>& b : {rhs_for(n, 4), big}) {
      std::vector<float> rhs = b, x(nn), w(4 * nn, -3.0f);
      std::vector<std::int32_t> iw(nn, -7);
      Su24Error error{};
      Su24Info info{};
      su24c(n, n, false, 2, la, z.eqcoef.data(), z.eqrow.data(), f_.keep.data(), cntl_, icntl_, rhs.data(),
            x.data(), error, w.data(), iw.data(), info);
      ASSERT_EQ(info[0], 0);
      // rhs now holds the permuted right-hand side, w's front the permuted
      // solution.
      auto K = [this](std::int64_t pos) { return f_.keep[static_cast<std::size_t>(pos - 1)]; };
      std::vector<float> res(rhs), abv(nn, 0.0f), nrm(nn, 0.0f);
      for (std::int32_t j = 1; j <= n; ++j) {
        const float xj = w[static_cast<std::size_t>(j - 1)];
        auto take = [&](std::int64_t from, std::int64_t to) {
          for (std::int64_t k = from; k < to; ++k) {
            const float ak = z.eqcoef(k);
            const auto i = static_cast<std::size_t>(z.eqrow(k) - 1);
            res[i] -= ak * xj;
            abv[i] += std::fabs(ak * xj);
            nrm[i] += std::fabs(ak);
          }
        };
        take(K(4 * n + j), K(4 * n + j + 1));
        take(K(5 * n + 1 + j), K(5 * n + 2 + j));
      }
      EXPECT_TRUE(same_bits(std::vector<float>(w.begin() + n, w.begin() + 2 * n), abv));
      EXPECT_TRUE(same_bits(std::vector<float>(w.begin() + 2 * n, w.begin() + 3 * n), nrm));
      EXPECT_GT(error[0] + error[1], 0.0f);
      // Each equation's category and the largest ratio of each, one
      // equation after the other.
      float xmax = 0.0f;
      for (std::size_t j = 0; j < nn; ++j) xmax = std::max(xmax, std::fabs(w[j]));
      const float tol = 1000.0f * fx05a(1);
      float om1 = 0.0f, om2 = 0.0f;
      std::vector<std::int32_t> cat(nn);
      for (std::size_t i = 0; i < nn; ++i) {
        const float ab = std::fabs(rhs[i]);
        const float tau = ((nrm[i] * xmax + ab) * static_cast<float>(n)) * tol;
        cat[i] = ab + abv[i] > tau ? 1 : 2;
        if (cat[i] == 1)
          om1 = std::max(om1, std::fabs(res[i]) / (ab + abv[i]));
        else if (tau > 0.0f)
          om2 = std::max(om2, std::fabs(res[i]) / (abv[i] + nrm[i] * xmax));
      }
      second_seen = second_seen || std::count(cat.begin(), cat.end(), 2) > 0;
      EXPECT_EQ(iw, cat);
      EXPECT_EQ(std::memcmp(&error[0], &om1, sizeof om1), 0) << error[0] << " " << om1;
      EXPECT_EQ(std::memcmp(&error[1], &om2, sizeof om2), 0) << error[1] << " " << om2;
    }
    EXPECT_TRUE(second_seen);
  }
}

// A deferred job-2 solve may write its solution over its right-hand side:
// the solution, the finished backward errors, w and iw are those of separate
// arrays, on the block form and a single block, both ways.
TEST_F(LuSolveTest, DeferredSolveInPlaceEqualsSeparateArrays) {
  for (const Family fam : {Family::economic, Family::arrow}) {
    const std::int32_t n = 80;
    const Matrix m = generate(fam, n, 23);
    factorise_matrix(m);
    const auto nn = static_cast<std::size_t>(n);
    Mgmnz& z = mgmnz();
    const std::int32_t la = std::min(z.eqrow.size(), z.eqcoef.size());
    for (const bool trans : {false, true}) {
      struct Out {
        std::vector<float> x, w;
        std::vector<std::int32_t> iw;
        Su24Error error{-5.0f, -5.0f, -5.0f};
        Su24Info info{};
      };
      auto run = [&](bool in_place) {
        Out o;
        o.w.assign(4 * nn, -3.0f);
        o.iw.assign(nn, -7);
        Su24Pending pending;
        for (std::uint32_t seed = 5; seed < 8; ++seed) {
          std::vector<float> rhs = rhs_for(n, seed);
          o.x.assign(nn, -9.0f);
          float* const out = in_place ? rhs.data() : o.x.data();
          su24c(n, n, trans, 2, la, z.eqcoef.data(), z.eqrow.data(), f_.keep.data(), cntl_, icntl_, rhs.data(), out,
                o.error, o.w.data(), o.iw.data(), o.info, &pending);
          if (in_place) o.x = rhs;
        }
        su24c_finish(pending, o.error, o.w.data(), o.iw.data());
        return o;
      };
      const Out apart = run(false), same = run(true);
      const std::string at = family_name(fam) + (trans ? " trans" : "");
      EXPECT_TRUE(same_bits(apart.x, same.x)) << at;
      EXPECT_TRUE(same_bits(apart.w, same.w)) << at;
      EXPECT_EQ(apart.iw, same.iw) << at;
      EXPECT_EQ(std::memcmp(apart.error.data(), same.error.data(), sizeof(Su24Error)), 0) << at;
      EXPECT_EQ(apart.info, same.info) << at;
      EXPECT_GT(apart.error[0] + apart.error[1], 0.0f) << at;
    }
  }
}

TEST_F(LuSolveTest, ArgumentReturns) {
  const Matrix m = generate(Family::banded, 6, 2);
  factorise_matrix(m);
  const std::vector<float> b = rhs_for(6, 1);
  for (const std::int32_t job : {0, 5}) {
    const Solved r = solve(6, b, false, job);
    EXPECT_EQ(r.info[0], -6);
    EXPECT_TRUE(same_bits(r.rhs, b));
    EXPECT_EQ(r.error, (Su24Error{-5.0f, -5.0f, -5.0f}));
  }
  Solved r;
  std::vector<float> w(4), x(1, -9.0f), rhs(1, 1.0f);
  std::vector<std::int32_t> iw(1);
  const Mgmnz& z = mgmnz();
  su24c(0, 6, false, 2, z.eqrow.size(), z.eqcoef.data(), z.eqrow.data(), f_.keep.data(), cntl_, icntl_, rhs.data(),
        x.data(), r.error, w.data(), iw.data(), r.info);
  EXPECT_EQ(r.info[0], -1);
  EXPECT_EQ(x[0], -9.0f);
}


// The residual check and the refined solve on the SU24 factors: the
// check of the permuted matrix agrees with the check of the triplets, both
// ways, scaled or not; the transposed sums give the same bits with 1 and
// 8 threads; the refined solve reaches a componentwise backward error of
// at most 1e-6, measured here in double.
struct CheckOut {
  std::vector<float> resid, lhsabv, mxsleq;
  std::vector<double> lhsval;
  double sum = 0.0, max = 0.0;
};

// A record for the check of n equations, every entry zero.
CheckOut sized_check(std::int32_t n) {
  CheckOut o;
  const auto nn = static_cast<std::size_t>(n);
  o.resid.assign(nn, 0.0f);
  o.lhsabv.assign(nn, 0.0f);
  o.mxsleq.assign(nn, 0.0f);
  o.lhsval.assign(nn, 0.0);
  return o;
}

CheckOut check_su24(std::int32_t n, const Factorised& f, bool trans, std::vector<float> b,
                    const std::vector<float>& x, const std::vector<float>* rscal = nullptr,
                    const std::vector<float>* cscal = nullptr, WkrsidNorms* norms = nullptr,
                    const std::vector<float>* by_position = nullptr, WkrsidPlan* plan = nullptr) {
  CheckOut o = sized_check(n);
  Mgmnz& z = mgmnz();
  WkrsidMatrix m;
  m.use48 = true;
  m.coefor = z.eqcoef.data();
  m.rowor = z.eqrow.data();
  m.keep = f.keep.data();
  m.dkeep = 10 * n + 7;
  m.ludecomposetranspose = trans;
  std::string e(70, ' ');
  if (rscal != nullptr) {
    wkrsos(n, m, "x", b.data(), x.data(), o.resid.data(), {o.lhsval.data(), o.lhsabv.data(), o.mxsleq.data()}, 0,
           n, rscal->data(), cscal->data(), e);
  } else {
    wkrsid(n, m, false, "x", b.data(), x.data(), o.resid.data(), {o.lhsval.data(), o.lhsabv.data(), o.mxsleq.data()},
           0, o.sum, o.max, e, norms, by_position != nullptr ? by_position->data() : nullptr, plan);
  }
  return o;
}

// The plain check of the matrix as triplets in column order (t), into a
// fresh record.
CheckOut check_triplets(std::int32_t n, WkrsidMatrix& t, const std::vector<float>& b, const std::vector<float>& x,
                        WkrsidNorms* norms = nullptr) {
  CheckOut o = sized_check(n);
  std::string e(70, ' ');
  wkrsid(n, t, false, "x", b.data(), x.data(), o.resid.data(), {o.lhsval.data(), o.lhsabv.data(), o.mxsleq.data()},
         0, o.sum, o.max, e, norms);
  return o;
}

// The matrix of the factorised form (keep) as triplets in column order:
// each column's entries in its diagonal block, then those outside, with
// the equations of their rows (eq) and the variables of their columns;
// with `at`, the equation and variable of that entry.
struct Triplets {
  std::vector<float> a;
  std::vector<std::int32_t> rows, cols;
  WkrsidMatrix matrix() {
    WkrsidMatrix t;
    t.lhsnz = static_cast<std::int32_t>(a.size());
    t.dimcor = t.dimcolor = t.dimror = t.lhsnz;
    t.coefor = a.data();
    t.color = cols.data();
    t.rowor = rows.data();
    return t;
  }
};

Triplets triplets_of(std::int32_t n, const std::vector<std::int32_t>& keep, const std::vector<std::int32_t>& eq,
                     std::int64_t at = 0, std::int32_t* at_var = nullptr, std::int32_t* at_eq = nullptr) {
  const Mgmnz& z = mgmnz();
  auto K = [&](std::int64_t pos) { return keep[static_cast<std::size_t>(pos - 1)]; };
  Triplets tr;
  for (std::int32_t j = 1; j <= n; ++j) {
    auto take = [&](std::int64_t from, std::int64_t to) {
      for (std::int64_t k = from; k < to; ++k) {
        tr.a.push_back(z.eqcoef(k));
        tr.rows.push_back(eq[static_cast<std::size_t>(z.eqrow(k) - 1)]);
        tr.cols.push_back(K(n + j));
        if (k == at) {
          *at_var = tr.cols.back();
          *at_eq = tr.rows.back();
        }
      }
    };
    take(K(4 * n + j), K(4 * n + j + 1));
    take(K(5 * n + 1 + j), K(5 * n + 2 + j));
  }
  return tr;
}

// The same check in double from the triplets (transposed: rows and
// columns swapped), with each entry divided by its factors when given.
std::vector<double> residual_of(const Matrix& m, bool trans, const std::vector<float>& b, const std::vector<float>& x,
                                const std::vector<float>* rscal = nullptr, const std::vector<float>* cscal = nullptr) {
  std::vector<double> r(b.begin(), b.end());
  for (std::size_t k = 0; k < m.nnz(); ++k) {
    const auto eq = static_cast<std::size_t>((trans ? m.cols[k] : m.rows[k]) - 1);
    const auto var = static_cast<std::size_t>((trans ? m.rows[k] : m.cols[k]) - 1);
    double a = m.vals[k];
    if (rscal != nullptr) a /= static_cast<double>((*rscal)[eq]) * (*cscal)[var];
    r[eq] -= a * x[var];
  }
  return r;
}

TEST_F(LuSolveTest, ResidualCheckOfTheFactorisedForm) {
  const std::int32_t n = 300;
  Matrix m = generate(Family::economic, n, 31);
  clean(m);
  factorise_matrix(m);
  const auto nn = static_cast<std::size_t>(n);
  std::vector<float> x(nn), rs(nn), cs(nn);
  for (std::size_t i = 0; i < nn; ++i) {
    x[i] = static_cast<float>(static_cast<double>(i % 7) - 2.5);
    rs[i] = 0.5f + static_cast<float>(i % 3);
    cs[i] = 2.0f - static_cast<float>(i % 4) * 0.25f;
  }
  const std::vector<float> b = rhs_for(n, 3);
  for (bool trans : {false, true}) {
    const std::vector<double> want = residual_of(m, trans, b, x);
    const CheckOut got = check_su24(n, f_, trans, b, x);
    for (std::size_t i = 0; i < nn; ++i) ASSERT_NEAR(got.resid[i], want[i], 1e-4 * (1 + std::fabs(want[i]))) << i;
    // The unscaled check: b divided by the row factors, each entry by its
    // equation's and its variable's factors.
    std::vector<float> bs(nn);
    for (std::size_t i = 0; i < nn; ++i) bs[i] = b[i] / rs[i];
    const std::vector<double> wants = residual_of(m, trans, bs, x, &rs, &cs);
    const CheckOut gots = [&] {
      CheckOut o;
      filetest::terminal_of([&] { o = check_su24(n, f_, trans, b, x, &rs, &cs); });
      return o;
    }();
    for (std::size_t i = 0; i < nn; ++i) ASSERT_NEAR(gots.resid[i], wants[i], 1e-4 * (1 + std::fabs(wants[i]))) << i;
  }
  const int before = omp_get_max_threads();
  omp_set_num_threads(1);
  const CheckOut one = check_su24(n, f_, true, b, x);
  omp_set_num_threads(8);
  const CheckOut eight = check_su24(n, f_, true, b, x);
  omp_set_num_threads(before);
  EXPECT_TRUE(same_bits(one.resid, eight.resid));
  EXPECT_TRUE(same_bits(one.lhsabv, eight.lhsabv));
  EXPECT_EQ(std::memcmp(one.lhsval.data(), eight.lhsval.data(), nn * sizeof(double)), 0);
  EXPECT_EQ(one.sum, eight.sum);
}

// The plain check of the factorised form against the same entries given as
// triplets in the order of the factorised columns, so that every equation
// sums its terms in the same order: the sums, the largest solution values
// of the nonzero terms, the residuals and the ratio sums agree to the bit.
// The solution mixes signs, zeros of both signs and a NaN (and the matrix
// holds explicit zeros); checks follow each other with other solutions, so
// that nothing one leaves behind reaches the next. The residual norms come
// back from both forms as formed here from the residuals. The arrow's
// dense row, which ends almost every column, is summed apart from the
// other rows. After the factorisation one entry becomes -0 and one a NaN
// (a zero, and not, for the largest solution values). The solution handed
// over in the factors' column order gives the same (the caller's order
// then holding only NaNs, which must not be read).
TEST_F(LuSolveTest, PlainCheckMatchesTripletsInColumnOrder) {
  for (const Family fam : {Family::economic, Family::arrow}) {
    SCOPED_TRACE(family_name(fam));
    const std::int32_t n = 300;
    const Matrix m = factorised_with_zeros(fam, n, 17, 40, 5);
    const auto nn = static_cast<std::size_t>(n);
    Mgmnz& z = mgmnz();
    auto K = [this](std::int64_t pos) { return f_.keep[static_cast<std::size_t>(pos - 1)]; };
    z.eqcoef(K(4 * n + n / 3)) = -0.0f;
    z.eqcoef(K(4 * n + 2 * n / 3)) = std::nanf("");
    std::vector<std::int32_t> eq(nn);
    for (std::int32_t i = 1; i <= n; ++i) eq[static_cast<std::size_t>(K(i) - 1)] = i;
    Triplets tr = triplets_of(n, f_.keep, eq);
    ASSERT_NE(std::find(tr.a.begin(), tr.a.end(), 0.0f), tr.a.end());
    WkrsidMatrix t = tr.matrix();
    const std::vector<float> b = rhs_for(n, 9);
    for (std::int32_t pass = 0; pass < 3; ++pass) {
      std::vector<float> x(nn);
      for (std::size_t i = 0; i < nn; ++i) {
        const std::int64_t v = static_cast<std::int64_t>((i * 7 + static_cast<std::size_t>(pass) * 5) % 11) - 5;
        x[i] = v == 0 ? (i % 2 == 0 ? 0.0f : -0.0f) : static_cast<float>(v) * 0.75f;
      }
      if (pass == 1) x[nn / 2] = std::nanf("");
      WkrsidNorms got_norms, want_norms, pos_norms;
      const CheckOut got = check_su24(n, f_, false, b, x, nullptr, nullptr, &got_norms);
      std::vector<float> xp(nn);
      for (std::int32_t j = 1; j <= n; ++j)
        xp[static_cast<std::size_t>(j - 1)] = x[static_cast<std::size_t>(K(n + j) - 1)];
      const CheckOut pos =
          check_su24(n, f_, false, b, std::vector<float>(nn, std::nanf("")), nullptr, nullptr, &pos_norms, &xp);
      const CheckOut want = check_triplets(n, t, b, x, &want_norms);
      float maxres = 0.0f;
      double sumres = 0.0;
      for (float r : want.resid) {
        maxres = std::max(maxres, std::fabs(r));
        sumres += std::fabs(static_cast<double>(r));
      }
      for (const WkrsidNorms& g : {got_norms, want_norms, pos_norms}) {
        EXPECT_EQ(std::memcmp(&g.maxres, &maxres, sizeof maxres), 0) << pass;
        EXPECT_EQ(std::memcmp(&g.sumres, &sumres, sizeof sumres), 0) << pass;
      }
      for (const CheckOut* g : {&got, &pos}) {
        EXPECT_TRUE(same_bits(g->resid, want.resid)) << pass;
        EXPECT_TRUE(same_bits(g->lhsabv, want.lhsabv)) << pass;
        EXPECT_TRUE(same_bits(g->mxsleq, want.mxsleq)) << pass;
        EXPECT_EQ(std::memcmp(g->lhsval.data(), want.lhsval.data(), nn * sizeof(double)), 0) << pass;
        EXPECT_EQ(std::memcmp(&g->sum, &want.sum, sizeof g->sum), 0) << pass;
        EXPECT_EQ(std::memcmp(&g->max, &want.max, sizeof g->max), 0) << pass;
      }
    }
  }
}

// A matrix without exact zeros, then a single zero (of either sign) at the
// first entry, at the last entry of the diagonal blocks and at the last
// entry of all (outside the blocks, where there are any), each in a column
// whose solution value is far above the others: the zero's term is left
// out of its row's largest solution value, and the check agrees to the bit
// with the same entries as triplets in column order.
TEST_F(LuSolveTest, ASingleZeroEntryAnywhereIsLeftOutOfTheLargestValues) {
  bool outside_seen = false;
  for (const Family fam : {Family::economic, Family::arrow, Family::banded}) {
    SCOPED_TRACE(family_name(fam));
    const std::int32_t n = 301;
    Matrix m = generate(fam, n, 23);
    clean(m);
    factorise_matrix(m);
    const auto nn = static_cast<std::size_t>(n);
    Mgmnz& z = mgmnz();
    auto K = [this](std::int64_t pos) { return f_.keep[static_cast<std::size_t>(pos - 1)]; };
    std::vector<std::int32_t> eq(nn);
    for (std::int32_t i = 1; i <= n; ++i) eq[static_cast<std::size_t>(K(i) - 1)] = i;
    const std::int64_t diag_end = K(5 * n + 1) - 1, last = K(6 * n + 2) - 1;
    outside_seen = outside_seen || last > diag_end;
    const std::vector<float> b = rhs_for(n, 5);
    for (const std::int64_t at : {std::int64_t{0}, std::int64_t{K(4 * n + 1)}, diag_end, last}) {
      SCOPED_TRACE(at);
      const float kept = at > 0 ? z.eqcoef(at) : 0.0f;
      if (at > 0) z.eqcoef(at) = at == last ? -0.0f : 0.0f;
      std::int32_t zero_var = 0, zero_eq = 0;
      Triplets tr = triplets_of(n, f_.keep, eq, at, &zero_var, &zero_eq);
      ASSERT_EQ(zero_var > 0, at > 0);
      std::vector<float> x(nn);
      for (std::size_t i = 0; i < nn; ++i) x[i] = 1.0f + static_cast<float>(i % 5) * 0.5f;
      if (zero_var > 0) x[static_cast<std::size_t>(zero_var - 1)] = 1000.0f;
      WkrsidMatrix t = tr.matrix();
      const CheckOut want = check_triplets(n, t, b, x);
      if (zero_eq > 0) {
        EXPECT_LT(want.mxsleq[static_cast<std::size_t>(zero_eq - 1)], 1000.0f);
      }
      const CheckOut got = check_su24(n, f_, false, b, x);
      EXPECT_TRUE(same_bits(got.mxsleq, want.mxsleq));
      EXPECT_TRUE(same_bits(got.lhsabv, want.lhsabv));
      EXPECT_TRUE(same_bits(got.resid, want.resid));
      EXPECT_EQ(std::memcmp(got.lhsval.data(), want.lhsval.data(), nn * sizeof(double)), 0);
      EXPECT_EQ(std::memcmp(&got.sum, &want.sum, sizeof got.sum), 0);
      if (at > 0) z.eqcoef(at) = kept;
    }
  }
  EXPECT_TRUE(outside_seen);
}

// The ratio rules of the plain check of the factorised form, equation by
// equation as the triplets in column order give them: an equation with a
// zero right-hand side whose solution values stay at or below 1e-5 counts
// for nothing, a tiny or NaN denominator gives a ratio of 0, and an
// infinite term makes the ratio (and the sum from there on) a NaN; every
// remainder of the number of equations by four.
TEST_F(LuSolveTest, RatiosLeftOutOrZeroAgreeWithTriplets) {
  struct Case {
    Family fam;
    std::int32_t n;
  };
  for (const Case c : {Case{Family::economic, 301}, Case{Family::arrow, 300}, Case{Family::banded, 257},
                       Case{Family::economic, 303}, Case{Family::banded, 258}}) {
    SCOPED_TRACE(family_name(c.fam));
    const std::int32_t n = c.n;
    Matrix m = generate(c.fam, n, 41);
    clean(m);
    factorise_matrix(m);
    const auto nn = static_cast<std::size_t>(n);
    auto K = [this](std::int64_t pos) { return f_.keep[static_cast<std::size_t>(pos - 1)]; };
    std::vector<std::int32_t> eq(nn);
    for (std::int32_t i = 1; i <= n; ++i) eq[static_cast<std::size_t>(K(i) - 1)] = i;
    Triplets tr = triplets_of(n, f_.keep, eq);
    WkrsidMatrix t = tr.matrix();
    // Mostly tiny or negative solution values, a few large ones; right-hand
    // sides zero, tiny or plain.
    std::vector<float> x(nn), b(nn);
    for (std::size_t i = 0; i < nn; ++i) {
      x[i] = i % 7 == 0 ? 2.5f : i % 7 == 1 ? -1.5f : 1.0e-7f * static_cast<float>(i % 3);
      b[i] = i % 3 == 0 ? 0.0f : i % 3 == 1 ? 1.0e-8f : 0.75f;
    }
    b[nn / 2] = std::nanf("");
    x[nn / 3] = std::numeric_limits<float>::infinity();
    const CheckOut want = check_triplets(n, t, b, x);
    std::int32_t left_out = 0, tiny = 0, counted = 0;
    for (std::size_t i = 0; i < nn; ++i) {
      if (b[i] == 0.0f && want.mxsleq[i] <= 1.0e-5f)
        ++left_out;
      else if (std::fabs(b[i]) + want.lhsabv[i] < 1.0e-5f)
        ++tiny;
      else
        ++counted;
    }
    EXPECT_GT(left_out, 0);
    EXPECT_GT(tiny, 0);
    EXPECT_GT(counted, 0);
    EXPECT_TRUE(std::isnan(want.sum));
    const CheckOut got = check_su24(n, f_, false, b, x);
    EXPECT_TRUE(same_bits(got.resid, want.resid));
    EXPECT_TRUE(same_bits(got.lhsabv, want.lhsabv));
    EXPECT_TRUE(same_bits(got.mxsleq, want.mxsleq));
    EXPECT_EQ(std::memcmp(&got.sum, &want.sum, sizeof got.sum), 0);
    EXPECT_EQ(std::memcmp(&got.max, &want.max, sizeof got.max), 0);
    // Without the NaN and the infinity the sum is a number, and agrees to
    // the bit too.
    b[nn / 2] = 0.75f;
    x[nn / 3] = 2.5f;
    const CheckOut want2 = check_triplets(n, t, b, x);
    const CheckOut got2 = check_su24(n, f_, false, b, x);
    EXPECT_FALSE(std::isnan(want2.sum));
    EXPECT_GT(want2.max, 0.0);
    EXPECT_EQ(std::memcmp(&got2.sum, &want2.sum, sizeof got2.sum), 0);
    EXPECT_EQ(std::memcmp(&got2.max, &want2.max, sizeof got2.max), 0);
    EXPECT_TRUE(same_bits(got2.resid, want2.resid));
  }
}

// One plan handed to check after check of the same matrix gives, check by
// check, the bits of checks that make their own: an arrow (its runs of
// two-entry columns kept), an arrow with exact zeros, an arrow whose runs
// are broken too often to be kept, a banded matrix (no dense row). The
// cases differ in order, so that each first check finds the plan made for
// another order and makes it again.
TEST_F(LuSolveTest, APlanKeptFromCheckToCheckGivesTheChecksOwnBits) {
  struct Case {
    const char* name;
    Family fam;
    std::int32_t n, zeros;
    bool broken;
  };
  const Case cases[] = {{"arrow", Family::arrow, 1203, 0, false},
                        {"arrow with zeros", Family::arrow, 302, 30, false},
                        {"arrow with broken runs", Family::arrow, 601, 0, true},
                        {"banded", Family::banded, 1202, 0, false}};
  WkrsidPlan plan;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int32_t n = c.n;
    Matrix m = generate(c.fam, n, 29);
    if (c.broken) {
      // A third entry in every third column but the dense one.
      for (std::int32_t i = 1; i + 1 < n; i += 3) {
        m.rows.push_back(i + 1);
        m.cols.push_back(i);
        m.vals.push_back(0.25f);
      }
    }
    clean(m);
    if (c.zeros > 0) add_explicit_zeros(m, c.zeros, 7);
    factorise_matrix(m);
    const auto nn = static_cast<std::size_t>(n);
    const std::vector<float> b = rhs_for(n, 9);
    for (std::int32_t pass = 0; pass < 3; ++pass) {
      SCOPED_TRACE(pass);
      std::vector<float> x(nn);
      for (std::size_t i = 0; i < nn; ++i) {
        const std::int64_t v = static_cast<std::int64_t>((i * 5 + static_cast<std::size_t>(pass) * 3) % 13) - 6;
        x[i] = v == 0 ? (i % 2 == 0 ? 0.0f : -0.0f) : static_cast<float>(v) * 0.5f;
      }
      if (pass == 1) x[nn / 3] = std::nanf("");
      WkrsidNorms got_norms, want_norms;
      const CheckOut got = check_su24(n, f_, false, b, x, nullptr, nullptr, &got_norms, nullptr, &plan);
      const CheckOut want = check_su24(n, f_, false, b, x, nullptr, nullptr, &want_norms);
      EXPECT_TRUE(plan.made);
      EXPECT_EQ(plan.n, n);
      EXPECT_TRUE(same_bits(got.resid, want.resid));
      EXPECT_TRUE(same_bits(got.lhsabv, want.lhsabv));
      EXPECT_TRUE(same_bits(got.mxsleq, want.mxsleq));
      EXPECT_EQ(std::memcmp(got.lhsval.data(), want.lhsval.data(), nn * sizeof(double)), 0);
      EXPECT_EQ(std::memcmp(&got.sum, &want.sum, sizeof got.sum), 0);
      EXPECT_EQ(std::memcmp(&got.max, &want.max, sizeof got.max), 0);
      EXPECT_EQ(std::memcmp(&got_norms.maxres, &want_norms.maxres, sizeof got_norms.maxres), 0);
      EXPECT_EQ(std::memcmp(&got_norms.sumres, &want_norms.sumres, sizeof got_norms.sumres), 0);
    }
    if (c.fam == Family::arrow && c.zeros == 0) {
      EXPECT_GT(plan.heavy, 0);
      if (c.broken) {
        EXPECT_FALSE(plan.all_runs);
      } else {
        EXPECT_TRUE(plan.all_runs);
        EXPECT_GT(plan.runs, 0);
      }
    }
    if (c.zeros > 0) {
      EXPECT_TRUE(plan.zeros);
    }
  }
}

TEST_F(LuSolveTest, RefinedSolveBackwardError) {
  // One thread: the tiny parallel loops would only wait on busy cores.
  const int before = omp_get_max_threads();
  omp_set_num_threads(1);
  for (Family fam : {Family::economic, Family::arrow, Family::banded}) {
    const std::int32_t n = 250;
    Matrix m = generate(fam, n, 5);
    clean(m);
    factorise_matrix(m);
    const auto nn = static_cast<std::size_t>(n);
    dxinc1().numcvc = 1;
    dxinc1().cvctp = {'c'};
    dxinc1().endcmp = {n};
    for (bool trans : {false, true}) {
      const std::vector<float> b = rhs_for(n, trans ? 9 : 4);
      std::vector<float> x(nn), r(nn), w(4 * nn), y(nn), abrd(nn);
      std::vector<double> rd(nn);
      std::vector<std::int32_t> iw(nn);
      Mgmnz& z = mgmnz();
      WkrsidMatrix mat;
      mat.use48 = true;
      mat.coefor = z.eqcoef.data();
      mat.rowor = z.eqrow.data();
      mat.keep = f_.keep.data();
      mat.dkeep = 10 * n + 7;
      mat.ludecomposetranspose = trans;
      Su24Error error{};
      Su24Info info{};
      std::string e(70, ' ');
      const std::int32_t la = std::min(z.eqrow.size(), z.eqcoef.size());
      filetest::terminal_of([&] {
        m4828i("mgdx", n, mat, b.data(), x.data(), {r.data(), w.data(), y.data(), rd.data(), abrd.data(), iw.data()},
               "Cumulative solution", true, la, cntl_, icntl_, error, info, e);
      });
      const auto [om1, om2] = measures(m, b, x, trans);
      EXPECT_LE(std::max(om1, om2), 1e-6) << family_name(fam) << trans;
      EXPECT_EQ(info[0], 0);
    }
  }
  omp_set_num_threads(before);
}

}  // namespace
}  // namespace hv::lugen
