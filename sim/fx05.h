// Machine constants of the sparse LU package (`fx05a` single precision,
// `fx05ad` double precision): the stored values are the nearest numbers to
// the package's decimal constants, not exact powers of two.
//   1 smallest e with 1 + e > 1     2 smallest e with 1 - e < 1
//   3 smallest positive (subnormal) 4 smallest of full precision
//   5 largest finite number
// Any other number writes " INUM =" (I3), the out-of-range text and
// " EXECUTION TERMINATED." as one line straight to standard output and ends
// the process at once (plain stop).
#pragma once

#include <cstdint>

namespace hv {

float fx05a(std::int32_t inum);
double fx05ad(std::int32_t inum);

}  // namespace hv
