// Tests of the solve with refinement on small systems in the SU12 form,
// whose factors are built here from a different matrix than the one
// checked, so that each refinement step is known: the exact first solve,
// no refinement, the stop rules, the figures-lost report and its limit,
// and the method test's passes and switches.
#include "sim/m4828i.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/textfield.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "tests/lu/lu_test_support.h"
#include "sim/su12c.h"
#include "sim/wkwens.h"

namespace hv {
namespace {

// k independent 2 by 2 systems with the identity as matrix and
// right-hand side (1, b2). Block m is factorised as L with the multiplier
// l(m) under the diagonal and pivots p1(m), p2(m), so that the first solve
// is off unless l = 0 and the pivots are 1.
struct Fixture {
  std::int32_t n = 0;
  std::vector<float> a, rhs;
  std::vector<std::int32_t> icn, irn, ikeep;
  Su24Cntl cntl{};
  Su24Icntl icntl{};
  Su24Error error{};
  Su24Info info{};
  std::vector<float> r, w, y, abrd, x;
  std::vector<double> rd;

  struct Block {
    float b2, l, p1 = 1.0f, p2 = 1.0f;
  };

  explicit Fixture(const std::vector<Block>& blocks) {
    n = static_cast<std::int32_t>(2 * blocks.size());
    const auto nn = static_cast<std::size_t>(n);
    for (std::int32_t i = 1; i <= n; ++i) {  // the identity, as triplets
      a.push_back(1.0f);
      icn.push_back(i);
      irn.push_back(i);
    }
    ikeep.assign(5 * nn, 0);
    auto k = [&](int c, std::int32_t i) -> std::int32_t& { return ikeep[(c - 1) * nn + static_cast<std::size_t>(i - 1)]; };
    const std::int32_t first = n + 1;
    for (std::size_t m = 0; m < blocks.size(); ++m) {
      const std::int32_t i = static_cast<std::int32_t>(2 * m + 1);
      a.push_back(blocks[m].p1);
      icn.push_back(i);
      a.push_back(blocks[m].l);
      icn.push_back(i);
      a.push_back(blocks[m].p2);
      icn.push_back(i + 1);
      k(1, i) = 1;
      k(1, i + 1) = 2;
      k(2, i) = i;
      k(2, i + 1) = -(i + 1);
      k(3, i) = i;
      k(3, i + 1) = i + 1;
      k(4, i + 1) = 1;
      rhs.push_back(1.0f);
      rhs.push_back(blocks[m].b2);
    }
    su12g().idisp[0] = first;
    su12g().idisp[1] = static_cast<std::int32_t>(a.size());
    r.assign(nn, 0.0f);
    w.assign(4 * nn, 0.0f);
    y.assign(nn, 0.0f);
    abrd.assign(nn, 0.0f);
    x.assign(nn, 0.0f);
    rd.assign(nn, 0.0);
  }

  WkrsidMatrix matrix() {
    WkrsidMatrix m;
    m.lhsnz = n;
    m.dimcor = static_cast<std::int32_t>(a.size());
    m.coefor = a.data();
    m.dimcolor = static_cast<std::int32_t>(icn.size());
    m.color = icn.data();
    m.dimror = n;
    m.rowor = irn.data();
    m.keep = ikeep.data();
    return m;
  }

