// Solve with a square matrix in block triangular form (`su24d`): triangular
// diagonal blocks straight from the entries of the permuted matrix, the other
// diagonal blocks through their factors (`su25c`), and the entries outside
// the diagonal blocks by substitution between blocks.
//
// Arrays are passed by their first element (position 1):
//   aa, irna       the permuted matrix by columns: iptrd(j)..iptrd(j+1)-1
//                  column j's entries in its diagonal block (the diagonal
//                  first in a triangular block), iptro(j)..iptro(j+1)-1 its
//                  entries in rows of earlier blocks (N+1 pointers each);
//   a, irn (la)    the factors of the non-triangular blocks, one after the
//                  other, each in the layout of sim/su25c.h;
//   iblock(3, nb)  per block: order, -1 for a triangular block or else its
//                  packed count NP, position of its factors in a; the third
//                  entry of block 1 holds the number of blocks instead (its
//                  factors start at 1);
//   iptrl, iptru   the factor pointers of all blocks, each block's relative
//                  to the start of its own factors.
// rhs (N) is used as work and altered; x (N) gets the solution; w is work of
// the largest block order.
#pragma once

#include <cstdint>

#include "sim/su25c.h"

namespace hv {

// The column numbers read and written by the trace of debug switch 24.
struct X0impd {
  std::int32_t well_perm_col_no = 0;  // X0ImpDWellPermColNo (nothing assigns it)
  std::int32_t rel_col_no = 0;        // X0ImpDRelColNo
};
X0impd& x0impd();

void su24d(std::int32_t n, std::int32_t ne, std::int32_t la, const float* a, const float* aa, const std::int32_t* irn,
           const std::int32_t* irna, const std::int32_t* iptrd, const std::int32_t* iptro, std::int32_t nb,
           const std::int32_t* iblock, const std::int32_t* iptrl, const std::int32_t* iptru, float* rhs, float* x,
           bool trans, const Su25Icntl& icntl5, float* w);

}  // namespace hv
