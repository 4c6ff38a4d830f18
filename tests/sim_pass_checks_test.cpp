// The solves of a pass with their residual checks, on the left-hand side
// of the fixture model factorised here (scaled by known powers of two, and
// transposed): one stored coefficient of the q block is changed after the
// factorisation, so that every solution that moves q misses that equation
// by an amount the test works out. The warnings must name that equation
// only, under the label of the column solved, with the figures of the
// scaled system and then, after the unscaled check's heading, those of the
// original one. Then which CPU lines appear, the calculations solved at a
// first step, and solves that keep no copy of their right-hand side.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "core/state.h"
#include "core/textfield.h"
#include "fixture_sim_model.h"
#include "tests/lu/lu_sim_driver.h"
#include "model/engine_counts.h"
#include "model/mgbas1.h"
#include "tests/lu/lu_test_support.h"
#include "sim/hveqn1.h"
#include "sim/mgmnz.h"
#include "sim/pass_solves.h"
#include "sim/su24a.h"
#include "sim/su24b.h"
#include "sim/su24i.h"
#include "sim/wkwens.h"

namespace hv {
namespace {

using V = std::vector<std::int32_t>;
using F = std::vector<float>;

constexpr std::int32_t kN = 8, kRoom = 200;
// Full column of the fixture -> left-hand-side column (q, d(1), d(3), z,
// x1, x2, y endogenous).
const V kLhsCol = {1, 2, 0, 0, 3, 0, 4, 5, 6, 7, 8, 0};
// Scaling factors of the rows and columns of the factorised matrix: powers
// of two, so that scaling and unscaling are exact.
const F kRowFactor = {0.5f, 2.0f, 4.0f, 0.25f, 1.0f, 8.0f, 0.125f, 2.0f};
const F kColFactor = {4.0f, 0.5f, 2.0f, 8.0f, 0.25f, 1.0f, 2.0f, 0.5f};
// The change made to the stored coefficient of q("food") in E_q("food").
constexpr float kChange = 16.0f;

struct Options {
  bool scaled = false, transposed = false, wrnens = false, rcpu = false, itref = false, debug10 = false;
  bool changed = false;  // change the stored coefficient
  std::int32_t nsubto = 2, nmstsl = 3, kstepa = 1, kmstsl = 1;
};

// Leading dimensions: the current calculation's block and mstsol's.
constexpr std::int32_t kMmnrow = 10, kMbncol = 9, kMmsbt = 2;

class SimPassChecks : public lutest::LuWorkspaceTest {
 protected:
  void SetUp() override {
    lutest::LuWorkspaceTest::SetUp();
    reset_su24mod();
    wkwens().nwens = 0;
    Mgbas1& b = mgbas1();
    b.maxresidrat1wholesim = b.maxresidrat2wholesim = b.maxresidrat3wholesim = 0.0f;
    dxinc1().endcmp = {kN};
    dxinc1().numcvc = 1;
    dxinc1().cvctp = {'c'};
    hveqn1_hook().namer = [](std::int32_t row, std::string& text, std::int32_t& length) {
      tf_assign(text, "E" + std::to_string(row));
      length = static_cast<std::int32_t>(tf_len_trim(text));
    };
    for (const simfix::SimModel::Entry& x : simfix::SimModel().matrix()) {
      const std::int32_t j = kLhsCol[static_cast<std::size_t>(x.col - 1)];
      if (j != 0) a_[x.row - 1][j - 1] += x.value;
    }
  }
  void TearDown() override {
    hveqn1_hook().namer = nullptr;
    reset_su24mod();
    lutest::LuWorkspaceTest::TearDown();
  }

  // The right-hand side of column c of calculation k. Subtotal 1 shocks
  // only the d and z rows, so q stays 0 in its solution.
  static F rhs_of(std::int32_t k, std::int32_t c) {
    F b(kN, 0.0f);
    for (std::int32_t i = 0; i < kN; ++i) {
      if (c == 2 && (i < 2 || i > 4)) continue;
      b[static_cast<std::size_t>(i)] = static_cast<float>(((i + 1) * (k + 2) + 3 * c) % 7) - 2.5f;
    }
    return b;
  }

