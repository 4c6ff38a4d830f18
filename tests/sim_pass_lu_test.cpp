// The LU stage of a pass on the fixture model: the decomposition obtained
// by the control routine solves every column as the direct analysis and
// factorisation do; an LU file saved by one pass and read by the next, and
// the PWK file read back for a redone subinterval, repeat the solutions bit
// for bit; a structurally singular left-hand side stops the run (caller
// "mg") or returns with its report and nothing solved (other callers).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "auxfiles_support.h"
#include "cmf/run_settings.h"
#include "core/state.h"
#include "core/testing_child.h"
#include "eqfile_support.h"
#include "fixture_sim_model.h"
#include "sim_pass_support.h"
#include "har/hvflwt.h"
#include "model/engine_arrays.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "sim/hvlu_analyse.h"
#include "sim/lhs_matrix.h"
#include "sim/mgmnz.h"
#include "sim/pass_lu.h"
#include "sim/pass_solves.h"
#include "sim/rhs_columns.h"
#include "sim/shock_work_read.h"
#include "sim/shock_work_test_support.h"
#include "sim/sim_sizes.h"
#include "sim/step_equations.h"
#include "sim/step_shocks.h"
#include "sim/su24a.h"
#include "sim/su24b.h"
#include "sim/su24i.h"
#include "sys/fileio.h"
#include "sys/open.h"

namespace hv {
namespace {

using V = std::vector<std::int32_t>;
using simfix::SimModel;
using ::testing::HasSubstr;

class SimPassLu : public auxtest::AuxFilesTest {
 public:
  using filetest::FileTest::path;
  void SetUp() override {
    AuxFilesTest::SetUp();
    reset();
  }
  void TearDown() override {
    reset_mgmnz();
    AuxFilesTest::TearDown();
  }
  void reset() { simpass::reset_stores(); }

  // The right-hand sides of the first step of two calculations, and the
  // left-hand side cut into the workspace; `singular` moves the entries of
  // the first endogenous column into the second.
  void form(bool singular) {
    simpass::install_stores(m_, 1, 2);
    eqfile::write(path("sim.ha"), "ha", m_.headers());
    simpass::Full full = simpass::read_full(eqfile::open_old(path("sim.ha"), "ha"));
    const std::int32_t swk = shockwork::write_shock_file(path("s.swk"), simpass::first_step_shocks());
    std::string e(70, ' ');
    float usu12 = 0.0f;
    filetest::terminal_of([&] { mgresl(swk, usu12, e); });
    Dxinc5& d5 = dxinc5();
    d5.nsubto = 1;
    d5.nmstsl = 2;
    d5.mstsl[0] = 2;
    d5.mstsl[1] = 4;
    StepPosition p;
    p.nstep = 2;
    p.nmstsl = 2;
    p.mstsl = {2, 4};
    std::vector<shockwork::Subtotal> subs = {{1, "prices", {{0, 2, 0, 0, 0, 0, 0, 0}, {}}, std::nullopt}};
    const std::int32_t sbt = shockwork::write_subtotal_file(path("s.sbt"), subs);
    mgprs(simpass::kRows, simpass::kCols, swk, sbt, p, 'u', true, false, e);
    mgsim1(false, false, p, swk, 'u', full.view(), e);

    filetest::terminal_of([&] { lhsnz_ = simpass::cut_lhs(full); });
    ASSERT_EQ(lhsnz_, 16);
    if (singular)
      for (std::int32_t k = 0; k < lhsnz_; ++k)
        if (full.icn[static_cast<std::size_t>(k)] == 1) full.icn[static_cast<std::size_t>(k)] = 2;
    simpass::load_workspace(full, lhsnz_);
    rhs0_ = columns();
  }

