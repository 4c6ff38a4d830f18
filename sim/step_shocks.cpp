// Stand-ins: the shocks of a step.
#include "sim/step_shocks.h"

#include "core/stand_in.h"

namespace hv {

void mgprs(std::string& errmes) { stand_in_stop("MGPRS", errmes); }

}  // namespace hv
