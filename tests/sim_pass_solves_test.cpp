// The solves of a pass on the fixture model, played as the driver plays
// them: the Equations file read, the shocks of the first step split over
// three calculations and two subtotals, the right-hand sides made from the
// full matrix, the left-hand side cut out (and scaled, or transposed),
// analysed and factorised, and every column solved. Each solution must be
// minus the inverse of the unscaled left-hand side times its right-hand
// side, formed here in double; then the labels, the "obtained" lines and
// which CPU lines appear.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "auxfiles_support.h"
#include "cmf/run_settings.h"
#include "core/state.h"
#include "eqfile_support.h"
#include "fixture_sim_model.h"
#include "sim_pass_support.h"
#include "model/engine_arrays.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "sim/equation_scaling.h"
#include "sim/lhs_matrix.h"
#include "sim/mgmnz.h"
#include "sim/pass_solves.h"
#include "sim/rhs_columns.h"
#include "sim/shock_work_read.h"
#include "sim/shock_work_test_support.h"
#include "sim/step_equations.h"
#include "sim/step_shocks.h"
#include "sim/su24a.h"
#include "sim/su24b.h"
#include "sim/su24i.h"

namespace hv {
namespace {

using V = std::vector<std::int32_t>;
using simfix::SimModel;

using simpass::kCols;
using simpass::kRoom;
using simpass::kRows;
const V kLhsCol = {1, 2, 0, 0, 3, 0, 4, 5, 6, 7, 8, 0};

struct Options {
  bool scaled = false, transposed = false, wrnens = false, rcpu = false;
  std::int32_t nsubto = 2, nmstsl = 3, kstepa = 1;
};

class SimPassSolves : public auxtest::AuxFilesTest {
 public:
  using filetest::FileTest::path;
  void SetUp() override {
    AuxFilesTest::SetUp();
    simpass::reset_stores();
  }
  void TearDown() override {
    reset_mgmnz();
    AuxFilesTest::TearDown();
  }

  // The pass: its terminal text; the right-hand sides before the solves
  // and the solutions after, block by block (calculation 1, 2, 3), column
  // by column.
  struct Pass {
    std::string out;
    std::vector<std::vector<std::vector<float>>> rhs, sol;
  };

  Pass run(const Options& o) {
    simpass::install_stores(m_, 2, 3);
    Dxinc5& d5 = dxinc5();
    std::string e(70, ' ');

    // The full matrix from the Equations file.
    eqfile::write(path("sim.ha"), "ha", m_.headers());
    simpass::Full full = simpass::read_full(eqfile::open_old(path("sim.ha"), "ha"));

    // Shocks of the first step of three calculations (2, 4 and 6 steps),
    // with two subtotals; then the right-hand sides.
    const std::int32_t swk = shockwork::write_shock_file(path("s.swk"), simpass::first_step_shocks());
    float usu12 = 0.0f;
    filetest::terminal_of([&] { mgresl(swk, usu12, e); });
    d5.nsubto = o.nsubto;
    d5.nmstsl = o.nmstsl;
    d5.mstsl[0] = 2;
    d5.mstsl[1] = 4;
    d5.mstsl[2] = 6;
    StepPosition p;
    p.nstep = 2;
    p.nmstsl = o.nmstsl;
    p.mstsl = {2, 4, 6};
    std::int32_t sbt = 0;
    if (o.nsubto > 0) {
      std::vector<shockwork::Subtotal> subs = {{1, "prices", {{0, 2, 0, 0, 0, 0, 0, 0}, {}}, std::nullopt},
                                               {2, "d and Newton", {{0, 0, 1, 0, 0, 0, 0, 1}, {2}}, std::nullopt}};
      subs.resize(static_cast<std::size_t>(o.nsubto));
      sbt = shockwork::write_subtotal_file(path("s.sbt"), subs);
    }
    mgprs(kRows, kCols, swk, sbt, p, 'u', true, false, e);
    mgsim1(false, false, p, swk, 'u', full.view(), e);

    Pass pass;
    auto blocks = [&](std::vector<std::vector<std::vector<float>>>& to) {
      to.clear();
      for (std::int32_t k = 1; k <= o.nmstsl; ++k) {
        to.emplace_back();
        for (std::int32_t c = 1; c <= o.nsubto + 1; ++c) {
          const std::span<float> col = k == 1 ? d5.cumcol.column(c) : d5.mstsol.column(c, k);
          to.back().emplace_back(col.begin(), col.begin() + kRows);
        }
      }
    };
    blocks(pass.rhs);

    // The left-hand side, cut in place.
    std::int32_t lhsnz = 0;
    filetest::terminal_of([&] { lhsnz = simpass::cut_lhs(full); });
    EXPECT_EQ(lhsnz, 16);
    if (o.transposed) std::swap(full.irn, full.icn);
    simpass::DirectPass d;
    if (o.scaled) {
      const V debg(400, 0);
      std::vector<float> simrw(40);
      mgsim2(400, debg, kRows, kRows, lhsnz, 40, kRoom, kRoom, kRoom, 1, 1, 1, kRows, d.rscal, d.cscal, full.a,
             full.irn, full.icn, simrw, e);
    }

    // Analysis and factorisation in the workspace, then the solves.
    simpass::load_workspace(full, lhsnz);
    d.factorise(lhsnz);
    EXPECT_EQ(d.info[0], 0);
    simpass::DirectPass::SolveOptions so;
    so.scaleq = o.scaled;
    so.transposed = o.transposed;
    so.wrnens = o.wrnens;
    so.rcpu = o.rcpu;
    so.kstepa = o.kstepa;
    pass.out = filetest::terminal_of([&] { d.solve(so, o.nmstsl, o.nsubto); });
    blocks(pass.sol);
    return pass;
  }

