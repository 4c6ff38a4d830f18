// Matching plus block triangular form, for the tests and benchmarks: the
// transversal (`sx11a_interface`) on the columns, the rows renumbered so
// that the matched entries lie on the diagonal, and the blocks (`sx03d`)
// of the column pattern so renumbered.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/lu/lu_matgen.h"

namespace hv::lugen {

struct BtfResult {
  std::int32_t numnz = 0;             // structural rank
  std::vector<std::int32_t> iperm;    // row i -> matched column (0: none)
  std::int32_t num = 0;               // blocks (0 when not of full rank)
  std::vector<std::int32_t> ior, ib;  // position -> column; block starts
  // The pattern given to sx03d: vertex j lists, for each row of column j,
  // the column matched to that row.
  std::vector<std::int32_t> icn, ip, lenr;
  std::vector<std::int32_t> iw;  // sx03d's work array (3n)
};

void match_and_order(const Columns& c, BtfResult& r);

}  // namespace hv::lugen
