// Stand-ins: the read of the shock work file.
#include "sim/shock_work_read.h"

#include "core/stand_in.h"

namespace hv {

void mgresl(std::int32_t, std::string& errmes) { stand_in_stop("MGRESL", errmes); }

}  // namespace hv
