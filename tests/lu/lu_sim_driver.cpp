// The simulation-step driver of the sparse LU tests.
#include "tests/lu/lu_sim_driver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

#include "core/state.h"
#include "core/textfield.h"
#include "core/testing_child.h"
#include "model/engine_counts.h"
#include "sim/m4828i.h"
#include "sim/mgmnz.h"
#include "sim/su24a.h"
#include "sim/su24b.h"
#include "sim/su24i.h"
#include "sim/wkiflg.h"
#include "sys/filetest_support.h"

namespace hv::lugen {

// Plays through simulation steps: each one varies the values on a fixed pattern, loads the
// workspace, analyses, factorises, solves for several right-hand sides with refinement and records
// the componentwise error of each solution. The mgmnz() arrays hold first the matrix and then its
// factors, and StepArrays carries KEEP and the work arrays between the phases. Loading must
// therefore come before the analysis, and the solves of a step before the next load. The pieces
// can also be called one by one in that order.
double componentwise_backward_error(const Matrix& m, bool trans, const std::vector<float>& b,
                                    const std::vector<float>& x) {
  const auto n = static_cast<std::size_t>(m.n);
  std::vector<double> res(b.begin(), b.end()), den(n, 0.0);
  // Each denominator is |b| plus the sum of |a x| over its equation. With 2x = 4 and x = 1.5, the
  // residual is 1, the denominator 7 and the error 1/7.
  for (std::size_t i = 0; i < n; ++i) den[i] = std::fabs(static_cast<double>(b[i]));
  for (std::size_t k = 0; k < m.nnz(); ++k) {
    const auto eq = static_cast<std::size_t>((trans ? m.cols[k] : m.rows[k]) - 1);
    const auto var = static_cast<std::size_t>((trans ? m.rows[k] : m.cols[k]) - 1);
    const double t = static_cast<double>(m.vals[k]) * x[var];
    res[eq] -= t;
    den[eq] += std::fabs(t);
  }
  double worst = 0.0;
  // A zero denominator means b and every term are zero, so the residual is zero as well and the
  // equation is skipped.
  for (std::size_t i = 0; i < n; ++i)
    if (den[i] > 0.0) worst = std::max(worst, std::fabs(res[i]) / den[i]);
  return worst;
}

// The matrix with repeated entries summed into one, as the Equations
// file gives them.
Matrix summed(const Matrix& m) {
  // Keyed by column before row, so the result comes out column by column with rows ascending,
  // whatever the storage order was.
  std::map<std::pair<std::int32_t, std::int32_t>, float> e;
  for (std::size_t k = 0; k < m.nnz(); ++k) e[{m.cols[k], m.rows[k]}] += m.vals[k];
  Matrix r = m;
  r.rows.clear();
  r.cols.clear();
  r.vals.clear();
  for (const auto& [cr, v] : e) {
    r.rows.push_back(cr.second);
    r.cols.push_back(cr.first);
    r.vals.push_back(v);
  }
  return r;
}

// Also writes the shared dxinc1() state, so the n of the latest call is the one in force. The two
// lists have one element each, matching numcvc = 1.
void set_step_controls(std::int32_t n, Su24Cntl& cntl, Su24Icntl& icntl) {
  su24i(cntl, icntl);
  cntl[1] = 0.1f;
  dxinc1().numcvc = 1;
  dxinc1().cvctp = {'c'};
  dxinc1().endcmp = {n};
}

// jcn is a copy, since the phases get a mutable pointer to it. KEEP has 10n + 7 places, 1007 for n
// = 100.
StepArrays::StepArrays(const Matrix& m)
    : jcn(m.cols),
      keep(10 * static_cast<std::size_t>(m.n) + 7, 0),
      w(4 * static_cast<std::size_t>(m.n)),
      iw(4 * static_cast<std::size_t>(m.n)) {}

// With end_on_failure, a negative info(1) returns false before anything is reported. Otherwise any
// nonzero value, warnings included, goes to wkiflg; if that returns, the run goes on.
bool analyse_and_factorise(std::int32_t n, std::int32_t ne, StepArrays& a, Su24Cntl& cntl, Su24Icntl& icntl,
                           bool end_on_failure) {
  Mgmnz& z = mgmnz();
  // The analysis is told it has 2 NE places, so the loaded workspace must be at least that long.
  const std::int64_t la = 2 * static_cast<std::int64_t>(ne);
  lu::LuArray<std::int32_t> lindepj;
  su24a_clean(n, n, ne, 1, static_cast<std::int32_t>(la), z.eqcoef.data(), z.eqrow.data(), a.jcn.data(), a.keep,
              cntl, icntl, a.info, a.rinfo, lindepj);
  if (end_on_failure && a.info[0] < 0) return false;
  if (a.info[0] != 0) wkiflg("mg", "su24a", 0, a.info, "m", 0, "MMNZ1", 0, "MMNZ", 0, 0, a.errmes);
  std::int32_t job = 1;
  su24bg(n, n, ne, job, a.jcn.data(), a.keep, cntl, icntl, a.w.data(), a.iw.data(), a.info, a.rinfo, mmdebg,
         mgdebg().debg.data(), a.errmes);
  if (end_on_failure && a.info[0] < 0) return false;
  if (a.info[0] != 0) wkiflg("mg", "su24b", 0, a.info, "m", 0, "MMNZ1", 0, "MMNZ", 0, 0, a.errmes);
  return true;
}

// Values run from -1.5 to 1.7 in steps of 0.2 and are never zero. For i = 0, c = 1, step = 1 the
// remainder is 8, giving 0.1.
std::vector<float> step_rhs(std::size_t nn, std::int32_t c, std::int32_t step) {
  std::vector<float> b(nn);
  for (std::size_t i = 0; i < nn; ++i)
    b[i] = static_cast<float>(static_cast<double>((i * 13 + static_cast<std::size_t>(c * 7 + step)) % 17) / 5.0 -
                              1.5);
  return b;
}

// Holds pointers, not copies: the result is usable while keep lives and the workspace is not
// reallocated. trans sets a flag; the factors themselves are untouched.
WkrsidMatrix workspace_factors(const std::vector<std::int32_t>& keep, bool trans) {
  Mgmnz& z = mgmnz();
  WkrsidMatrix mat;
  mat.use48 = true;
  mat.coefor = z.eqcoef.data();
  mat.rowor = z.eqrow.data();
  mat.keep = keep.data();
  mat.dkeep = static_cast<std::int32_t>(keep.size());
  mat.ludecomposetranspose = trans;
  return mat;
}

// Borrows a.w and a.iw as scratch and passes a.info on, so what the factorisation left there
// should be read beforehand.
RefinedSolve refined_solve(std::int32_t n, WkrsidMatrix& mat, const std::vector<float>& b, StepArrays& a,
                           const Su24Cntl& cntl, const Su24Icntl& icntl) {
  const Mgmnz& z = mgmnz();
  const auto nn = static_cast<std::size_t>(n);
  RefinedSolve s;
  s.x.resize(nn);
  s.r.resize(nn);
  s.y.resize(nn);
  s.abrd.resize(nn);
  s.rd.resize(nn);
  const auto la48 = static_cast<std::int32_t>(std::min(z.eqrow.size(), z.eqcoef.size()));
  m4828i("mgdx", n, mat, b.data(), s.x.data(),
         {s.r.data(), a.w.data(), s.y.data(), s.rd.data(), s.abrd.data(), a.iw.data()}, "Cumulative solution", true,
         la48, cntl, icntl, s.error, a.info, a.errmes);
  return s;
}

SimRun run_simulation(const Matrix& given, std::int32_t steps, std::int32_t nrhs, bool trans, bool capture) {
  SimRun run;
  // Summed once, before the loop, so the entry count and pattern hold for all steps.
  const Matrix base = summed(given);
  const std::int32_t n = base.n;
  const auto nn = static_cast<std::size_t>(n);
  const auto ne = static_cast<std::int32_t>(base.nnz());
  Su24Cntl cntl{};
  Su24Icntl icntl{};
  set_step_controls(n, cntl, icntl);
  for (std::int32_t step = 1; step <= steps; ++step) {
    // New values on the same pattern.
    Matrix m = base;
    // Scaled from the base values, not from the last step's: step 1 leaves them unchanged, and in
    // step 3 the entry k = 4 is multiplied by 1.008.
    for (std::size_t k = 0; k < m.nnz(); ++k)
      m.vals[k] *= 1.0f + 0.001f * static_cast<float>((step - 1) * static_cast<std::int32_t>(k % 5));
    StepArrays a(m);
    auto body = [&] {
      load_workspace(m, false);
      analyse_and_factorise(n, ne, a, cntl, icntl, false);
      for (std::int32_t c = 1; c <= nrhs; ++c) {
        const std::vector<float> b = step_rhs(nn, c, step);
        WkrsidMatrix mat = workspace_factors(a.keep, trans);
        const RefinedSolve s = refined_solve(n, mat, b, a, cntl, icntl);
        // Errors are stored step by step, so right-hand side c of a step is at (step - 1) * nrhs +
        // c - 1.
        run.backward_errors.push_back(componentwise_backward_error(m, trans, b, s.x));
      }
    };
    if (!capture) {
      body();
      continue;
    }
    // One list of lines per step; without capture, step_lines stays empty.
    run.step_lines.push_back(testing_child::split_lines(filetest::terminal_of(body)));
  }
  return run;
}

}  // namespace hv::lugen