  void solve(bool itref = true, std::string_view caller = "mgdx") {
    WkrsidMatrix m = matrix();
    std::string errmes(70, ' ');
    m4828i(caller, n, m, rhs.data(), x.data(), {r.data(), w.data(), y.data(), rd.data(), abrd.data(), nullptr},
           "Cumulative solution", itref, 0, cntl, icntl, error, info, errmes);
  }
};

class M4828iTest : public lutest::LuWorkspaceTest {
 protected:
  void SetUp() override {
    lutest::LuWorkspaceTest::SetUp();
    su12h() = Su12h();
    dxinc1().endcmp.clear();
    dxinc5().itrefaccwarnvalues.clear();
    wkwens().nwens = 0;
  }
  // One variable per component, all of type `tp`.
  static void variables(std::int32_t n, char tp) {
    dxinc1().numcvc = n;
    dxinc1().cvctp.assign(static_cast<std::size_t>(n), tp);
    dxinc1().endcmp.assign(static_cast<std::size_t>(n), 1);
    mqmgcom1().vcnam.clear();
    for (std::int32_t v = 1; v <= n; ++v) mqmgcom1().vcnam.push_back("v" + std::to_string(v));
  }
};

TEST_F(M4828iTest, ExactFirstSolveAndNoRefinement) {
  variables(2, 'p');
  su12h().maxit = 5;
  Fixture exact({{0.25f, 0.0f}});
  EXPECT_TRUE(lines_of([&] { exact.solve(); }).empty());
  EXPECT_EQ(su12h().noiter, 0);
  EXPECT_EQ(exact.x, (std::vector<float>{1.0f, 0.25f}));
  EXPECT_EQ(exact.r, (std::vector<float>{0.0f, 0.0f}));  // no correction was solved

  // Refinement off, or no steps allowed: the first solve stands and no
  // summary is made, though it lost figures.
  for (bool itref : {false, true}) {
    su12h().maxit = itref ? 0 : 5;
    Fixture off({{0.25f, 300.25f}});
    EXPECT_TRUE(lines_of([&] { off.solve(itref); }).empty());
    EXPECT_EQ(off.x, (std::vector<float>{1.0f, -300.0f}));
    EXPECT_EQ(su12h().noiter, 0);
  }
}

TEST_F(M4828iTest, StopRules) {
  variables(4, 'p');
  // Block 1 with pivot 0.5 flips its error each step (the residual keeps
  // its size); block 2 with pivot 1.5 halves it. Judged on the absolute
  // residuals the sum falls while the maximum stays: nothing is counted
  // and every step is taken.
  su12h().maxit = 3;
  mgdebg().at(231) = 1;
  mgdebg().at(10) = 1;
  Fixture f({{1.0f, 0.0f, 0.5f, 1.0f}, {1.0f, 0.0f, 1.0f, 1.5f}});
  f.rhs[0] = 1.0f;
  f.rhs[2] = 1.0f;
  f.rhs[1] = 0.0f;
  f.rhs[3] = 0.1f;
  const auto lines = lines_of([&] { f.solve(); });
  EXPECT_EQ(su12h().noiter, 3);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].rfind(" ITERATION number 1. NBAD = 0. SUMRES=", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind(" MAXRES=1.000000, MAXRS0=1.000000 [0 ones", 0), 0u) << lines[1];
  EXPECT_EQ(lines[4].rfind(" ITERATION number 3. NBAD = 0.", 0), 0u) << lines[4];

