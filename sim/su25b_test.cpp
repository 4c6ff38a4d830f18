// Tests of the sparse block factorisation: factors of regular, partly dense
// and rank-deficient blocks checked by multiplying the packed part back and
// by solves in double; the interrupted factorisation resumed in grown
// arrays against one call with ample room; the exact need of switch 109;
// the repeat factorisations; the status returns and the stops; the trace
// lines; a cyclic chain whose search is as deep as the block; and the
// search orders kept from call to call against a call without them.
#include "sim/su25b.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/state.h"
#include "tests/lu/lu_test_support.h"
#include "tests/lu/su25_test_factors.h"

namespace hv {
namespace {

using su25test::DenseMat;

// A block by columns, 1-based positions.
struct Block {
  std::int32_t m = 0, n = 0, np = 0;
  std::vector<float> aa;
  std::vector<std::int32_t> irna, iptra;  // iptra: n+1 entries
  std::int32_t ne() const { return static_cast<std::int32_t>(aa.size()); }
  DenseMat dense() const {
    DenseMat d(m, n);
    for (std::int32_t j = 1; j <= n; ++j)
      for (std::int32_t p = iptra[j - 1]; p < iptra[j]; ++p) d(irna[p - 1], j) += aa[p - 1];
    return d;
  }
};

// The nonzeros of a dense matrix (and any entry of `keep_zero`).
Block from_dense(const DenseMat& d, std::int32_t np, const std::vector<std::pair<int, int>>& keep_zero = {}) {
  Block b;
  b.m = d.m;
  b.n = d.n;
  b.np = np;
  b.iptra.push_back(1);
  for (std::int32_t j = 1; j <= d.n; ++j) {
    for (std::int32_t i = 1; i <= d.m; ++i) {
      const bool kept = std::find(keep_zero.begin(), keep_zero.end(), std::make_pair(i, j)) != keep_zero.end();
      if (d(i, j) == 0.0f && !kept) continue;
      b.aa.push_back(d(i, j));
      b.irna.push_back(i);
    }
    b.iptra.push_back(static_cast<std::int32_t>(b.aa.size()) + 1);
  }
  return b;
}

// Column j holds rows j and j+1 (column n: rows n and 1): one strongly
// connected block whose last column reaches every earlier one in a chain.
Block cyclic_chain(std::int32_t n) {
  Block b;
  b.m = b.n = b.np = n;
  b.iptra.push_back(1);
  for (std::int32_t j = 1; j <= n; ++j) {
    if (j == n) {
      b.irna.push_back(1);
      b.aa.push_back(1.0f);
    }
    b.irna.push_back(j);
    b.aa.push_back(2.0f);
    if (j < n) {
      b.irna.push_back(j + 1);
      b.aa.push_back(1.0f);
    }
    b.iptra.push_back(static_cast<std::int32_t>(b.aa.size()) + 1);
  }
  return b;
}

// One factorisation: the arguments and what the calls leave in them.
struct Fac {
  Su25Cntl cntl{0.4f, 0.1f, 0.0f, 0.0f};
  Su25Icntl icntl{0, 0, 0, 3, 128, 0, 0};
  std::int32_t job = 1;
  std::vector<float> fact;
  std::vector<std::int32_t> irnf, iptrl, iptru, ip, iq{0};
  std::vector<float> w;
  std::vector<std::int32_t> iw;
  Su25Info info{};
  float rinfo = 0.0f;
  Su25HoldInt hi{};
  Su25HoldReal hr{};
  std::string errmes = std::string(70, ' ');
  std::int32_t keepslot = 0;

  Fac(const Block& b, std::int32_t lfact) {
    fact.assign(static_cast<std::size_t>(lfact), -5.5f);
    irnf.assign(static_cast<std::size_t>(lfact), -55);
    iptrl.assign(static_cast<std::size_t>(b.n), 0);
    iptru.assign(static_cast<std::size_t>(b.n), 0);
    ip.assign(static_cast<std::size_t>(b.m), 0);
    for (std::int32_t i = 0; i < b.m; ++i) ip[static_cast<std::size_t>(i)] = i + 1;
    w.assign(static_cast<std::size_t>(b.m), 0.0f);
    iw.assign(static_cast<std::size_t>(b.m + 2 * b.n), 0);
  }
  std::int32_t lfact() const { return static_cast<std::int32_t>(fact.size()); }

