// The fixture model's linear system at the current levels: what the
// statement pass of a generated program leaves for the one-simulation
// driver. The first pass reads it from the Equations file, written here
// at the start levels; every later pass finds the full matrix in memory
// (the equation workspace in compressed-column form, `colptr`).
#pragma once

#include <string>
#include <vector>

#include "fixture_sim_model.h"

namespace hv::simprog {

// The model with its shares at levels X1 = `x1`, X2 = `x2`.
simfix::SimModel model_at(const simfix::SimModel& m, double x1, double x2);

// The Equations file of `m` in `layout` ("ha" or "sf").
void write_equations_file(const simfix::SimModel& m, const std::string& path, const std::string& layout);

// The full matrix of `m` into the equation workspace and `colptr`, with
// `eqnz` its number of entries.
void load_full_matrix(const simfix::SimModel& m);

// The system handed over ready, after the shocks of the step are placed:
// the right-hand sides (shock times column, summed over the shocked
// columns) into `cumcol`, and at the first pass of the first calculation
// those of the other calculations into `mstsol`; the left-hand side, the
// endogenous columns numbered by `lhsmap`, as entries in column order in
// the equation workspace, `eqnz` of them.
void hand_over_ready(const simfix::SimModel& m, std::int32_t totrow, std::int32_t totcol, bool first,
                     std::int32_t nmstsl);

}  // namespace hv::simprog
