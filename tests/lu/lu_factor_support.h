// Runs of the factorise phase on analysed generated matrices for the
// tests: the workspace arrays loaded as the driver loads them, the call
// with the system's controls and its terminal lines, and the normwise
// backward error, in double, of solves through the factors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/lu/lu_analyse_support.h"
#include "tests/lu/lu_matgen.h"
#include "sim/su24a.h"

namespace hv::lugen {

struct Factorised {
  std::vector<std::int32_t> keep;
  Su24Info info{};
  float rinfo = 0.0f;
  std::int32_t job = 1;            // the caller's job variable afterwards
  std::vector<std::string> lines;  // terminal lines, leading blank kept
  std::int32_t n = 0;

  std::int32_t k(std::int64_t pos) const { return keep[static_cast<std::size_t>(pos - 1)]; }
  std::int32_t newne() const { return k(6 * static_cast<std::int64_t>(n) + 2) - 1; }
};

// Workspace arrays of length `la`: eqcoef(1..NE) the values in entry
// order, eqrow(1..2NE) the analysis's row array; beyond 2NE what a grown
// array holds (-123.123 and 0).
void load_workspace(const Matrix& m, const Analysis& an, std::int64_t la);

// The factorisation of the loaded workspace (the threshold of the
// analysis in cntl(2)).
Factorised factorise(const Matrix& m, const Analysis& an, std::int32_t job = 1);

// Loads a workspace of length `la` and factorises it.
Factorised factorise_in(const Matrix& m, const Analysis& an, std::int64_t la, std::int32_t job = 1);

// Solves A x = b (A' x = b when trans) through the factors in the
// workspace for a known x, with b formed in double from the matrix with
// repeated entries summed; returns the normwise backward error
// ||b - A x|| / (||A|| ||x|| + ||b||) in the infinity norm, in double.
double solve_backward_error(const Matrix& m, const Factorised& f, bool trans);

}  // namespace hv::lugen
