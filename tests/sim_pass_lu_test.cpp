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
#include "har/hvflwt.h"
#include "model/engine_arrays.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "model/sim_accuracy_stores.h"
#include "run/after_prelim.h"
#include "sim/hvlu_analyse.h"
#include "sim/lhs_matrix.h"
#include "sim/mgmnz.h"
#include "sim/pass_lu.h"
#include "sim/pass_solves.h"
#include "sim/rhs_columns.h"
#include "sim/shock_work_read.h"
#include "sim/shock_work_test_support.h"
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

constexpr std::int32_t kCols = 12, kRows = 8, kRoom = 200;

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
  void reset() {
    dall_mstsol();
    reset_engine_arrays();
    reset_engine_counts();
    reset_run_settings();
    reset_mgmnz();
    reset_su24mod();
    reset_sim_sizes();
    reset_pass_lu_state();
    hvlu::reset_m_su25flo();
    mgdebg() = Mgdebg();
    for (int p : {10, 12, 15, 17}) hvrun().pos(p) = 'n';
    step_shock_settings() = StepShockSettings();
  }

  // The right-hand sides of the first step of two calculations, and the
  // left-hand side cut into the workspace; `singular` moves the entries of
  // the first endogenous column into the second.
  void form(bool singular) {
    Dxinc1& d1 = dxinc1();
    d1.numcvc = 8;
    d1.cvcncp = m_.ncp;
    d1.cvctp = {'p', 'p', 'c', 'c', 'p', 'p', 'p', 'c'};
    for (const std::string& n : m_.vcnam) d1.cvcnam.push_back(tf_fit(n, 15));
    Dxinc5& d5 = dxinc5();
    d5.mmsbt = 1;
    d5.dmstsl = 2;
    std::string e(70, ' ');
    allmnc(kCols, e);
    allmnr(kRows, e);
    all_mstsol(kRows, e);
    allmli(10, e);
    allsh(10, e);
    Mqmgcom1& mq = mqmgcom1();
    mq.numvc = 8;
    mq.vcstat.assign(8, 'c');
    mq.smnd.assign(8, '?');
    sim_accuracy_stores().endcmp = {2, 0, 2, 1, 1, 1, 1, 0};

    eqfile::write(path("sim.ha"), "ha", m_.headers());
    const std::int32_t eq = eqfile::open_old(path("sim.ha"), "ha");
    std::string model(8, ' '), modeli(60, ' ');
    std::int32_t versio = 0, nvar = 0, nequat = 0, totnz = 0, totnum = 0;
    std::vector<std::string> var(20, std::string(15, ' '));
    V ncomp(20);
    std::vector<float> a(kRoom, 0.0f);
    V irn(kRoom, 0), icn(kRoom, 0), colptr(30, 0);
    rdeq4(eq, 20, "NUMCVC", 20, "MMNROW", kRoom, "MMNZ1", kRoom, "MMNZ", 29, "MMNCOL", 1, 1, model, versio, modeli,
          nvar, var, ncomp, nequat, totnz, a, irn, totnum, colptr, e);
    const FullMatrix full{nequat, totnum, a, irn, colptr};

    shockwork::ShockFile f;
    f.orex = {{0, 2, 1, 0, 0, 0, 0, 1}, {2}};
    f.ornd = {{2, 0, 2, 1, 1, 1, 1, 0}, {1, 3}};
    f.shck = f.orex;
    f.shoc = {10.0f, 20.0f, 6.0f, 0.0f};
    f.shci = {1.0f, 1.0f, 1.0f, 1.0f};
    const std::int32_t swk = shockwork::write_shock_file(path("s.swk"), f);
    float usu12 = 0.0f;
    filetest::terminal_of([&] { mgresl(swk, usu12, e); });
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
    mgprs(kRows, kCols, swk, sbt, p, 'u', true, false, e);
    mgsim1(false, false, p, swk, 'u', full, e);

    LhsNames n;
    V pos(10), rowptr(30);
    filetest::terminal_of([&] {
      wkflhm("mg", nvar, 20, ncomp, n, nequat, f.ornd.counts, 10, 2, f.ornd.entries, kRoom, a, icn, kRoom, irn, 30,
             colptr, false, 0, false, lhsnz_, 10, pos, 30, rowptr, e);
    });
    ASSERT_EQ(lhsnz_, 16);
    if (singular)
      for (std::int32_t k = 0; k < lhsnz_; ++k)
        if (icn[static_cast<std::size_t>(k)] == 1) icn[static_cast<std::size_t>(k)] = 2;
    Mgmnz& z = mgmnz();
    if (z.eqrow.allocate(kRoom) != 0 || z.eqcoef.allocate(kRoom) != 0 || z.eqcol.allocate(kRoom) != 0) std::abort();
    for (std::int64_t k = 1; k <= kRoom; ++k) {
      const auto i = static_cast<std::size_t>(k - 1);
      z.eqcoef(k) = k <= lhsnz_ ? a[i] : 0.0f;
      z.eqrow(k) = k <= lhsnz_ ? irn[i] : 0;
      z.eqcol(k) = k <= lhsnz_ ? icn[i] : 0;
    }
    z.mmnz = z.mmnz1 = z.mmnz2 = kRoom;
    set_mgmnz_minima();
    rhs0_ = columns();
  }

  std::vector<std::vector<float>> columns() const {
    const Dxinc5& d5 = dxinc5();
    std::vector<std::vector<float>> c;
    for (std::int32_t k = 1; k <= 2; ++k)
      for (std::int32_t j = 1; j <= 2; ++j) {
        const std::span<const float> col = k == 1 ? d5.cumcol.column(j) : d5.mstsol.column(j, k);
        c.emplace_back(col.begin(), col.begin() + kRows);
      }
    return c;
  }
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
    su24i(cntl_, icntl_);
    PassLu p;
    p.totrow = kRows;
    p.lhsnz = lhsnz_;
    p.firstsol = true;
    p.cntl = &cntl_;
    p.icntl = &icntl_;
    p.info = &info_;
    p.rinfo = &rinfo_;
    p.ikeep1 = keep_;
    p.rscal = rscal_;
    p.cscal = cscal_;
    p.simrw = w_.data();
    p.iww = iw_.data();
    return p;
  }

  // The solves of the pass with the factors in place; the solutions.
  std::vector<std::vector<float>> solve(bool scaleq) {
    Dxinc5& d5 = dxinc5();
    Mgmnz& z = mgmnz();
    WkrsidMatrix mat;
    mat.use48 = true;
    mat.coefor = z.eqcoef.data();
    mat.rowor = z.eqrow.data();
    mat.keep = keep_.data();
    mat.dkeep = static_cast<std::int32_t>(keep_.size());
    std::vector<float> rhs(kRows), r(kRows), y(kRows), abrd(kRows), sw(4 * kRows);
    std::vector<double> rd(kRows);
    V iww(9 * kRows);
    Su24Error error{};
    PassSolve ps;
    ps.mmnrow = d5.mmnrow;
    ps.totrow = kRows;
    ps.mat = &mat;
    ps.rhs = rhs.data();
    ps.work = {r.data(), sw.data(), y.data(), rd.data(), abrd.data(), iww.data()};
    ps.itref = true;
    ps.scaleq = scaleq;
    ps.mmnz48 = z.mmnz48;
    ps.cntl = &cntl_;
    ps.icntl = &icntl_;
    ps.error = &error;
    ps.info = &info_;
    ps.rscal = rscal_.data();
    ps.cscal = cscal_.data();
    ps.nmstsl = 2;
    ps.mbncol = d5.dim1_mstsol;
    ps.mmsbt = d5.mmsbt;
    ps.nsubto = 1;
    std::string e(70, ' ');
    filetest::terminal_of([&] { mgs3c(ps, d5.cumcol.v.data(), d5.mstsol.v.data(), e); });
    return columns();
  }

  // The same pass with the direct calls, as the solves test plays it.
  std::vector<std::vector<float>> direct() {
    Mgmnz& z = mgmnz();
    su24i(cntl_, icntl_);
    lu::LuArray<std::int32_t> lindepj;
    su24a_clean(kRows, kRows, lhsnz_, 1, z.mmnz48, z.eqcoef.data(), z.eqrow.data(), z.eqcol.data(), keep_, cntl_,
                icntl_, info_, rinfo_, lindepj);
    std::int32_t job = 1;
    std::string e(70, ' ');
    su24bg(kRows, kRows, lhsnz_, job, z.eqcol.data(), keep_, cntl_, icntl_, w_.data(), iw_.data(), info_, rinfo_,
           mmdebg, mgdebg().debg.data(), e);
    return solve(false);
  }

  std::int32_t unit(const std::string& name, const char* status, const std::string& wt) {
    const std::int32_t u = filetest::new_unit();
    bool ok = false;
    std::string e(70, ' ');
    opflpn(u, path(name), status, wt == "ha" ? "header" : "unformatted", ok, e);
    EXPECT_TRUE(ok);
    if (std::string(status) == "new") {
      std::string t = wt;
      hvflwt("wr", u, t, e);
      hvbas1().programenvfilewritetype = wt;
    }
    return u;
  }

  SimModel m_;
  std::int32_t lhsnz_ = 0;
  std::vector<std::vector<float>> rhs0_;
  Su24Cntl cntl_{};
  Su24Icntl icntl_{};
  Su24Info info_{};
  float rinfo_ = 0.0f;
  V keep_ = V(10 * kRows + 7, 0), iw_ = V(4 * kRows);
  std::vector<float> rscal_ = std::vector<float>(kRows, 1.0f), cscal_ = std::vector<float>(kRows, 1.0f),
                     w_ = std::vector<float>(4 * kRows);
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
                             std::to_string(info_[3]) + ".)"));
  EXPECT_THAT(out, ::testing::Not(HasSubstr("CPU time")));
  EXPECT_EQ(sim_sizes().minnz, info_[3]);
}

TEST_F(SimPassLu, SavedLuFileAndPwkFileRepeatThePassBitForBit) {
  for (const char* wt : {"4b"}) {
    SCOPED_TRACE(wt);
    reset();
    form(false);
    PassLu p = control();
    p.saveun = unit(std::string("new.") + wt, "new", wt);
    p.savelu = true;
    p.autacc = true;
    p.pwkun = unit(std::string("p.") + wt, "new", "4b");
    std::string e(70, ' ');
    const std::string out = filetest::terminal_of([&] { ASSERT_TRUE(factorize_matrix(p, e)); });
    EXPECT_THAT(out, HasSubstr(" New LU file is"));
    EXPECT_FALSE(p.savelu);
    const auto first = solve(false);

    // The PWK file of the subinterval ends "LH2 "; read back, it repeats.
    restore_rhs();
    std::fill(keep_.begin(), keep_.end(), 0);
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
  const std::int32_t need = info_[3];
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
    EXPECT_EQ(info_[0], -4);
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
