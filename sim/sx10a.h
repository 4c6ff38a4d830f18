// Column sort of a sparse matrix in coordinate form (`sx10a`): the entries
// (value, row, column) are put into column order in place, in time
// proportional to the entries, with no work array. Arrays are 1-based
// views of at least `maxa` entries (`jptr`: `nc`).
#pragma once

#include <cstdint>

namespace hv {

// Column of entry k is jnum(k)+jdisp (1..nc). On return a and inum are in
// column order, jptr(j) is the first position of column j, and every
// jnum(k) holds -jdisp; jptr(nc+1) is left to the caller.
void sx10a(std::int32_t nc, std::int32_t maxa, float* a, std::int32_t* inum, std::int32_t* jptr,
           std::int32_t* jnum, std::int32_t jdisp);

}  // namespace hv
