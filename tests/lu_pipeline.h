// Matching plus block triangular form as the analysis runs them, for the
// tests and benchmarks: the transversal (`sx11a_interface`) on the
// columns, the rows renumbered so that the matched entries lie on the
// diagonal, and the blocks (`sx03d`) of that row pattern.
#pragma once

#include <cstdint>
#include <vector>

#include "lu_matgen.h"

namespace hv::lugen {

struct BtfResult {
  std::int32_t numnz = 0;             // structural rank
  std::vector<std::int32_t> iperm;    // row i -> matched column (0: none)
  std::int32_t num = 0;               // blocks (0 when not of full rank)
  std::vector<std::int32_t> ior, ib;  // position -> column; block starts
  // The permuted row pattern given to sx03d (row p: the row matched to
  // column p).
  std::vector<std::int32_t> icn, ip, lenr;
};

void match_and_order(const Columns& c, BtfResult& r);

}  // namespace hv::lugen
