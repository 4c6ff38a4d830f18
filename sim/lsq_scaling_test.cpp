// Tests of the least-squares scaling factors: a pattern with planted row
// and column factors from 1e-6 to 1e6 over entries of magnitude near 1 is
// brought back near 1 (sum of squared logarithms before and after), both
// rectangular and square; zeros and out-of-range entries take no part;
// the error returns and their lines.
#include "sim/lsq_scaling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/lu/lu_test_support.h"

namespace hv {
namespace {

struct Triplets {
  std::int32_t m = 0, n = 0;
  std::vector<float> a;
  std::vector<std::int32_t> irn, icn;
};

// Entries of magnitude 0.5 to 2 (signs mixed) on the diagonal and a
// scattered pattern, times planted factors 10^u, u in [-6, 6].
Triplets planted(std::int32_t m, std::int32_t n, std::uint32_t seed) {
  Triplets t{m, n, {}, {}, {}};
  std::uint32_t s = seed;
  auto next = [&s] {
    s = s * 1664525u + 1013904223u;
    return static_cast<double>(s >> 8) / 16777216.0;
  };
  std::vector<double> rf(static_cast<std::size_t>(m)), cf(static_cast<std::size_t>(n));
  for (double& f : rf) f = std::pow(10.0, 12.0 * next() - 6.0);
  for (double& f : cf) f = std::pow(10.0, 12.0 * next() - 6.0);
  for (std::int32_t i = 1; i <= m; ++i)
    for (std::int32_t j = 1; j <= n; ++j) {
      if (i != j && next() > 0.2) continue;
      const double v = std::pow(2.0, 2.0 * next() - 1.0) * (next() < 0.5 ? -1.0 : 1.0);
      t.a.push_back(static_cast<float>(v * rf[static_cast<std::size_t>(i - 1)] * cf[static_cast<std::size_t>(j - 1)]));
      t.irn.push_back(i);
      t.icn.push_back(j);
    }
  return t;
}

// Sum over the entries of ln|a| (+ r(i) + c(j)) squared.
double log_sum(const Triplets& t, const std::vector<float>& r, const std::vector<float>& c) {
  double s = 0.0;
  for (std::size_t k = 0; k < t.a.size(); ++k) {
    if (t.a[k] == 0.0f || t.irn[k] < 1 || t.irn[k] > t.m || t.icn[k] < 1 || t.icn[k] > t.n) continue;
    double l = std::log(std::fabs(static_cast<double>(t.a[k])));
    if (!r.empty()) l += r[static_cast<std::size_t>(t.irn[k] - 1)] + c[static_cast<std::size_t>(t.icn[k] - 1)];
    s += l * l;
  }
  return s;
}

using LsqScalingTest = lutest::LuWorkspaceTest;

TEST_F(LsqScalingTest, PlantedFactorsComeBack) {
  for (const bool square : {false, true}) {
    const std::int32_t m = 40, n = square ? 40 : 30;
    Triplets t = planted(m, n, square ? 7u : 11u);
    // A zero and an entry outside the matrix take no part.
    t.a.push_back(0.0f);
    t.irn.push_back(1);
    t.icn.push_back(2);
    const auto ne = static_cast<std::int32_t>(t.a.size());
    std::vector<float> r(static_cast<std::size_t>(m), 9.0f), c(static_cast<std::size_t>(n), 9.0f),
        w(static_cast<std::size_t>(2 * m + 3 * n));
    if (square) {
      std::string errmes = "untouched";
      const std::vector<std::string> lines = lines_of([&] {
        sx09ax(n, ne, t.a.data(), t.irn.data(), t.icn.data(), r.data(), c.data(), w.data(), errmes);
      });
      EXPECT_TRUE(lines.empty());
      EXPECT_EQ(sx09b().ifail, 0);
      EXPECT_EQ(errmes, "untouched");
    } else {
      t.a.push_back(5e5f);
      t.irn.push_back(m + 1);
      t.icn.push_back(1);
      std::int32_t ifail = 7;
      sx19a(m, n, ne + 1, t.a.data(), t.irn.data(), t.icn.data(), r.data(), c.data(), w.data(), 0, ifail);
      EXPECT_EQ(ifail, 0);
    }
    const double before = log_sum(t, {}, {}), after = log_sum(t, r, c);
    const double entries = static_cast<double>(t.a.size());
    EXPECT_GT(before / entries, 50.0) << square;
    // What is left is the spread of the magnitudes 0.5 to 2 themselves.
    EXPECT_LT(after / entries, 0.3) << square;
  }
}

TEST_F(LsqScalingTest, ErrorReturns) {
  const float a[] = {1.0f, 2.0f, 3.0f};
  const std::int32_t irn[] = {1, 4, 2}, icn[] = {1, 1, 5};
  std::vector<float> r(4, 9.0f), c(4, 9.0f), w(20);
  std::int32_t ifail = 0;
  EXPECT_TRUE(lines_of([&] { sx19a(3, 3, 0, a, irn, icn, r.data(), c.data(), w.data(), 0, ifail); }).empty());
  EXPECT_EQ(ifail, -2);
  sx19a(0, 3, 3, a, irn, icn, r.data(), c.data(), w.data(), 0, ifail);
  EXPECT_EQ(ifail, -1);
  sx19a(3, 0, 3, a, irn, icn, r.data(), c.data(), w.data(), 0, ifail);
  EXPECT_EQ(ifail, -1);

  std::string errmes(70, ' ');
  EXPECT_EQ(lines_of([&] { sx09ax(3, 3, a, irn, icn, r.data(), c.data(), w.data(), errmes); }),
            (std::vector<std::string>{"  SX09 ERROR. ELEMENT    2 IS IN ROW    4 AND COL    1",
                                      "  SX09 ERROR. ELEMENT    3 IS IN ROW    2 AND COL    5", " ",
                                      "  Error return 3 from SX09."}));
  EXPECT_EQ(sx09b().ifail, 3);
  EXPECT_EQ(r, std::vector<float>(4, 9.0f));
  EXPECT_EQ(lines_of([&] { sx09ax(0, 3, a, irn, icn, r.data(), c.data(), w.data(), errmes); }),
            (std::vector<std::string>{" ", "  Error return 1 from SX09."}));
  EXPECT_EQ(sx09b().ifail, 1);
  EXPECT_EQ(errmes, std::string(70, ' '));
}

}  // namespace
}  // namespace hv