  std::vector<std::vector<float>> columns() const { return simpass::columns(2, 1); }
  void restore_rhs() {
    Dxinc5& d5 = dxinc5();
    for (std::int32_t k = 1; k <= 2; ++k)
      for (std::int32_t j = 1; j <= 2; ++j) {
        const std::span<float> col = k == 1 ? d5.cumcol.column(j) : d5.mstsol.column(j, k);
        std::copy(rhs0_[static_cast<std::size_t>(2 * (k - 1) + j - 1)].begin(),
                  rhs0_[static_cast<std::size_t>(2 * (k - 1) + j - 1)].end(), col.begin());
      }
  }

  PassLu control() {
    su24i(d_.cntl, d_.icntl);
    PassLu p;
    p.totrow = simpass::kRows;
    p.lhsnz = lhsnz_;
    p.firstsol = true;
    p.cntl = &d_.cntl;
    p.icntl = &d_.icntl;
    p.info = &d_.info;
    p.rinfo = &d_.rinfo;
    p.ikeep1 = d_.keep;
    p.rscal = d_.rscal;
    p.cscal = d_.cscal;
    p.simrw = d_.w.data();
    p.iww = d_.iw.data();
    return p;
  }

  // The solves of the pass with the factors in place; the solutions.
  std::vector<std::vector<float>> solve(bool scaleq) {
    filetest::terminal_of([&] { d_.solve(scaleq, 2, 1); });
    return columns();
  }

  // The same pass with the direct calls, as the solves test plays it.
  std::vector<std::vector<float>> direct() {
    d_.factorise(lhsnz_);
    return solve(false);
  }

  std::int32_t unit(const std::string& name, const char* status, const std::string& wt) {
    return simpass::lu_unit(path(name), status, wt);
  }