  // The factorisation of the left-hand side (or its transpose), scaled by
  // the known factors when asked, with its KEEP.
  void factorise(const Options& o) {
    F vals;
    V rows, cols;
    for (std::int32_t i = 0; i < kN; ++i)
      for (std::int32_t j = 0; j < kN; ++j) {
        if (a_[i][j] == 0.0) continue;
        const std::int32_t r = o.transposed ? j + 1 : i + 1, c = o.transposed ? i + 1 : j + 1;
        float v = static_cast<float>(a_[i][j]);
        if (o.scaled) v *= kRowFactor[static_cast<std::size_t>(r - 1)] * kColFactor[static_cast<std::size_t>(c - 1)];
        rows.push_back(r);
        cols.push_back(c);
        vals.push_back(v);
      }
    const auto ne = static_cast<std::int32_t>(vals.size());
    Mgmnz& z = mgmnz();
    if (z.eqrow.allocate(kRoom) != 0 || z.eqcoef.allocate(kRoom) != 0 || z.eqcol.allocate(kRoom) != 0) std::abort();
    for (std::int64_t k = 1; k <= kRoom; ++k) {
      const auto i = static_cast<std::size_t>(k - 1);
      z.eqcoef(k) = k <= ne ? vals[i] : 0.0f;
      z.eqrow(k) = k <= ne ? rows[i] : 0;
      z.eqcol(k) = k <= ne ? cols[i] : 0;
    }
    z.mmnz = z.mmnz1 = z.mmnz2 = kRoom;
    set_mgmnz_minima();
    su24i(cntl_, icntl_);
    keep_.assign(10 * kN + 7, 0);
    Su24Info info{};
    float rinfo = 0.0f;
    lu::LuArray<std::int32_t> lindepj;
    su24a_clean(kN, kN, ne, 1, z.mmnz48, z.eqcoef.data(), z.eqrow.data(), z.eqcol.data(), keep_, cntl_, icntl_, info,
                rinfo, lindepj);
    ASSERT_EQ(info[0], 0);
    std::int32_t job = 1;
    F w(4 * kN);
    V iw(4 * kN);
    std::string e(70, ' ');
    su24bg(kN, kN, ne, job, z.eqcol.data(), keep_, cntl_, icntl_, w.data(), iw.data(), info, rinfo, mmdebg,
           mgdebg().debg.data(), e);
    ASSERT_EQ(info[0], 0);
  }

  // Position in the stored matrix of the coefficient of variable `var` in
  // equation `eq`, found through KEEP: KEEP(i) is the position of row i
  // and KEEP(n+j) the row-order column at position j; the factorised
  // matrix's rows are the variables when it is the transpose.
  std::int64_t stored_at(std::int32_t eq, std::int32_t var, bool transposed) const {
    auto K = [this](std::int64_t p) { return keep_[static_cast<std::size_t>(p - 1)]; };
    const std::int32_t row = transposed ? var : eq, col = transposed ? eq : var;
    for (std::int32_t j = 1; j <= kN; ++j) {
      if (K(kN + j) != col) continue;
      for (std::int64_t k = K(4 * kN + j); k < K(4 * kN + j + 1); ++k)
        if (mgmnz().eqrow(k) == K(row)) return k;
    }
    return 0;
  }

  // The pass: the blocks before (as right-hand sides) and after the solves,
  // and the terminal text.
  struct Pass {
    std::string out;
    std::vector<std::vector<F>> sol;  // [calculation][column]
  };