  // -A^-1 b in double, A the unscaled left-hand side.
  std::vector<double> exact(const std::vector<float>& b) const {
    double m[kRows][kRows + 1] = {};
    for (const SimModel::Entry& x : m_.matrix()) {
      const std::int32_t j = kLhsCol[static_cast<std::size_t>(x.col - 1)];
      if (j != 0) m[x.row - 1][j - 1] += x.value;
    }
    for (int i = 0; i < kRows; ++i) m[i][kRows] = -static_cast<double>(b[static_cast<std::size_t>(i)]);
    for (int c = 0; c < kRows; ++c) {
      int piv = c;
      for (int i = c + 1; i < kRows; ++i)
        if (std::fabs(m[i][c]) > std::fabs(m[piv][c])) piv = i;
      for (int k = 0; k <= kRows; ++k) std::swap(m[c][k], m[piv][k]);
      for (int i = 0; i < kRows; ++i) {
        if (i == c) continue;
        const double f = m[i][c] / m[c][c];
        for (int k = c; k <= kRows; ++k) m[i][k] -= f * m[c][k];
      }
    }
    std::vector<double> x(kRows);
    for (int i = 0; i < kRows; ++i) x[static_cast<std::size_t>(i)] = m[i][kRows] / m[i][i];
    return x;
  }

  void expect_solutions(const Pass& p) const {
    ASSERT_EQ(p.rhs.size(), p.sol.size());
    for (std::size_t k = 0; k < p.rhs.size(); ++k)
      for (std::size_t c = 0; c < p.rhs[k].size(); ++c) {
        const std::vector<double> want = exact(p.rhs[k][c]);
        double scale = 0.0;
        for (double v : want) scale = std::max(scale, std::fabs(v));
        ASSERT_GT(scale, 0.0) << "calculation " << k + 1 << " column " << c + 1;
        for (std::size_t i = 0; i < want.size(); ++i)
          EXPECT_NEAR(p.sol[k][c][i], want[i], 1e-6 * scale)
              << "calculation " << k + 1 << " column " << c + 1 << " row " << i + 1;
      }
  }

  SimModel m_;
};

TEST_F(SimPassSolves, EveryColumnIsMinusTheInverseTimesItsRightHandSide) {
  struct Case {
    const char* tag;
    Options o;
  };
  const Case cases[] = {
      {"plain", {}},
      {"scaled", {true, false, true, false}},
      // The transposed solves run the residual sums in parallel: fewer
      // columns keep the test quick on a busy machine.
      {"transposed", {false, true, true, false, 1, 2}},
      {"scaled and transposed", {true, true, false, false, 0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    const Pass p = run(c.o);
    EXPECT_EQ(p.sol.size(), static_cast<std::size_t>(c.o.nmstsl));
    expect_solutions(p);
    dall_mstsol();
    reset_engine_arrays();
    reset_engine_counts();
    reset_mgmnz();
    reset_su24mod();
  }
}

// The lines of a pass with CPU times masked.
std::string masked(const std::string& out) {
  return std::regex_replace(out, std::regex(" +[0-9]+\\.[0-9]{2} seconds"), " T seconds");
}

TEST_F(SimPassSolves, LabelsObtainedLinesAndCpuLines) {
  using ::testing::HasSubstr;
  using ::testing::Not;
  {
    SCOPED_TRACE("three calculations, two subtotals");
    Options o;
    o.rcpu = true;
    const std::string out = masked(run(o).out);
    EXPECT_EQ(out,
              "  [CPU time for solving all RH sides is T seconds.]\n  (Cumulative solution obtained.)\n"
              "  [CPU time for solving all RH sides is T seconds.]\n  (Second cumulative solution obtained.)\n"
              "  [CPU time for solving all RH sides is T seconds.]\n  (Third cumulative solution obtained.)\n");
  }
  dall_mstsol();
  reset_engine_arrays();
  reset_engine_counts();
  reset_mgmnz();
  reset_su24mod();
  {
    SCOPED_TRACE("one column per block, later step");
    Options o;
    o.rcpu = true;
    o.wrnens = true;
    o.nsubto = 0;
    o.nmstsl = 2;
    const Pass p = run(o);
    const std::string out = masked(p.out);
    EXPECT_THAT(out, HasSubstr(" [CPU time for SU24C/SU12I is T seconds.]\n"));
    EXPECT_THAT(out, HasSubstr(" [CPU time for solution accuracy check is T seconds.]\n"));
    EXPECT_THAT(out, HasSubstr(" (Second cumulative solution obtained.)\n"));
    EXPECT_THAT(out, Not(HasSubstr("Third")));
    EXPECT_THAT(out, Not(HasSubstr("solving all RH sides")));
    expect_solutions(p);
  }
  dall_mstsol();
  reset_engine_arrays();
  reset_engine_counts();
  reset_mgmnz();
  reset_su24mod();
  {
    SCOPED_TRACE("a later step solves the current calculation only");
    Options o;
    o.nsubto = 0;
    o.kstepa = 2;
    const Pass p = run(o);
    EXPECT_EQ(p.out, "  (Cumulative solution obtained.)\n");
    for (std::size_t k = 1; k < p.sol.size(); ++k) EXPECT_EQ(p.sol[k], p.rhs[k]) << "calculation " << k + 1;
  }
}

}  // namespace
}  // namespace hv
