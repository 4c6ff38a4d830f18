// Entry of the double, real-into-integer, logical, 8-byte integer and
// version-1 2R/2I data-block routines into the table of typed routines.
#pragma once

#include "har/typed_table.h"

namespace hv {

// Adds the pairs these routines serve; a pair already in the table is kept.
void add_typed_blocks_ii(TypedBlockTable& t);

}  // namespace hv
