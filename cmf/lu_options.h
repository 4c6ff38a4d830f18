// LU factorisation options from the Command file: the structurally singular
// option, the choice of LU family, memory sharing and the SU24/SU12
// switches of the older family, the parameters of the suite's own LU, the
// pivot statements (steps 6, 8 and 10 of `mgopcf`, cmf/lu_options.cpp), and
// the start sizes of the LU work arrays (`mgsnz`).
#pragma once

#include <string>
#include <string_view>

#include "cmf/hvcm.h"

namespace hv {

// `caller` "mg", "dx" or "wk" (the linear-solution routines, which have no
// MMNZ2); `use48` the SU24 choice. Writes `run_settings().mgstmnz`: -1
// each without a Command file or without "start with" statements; any
// other "start with" statement stops the run.
void mgsnz(std::string_view caller, bool use48, Hvcm& cm, std::string& errmes);

}  // namespace hv