  Pass run(const Options& o) {
    factorise(o);
    if (o.changed) {
      const std::int64_t k = stored_at(1, 1, o.transposed);
      EXPECT_GT(k, 0);
      mgmnz().eqcoef(k) *= kChange;
    }
    mgdebg().at(10) = o.debug10 ? 1 : 0;
    const std::int32_t cols = o.nsubto + 1;
    F cumcol(static_cast<std::size_t>(kMmnrow * cols), 99.0f);
    F mstsol(static_cast<std::size_t>(kMbncol * (kMmsbt + 1) * 3), 77.0f);
    auto column = [&](std::int32_t k, std::int32_t c) {
      return k == 1 ? cumcol.data() + kMmnrow * (c - 1) : mstsol.data() + kMbncol * ((kMmsbt + 1) * (k - 1) + c - 1);
    };
    for (std::int32_t k = 1; k <= 3; ++k)
      for (std::int32_t c = 1; c <= cols; ++c) {
        const F b = rhs_of(k, c);
        std::copy(b.begin(), b.end(), column(k, c));
      }

    Mgmnz& z = mgmnz();
    WkrsidMatrix mat = lugen::workspace_factors(keep_, o.transposed);
    F rhs(kN, -55.0f), r(kN), y(kN), abrd(kN), sw(4 * kN);
    std::vector<double> rd(kN);
    V iww(9 * kN);
    Su24Error error{};
    Su24Info info{};
    PassSolve ps;
    ps.mmnrow = kMmnrow;
    ps.totrow = kN;
    ps.mat = &mat;
    ps.rhs = rhs.data();
    ps.work = {r.data(), sw.data(), y.data(), rd.data(), abrd.data(), iww.data()};
    ps.itref = o.itref;
    ps.wrnens = o.wrnens;
    ps.rcpu = o.rcpu;
    ps.scaleq = o.scaled;
    ps.mmnz48 = z.mmnz48;
    ps.cntl = &cntl_;
    ps.icntl = &icntl_;
    ps.error = &error;
    ps.info = &info;
    ps.rscal = kRowFactor.data();
    ps.cscal = kColFactor.data();
    ps.kstepa = o.kstepa;
    ps.kmstsl = o.kmstsl;
    ps.nmstsl = o.nmstsl;
    ps.mbncol = kMbncol;
    ps.mmsbt = kMmsbt;
    ps.nsubto = o.nsubto;
    std::string e(70, ' ');
    Pass p;
    p.out = filetest::terminal_of([&] { mgs3c(ps, cumcol.data(), mstsol.data(), e); });
    for (std::int32_t k = 1; k <= 3; ++k) {
      p.sol.emplace_back();
      for (std::int32_t c = 1; c <= cols; ++c) p.sol.back().emplace_back(column(k, c), column(k, c) + kN);
    }
    return p;
  }

  // -A^-1 b in double, A the unscaled left-hand side.
  std::vector<double> exact(const F& b) const {
    double m[kN][kN + 1] = {};
    for (int i = 0; i < kN; ++i) {
      for (int j = 0; j < kN; ++j) m[i][j] = a_[i][j];
      m[i][kN] = -static_cast<double>(b[static_cast<std::size_t>(i)]);
    }
    for (int c = 0; c < kN; ++c) {
      int piv = c;
      for (int i = c + 1; i < kN; ++i)
        if (std::fabs(m[i][c]) > std::fabs(m[piv][c])) piv = i;
      for (int k = 0; k <= kN; ++k) std::swap(m[c][k], m[piv][k]);
      for (int i = 0; i < kN; ++i) {
        if (i == c) continue;
        const double f = m[i][c] / m[c][c];
        for (int k = c; k <= kN; ++k) m[i][k] -= f * m[c][k];
      }
    }
    std::vector<double> x(kN);
    for (int i = 0; i < kN; ++i) x[static_cast<std::size_t>(i)] = m[i][kN] / m[i][i];
    return x;
  }

  // Every column of the calculations solved equals -A^-1 b within 1e-6
  // relative; the others are left as they were.
  void expect_solutions(const Pass& p, std::int32_t solved, std::int32_t cols) const {
    for (std::int32_t k = 1; k <= 3; ++k)
      for (std::int32_t c = 1; c <= cols; ++c) {
        SCOPED_TRACE("calculation " + std::to_string(k) + " column " + std::to_string(c));
        const F b = rhs_of(k, c);
        const F& got = p.sol[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(c - 1)];
        if (k > solved) {
          EXPECT_EQ(got, b);
          continue;
        }
        const std::vector<double> want = exact(b);
        double scale = 0.0;
        for (double v : want) scale = std::max(scale, std::fabs(v));
        for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-6 * scale) << "row " << i + 1;
      }
  }

