// The control arrays of the SU24 sparse LU package (`su24i`): 5 reals
// `cntl` and 9 integers `icntl`, read by the analysis, factorisation and
// solve. Entry k (from 1) is element k-1.
#pragma once

#include <array>
#include <cstdint>

namespace hv {

using Su24Cntl = std::array<float, 5>;
using Su24Icntl = std::array<std::int32_t, 9>;

// Writes every entry; cntl(1) is 0.5 instead of 0.4 under debug switch 207.
void su24i(Su24Cntl& cntl, Su24Icntl& icntl);

}  // namespace hv