  void call(const Block& b) {
    su25bg(b.m, b.n, b.ne(), job, b.aa.data(), b.irna.data(), b.iptra.data(), cntl, icntl, ip.data(), iq.data(), b.np,
           lfact(), fact.data(), irnf.data(), iptrl.data(), iptru.data(), w.data(), iw.data(), info, rinfo,
           mmdebg, mgdebg().debg.data(), hi, hr, errmes, keepslot);
  }
  // New arrays of the given length keeping the first `keep` positions.
  void grow(std::int32_t length, std::int32_t keep) {
    std::vector<float> f(static_cast<std::size_t>(length), 7.75f);
    std::vector<std::int32_t> r(static_cast<std::size_t>(length), 77);
    std::copy(fact.begin(), fact.begin() + keep, f.begin());
    std::copy(irnf.begin(), irnf.begin() + keep, r.begin());
    fact.swap(f);
    irnf.swap(r);
  }
  // Last position of the factors.
  std::int64_t used(const Block& b) const {
    const std::int64_t if1 = iptrl[static_cast<std::size_t>(b.n - 1)] + 1;
    const std::int64_t mf = irnf[1], nf = b.n - b.np;
    return if1 - 1 + std::max(mf * nf, mf + nf);
  }
};

// Packed part multiplied back: column j of A on the rows of the packed
// pivots (and on every row for j <= NP) is sum of Lhat(:,i) U(i,j).
void expect_packed_part_multiplies_back(const Block& b, const Fac& r) {
  const DenseMat a = b.dense();
  std::vector<std::int32_t> prow(static_cast<std::size_t>(b.n) + 1, 0);
  std::vector<bool> pivoted(static_cast<std::size_t>(b.m) + 1, false);
  auto at = [](std::int64_t p) { return static_cast<std::size_t>(p - 1); };
  double amax = 0.0;
  for (float v : a.v) amax = std::max(amax, std::fabs(static_cast<double>(v)));
  for (std::int32_t j = 1; j <= b.np; ++j) {
    const std::int64_t u = r.iptru[static_cast<std::size_t>(j - 1)], l = r.iptrl[static_cast<std::size_t>(j - 1)];
    if (l > u) {
      prow[static_cast<std::size_t>(j)] = r.irnf[at(u + 1)];
      pivoted[static_cast<std::size_t>(r.irnf[at(u + 1)])] = true;
    }
  }
  for (std::int32_t j = 1; j <= b.n; ++j) {
    std::vector<double> col(static_cast<std::size_t>(b.m) + 1, 0.0);
    auto add_l = [&](std::int32_t i, double uij) {
      const std::int64_t u = r.iptru[static_cast<std::size_t>(i - 1)], l = r.iptrl[static_cast<std::size_t>(i - 1)];
      col[static_cast<std::size_t>(r.irnf[at(u + 1)])] += uij / r.fact[at(u + 1)];
      for (std::int64_t q = u + 2; q <= l; ++q) col[static_cast<std::size_t>(r.irnf[at(q)])] += uij * r.fact[at(q)];
    };
    const std::int64_t first = j == 1 ? 3 : r.iptrl[static_cast<std::size_t>(j - 2)] + 1;
    for (std::int64_t q = first; q <= r.iptru[static_cast<std::size_t>(j - 1)]; ++q) {
      const std::int32_t i = r.irnf[at(q)];
      ASSERT_GE(i, 1);
      ASSERT_LT(i, j);
      ASSERT_NE(prow[static_cast<std::size_t>(i)], 0) << "U entry of a column without a pivot";
      add_l(i, r.fact[at(q)]);
    }
    if (j <= b.np && prow[static_cast<std::size_t>(j)] != 0) add_l(j, 1.0);
    for (std::int32_t i = 1; i <= b.m; ++i) {
      if (j > b.np && !pivoted[static_cast<std::size_t>(i)]) continue;
      if (j <= b.np && prow[static_cast<std::size_t>(j)] == 0 && !pivoted[static_cast<std::size_t>(i)]) continue;
      EXPECT_NEAR(col[static_cast<std::size_t>(i)], a(i, j), 1e-5 * amax) << "row " << i << " column " << j;
    }
  }
}

// Normwise backward errors of solves through the factors, both ways.
void expect_solves(const Block& b, const Fac& r) {
  const DenseMat a = b.dense();
  for (const bool trans : {false, true}) {
    SCOPED_TRACE(trans ? "transposed" : "plain");
    std::vector<float> xt(static_cast<std::size_t>(b.n));
    for (std::int32_t j = 0; j < b.n; ++j) xt[static_cast<std::size_t>(j)] = 1.0f + 0.3f * static_cast<float>(j % 5);
    std::vector<float> rhs(static_cast<std::size_t>(b.m), 0.0f);
    for (std::int32_t i = 1; i <= b.m; ++i) {
      double s = 0;
      for (std::int32_t j = 1; j <= b.n; ++j) s += static_cast<double>(trans ? a(j, i) : a(i, j)) * xt[j - 1];
      rhs[static_cast<std::size_t>(i - 1)] = static_cast<float>(s);
    }
    std::vector<float> x(static_cast<std::size_t>(b.n)), w(static_cast<std::size_t>(b.m));
    Su25Icntl icntl{0, 0, 0, 0, 128, 0, 0};
    Su25Info info{};
    const std::int32_t iq = 0;
    su25c(b.m, b.n, icntl, &iq, b.np, trans, r.lfact(), r.fact.data(), r.irnf.data(), r.iptrl.data(), r.iptru.data(),
          rhs.data(), x.data(), w.data(), info);
    EXPECT_LE(su25test::backward_error(a, x, rhs, trans), 1e-5);
  }
}

class Su25bTest : public lutest::LuWorkspaceTest {};

TEST_F(Su25bTest, BlocksFactoriseAndSolve) {
  struct Case {
    const char* name;
    std::int32_t n, np;
    double zeros;
    float u;
    std::int32_t icntl5;
  };
  const std::vector<Case> cases = {
      {"all packed", 40, 40, 0.85, 0.1f, 128},  {"dense tail", 40, 25, 0.8, 0.1f, 128},
      {"all dense", 30, 0, 0.5, 0.1f, 1},       {"strict pivoting", 40, 40, 0.85, 1.0f, 0},
      {"one column", 1, 1, 0.0, 0.1f, 128},     {"threshold 0", 25, 20, 0.7, 0.0f, 2},
      {"wide blocks", 60, 30, 0.9, 0.5f, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Block b = from_dense(su25test::random_mat(c.n, c.n, static_cast<std::uint32_t>(c.n * 7 + c.np), c.zeros, 1.5f),
                               c.np);
    Fac r(b, 4 * b.ne() + 6 * b.n * b.n + 10);
    r.cntl[1] = c.u;
    r.icntl[4] = c.icntl5;
    r.call(b);
    ASSERT_EQ(r.info[0], 0);
    EXPECT_EQ(r.info[4], c.n);
    EXPECT_EQ(r.info[6], r.irnf[1]);
    EXPECT_EQ(r.info[6], c.n - c.np);
    EXPECT_EQ(r.fact[0], 0.0f);
    EXPECT_EQ(r.irnf[0], 0);
    EXPECT_GE(r.info[3], r.used(b));
    if (c.n > 1) {
      EXPECT_GT(r.rinfo, 0.0f);
    }
    EXPECT_EQ(r.hi[0], 0);
    std::vector<std::int32_t> sorted = r.ip;
    std::sort(sorted.begin(), sorted.end());
    for (std::int32_t i = 0; i < b.m; ++i) EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i + 1);
    expect_packed_part_multiplies_back(b, r);
    expect_solves(b, r);
  }
}

// Columns 3 and 7 are equal: one column has no pivot. In the packed part
// its rows go to the dense part; in the dense part the kernel finds it.
TEST_F(Su25bTest, DependentColumnLowersTheRank) {
  for (const std::int32_t np : {10, 5}) {
    SCOPED_TRACE(np);
    DenseMat d = su25test::random_mat(10, 10, 3, 0.3, 2.0f);
    for (std::int32_t i = 1; i <= 10; ++i) d(i, 7) = d(i, 3);
    const Block b = from_dense(d, np);
    Fac r(b, 1000);
    r.cntl[3] = 1e-4f;  // rounding leaves the dependent column tiny, not zero
    r.call(b);
    EXPECT_EQ(r.info[0], 1);
    EXPECT_EQ(r.info[4], 9);
    if (np == 10) {
      EXPECT_EQ(r.irnf[1], 1);  // the row left without a pivot
      EXPECT_EQ(r.iptrl[6], r.iptru[6]);
    }
    expect_packed_part_multiplies_back(b, r);
  }
}

// The pivot of a column is the earliest row in the recommended order whose
// magnitude is within u = 0.1 of the column's largest, also where a row
// within the threshold of the magnitudes before it falls outside it once a
// larger one follows.
TEST_F(Su25bTest, PivotIsTheEarliestRowWithinTheThreshold) {
  struct Case {
    const char* name;
    std::array<float, 3> first;  // column 1, rows 1..3
    std::vector<std::int32_t> ip;
    std::int32_t pivot;
  };
  const std::vector<Case> cases = {
      {"the earliest row too small once a larger follows", {1.0f, 100.0f, 0.5f}, {1, 2, 3}, 2},
      {"two rows too small, the last within", {1.0f, -5.0f, 100.0f}, {1, 2, 3}, 3},
      {"the earliest row within", {20.0f, -100.0f, 50.0f}, {1, 2, 3}, 1},
      {"rows in reversed order", {100.0f, 1.0f, 50.0f}, {3, 2, 1}, 3},
      {"a later row earlier in the order, then too small", {2.0f, 1.0f, -30.0f}, {2, 1, 3}, 3},
      {"the row of the largest earliest", {0.5f, 4.0f, 3.0f}, {3, 1, 2}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DenseMat d(3, 3);
    for (std::int32_t i = 1; i <= 3; ++i) d(i, 1) = c.first[static_cast<std::size_t>(i - 1)];
    d(1, 2) = 1.0f, d(2, 2) = 2.0f, d(3, 2) = 3.0f;
    d(1, 3) = 4.0f, d(2, 3) = 5.0f, d(3, 3) = 7.0f;
    const Block b = from_dense(d, 3);
    Fac r(b, 200);
    r.ip = c.ip;
    r.call(b);
    ASSERT_GE(r.info[0], 0);
    const auto at = std::find(r.ip.begin(), r.ip.end(), 1);
    EXPECT_EQ(at - r.ip.begin() + 1, c.pivot);
  }
}

// On return ip gives each row its position in the pivot order, read here
// from the stored factors: the pivot rows of the packed columns in column
// order, then the rows of the dense part as stored behind the packed
// factors. Cases with every packed pivot found (with and without a dense
// part, more rows than columns, a recommended order, a repeat call) and
// with a packed column left without one.
TEST_F(Su25bTest, PivotOrderPositionsFollowTheFactors) {
  struct Case {
    const char* name;
    std::int32_t m, n, np;
    bool reversed_order;  // the recommended row order m..1
    bool dependent;       // column 7 a copy of column 3
    bool repeat;          // a job 2 call after the first
  };
  const std::vector<Case> cases = {
      {"all packed", 12, 12, 12, false, false, false},
      {"dense tail", 12, 12, 8, false, false, false},
      {"more rows than columns", 15, 10, 10, false, false, false},
      {"recommended order", 12, 12, 9, true, false, false},
      {"a packed column without a pivot", 12, 12, 12, false, true, false},
      {"without a pivot, dense tail", 12, 12, 9, true, true, false},
      {"repeat call", 12, 12, 8, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DenseMat d = su25test::random_mat(c.m, c.n, static_cast<std::uint32_t>(c.m * 5 + c.np), 0.5, 2.0f);
    if (c.dependent)
      for (std::int32_t i = 1; i <= c.m; ++i) d(i, 7) = d(i, 3);
    const Block b = from_dense(d, c.np);
    Fac r(b, 4000);
    r.cntl[3] = 1e-4f;
    if (c.reversed_order)
      for (std::int32_t i = 0; i < b.m; ++i) r.ip[static_cast<std::size_t>(i)] = b.m - i;
    r.call(b);
    if (c.repeat) {
      r.job = 2;
      r.call(b);
    }
    ASSERT_GE(r.info[0], 0);
    std::vector<std::int32_t> want(static_cast<std::size_t>(b.m), 0);
    std::int32_t at = 0;
    for (std::int32_t j = 1; j <= b.np; ++j) {
      const std::int32_t lend = r.iptrl[static_cast<std::size_t>(j - 1)], uend = r.iptru[static_cast<std::size_t>(j - 1)];
      if (lend > uend) want[static_cast<std::size_t>(r.irnf[static_cast<std::size_t>(uend)] - 1)] = ++at;
    }
    const std::int32_t dense_rows = r.irnf[1];
    EXPECT_EQ(at + dense_rows, b.m);
    EXPECT_EQ(at < b.np, c.dependent);
    const std::int32_t first = r.iptrl[static_cast<std::size_t>(b.n - 1)];  // position before the dense part, from 0
    for (std::int32_t k = 0; k < dense_rows; ++k)
      want[static_cast<std::size_t>(r.irnf[static_cast<std::size_t>(first + k)] - 1)] = ++at;
    EXPECT_EQ(r.ip, want);
  }
}

TEST_F(Su25bTest, SmallEntriesAreDroppedAndCounted) {
  DenseMat d = su25test::random_mat(12, 12, 9, 0.6, 2.0f);
  d(5, 2) = 1e-5f;
  d(9, 11) = -2e-5f;
  const Block b = from_dense(d, 12);
  Fac r(b, 1000);
  r.cntl[2] = 1e-4f;
  r.call(b);
  EXPECT_EQ(r.info[0], 0);
  EXPECT_GE(r.info[5], 1);
  EXPECT_EQ(r.irnf[0], r.info[5]);
  EXPECT_EQ(r.fact[0], 1e-4f);
  // A repeat on factors that dropped entries is refused.
  r.job = 2;
  r.call(b);
  EXPECT_EQ(r.info[0], -6);
}

// Started with little room, the factorisation returns 11 again and again;
// resumed in longer arrays it ends with the factors, info and rinfo of one
// call with ample room.
TEST_F(Su25bTest, InterruptedFactorisationResumesToTheSameFactors) {
  const Block b = from_dense(su25test::random_mat(60, 60, 5, 0.9, 2.0f), 45);
  Fac ample(b, 20000);
  ample.call(b);
  ASSERT_EQ(ample.info[0], 0);
  const std::int64_t end = ample.used(b);
  for (const bool exact : {true, false}) {
    SCOPED_TRACE(exact ? "grown to the need" : "grown by half");
    Fac r(b, std::max(b.m, b.ne() + 2));
    r.call(b);
    std::int32_t returns = 0;
    while (r.info[0] == 11) {
      ++returns;
      EXPECT_EQ(r.hi[0], 1);
      EXPECT_EQ(r.hi[33], r.lfact());
      EXPECT_GT(r.hi[32], r.hi[33]);
      const std::int32_t len = exact ? r.hi[32] : std::max(r.hi[32], r.lfact() * 3 / 2);
      r.grow(len, r.hi[33]);
      r.call(b);
    }
    EXPECT_GE(returns, exact ? 5 : 2);
    ASSERT_EQ(r.info[0], 0);
    EXPECT_EQ(r.hi[0], 0);
    EXPECT_EQ(r.info, ample.info);
    EXPECT_EQ(r.rinfo, ample.rinfo);
    EXPECT_EQ(r.iptrl, ample.iptrl);
    EXPECT_EQ(r.iptru, ample.iptru);
    EXPECT_EQ(r.ip, ample.ip);
    EXPECT_TRUE(std::equal(r.irnf.begin(), r.irnf.begin() + end, ample.irnf.begin()));
    EXPECT_TRUE(std::equal(r.fact.begin(), r.fact.begin() + end, ample.fact.begin()));
  }
  // info(4) is the exact need: one position less interrupts.
  Fac fits(b, ample.info[3]);
  fits.call(b);
  EXPECT_EQ(fits.info[0], 0);
  Fac short_one(b, ample.info[3] - 1);
  short_one.call(b);
  while (short_one.info[0] == 11 && short_one.hi[32] < ample.info[3]) {
    short_one.grow(short_one.hi[32], short_one.hi[33]);
    short_one.call(b);
  }
  EXPECT_EQ(short_one.info[0], 11);
  EXPECT_EQ(short_one.hi[32], ample.info[3]);
}

TEST_F(Su25bTest, Switch109ReturnsTheNeedInstead) {
  const Block b = from_dense(su25test::random_mat(50, 50, 8, 0.85, 2.0f), 35);
  Fac ample(b, 20000);
  ample.call(b);
  mgdebg().at(109) = 1;
  Fac r(b, b.ne() + 2);
  r.hi.fill(0);
  r.call(b);
  EXPECT_EQ(r.info[0], -3);
  EXPECT_EQ(r.info[3], ample.info[3]);
  EXPECT_EQ(r.info[4], ample.info[4]);
  EXPECT_EQ(r.hi, Su25HoldInt{});
}

TEST_F(Su25bTest, StatusReturns) {
  const Block good = from_dense(su25test::random_mat(5, 5, 1, 0.0, 1.0f), 5);
  Block dup = good;
  dup.irna[1] = dup.irna[0];  // column 1 names row 1 twice
  Block apart = good;
  apart.irna[8] = apart.irna[5];  // column 2 names row 1 again after rows 2 and 3
  struct Case {
    const char* name;
    const Block* b;
    std::int32_t m, n, ne, job, np, lfact;
    std::int32_t info1, info4;
  };
  const std::vector<Case> cases = {
      {"m 0", &good, 0, 5, 25, 1, 5, 100, -1, 0},   {"n 0", &good, 5, 0, 25, 1, 5, 100, -1, 0},
      {"ne 0", &good, 5, 5, 0, 1, 5, 100, -2, 0},   {"lfact below ne+2", &good, 5, 5, 25, 1, 5, 26, -3, 27},
      {"duplicate", &dup, 5, 5, 25, 1, 5, 100, -4, 27}, {"duplicate apart", &apart, 5, 5, 25, 1, 5, 100, -4, 27},
      {"job 4", &good, 5, 5, 25, 4, 5, 100, -5, 0},
      {"np n+1", &good, 5, 5, 25, 1, 6, 100, -7, 0},    {"np -1", &good, 5, 5, 25, 1, -1, 100, -7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fac r(*c.b, c.lfact);
    r.info.fill(0);
    su25bg(c.m, c.n, c.ne, c.job, c.b->aa.data(), c.b->irna.data(), c.b->iptra.data(), r.cntl, r.icntl, r.ip.data(),
           r.iq.data(), c.np, c.lfact, r.fact.data(), r.irnf.data(), r.iptrl.data(), r.iptru.data(), r.w.data(),
           r.iw.data(), r.info, r.rinfo, mmdebg, mgdebg().debg.data(), r.hi, r.hr, r.errmes);
    EXPECT_EQ(r.info[0], c.info1);
    EXPECT_EQ(r.info[3], c.info4);
  }
  // Rows out of order in columns 2 and 4 (the values move with them) but
  // none twice: the same matrix, factorised.
  Block shuffled = good;
  for (const std::int32_t at : {5, 15}) {
    std::swap(shuffled.irna[at], shuffled.irna[at + 2]);
    std::swap(shuffled.aa[at], shuffled.aa[at + 2]);
  }
  Fac r(shuffled, 100);
  r.call(shuffled);
  EXPECT_EQ(r.info[0], 0);
  EXPECT_EQ(r.info[4], 5);
}

// A row named twice in a column is refused however the columns lie:
// column c holding the positions from its start up to the next column's
// (the last up to ne), starts in order or falling (columns then empty or
// overlapping), with empty columns, with entries before the first start
// (in no column), with a repeat at either end of the entries, and the same
// row across a column boundary (no repeat).
TEST_F(Su25bTest, RepeatedRowsFoundHoweverTheColumnsLie) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> irna, starts;
    bool repeated;
  };
  const std::vector<Case> cases = {
      {"in order, none twice", {1, 2, 3, 1, 2, 3, 2, 3}, {1, 4, 7}, false},
      {"the last entry repeats the one before", {1, 2, 3, 1, 2, 1, 3, 3}, {1, 4, 6}, true},
      {"the first entry repeated", {2, 2, 3, 1, 2, 3}, {1, 4, 6}, true},
      {"a repeat after a descent", {1, 2, 3, 3, 1, 3, 2}, {1, 4, 7}, true},
      {"rows out of order, none twice", {3, 1, 2, 2, 1, 3}, {1, 4, 6}, false},
      {"the same row across each boundary", {1, 3, 3, 3, 2}, {1, 3, 4}, false},
      {"starts falling, columns overlapping", {1, 2, 3, 1}, {1, 3, 2}, false},
      {"starts falling, a repeat", {1, 2, 2}, {3, 1, 2}, true},
      {"an empty column, none twice", {1, 2, 2, 3}, {1, 3, 3}, false},
      {"an empty column, then a repeat", {1, 2, 3, 3}, {1, 3, 3}, true},
      {"an empty first column", {1, 2, 3, 1, 3}, {1, 1, 4}, false},
      {"the last column empty", {1, 2, 3, 1, 2, 3}, {1, 4, 7}, false},
      {"repeats before the first start", {2, 2, 1, 1, 2, 3, 1, 3, 2}, {4, 7, 9}, false},
      {"one column", {1, 2, 3}, {1}, false},
      {"one column, a repeat", {1, 3, 3}, {1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Block b;
    b.m = 3;
    b.n = b.np = static_cast<std::int32_t>(c.starts.size());
    b.irna = c.irna;
    b.aa.assign(c.irna.size(), 1.0f);
    b.iptra = c.starts;
    b.iptra.push_back(b.ne() + 1);
    Fac r(b, 100);
    r.call(b);
    EXPECT_EQ(r.info[0] == -4, c.repeated) << r.info[0];
  }
}

// A repeat on the pattern of the first factorisation: same factors up to
// rounding on scaled values; a pivot made zero ends it with -(7+K).
TEST_F(Su25bTest, RepeatFactorisation) {
  const Block b = from_dense(su25test::random_mat(40, 40, 12, 0.85, 2.0f), 30);
  Fac r(b, 20000);
  r.call(b);
  ASSERT_EQ(r.info[0], 0);
  const Fac first = r;
  r.job = 2;
  r.call(b);
  EXPECT_EQ(r.info[0], 0);
  EXPECT_EQ(r.info[4], first.info[4]);
  EXPECT_EQ(r.iptrl, first.iptrl);
  EXPECT_EQ(r.iptru, first.iptru);
  const std::int64_t end = first.used(b);
  for (std::int64_t p = 0; p < end; ++p) {
    EXPECT_EQ(r.irnf[static_cast<std::size_t>(p)], first.irnf[static_cast<std::size_t>(p)]) << p;
    EXPECT_NEAR(r.fact[static_cast<std::size_t>(p)], first.fact[static_cast<std::size_t>(p)],
                1e-4 * (1.0 + std::fabs(first.fact[static_cast<std::size_t>(p)])))
        << p;
  }
  expect_solves(b, r);
  // New values on the same pattern solve as well.
  Block b2 = b;
  for (std::size_t k = 0; k < b2.aa.size(); ++k) b2.aa[k] *= 1.0f + 0.01f * static_cast<float>(k % 5);
  r.call(b2);
  EXPECT_EQ(r.info[0], 0);
  expect_solves(b2, r);
  // Column 9 all zero: its pivot is zero.
  Block b3 = b;
  for (std::int32_t p = b3.iptra[8]; p < b3.iptra[9]; ++p) b3.aa[static_cast<std::size_t>(p - 1)] = 0.0f;
  r.call(b3);
  EXPECT_EQ(r.info[0], -(7 + 9));
  // The work vector is left clean for the next call.
  EXPECT_TRUE(std::all_of(r.w.begin(), r.w.end(), [](float v) { return v == 0.0f; }));
}

// A second call on a block kept from a first one, against the same call
// with nothing kept: the same factors, positions, info, rinfo and lines,
// and the kept search orders taken for the columns the records allow.
TEST_F(Su25bTest, KeptSearchOrdersGiveTheFactorsOfAFreshSearch) {
  const DenseMat base = su25test::random_mat(40, 40, 12, 0.85, 2.0f);
  constexpr std::int32_t kNp = 30, kAmple = 20000;
  auto moved = [](DenseMat d) {
    for (std::int32_t i = 1; i <= d.m; ++i) d.v[static_cast<std::size_t>(i)] *= 1.01f;
    for (std::size_t k = 0; k < d.v.size(); ++k) d.v[k] *= 1.0f + 0.001f * static_cast<float>(k % 7);
    return d;
  };
  // Row r of column c moved to the first row not in the column.
  auto move_row = [](DenseMat d, std::int32_t c) {
    std::int32_t from = 0, to = 0;
    for (std::int32_t i = 1; i <= d.m; ++i) {
      if (i == c) continue;
      if (d(i, c) != 0.0f && from == 0) from = i;
      if (d(i, c) == 0.0f && to == 0) to = i;
    }
    d(to, c) = d(from, c);
    d(from, c) = 0.0f;
    return d;
  };
  struct Case {
    const char* name;
    std::function<DenseMat()> second;
    std::int32_t reused_lo, reused_hi;  // columns that take a kept order
    float drop_first = 0.0f, drop_second = 0.0f;
    std::vector<std::int32_t> iq_first{0}, iq_second{0};
    std::int32_t lfact = kAmple;
    std::int64_t bound = Su25Keep{}.bound;
    std::int32_t np = kNp;
  };
  // A row of column 20 not pivoted before it, made to dominate there.
  Fac plain(from_dense(moved(base), kNp), kAmple);
  plain.call(from_dense(moved(base), kNp));
  ASSERT_EQ(plain.info[4], 40);
  std::int32_t later_row = 0;
  for (std::int32_t i = 1; i <= 40 && later_row == 0; ++i)
    if (moved(base)(i, 20) != 0.0f && plain.ip[static_cast<std::size_t>(i - 1)] > 20) later_row = i;
  ASSERT_NE(later_row, 0);
  std::vector<std::int32_t> reversed;
  for (std::int32_t j = 40; j >= 1; --j) reversed.push_back(j);
  std::vector<std::int32_t> reversed_but_last = reversed;
  std::swap(reversed_but_last[38], reversed_but_last[39]);
  const std::vector<Case> cases = {
      {"values moved, every pivot kept", [&] { return moved(base); }, 40, 40},
      {"pivot of column 20 moved",
       [&] {
         DenseMat d = moved(base);
         d(later_row, 20) *= 1e4f;
         return d;
       },
       20, 20},
      {"a row of column 25 moved", [&] { return move_row(moved(base), 25); }, 24, 24},
      {"a row of the last column moved", [&] { return move_row(moved(base), 40); }, 39, 39},
      {"an entry added in column 31",
       [&] {
         DenseMat d = moved(base);
         for (std::int32_t i = 1; i <= d.m; ++i)
           if (d(i, 31) == 0.0f) {
             d(i, 31) = 0.5f;
             break;
           }
         return d;
       },
       30, 30},
      {"a duplicated entry refused", [&] { return base; }, 0, 0},
      {"the same drops", [&] { return base; }, 40, 40, 0.02f, 0.02f},
      {"other drops", [&] { return base; }, 1, 39, 0.02f, 0.2f},
      {"dropping only on the second call", [&] { return base; }, 1, 39, 0.0f, 0.2f},
      {"columns in a given order", [&] { return moved(base); }, 40, 40, 0.0f, 0.0f, reversed, reversed},
      {"the column order changed at the end", [&] { return moved(base); }, 38, 38, 0.0f, 0.0f, reversed,
       reversed_but_last},
      {"resumed after growths", [&] { return moved(base); }, 1, 39, 0.0f, 0.0f, {0}, {0}, 300},
      {"over the bound", [&] { return moved(base); }, 0, 0, 0.0f, 0.0f, {0}, {0}, kAmple, 100},
      // Every column packed: the need before each column sets info(4).
      {"no dense part", [&] { return moved(base); }, 40, 40, 0.0f, 0.0f, {0}, {0}, kAmple, Su25Keep{}.bound, 40},
      {"no dense part, resumed", [&] { return moved(base); }, 1, 39, 0.0f, 0.0f, {0}, {0}, 300, Su25Keep{}.bound,
       40},
  };
  // With the trace lines, and without them (a run of columns on their kept
  // orders then goes its own way).
  for (const bool traced : {true, false}) {
    mgdebg().at(20) = traced ? 1 : 0;
    mgdebg().at(27) = traced ? 1 : 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (traced ? ", traced" : ""));
      const bool duplicate = std::string(c.name) == "a duplicated entry refused";
      su25_keep_clear();
      su25_keep().bound = c.bound;
      const Block b0 = from_dense(base, c.np);
      Fac first(b0, kAmple);
      first.keepslot = 3;
      first.cntl[2] = c.drop_first;
      first.iq = c.iq_first;
      first.call(b0);
      ASSERT_EQ(first.info[0], 0);
      Block b1 = from_dense(c.second(), c.np);
      if (duplicate) b1.irna[b1.iptra[10]] = b1.irna[b1.iptra[10] - 1];  // column 11 names a row twice
      auto run = [&](Fac& r, std::int32_t& reused) {
        r.keepslot = 3;
        r.cntl[2] = c.drop_second;
        r.iq = c.iq_second;
        return lines_of([&] {
          r.call(b1);
          reused = su25_keep().reused;
          while (r.info[0] == 11) {
            r.grow(std::max(r.hi[32], r.lfact() * 3 / 2), r.hi[33]);
            r.call(b1);
            EXPECT_EQ(su25_keep().reused, 0);
          }
        });
      };
      Fac kept(b1, c.lfact);
      std::int32_t reused = 0;
      const auto kept_lines = run(kept, reused);
      EXPECT_GE(reused, c.reused_lo);
      EXPECT_LE(reused, c.reused_hi);
      su25_keep_clear();
      Fac fresh(b1, kAmple);
      std::int32_t none = 0;
      const auto fresh_lines = run(fresh, none);
      EXPECT_EQ(none, 0);
      EXPECT_EQ(kept.info, fresh.info);
      if (duplicate) {
        EXPECT_EQ(kept.info[0], -4);
        continue;
      }
      ASSERT_GE(kept.info[0], 0);
      EXPECT_EQ(kept.rinfo, fresh.rinfo);
      EXPECT_EQ(kept.iptrl, fresh.iptrl);
      EXPECT_EQ(kept.iptru, fresh.iptru);
      EXPECT_EQ(kept.ip, fresh.ip);
      const std::int64_t end = fresh.used(b1);
      EXPECT_TRUE(std::equal(kept.irnf.begin(), kept.irnf.begin() + end, fresh.irnf.begin()));
      EXPECT_TRUE(std::equal(kept.fact.begin(), kept.fact.begin() + end, fresh.fact.begin()));
      EXPECT_EQ(kept_lines, fresh_lines);
    }
  }
  su25_keep_clear();
  su25_keep().bound = Su25Keep{}.bound;
}

// Calls one after the other on one block: a kept pattern skips the
// repeated-rows pass yet starts from the marks the pass leaves (iw filled
// with a column number past the block before each call); records are made
// on the first call and on an unchanged pattern, anew from the first column
// whose pivot differs; on a changed pattern only the leading unchanged
// columns take theirs. Each call gives the factors of a call keeping
// nothing.
TEST_F(Su25bTest, KeptRecordsFromCallToCall) {
  const DenseMat d = su25test::random_mat(40, 40, 12, 0.85, 2.0f);
  const Block b = from_dense(d, 30);
  // A row of column 20 not pivoted before it made to dominate there: the
  // pivot of column 20 moves.
  Fac first(b, 20000);
  first.call(b);
  DenseMat ds = d;
  std::int32_t later_row = 1;
  while (d(later_row, 20) == 0.0f || first.ip[static_cast<std::size_t>(later_row - 1)] <= 20) ++later_row;
  ds(later_row, 20) *= 1e4f;
  const Block scaled = from_dense(ds, 30);
  DenseMat dm = d;  // the first entry of column 25 below its diagonal moved down
  std::int32_t from = 26;
  while (dm(from, 25) == 0.0f) ++from;
  std::int32_t to = from + 1;
  while (dm(to, 25) != 0.0f) ++to;
  dm(to, 25) = dm(from, 25);
  dm(from, 25) = 0.0f;
  const Block moved = from_dense(dm, 30);
  struct Call {
    const Block* block;
    std::int32_t reused_lo, reused_hi;
    bool checked;
  };
  const std::vector<Call> calls = {{&b, 0, 0, true},       {&b, 40, 40, false},      {&scaled, 20, 20, false},
                                   {&scaled, 40, 40, false}, {&moved, 24, 24, true}, {&moved, 24, 24, false},
                                   {&moved, 40, 40, false}};
  su25_keep_clear();
  Fac r(b, 20000);
  r.keepslot = 1;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    const Block& blk = *calls[i].block;
    std::fill(r.iw.begin(), r.iw.end(), 99);
    const std::vector<std::int32_t> ip_in = r.ip;
    r.call(blk);
    EXPECT_EQ(su25_keep().rows_checked, calls[i].checked);
    EXPECT_GE(su25_keep().reused, calls[i].reused_lo);
    EXPECT_LE(su25_keep().reused, calls[i].reused_hi);
    Fac plain(blk, 20000);
    plain.ip = ip_in;
    plain.call(blk);
    EXPECT_EQ(r.info, plain.info);
    EXPECT_EQ(r.rinfo, plain.rinfo);
    EXPECT_EQ(r.iptrl, plain.iptrl);
    EXPECT_EQ(r.iptru, plain.iptru);
    EXPECT_EQ(r.ip, plain.ip);
    EXPECT_TRUE(std::equal(r.fact.begin(), r.fact.begin() + plain.used(blk), plain.fact.begin()));
    EXPECT_TRUE(std::equal(r.irnf.begin(), r.irnf.begin() + plain.used(blk), plain.irnf.begin()));
  }
  // Another slot keeps its own block.
  Fac other(b, 20000);
  other.keepslot = 2;
  other.call(b);
  EXPECT_TRUE(su25_keep().rows_checked);
  EXPECT_EQ(su25_keep().reused, 0);
  su25_keep_clear();
}

// The last column of a cyclic chain reaches all others through one path:
// the search goes n deep, on the explicit stack.
TEST_F(Su25bTest, CyclicChainSearchesAMillionDeep) {
  const std::int32_t n = 1000000;
  const Block b = cyclic_chain(n);
  Fac r(b, 3 * b.ne() + 3 * n);
  r.call(b);
  ASSERT_EQ(r.info[0], 0);
  EXPECT_EQ(r.info[4], n);
  // The last column holds a U entry for every earlier column.
  EXPECT_EQ(r.iptru[static_cast<std::size_t>(n - 1)] - r.iptrl[static_cast<std::size_t>(n - 2)], n - 1);
  // x = 1 solves A x = row sums.
  std::vector<float> rhs(static_cast<std::size_t>(n), 3.0f), x(static_cast<std::size_t>(n)),
      w(static_cast<std::size_t>(n));
  Su25Icntl icntl{0, 0, 0, 0, 128, 0, 0};
  Su25Info info{};
  const std::int32_t iq = 0;
  su25c(n, n, icntl, &iq, n, false, r.lfact(), r.fact.data(), r.irnf.data(), r.iptrl.data(), r.iptru.data(),
        rhs.data(), x.data(), w.data(), info);
  double err = 0;
  for (float v : x) err = std::max(err, std::fabs(v - 1.0));
  EXPECT_LE(err, 1e-4);
}

TEST_F(Su25bTest, TraceLines) {
  // Switch 20 every 50 columns; switch 27 when row 1 fails the threshold.
  const Block chain = cyclic_chain(120);
  mgdebg().at(20) = 1;
  Fac r(chain, 2000);
  const auto lines = lines_of([&] { r.call(chain); });
  // Columns 1..K-1 hold two positions each, so the need before column K
  // is 2 + 2(K-1) + 121 with the m+1 positions the column may take, and at
  // least NE+2 = 242.
  EXPECT_EQ(lines, (std::vector<std::string>{" SU25BG. When K=50, INFO(4)=242", " SU25BG. When K=100, INFO(4)=321"}));
  mgdebg().at(20) = 0;
  mgdebg().at(27) = 1;
  DenseMat d(3, 3);
  d(1, 1) = 0.01f;
  d(2, 1) = 1.0f;
  d(2, 2) = 1.0f;
  d(3, 2) = 1.0f;
  d(3, 3) = 1.0f;
  d(1, 3) = 1.0f;
  const Block b = from_dense(d, 3);
  Fac t(b, 100);
  t.cntl[1] = 0.5f;
  const auto l27 = lines_of([&] { t.call(b); });
  ASSERT_FALSE(l27.empty());
  EXPECT_EQ(l27[0], "  [SU25BG. Recommended pivot number 1 changed to be in row 2.]");
  EXPECT_EQ(t.info[0], 0);
}

// ---- stops ------------------------------------------------------------------

class Su25bStopTest : public Su25bTest {
 protected:
  // Internal errors end with status 4, the user class with 1.
  void expect_stop(const std::function<void()>& f, const std::string& tag, const std::string& message,
                   const std::vector<std::string>& lines_before = {}, int status = 4) {
    HV_EXPECT_EXIT_CAPTURED(f(), status, tag);
    const auto out = testing_child::read_captured(tag).out;
    EXPECT_NE(out.find(message), std::string::npos) << out;
    std::size_t at = 0;
    for (const std::string& l : lines_before) {
      const std::size_t found = out.find(l, at);
      EXPECT_NE(found, std::string::npos) << l << "\n" << out;
      if (found != std::string::npos) at = found;
    }
  }
};

TEST_F(Su25bStopTest, ResumeStops) {
  const Block b = from_dense(su25test::random_mat(30, 30, 2, 0.8, 2.0f), 20);
  auto interrupted = [&b] {
    Fac r(b, b.ne() + 2);
    r.call(b);
    EXPECT_EQ(r.info[0], 11);
    return r;
  };
  expect_stop(
      [&] {
        Fac r = interrupted();
        r.call(b);
      },
      "same", "E-Expect LFACTExtra > 0",
      {"[SU25BG. LFACT=" + std::to_string(b.ne() + 2) + ", PreviousLFACT=" + std::to_string(b.ne() + 2) + ".]"});
  expect_stop(
      [&] {
        Fac r = interrupted();
        r.grow(r.hi[32] - 1, r.hi[33]);
        r.call(b);
      },
      "short", "E-Reallocation does not solve problem");
  expect_stop(
      [&] {
        Fac r(b, 1000);
        r.hi[0] = 2;
        r.call(b);
      },
      "hold1", "E-Unexpected value of HoldInt50B(1)");
  expect_stop(
      [&] {
        Fac r = interrupted();
        r.hi[2] = 5;
        r.grow(r.hi[32], r.hi[33]);
        r.call(b);
      },
      "hold3", "E-Unexpected HoldInt50B(3) value");
}

// Dense parts beyond the 4-byte limit: MF x NF at the entry to the dense
// part, and a stale overflow flag seen after the loop when all columns are
// packed.
TEST_F(Su25bStopTest, DensePartTooLarge) {
  auto diagonal = [](std::int32_t n, std::int32_t np) {
    Block b;
    b.m = b.n = n;
    b.np = np;
    for (std::int32_t j = 1; j <= n; ++j) {
      b.iptra.push_back(j);
      b.irna.push_back(j);
      b.aa.push_back(1.0f);
    }
    b.iptra.push_back(n + 1);
    return b;
  };
  const Block big = diagonal(46341, 0);
  expect_stop(
      [&] {
        Fac r(big, 50000);
        r.call(big);
      },
      "pos1", "E-Integer overflow calculating MF*NF, pos 1",
      {" Integer overflow calculating MF*NF since", "    MF=46341, NF=46341 (in pos 1).",
       " This occurs because wanted to swith to full matrix processing", "  for a submatrix with 46341 rows in a diagonal block with 46341 rows.",
       " At present, this software cannot handle such a large full", "   so must stop with an error."},
      1);
  const Block small = diagonal(10, 10);
  expect_stop(
      [&] {
        hvbas1().intarithproblem = true;
        Fac r(small, 100);
        r.call(small);
      },
      "pos2", "E-Integer overflow calculating MF*NF, pos 2", {"    MF=0, NF=0 (in pos 2)."}, 1);
  // 43660 packed columns, then a dense part of 46340 x 46340: its room
  // fits, but not with the m+1 positions the column needs.
  const Block near = diagonal(90000, 43660);
  expect_stop(
      [&] {
        Fac r(near, 200000);
        r.call(near);
      },
      "minmmnz", "E-MinMMNZ too large",
      {"  It seems that there has been integer overflow when", " Sorry, that means that you cannot access enough memory",
       " [Current value of LFACT is 200000. Now need to add 2147329263 to it.]"},
      1);
}

TEST_F(Su25bStopTest, RepeatWithoutRoomForTheDenseColumns) {
  const Block b = from_dense(su25test::random_mat(12, 12, 4, 0.5, 2.0f), 8);
  expect_stop(
      [&] {
        Fac r(b, 2000);
        r.call(b);
        const std::int32_t if1 = r.iptrl[11] + 1;
        Fac s(b, if1 - 1 + 4 + 4);  // rows and pivots fit, the 4 x 4 values do not
        std::copy(r.fact.begin(), r.fact.begin() + s.lfact(), s.fact.begin());
        std::copy(r.irnf.begin(), r.irnf.begin() + s.lfact(), s.irnf.begin());
        s.iptrl = r.iptrl;
        s.iptru = r.iptru;
        s.job = 2;
        s.call(b);
      },
      "job2", "E-LFACT too small. Full column case [JOB=2]", {" is too small. [JOB=2]"});
}

}  // namespace
}  // namespace hv