  double a_[kN][kN] = {};
  Su24Cntl cntl_{};
  Su24Icntl icntl_{};
  V keep_;
};

std::string label(std::int32_t c) { return c == 1 ? "Cumulative solution" : "Subtotal number " + std::to_string(c - 1); }

// What the checks of a pass said, in order: column headings ("head ..."),
// warnings ("warn <equation>", with the residual and the sum of absolute
// values they quote), the line between the scaled and the unscaled check
// ("unscaled"), debug summaries ("summary") and the "obtained" lines.
struct Said {
  std::vector<std::string> events;
  std::vector<std::pair<double, double>> figures;
};

Said said(const std::string& out) {
  Said s;
  const std::regex warn("  %%WARNING\\. Equation (\\S+) is not satisfied very accurately\\.");
  const std::regex sums("  \\(Sum of its terms is (\\S+) while sum of their absolute values is (\\S+)\\.\\)");
  const std::regex obtained("  \\((.*) obtained\\.\\)");
  std::smatch m;
  for (const std::string& l : testing_child::split_lines(out)) {
    if (std::regex_match(l, m, warn)) {
      s.events.push_back("warn " + m[1].str());
    } else if (std::regex_match(l, m, sums)) {
      s.figures.emplace_back(std::stod(m[1].str()), std::stod(m[2].str()));
    } else if (std::regex_match(l, m, obtained)) {
      s.events.push_back("obtained " + m[1].str());
    } else if (l == "  [Above relates to scaled problem, below to original.]") {
      s.events.push_back("unscaled");
    } else if (l.rfind("  Max (absolute) residual is ", 0) == 0) {
      s.events.push_back("summary");
    } else if (l == "  Cumulative solution" || l.rfind("  Subtotal number ", 0) == 0) {
      s.events.push_back("head " + l.substr(2));
    }
  }
  return s;
}

TEST_F(SimPassChecks, ResidualWarningsNameTheMissedEquationInBothChecks) {
  // The transposed checks sum in parallel: fewer calculations keep the
  // test quick on a busy machine.
  struct Case {
    const char* tag;
    bool scaled, transposed;
    std::int32_t nmstsl;
  };
  const Case cases[] = {
      {"scaled", true, false, 3}, {"transposed", false, true, 2}, {"scaled and transposed", true, true, 2}};
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.tag);
    Options o;
    o.scaled = cs.scaled;
    o.transposed = cs.transposed;
    o.wrnens = true;
    o.debug10 = true;
    o.changed = true;
    o.nmstsl = cs.nmstsl;
    const Pass p = run(o);
    // The solve does not use the changed coefficient.
    expect_solutions(p, cs.nmstsl, 3);

    // Equation 1 misses by (change - 1) a11 x1 of the original system; the
    // scaled system's figures are those times the factor of equation 1.
    const double a11 = a_[0][0], a12 = a_[0][1];
    const double f1 = !cs.scaled ? 1.0 : cs.transposed ? kColFactor[0] : kRowFactor[0];
    Said want;
    for (std::int32_t k = 1; k <= cs.nmstsl; ++k) {
      for (std::int32_t c = 1; c <= 3; ++c) {
        const F b = rhs_of(k, c);
        const std::vector<double> x = exact(b);
        const double resid = -(kChange - 1.0) * a11 * x[0];
        const double den = std::fabs(b[0]) + std::fabs(kChange * a11 * x[0]) + std::fabs(a12 * x[1]);
        // The design keeps every ratio clear of the warning limits.
        if (x[0] != 0.0) {
          ASSERT_GT(std::fabs(resid) / den, 0.25);
          want.events.insert(want.events.end(), {"head " + label(c), "warn E1"});
          want.figures.emplace_back(f1 * resid, f1 * den);
        }
        want.events.push_back("summary");
        if (!cs.scaled) continue;
        want.events.push_back("unscaled");
        if (x[0] != 0.0) {
          // The unscaled check always describes its column so.
          want.events.insert(want.events.end(), {"head Cumulative solution", "warn E1"});
          want.figures.emplace_back(resid, den);
        }
        want.events.push_back("summary");
      }
      want.events.push_back(k == 1 ? "obtained Cumulative solution"
                                   : k == 2 ? "obtained Second cumulative solution"
                                            : "obtained Third cumulative solution");
    }
    const Said got = said(p.out);
    EXPECT_EQ(got.events, want.events) << p.out;
    ASSERT_EQ(got.figures.size(), want.figures.size());
    for (std::size_t i = 0; i < want.figures.size(); ++i) {
      EXPECT_NEAR(got.figures[i].first, want.figures[i].first, 1e-5 * want.figures[i].second) << i;
      EXPECT_NEAR(got.figures[i].second, want.figures[i].second, 1e-5 * want.figures[i].second) << i;
    }
    reset_mgmnz();
    reset_su24mod();
  }
}

