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

#include "lu_matgen.h"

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

}  // namespace hv::lugen
