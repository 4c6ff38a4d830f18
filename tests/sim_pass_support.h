// Test support for the passes of a simulation on the fixture model: the
// stores as the set-up leaves them before a pass, the Equations file read
// into a full matrix, the shock work files of the first step, and the
// direct path of one pass (left-hand side cut from the full matrix,
// analysed, factorised and every column solved) that the driver's pass is
// compared with.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "cmf/run_settings.h"
#include "core/state.h"
#include "core/textfield.h"
#include "eqfile_support.h"
#include "fixture_sim_model.h"
#include "sim/sim_sizes.h"
#include "tests/lu/lu_sim_driver.h"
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
#include "sim/shock_partition.h"
#include "sim/shock_work_test_support.h"
#include "sim/step_equations.h"
#include "sim/su24a.h"
#include "sim/su24b.h"
#include "sim/su24i.h"
#include "sys/filetest_support.h"
#include "sys/open.h"

namespace hv::simpass {

using V = std::vector<std::int32_t>;

// Columns of the full matrix, rows (endogenous components), room for
// entries.
inline constexpr std::int32_t kCols = 12, kRows = 8, kRoom = 200;

// Every store a pass reads or writes, as at the start of a run.
inline void reset_stores() {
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

// The condensed variables of the model with its closure's endogenous
// counts, room for the columns, rows, `dmstsl` calculations of `mmsbt`
// subtotals, lists and shocks, and the variable tables.
inline void install_stores(const simfix::SimModel& m, std::int32_t mmsbt, std::int32_t dmstsl) {
  Dxinc1& d1 = dxinc1();
  d1.numcvc = 8;
  d1.cvcncp = m.ncp;
  d1.cvctp = {'p', 'p', 'c', 'c', 'p', 'p', 'p', 'c'};
  d1.cvcnam.clear();
  for (const std::string& n : m.vcnam) d1.cvcnam.push_back(tf_fit(n, 15));
  Dxinc5& d5 = dxinc5();
  d5.mmsbt = mmsbt;
  d5.dmstsl = dmstsl;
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
  dxinc1().endcmp = {2, 0, 2, 1, 1, 1, 1, 0};
}

// The closure and shocks of the first step: q(manu) s(COM) d(agr) and the
// Newton variable exogenous and shocked.
inline shockwork::ShockFile first_step_shocks() {
  shockwork::ShockFile f;
  f.orex = {{0, 2, 1, 0, 0, 0, 0, 1}, {2}};
  f.ornd = {{2, 0, 2, 1, 1, 1, 1, 0}, {1, 3}};
  f.shck = f.orex;
  f.shoc = {10.0f, 20.0f, 6.0f, 0.0f};
  f.shci = {1.0f, 1.0f, 1.0f, 1.0f};
  return f;
}

// A unit on the LU or PWK file at `file`: an old one to read, or a new
// one of write type `wt` ("4b" or "ha"), which the run then writes.
inline std::int32_t lu_unit(const std::string& file, const char* status, const std::string& wt) {
  const std::int32_t u = filetest::new_unit();
  bool ok = false;
  std::string e(70, ' ');
  opflpn(u, file, status, wt == "ha" ? "header" : "unformatted", ok, e);
  EXPECT_TRUE(ok);
  if (std::string(status) == "new") {
    std::string t = wt;
    hvflwt("wr", u, t, e);
    hvbas1().programenvfilewritetype = wt;
  }
  return u;
}

// The full matrix of an Equations file in arrays of `kRoom` entries.
struct Full {
  std::int32_t nvar = 0, nequat = 0, totnz = 0, totnum = 0;
  std::vector<float> a = std::vector<float>(kRoom, 0.0f);
  V irn = V(kRoom, 0), icn = V(kRoom, 0), colptr = V(30, 0), ncomp = V(20);
  FullMatrix view() const { return FullMatrix{nequat, totnum, a, irn, colptr}; }
};

inline Full read_full(std::int32_t eq) {
  Full f;
  std::string model(8, ' '), modeli(60, ' '), e(70, ' ');
  std::int32_t versio = 0;
  std::vector<std::string> var(20, std::string(15, ' '));
  rdeq4(eq, 20, "NUMCVC", 20, "MMNROW", kRoom, "MMNZ1", kRoom, "MMNZ", 29, "MMNCOL", 1, 1, model, versio, modeli,
        f.nvar, var, f.ncomp, f.nequat, f.totnz, f.a, f.irn, f.totnum, f.colptr, e);
  return f;
}

// The left-hand side cut out of `f` in place (endogenous columns of the
// closure of `first_step_shocks`); its entry count.
inline std::int32_t cut_lhs(Full& f) {
  const shockwork::ShockFile s = first_step_shocks();
  LhsNames n;
  std::int32_t lhsnz = 0;
  V pos(10), rowptr(30);
  std::string e(70, ' ');
  wkflhm("mg", f.nvar, 20, f.ncomp, n, f.nequat, s.ornd.counts, 10, 2, s.ornd.entries, kRoom, f.a, f.icn, kRoom,
         f.irn, 30, f.colptr, false, 0, false, lhsnz, 10, pos, 30, rowptr, e);
  return lhsnz;
}

// The workspace of `kRoom` entries holding the first `nz` of `f`.
inline void load_workspace(const Full& f, std::int32_t nz) {
  Mgmnz& z = mgmnz();
  if (!z.eqrow.allocated() && (z.eqrow.allocate(kRoom) != 0 || z.eqcoef.allocate(kRoom) != 0 ||
                               z.eqcol.allocate(kRoom) != 0))
    std::abort();
  for (std::int64_t k = 1; k <= kRoom; ++k) {
    const auto i = static_cast<std::size_t>(k - 1);
    z.eqcoef(k) = k <= nz ? f.a[i] : 0.0f;
    z.eqrow(k) = k <= nz ? f.irn[i] : 0;
    z.eqcol(k) = k <= nz ? f.icn[i] : 0;
  }
  z.mmnz = z.mmnz1 = z.mmnz2 = kRoom;
  set_mgmnz_minima();
}

// The columns of the first `nmstsl` calculations, each `nsubto`+1 wide,
// over `kRows` rows.
inline std::vector<std::vector<float>> columns(std::int32_t nmstsl, std::int32_t nsubto) {
  Dxinc5& d5 = dxinc5();
  std::vector<std::vector<float>> c;
  for (std::int32_t k = 1; k <= nmstsl; ++k)
    for (std::int32_t j = 1; j <= nsubto + 1; ++j) {
      const std::span<const float> col = k == 1 ? d5.cumcol.column(j) : d5.mstsol.column(j, k);
      c.emplace_back(col.begin(), col.begin() + kRows);
    }
  return c;
}

// The decomposition and the solves of a pass whose left-hand side of
// `lhsnz` entries is in the workspace, as the control routines leave
// them: analysis, factorisation and the solves with refinement.
struct DirectPass {
  Su24Cntl cntl{};
  Su24Icntl icntl{};
  Su24Info info{};
  float rinfo = 0.0f;
  V keep = V(10 * kRows + 7, 0), iw = V(4 * kRows);
  std::vector<float> rscal = std::vector<float>(kRows, 1.0f), cscal = std::vector<float>(kRows, 1.0f),
                     w = std::vector<float>(4 * kRows);

  void factorise(std::int32_t lhsnz) {
    Mgmnz& z = mgmnz();
    su24i(cntl, icntl);
    lu::LuArray<std::int32_t> lindepj;
    su24a_clean(kRows, kRows, lhsnz, 1, z.mmnz48, z.eqcoef.data(), z.eqrow.data(), z.eqcol.data(), keep, cntl,
                icntl, info, rinfo, lindepj);
    std::int32_t job = 1;
    std::string e(70, ' ');
    su24bg(kRows, kRows, lhsnz, job, z.eqcol.data(), keep, cntl, icntl, w.data(), iw.data(), info, rinfo, mmdebg,
           mgdebg().debg.data(), e);
  }

  // How the columns are solved: scaled or transposed factors, residual
  // warnings, CPU lines, the pass.
  struct SolveOptions {
    bool scaleq = false, transposed = false, wrnens = false, rcpu = false;
    std::int32_t kstepa = 1;
  };

  // Solves every column of `nmstsl` calculations in place.
  void solve(bool scaleq, std::int32_t nmstsl, std::int32_t nsubto) {
    SolveOptions o;
    o.scaleq = scaleq;
    solve(o, nmstsl, nsubto);
  }
  void solve(const SolveOptions& o, std::int32_t nmstsl, std::int32_t nsubto) {
    Dxinc5& d5 = dxinc5();
    Mgmnz& z = mgmnz();
    WkrsidMatrix mat = lugen::workspace_factors(keep, o.transposed);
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
    ps.wrnens = o.wrnens;
    ps.rcpu = o.rcpu;
    ps.scaleq = o.scaleq;
    ps.mmnz48 = z.mmnz48;
    ps.cntl = &cntl;
    ps.icntl = &icntl;
    ps.error = &error;
    ps.info = &info;
    ps.rscal = rscal.data();
    ps.cscal = cscal.data();
    ps.kstepa = o.kstepa;
    ps.nmstsl = nmstsl;
    ps.mbncol = d5.dim1_mstsol;
    ps.mmsbt = d5.mmsbt;
    ps.nsubto = nsubto;
    std::string e(70, ' ');
    mgs3c(ps, d5.cumcol.v.data(), d5.mstsol.v.data(), e);
  }
};

}  // namespace hv::simpass
