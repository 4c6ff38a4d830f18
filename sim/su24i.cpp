// Defaults of the SU24 control arrays.
#include "sim/su24i.h"

#include "core/state.h"

namespace hv {

void su24i(Su24Cntl& cntl, Su24Icntl& icntl) {
  cntl = {mgdebg().on(207) ? 0.5f : 0.4f, 0.1f, 0.0f, 0.0f, 0.5f};
  // error unit, warning unit, print level, pivot search limit, BLAS
  // control, smallest block, analyse/factorise switch, factorise switch,
  // refinement iterations
  icntl = {0, 0, 0, 3, 128, 1, 1, 0, 10};
}

}  // namespace hv