// The lines of a pass with CPU times masked.
std::string masked(const std::string& out) {
  return std::regex_replace(out, std::regex(" +[0-9]+\\.[0-9]{2} seconds"), " T seconds");
}

TEST_F(SimPassChecks, CpuLinesPerColumnOnlyWithoutSubtotals) {
  const std::string su24c = "  [CPU time for SU24C/SU12I is T seconds.]\n";
  const std::string check = "  [CPU time for solution accuracy check is T seconds.]\n";
  const std::string all = "  [CPU time for solving all RH sides is T seconds.]\n";
  struct Case {
    std::int32_t nsubto;
    bool wrnens, rcpu;
    std::string per_block;  // the lines of each calculation before its "obtained" line
  };
  const Case cases[] = {
      {0, false, true, su24c},
      {0, true, true, su24c + check},
      {2, true, true, all},
      {2, true, false, ""},
      {0, true, false, ""},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(std::to_string(cs.nsubto) + (cs.wrnens ? " checked" : "") + (cs.rcpu ? " timed" : ""));
    Options o;
    o.nsubto = cs.nsubto;
    o.wrnens = cs.wrnens;
    o.rcpu = cs.rcpu;
    o.itref = true;
    const Pass p = run(o);
    EXPECT_EQ(masked(p.out), cs.per_block + "  (Cumulative solution obtained.)\n" + cs.per_block +
                                 "  (Second cumulative solution obtained.)\n" + cs.per_block +
                                 "  (Third cumulative solution obtained.)\n");
    expect_solutions(p, 3, cs.nsubto + 1);
    reset_mgmnz();
    reset_su24mod();
  }
}

TEST_F(SimPassChecks, CalculationsSolvedAtAStep) {
  struct Case {
    const char* tag;
    std::int32_t kstepa, kmstsl, nmstsl, solved;
    const char* out;
  };
  const Case cases[] = {
      {"first step, three calculations", 1, 1, 3, 3,
       "  (Cumulative solution obtained.)\n  (Second cumulative solution obtained.)\n"
       "  (Third cumulative solution obtained.)\n"},
      {"first step, two calculations", 1, 1, 2, 2,
       "  (Cumulative solution obtained.)\n  (Second cumulative solution obtained.)\n"},
      {"first step of the second calculation", 1, 2, 3, 1, "  (Cumulative solution obtained.)\n"},
      {"second step", 2, 1, 3, 1, "  (Cumulative solution obtained.)\n"},
  };
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.tag);
    Options o;
    o.scaled = true;
    o.kstepa = cs.kstepa;
    o.kmstsl = cs.kmstsl;
    o.nmstsl = cs.nmstsl;
    const Pass p = run(o);
    EXPECT_EQ(p.out, cs.out);
    // Scaled once before and once after each solve, and only where solved.
    expect_solutions(p, cs.solved, 3);
    reset_mgmnz();
    reset_su24mod();
  }
}

TEST_F(SimPassChecks, WithoutRefinementOrChecksEachColumnSolvesItsOwnRightHandSide) {
  for (bool transposed : {false, true}) {
    SCOPED_TRACE(transposed ? "transposed" : "plain");
    Options o;
    o.transposed = transposed;
    o.nmstsl = transposed ? 2 : 3;
    const Pass p = run(o);
    expect_solutions(p, o.nmstsl, 3);
    reset_mgmnz();
    reset_su24mod();
  }
}

}  // namespace
}  // namespace hv
