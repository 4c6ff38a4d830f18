// The entries of a generated matrix loaded into the simulation's LU
// workspace, as the one-simulation driver loads an Equations file's.
#pragma once

#include "tests/lu/lu_matgen.h"

namespace hv::lugen {

// The entries of `m` loaded into the workspace, 2 NE long: allocated anew,
// or with `kept` in the workspace as the step before left it (grown as its
// factorisation needed) where that is long enough.
void load_workspace(const Matrix& m, bool kept);

}  // namespace hv::lugen
