// Tests of the 1-norm estimate driven through its calls on small dense
// matrices: order 0 and 1, a diagonal, general matrices against their true
// norms, a tie, the alternating vector winning.
#include "sim/sx21a.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>


namespace hv {
namespace {

// A dense matrix by rows.
struct Dense {
  std::int32_t n;
  std::vector<float> v;
  float at(std::int32_t i, std::int32_t j) const { return v[static_cast<std::size_t>(i * n + j)]; }
};

struct Estimate {
  float est = -1.0f;
  std::vector<float> w;
  std::int32_t calls = 0;
  std::int32_t kase = 0;
};

Estimate estimate(const Dense& b) {
  const auto n = static_cast<std::size_t>(b.n);
  Estimate e;
  e.w.assign(n, 0.0f);
  std::vector<float> x(n), y(n);
  std::vector<std::int32_t> iw(n);
  for (;;) {
    sx21a(b.n, e.kase, x.data(), e.est, e.w.data(), iw.data());
    ++e.calls;
    if (e.kase != 1 && e.kase != 2) break;
    for (std::int32_t i = 0; i < b.n; ++i) {
      float s = 0.0f;
      for (std::int32_t j = 0; j < b.n; ++j) s += (e.kase == 1 ? b.at(i, j) : b.at(j, i)) * x[static_cast<std::size_t>(j)];
      y[static_cast<std::size_t>(i)] = s;
    }
    x = y;
  }
  return e;
}

float one_norm(const Dense& b) {
  float best = 0.0f;
  for (std::int32_t j = 0; j < b.n; ++j) {
    float s = 0.0f;
    for (std::int32_t i = 0; i < b.n; ++i) s += std::fabs(b.at(i, j));
    best = std::max(best, s);
  }
  return best;
}

TEST(Sx21aTest, OrderZeroAndOne) {
  Estimate e = estimate({0, {}});
  EXPECT_EQ(e.kase, -1);
  EXPECT_EQ(e.calls, 1);
  e = estimate({1, {-3.5f}});
  EXPECT_EQ(e.kase, 0);
  EXPECT_EQ(e.calls, 2);
  EXPECT_EQ(e.est, 3.5f);
  EXPECT_EQ(e.w, std::vector<float>{-3.5f});
}

TEST(Sx21aTest, DiagonalGivesItsLargestEntry) {
  const Dense d{4, {2, 0, 0, 0, 0, 7.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 3}};
  const Estimate e = estimate(d);
  EXPECT_EQ(e.kase, 0);
  EXPECT_EQ(e.est, 7.5f);
}

// Never above the true norm and at most eleven products requested.
TEST(Sx21aTest, GeneralMatricesStayBelowTheirNorm) {
  for (std::int32_t n : {3, 5, 9, 20}) {
    Dense b{n, std::vector<float>(static_cast<std::size_t>(n * n))};
    for (std::int32_t k = 0; k < n * n; ++k)
      b.v[static_cast<std::size_t>(k)] = static_cast<float>((k * 7919 + 13) % 23) / 5.0f - 2.0f;
    const Estimate e = estimate(b);
    EXPECT_LE(e.est, one_norm(b) * (1 + 1e-6f)) << n;
    EXPECT_GE(e.est, one_norm(b) / static_cast<float>(n)) << n;
    EXPECT_LE(e.calls - 1, 11) << n;
  }
}

// [[0.6, 2], [-1.2, 0.2]]: B' sign(B e) = (1.8, 1.8) ties, the first
// column is taken and its sign pattern repeats, so the estimate is its
// norm 1.8, below the true 2.2; the alternating vector gives only 5/3.
TEST(Sx21aTest, TieTakesTheFirstColumn) {
  const Estimate e = estimate({2, {0.6f, 2.0f, -1.2f, 0.2f}});
  EXPECT_FLOAT_EQ(e.est, 1.8f);
  EXPECT_EQ(e.w, (std::vector<float>{0.6f, -1.2f}));
  EXPECT_EQ(e.calls, 5);
}

// B e = 0 and B' (1,..,1) = 0 send the unit-vector steps to the empty
// first column: estimate 0, so the alternating vector (1, -1.5, 2) wins
// with 2 ||B x|| / 9 and w = B x.
TEST(Sx21aTest, AlternatingVectorWins) {
  const Dense b{3, {0, 1, -1, 0, -1, 1, 0, 0, 0}};
  const Estimate e = estimate(b);
  EXPECT_EQ(e.calls, 5);
  EXPECT_FLOAT_EQ(e.est, 2.0f * 7.0f / 9.0f);
  EXPECT_EQ(e.w, (std::vector<float>{-3.5f, 3.5f, 0.0f}));
}

}  // namespace
}  // namespace hv
