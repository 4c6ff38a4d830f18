// Stand-ins: the homogeneity check.
#include "sim/homogeneity_check.h"

#include "core/stand_in.h"

namespace hv {

void mgthsim(std::int32_t, bool&, std::string& errmes) { stand_in_stop("MGTHSIM", errmes); }

}  // namespace hv
