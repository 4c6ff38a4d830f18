// Runs of the analyse phase on generated matrices for the tests: the call
// with the system's controls and its terminal lines, and independent
// checks of what it leaves: permutations, blocks, the stored entries
// against the input, and a replay of each block's elimination in double.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/lu/lu_matgen.h"
#include "sim/su24a.h"

namespace hv::lugen {

struct Analysis {
  std::int32_t n = 0;
  std::vector<float> a;
  std::vector<std::int32_t> irn, jcn, keep;
  Su24Info info{};
  float rinfo = 0.0f;
  std::vector<std::int32_t> lindepj;  // empty when not allocated
  bool lindepj_allocated = false;
  std::vector<std::string> lines;  // terminal lines, leading blank kept
  float u = 0.1f;

  std::int32_t nb() const { return keep[static_cast<std::size_t>(6 * n + 4)]; }
  std::int32_t k(std::int64_t pos) const { return keep[static_cast<std::size_t>(pos - 1)]; }
  // Order, flag (-1 triangular, else NP) of block jb.
  std::int32_t order(std::int32_t jb) const { return k(6 * static_cast<std::int64_t>(n) + 3 * jb); }
  std::int32_t flag(std::int32_t jb) const { return k(6 * static_cast<std::int64_t>(n) + 1 + 3 * jb); }
};

// Analyses the matrix (the threshold u in cntl(2)).
Analysis analyse(const Matrix& m, float u = 0.1f);

// Structural rank by depth-first augmenting paths.
std::int32_t structural_rank(const Matrix& m);
// Numerical rank in double (partial pivoting, relative tolerance) of the
// given columns of the matrix.
std::int32_t numerical_rank(const Matrix& m, const std::vector<std::int32_t>& cols);

// Checks of a successful analysis; gtest failures name what is wrong.
void expect_valid_analysis(const Matrix& m, const Analysis& r);
// Replays each non-triangular block of at most max_order in double with
// the pivots in position order; each sparse pivot must reach u times the
// largest magnitude of its column (up to rounding). Returns the pivots
// checked.
std::int64_t expect_pivots_pass(const Matrix& m, const Analysis& r, std::int32_t max_order);

}  // namespace hv::lugen
