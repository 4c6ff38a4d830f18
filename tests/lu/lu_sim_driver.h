// A test driver that plays the one-simulation driver's linear algebra on
// a generated system: the controls set once, then for each step the
// matrix with new values loaded into the workspace (2 NE long, so the
// factorisation may grow it), analysed (the pivots of the previous step
// reused from step 2 on), factorised, error returns interpreted, and
// several right-hand sides solved with refinement, plain or transposed.
// The componentwise backward error of every solution is formed in double.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/lu/lu_matgen.h"
#include "tests/lu/lu_workspace.h"
#include "sim/m4828i.h"
#include "sim/su24a.h"
#include "sim/wkrsid.h"

namespace hv::lugen {

struct SimRun {
  std::vector<double> backward_errors;  // step after step, right-hand side after right-hand side
  std::vector<std::vector<std::string>> step_lines;  // terminal lines of each step, leading blank kept
};

// Steps that are singular end the process through the error returns.
// Without `capture` the lines go to the terminal and are not kept.
SimRun run_simulation(const Matrix& m, std::int32_t steps, std::int32_t nrhs, bool trans, bool capture = true);

// max over equations of |b - A x| / (|A| |x| + |b|), in double; A' for
// trans; repeated entries count as their sum.
double componentwise_backward_error(const Matrix& m, bool trans, const std::vector<float>& b,
                                    const std::vector<float>& x);

// The matrix with repeated entries summed into one, as the Equations
// file gives them.
Matrix summed(const Matrix& m);

// The controls of the one-simulation driver: the defaults with a pivot
// threshold of 0.1, and one component of `n` equations.
void set_step_controls(std::int32_t n, Su24Cntl& cntl, Su24Icntl& icntl);

// One step's arrays: JCN, KEEP (10 N + 7), the work arrays (4 N), INFO,
// RINFO and the message.
struct StepArrays {
  explicit StepArrays(const Matrix& m);
  std::vector<std::int32_t> jcn, keep;
  std::vector<float> w;
  std::vector<std::int32_t> iw;
  Su24Info info{};
  float rinfo = 0.0f;
  std::string errmes = std::string(70, ' ');
};

// The analysis (the previous step's pivots tried) and factorisation of the
// workspace, error returns interpreted. With `end_on_failure` an error
// return (INFO(1) < 0) ends the step there, uninterpreted, and gives false.
bool analyse_and_factorise(std::int32_t n, std::int32_t ne, StepArrays& a, Su24Cntl& cntl, Su24Icntl& icntl,
                           bool end_on_failure);

// Right-hand side `c` of step `step`.
std::vector<float> step_rhs(std::size_t nn, std::int32_t c, std::int32_t step);

// The factors in the workspace as the solves and residual checks take them.
WkrsidMatrix workspace_factors(const std::vector<std::int32_t>& keep, bool trans);

// A solve of `b` with refinement: the solution, the residual (and its
// sums in double) and the error estimates.
struct RefinedSolve {
  std::vector<float> x, r, y, abrd;
  std::vector<double> rd;
  Su24Error error{};
};
RefinedSolve refined_solve(std::int32_t n, WkrsidMatrix& mat, const std::vector<float>& b, StepArrays& a,
                           const Su24Cntl& cntl, const Su24Icntl& icntl);

}  // namespace hv::lugen