  // Judged on the ratios, the flipping block alone: the ratio sum and
  // maximum rise, both count and the refinement ends with the first solve
  // kept.
  variables(2, 'p');
  mgdebg().at(231) = 0;
  mgdebg().at(10) = 0;
  Fixture g({{0.0f, 0.0f, 0.5f, 1.0f}});
  g.solve();
  EXPECT_EQ(su12h().noiter, 0);
  EXPECT_EQ(g.x[0], 2.0f);
  // Switch 229 takes every step regardless.
  mgdebg().at(229) = 1;
  Fixture h({{0.0f, 0.0f, 0.5f, 1.0f}});
  h.solve();
  EXPECT_EQ(su12h().noiter, 3);
}

TEST_F(M4828iTest, FiguresLostReportAndLimit) {
  // Component 2 of each block went through -300 on its way to 0.25: 3.08
  // figures lost. Component 1 lost none.
  std::vector<Fixture::Block> blocks(12, {0.25f, 300.25f});
  su12h().maxit = 5;
  for (bool all : {false, true}) {
    variables(24, 'p');
    mgdebg().at(42) = all ? 1 : 0;
    Fixture f(blocks);
    std::string errmes;
    const auto lines = lines_of([&] { f.solve(); });
    EXPECT_EQ(f.x[1], 0.25f);
    const std::vector<std::string> head = {" ",
                                           "  ITERATIVE REFINEMENT ACCURACY WARNINGS",
                                           "  --------------------------------------",
                                           "  %%WARNING. Relatively large changes during iterative refinement indicate",
                                           "    that the Cumulative solution results for the following variables",
                                           "    may not be very accurate. Please be careful when using/reporting",
                                           "    results for these variables.",
                                           "  [NOTE. If you are able to backsolve for these variables,",
                                           "          you may avoid these problems.]"};
    ASSERT_GT(lines.size(), head.size() + 12);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(head.size())), head);
    EXPECT_EQ(lines[head.size()],
              "   Variable \"v2\", component number 1. Result:0.2500000, One candidate:300.0000 [Lose 3 figs.]");
    const std::size_t shown = all ? 12 : 10;
    EXPECT_EQ(lines[head.size() + shown - 1].rfind("   Variable \"v" + std::to_string(2 * shown) + "\"", 0), 0u);
    const std::string next = lines[head.size() + shown];
    if (all) {
      EXPECT_EQ(next, "  [End of iterative refinement accuracy warnings for Cumulative solution]");
    } else {
      EXPECT_EQ(next, "  (%% Another 2 iterative refinement accurace warnings");
      EXPECT_EQ(lines[head.size() + shown + 1], "   for this RHS have been suppressed.)");
    }
  }
  // A "p" result of 0.05 and any "c" result under 5 are never reported;
  // the caller "wk" tracks nothing.
  for (const char* c : {"p05", "c", "wk"}) {
    const std::string tag = c;
    variables(2, tag == "c" ? 'c' : 'p');
    Fixture f({{tag == "p05" ? 0.05f : 0.25f, 300.25f}});
    EXPECT_TRUE(lines_of([&] { f.solve(true, tag == "wk" ? "wk" : "mgdx"); }).empty()) << tag;
  }
}

TEST_F(M4828iTest, FiguresLostFromThreeExactly) {
  // Component 2 goes through 0.25 - l on its way to 0.25, so its candidate
  // over its result is (l - 0.25) / 0.25: 1000 exactly loses 3 figures;
  // 999.6 and 998.6 (2.9998 and 2.9994 figures) are not reported.
  struct Case {
    float l;
    bool reported;
  };
  const Case cases[] = {{250.25f, true}, {250.15f, false}, {249.9f, false}};
  su12h().maxit = 5;
  for (const Case& c : cases) {
    variables(2, 'p');
    Fixture f({{0.25f, c.l}});
    const auto lines = lines_of([&] { f.solve(); });
    EXPECT_EQ(f.x[1], 0.25f) << c.l;
    if (!c.reported) {
      EXPECT_TRUE(lines.empty()) << c.l;
      continue;
    }
    ASSERT_GT(lines.size(), 9u);
    EXPECT_EQ(lines[9], "   Variable \"v2\", component number 1. Result:0.2500000, One candidate:250.0000 [Lose 3 figs.]");
  }
}

TEST_F(M4828iTest, FiguresLostTailFromTenFigures) {
  // Block 2's second component starts at 1 - l, rounded to -l, and settles
  // at 1 after two corrections (the first brings it to 0, where its
  // residual ratio stays 1 while block 1's falls to 0), so the figures
  // lost are log10(l). 11.0 exactly still gets its figure; only above it
  // the tail says "at least 10".
  struct Case {
    float l;
    const char* tail;
  };
  const Case cases[] = {
      {17179869184.0f, "[Lose 10 figs.]"},             // 2^34: 10.23
      {1.0e11f, "[Lose 11 figs.]"},                    // 11.0 in single precision
      {137438953472.0f, "[Lose at least 10 figs.]"},   // 2^37: 11.14
      {1099511627776.0f, "[Lose at least 10 figs.]"},  // 2^40: 12.04
  };
  su12h().maxit = 5;
  for (const Case& c : cases) {
    variables(4, 'p');
    Fixture f({{0.25f, 300.25f}, {1.0f, c.l}});
    const auto lines = lines_of([&] { f.solve(); });
    EXPECT_EQ(f.x[3], 1.0f) << c.tail;
    ASSERT_GT(lines.size(), 12u) << c.tail;  // the manual reference follows
    EXPECT_EQ(lines[9].rfind("   Variable \"v2\", component number 1. Result:0.2500000, One candidate:", 0), 0u);
    const std::string& v4 = lines[10];
    EXPECT_EQ(v4.rfind("   Variable \"v4\", component number 1. Result:1.000000, One candidate:", 0), 0u) << v4;
    EXPECT_EQ(v4.substr(v4.size() - std::string(c.tail).size()), c.tail) << v4;
    EXPECT_EQ(lines[11], "  [End of iterative refinement accuracy warnings for Cumulative solution]");
  }
}