  SimModel m_;
  std::int32_t lhsnz_ = 0;
  std::vector<std::vector<float>> rhs0_;
  simpass::DirectPass d_;
};

TEST_F(SimPassLu, ControlRoutineMatchesTheDirectPath) {
  form(false);
  const auto want = direct();
  reset();
  form(false);
  PassLu p = control();
  std::string e(70, ' ');
  bool ok = false;
  const std::string out = filetest::terminal_of([&] { ok = factorize_matrix(p, e); });
  ASSERT_TRUE(ok) << e;
  EXPECT_EQ(solve(false), want);
  EXPECT_THAT(out, HasSubstr(" [KSTEPA=1, NPASSA=1]"));
  EXPECT_THAT(out, HasSubstr(" [Calling SU24BG.]"));
  EXPECT_THAT(out, HasSubstr(" (Minimum size of MMNZ and MMNZ1 to allow LU decomposition by SU24 is " +
                             std::to_string(d_.info[3]) + ".)"));
  EXPECT_THAT(out, ::testing::Not(HasSubstr("CPU time")));
  EXPECT_EQ(sim_sizes().minnz, d_.info[3]);
}

TEST_F(SimPassLu, SavedLuFileAndPwkFileRepeatThePassBitForBit) {
  for (const char* wt : {"4b", "ha"}) {
    SCOPED_TRACE(wt);
    reset();
    form(false);
    PassLu p = control();
    // The PWK file first: the LU file is written in the run's write type.
    p.pwkun = unit(std::string("p.") + wt, "new", "4b");
    p.saveun = unit(std::string("new.") + wt, "new", wt);
    p.savelu = true;
    p.autacc = true;
    std::string e(70, ' ');
    const std::string out = filetest::terminal_of([&] { ASSERT_TRUE(factorize_matrix(p, e)); });
    EXPECT_THAT(out, HasSubstr(" New LU file is"));
    EXPECT_FALSE(p.savelu);
    const auto first = solve(false);

    // The PWK file of the subinterval ends "LH2 "; read back, it repeats.
    restore_rhs();
    std::fill(d_.keep.begin(), d_.keep.end(), 0);
    std::string said = filetest::terminal_of([&] { lu_from_pwk(p, e); });
    EXPECT_EQ(said, "  (Read LU decomposition from PWK file.)\n");
    EXPECT_EQ(p.lhsnz, lhsnz_);
    EXPECT_EQ(solve(false), first);
    std::string rec, last;
    while (fio::read_record(p.pwkun, rec) == 0) last = rec;
    EXPECT_EQ(last, "LH2 ");

    // The next run uses the LU file.
    reset();
    form(false);
    PassLu q = control();
    const std::int32_t env = unit(std::string("new.") + wt, "old", wt);
    bool luop = true;
    said = filetest::terminal_of([&] {
      lu_file_scaling(env, q.scaleq, e);
      ASSERT_TRUE(lu_from_file(q, env, 1, true, luop, e));
    });
    EXPECT_EQ(said, " \n   (Old LU decomposition read.)\n");
    EXPECT_FALSE(luop);
    EXPECT_EQ(solve(false), first);
  }
}

TEST_F(SimPassLu, WorkspaceBelowTheLuFileRedoesThePass) {
  form(false);
  PassLu p = control();
  p.saveun = unit("new.lu", "new", "4b");
  p.savelu = true;
  std::string e(70, ' ');
  filetest::terminal_of([&] { ASSERT_TRUE(factorize_matrix(p, e)); });
  const std::int32_t need = d_.info[3];
  reset();
  form(false);
  Mgmnz& z = mgmnz();
  const V row(z.eqrow.data(), z.eqrow.data() + lhsnz_), col(z.eqcol.data(), z.eqcol.data() + lhsnz_);
  const std::vector<float> coef(z.eqcoef.data(), z.eqcoef.data() + lhsnz_);
  z.mmnz = z.mmnz1 = need - 1;
  set_mgmnz_minima();
  PassLu q = control();
  q.scaleq = true;
  const std::int32_t env = unit("new.lu", "old", "4b");
  bool luop = true, done = true;
  const std::string out = filetest::terminal_of([&] {
    lu_file_scaling(env, q.scaleq, e);
    done = lu_from_file(q, env, 1, true, luop, e);
  });
  EXPECT_FALSE(q.scaleq);
  EXPECT_FALSE(done);
  EXPECT_THAT(out, HasSubstr("\n  Not scaling the equations since this happened when producing the LU file.\n"));
  EXPECT_THAT(out, HasSubstr("\n  (Redoing simulation with MMNZ allocation number 1.)\n"));
  EXPECT_GE(mgmnz().mmnz, need);
  EXPECT_EQ(mgmnz().numnwalnz, 1);
  // The pass starts again with its matrix; its fresh decomposition gives
  // the advice.
  std::copy(row.begin(), row.end(), mgmnz().eqrow.data());
  std::copy(col.begin(), col.end(), mgmnz().eqcol.data());
  std::copy(coef.begin(), coef.end(), mgmnz().eqcoef.data());
  q.scaleq = false;
  const std::string again = filetest::terminal_of([&] { factorize_matrix(q, e); });
  EXPECT_THAT(again, HasSubstr(" [Have been 1 extra reallocations of MMNZ,MMNZ1. This may be\n"));
}

TEST_F(SimPassLu, StructurallySingularLeftHandSide) {
  form(true);
  {
    SCOPED_TRACE("a caller that leaves the interpretation to the driver");
    PassLu p = control();
    p.caller = "xx";
    std::string e(70, ' ');
    bool ok = true;
    filetest::terminal_of([&] { ok = factorize_matrix(p, e); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(e, "E-LHS structurally singular");
    EXPECT_EQ(d_.info[0], -4);
  }
  {
    SCOPED_TRACE("the model program stops");
    PassLu p = control();
    std::string e(70, ' ');
    HV_EXPECT_EXIT_CAPTURED(factorize_matrix(p, e), 1, "mg");
    const testing_child::Captured c = testing_child::read_captured("mg");
    EXPECT_THAT(c.out, HasSubstr("Left-hand-side matrix is STRUCTURALLY singular."));
    EXPECT_THAT(c.out + c.err, HasSubstr("E-LHS structurally singular"));
  }
}

}  // namespace
}  // namespace hv
