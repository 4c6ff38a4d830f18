// Interpretation of the error returns of the sparse LU routines (`wkiflg`):
// after an analyse ("su12a", "su24a"), a factorise ("su24b") or a solve
// ("su24c"), the flag is explained on the terminal and the run stops with a
// user error for a singular matrix (`lhsing` set first), too little LU
// workspace (naming the sizes to increase and the value they need) or any
// other error. The analyse warning 4 is shown in brackets and the
// refinement warning -8 of the solve is counted; both return, as does a
// clean flag. caller: "mg", "dx" or "wk"; calctp: "1" or "m" (neither is
// looked at for "su24c"). namec/licn and namer/lirn: the name and present
// value of the sizes bounding the factors and the row indices; minicn,
// minirn: their least values after an SU12A shortage.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sim/su24a.h"

namespace hv {

void wkiflg(std::string_view caller, std::string_view whichr, std::int32_t iflag, const Su24Info& info,
            std::string_view calctp, std::int32_t licn, std::string_view namec, std::int32_t lirn,
            std::string_view namer, std::int32_t minicn, std::int32_t minirn, std::string& errmes);

}  // namespace hv