TEST_F(M4828iTest, MethodTestPasses) {
  variables(2, 'p');
  su12h().maxit = 2;
  mgdebg().at(228) = 1;
  mgdebg().at(77) = 1;
  Fixture f({{0.25f, 0.0f}});
  const auto lines = lines_of([&] { f.solve(); });
  ASSERT_EQ(lines.size(), 4u);
  for (int k = 1; k <= 4; ++k)
    EXPECT_EQ(lines[static_cast<std::size_t>(k - 1)], "  KPASS=" + std::to_string(k) + ". SumResidRat=0.000000, MaxResidRat=0.000000");
  EXPECT_FALSE(mgdebg().on(77));
  EXPECT_FALSE(mgdebg().on(229));
  EXPECT_FALSE(mgdebg().on(231));
  EXPECT_TRUE(mgdebg().on(228));
}

// The correction step against the plain loop, bit for bit: lengths that
// leave every tail, with and without tracking, NaNs, infinities, -0 and
// a magnitude that only a late component holds.
TEST(M4828iCorrection, MatchesThePlainLoopBitForBit) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<float> rs = {0.5f, -0.0f, -3.0f, nan, 1e-30f, -inf, 2.0f, -7.5f, 0.0f, 4.0f, nan, -1.0f};
  const std::vector<float> ys = {1.0f, -0.0f, 2.0f, -4.0f, nan, 3.0f, -2.0f, 0.0f, inf, -1e20f, 5.0f, 0.25f};
  const std::vector<float> vs = {0.0f, 1.0f, nan, 6.0f, 2.0f, 0.0f, 9.0f, 0.5f, 1.0f, 3.0f, 0.0f, 8.0f};
  auto bits = [](const std::vector<float>& a) {
    std::vector<std::uint32_t> b;
    for (const float x : a) b.push_back(std::bit_cast<std::uint32_t>(x));
    return b;
  };
  for (const std::size_t n : {1, 3, 4, 5, 8, 11, 12}) {
    for (const bool track : {false, true}) {
      for (const std::size_t shift : {0, 5}) {
        std::vector<float> r(n), y(n), v(n);
        for (std::size_t i = 0; i < n; ++i) {
          r[i] = rs[(i + shift) % rs.size()];
          y[i] = ys[(i + 2 * shift) % ys.size()];
          v[i] = vs[i % vs.size()];
        }
        std::vector<float> y_plain = y, v_plain = v;
        float max_plain = 0.0f;
        for (std::size_t i = 0; i < n; ++i) {
          y_plain[i] += r[i];
          max_plain = std::max(max_plain, std::fabs(r[i]));
          if (track) v_plain[i] = std::max(v_plain[i], std::fabs(y_plain[i]));
        }
        const float got = m4828i_add_correction(y.data(), r.data(), static_cast<std::int32_t>(n),
                                                track ? v.data() : nullptr);
        const std::string at = "n=" + std::to_string(n) + (track ? " tracked" : "") + " shift " + std::to_string(shift);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(max_plain)) << at;
        EXPECT_EQ(bits(y), bits(y_plain)) << at;
        EXPECT_EQ(bits(v), bits(v_plain)) << at;
      }
    }
  }
}

}  // namespace
}  // namespace hv
