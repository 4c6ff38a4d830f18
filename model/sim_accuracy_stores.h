// Former name of the endogenous component counts of the condensed
// variables, now `endcmp` of `dxinc1` (model/engine_counts.h). Kept only for
// the callers that still reach `endcmp` through it; new code uses
// `dxinc1().endcmp`.
#pragma once

#include "model/engine_counts.h"

namespace hv {

using SimAccuracyStores = Dxinc1;
inline Dxinc1& sim_accuracy_stores() { return dxinc1(); }

}  // namespace hv
