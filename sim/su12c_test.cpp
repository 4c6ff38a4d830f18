// Tests of the solve with factors in the SU12 form: two diagonal blocks
// with entries between them and both permutations, factors written by
// hand in the layout of the header, solved plainly and transposed against
// the matrix they stand for; and a zero pivot, whose component is 0 with
// the discarded value left in the residual records.
#include "sim/su12c.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace hv {
namespace {

// Order 4: blocks rows 1-2 and 3-4 of the permuted matrix B,
//   L1 = [1 0; .5 1], U1 = [2 1; 0 3], L2 = [1 0; -.25 1], U2 = [4 -1; 0 u44],
// B(3,1) = .7, B(4,2) = -.3, B(4,1) = 1.1; A(|IP(i)|, |IQ(j)|) = B(i, j).
struct Factors {
  std::vector<float> a;
  std::vector<std::int32_t> icn, ikeep;
  double b[4][4] = {};
  std::int32_t ip[4] = {3, -1, 2, 4};
  std::int32_t iq[4] = {2, 4, 1, 3};
};

Factors make(float u44, bool zero_marked) {
  Factors f;
  // Entries outside the blocks, then two unused places, then the factors
  // from position 6.
  f.a = {0.7f, -0.3f, 1.1f, 99.0f, 99.0f, 2, 1, 0.5f, 3, 4, -1, -0.25f, u44};
  f.icn = {1, 2, 1, 77, 77, 1, 2, 1, 2, 3, 4, 3, 4};
  if (zero_marked) f.iq[3] = -f.iq[3];
  const std::int32_t lenr[4] = {2, 2, 2, 2}, lenrl[4] = {0, 1, 0, 1}, lenoff[4] = {0, 0, 1, 2};
  for (const std::int32_t* col : std::initializer_list<const std::int32_t*>{lenr, f.ip, f.iq, lenrl, lenoff}) f.ikeep.insert(f.ikeep.end(), col, col + 4);
  const double l1[2][2] = {{1, 0}, {.5, 1}}, u1[2][2] = {{2, 1}, {0, 3}};
  const double l2[2][2] = {{1, 0}, {-.25, 1}}, u2[2][2] = {{4, -1}, {0, u44}};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 2; ++k) {
        f.b[i][j] += l1[i][k] * u1[k][j];
        f.b[i + 2][j + 2] += l2[i][k] * u2[k][j];
      }
  f.b[2][0] = .7;
  f.b[3][1] = -.3;
  f.b[3][0] = 1.1;
  su12g().idisp[0] = 6;
  su12g().idisp[1] = 13;
  return f;
}

// A(r, c) of the original matrix.
double a_at(const Factors& f, std::int32_t r, std::int32_t c) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (std::abs(f.ip[i]) == r && std::abs(f.iq[j]) == c) return f.b[i][j];
  return 0.0;
}

TEST(Su12cTest, SolvesPlainAndTransposed) {
  const Factors f = make(1.5f, false);
  const double xt[4] = {1.0, -2.0, 0.5, 3.0};
  for (const std::int32_t mtype : {1, 2}) {
    std::vector<float> rhs(4), w(4);
    for (int r = 1; r <= 4; ++r) {
      double s = 0.0;
      for (int c = 1; c <= 4; ++c) s += (mtype == 1 ? a_at(f, r, c) : a_at(f, c, r)) * xt[c - 1];
      rhs[static_cast<std::size_t>(r - 1)] = static_cast<float>(s);
    }
    su12f().resid = -1.0f;
    su12c(4, f.a.data(), 13, f.icn.data(), f.ikeep.data(), rhs.data(), w.data(), mtype);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(rhs[static_cast<std::size_t>(i)], xt[i], 1e-5) << mtype << " " << i;
    EXPECT_EQ(su13h().resid, 0.0f);
    EXPECT_EQ(su12f().resid, 0.0f);
  }
}

// u44 = 0 marked in IQ: B y = c is solved with y4 = 0, and the value that
// would have been divided by the pivot is what is discarded.
TEST(Su12cTest, ZeroPivotGivesZeroAndResid) {
  const Factors f = make(0.0f, true);
  // b through the permutations: c(i) = b(|IP(i)|) = i.
  std::vector<float> rhs(4), w(4);
  for (int i = 0; i < 4; ++i) rhs[static_cast<std::size_t>(std::abs(f.ip[i]) - 1)] = static_cast<float>(i + 1);
  su12c(4, f.a.data(), 13, f.icn.data(), f.ikeep.data(), rhs.data(), w.data(), 1);
  // Block 1: y = B11^-1 (1, 2); block 2: L2 z = c - B21 y, then y4 = 0
  // (z4 discarded), y3 = z3 / 4.
  const double y2 = (2 - 0.5 * 1) / 3.0, y1 = (1 - y2) / 2.0;
  const double z3 = 3 - 0.7 * y1, z4 = 4 - (-0.3 * y2 + 1.1 * y1) + 0.25 * z3;
  const double y[4] = {y1, y2, z3 / 4.0, 0.0};
  for (int j = 0; j < 4; ++j) EXPECT_NEAR(rhs[static_cast<std::size_t>(std::abs(f.iq[j]) - 1)], y[j], 1e-6) << j;
  EXPECT_EQ(rhs[2], 0.0f);
  EXPECT_NEAR(su13h().resid, std::fabs(z4), 1e-5);
  EXPECT_EQ(su12f().resid, su13h().resid);

  // Transposed: the same position is zero, now the row |IP(4)|.
  std::vector<float> t{1, 1, 1, 1};
  su12c(4, f.a.data(), 13, f.icn.data(), f.ikeep.data(), t.data(), w.data(), 2);
  EXPECT_EQ(t[3], 0.0f);
  EXPECT_GT(su12f().resid, 0.0f);
  // B' y = c with y4 = 0: the rows of B' other than the fourth hold.
  double yt[4];
  for (int i = 0; i < 4; ++i) yt[i] = t[static_cast<std::size_t>(std::abs(f.ip[i]) - 1)];
  for (int j = 0; j < 3; ++j) {
    double s = 0.0;
    for (int i = 0; i < 4; ++i) s += f.b[i][j] * yt[i];
    EXPECT_NEAR(s, 1.0, 1e-5) << j;
  }
}

}  // namespace
}  // namespace hv
