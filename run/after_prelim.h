// Sizing and allocation after the preliminary pass (`mg_after_prelim`):
// once the sets are built, the sizes of the coefficients and of the
// engine's arrays are tested and reported, the engine's arrays are
// allocated to the sizes of the run (1 where the run does not need them),
// the coefficients are allocated unless a data job holds them only while
// needed, the store of string values is grown, and, when an existing
// Equations file is reused, that file is checked against the auxiliary
// files and the nonzero workspaces are allocated. After VoduRar pass 2 only
// the VoduRar store of string values is grown.
//
// The sizes found here are kept in `SimSizes` (sim/sim_sizes.h).
#pragma once

#include <string>

#include "sim/sim_sizes.h"

namespace hv {

void mg_after_prelim(std::string& errmes);

}  // namespace hv
