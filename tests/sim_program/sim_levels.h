// The values of the fixture model's variable components as a simulation
// moves them: percentage-change components as levels, change components
// as values. A pass's solution (one change per column of the condensed
// system, in per cent for a percentage-change column) moves them by
// Euler's step, or by Gragg's leapfrog and end step; the results of up to
// three multi-step calculations are extrapolated to zero step length.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hv::simprog {

// 'p' levels moved by per-cent changes, 'c' values moved by changes.
struct Columns {
  std::vector<char> type;  // per column
};

// One calculation's values: `cur` where the system of the next pass is
// formed, `prev` the point before it (Gragg's leapfrog).
struct Path {
  std::vector<double> cur, prev;
};

// The change of every column that a solution `sol` makes at values `at`.
std::vector<double> absolute_changes(const Columns& c, const std::vector<double>& at, const std::vector<double>& sol);

// Pass `pass` (from 1) of a calculation of `nstep` steps: Euler, or with
// `gragg` the first step, the leapfrog passes 2..nstep and the end step
// (pass nstep+1).
void apply_pass(const Columns& c, Path& p, const std::vector<double>& sol, std::int32_t pass, std::int32_t nstep,
                bool gragg);

// The value at zero step length of a polynomial in h through the points
// (h_k, v_k): h = 1/N, or 1/N^2 for Gragg's method.
std::vector<double> extrapolate(const std::vector<std::int32_t>& steps, const std::vector<std::vector<double>>& values,
                                bool gragg);

}  // namespace hv::simprog
