// Stand-ins: the variables' argument tables.
#include "run/variable_args.h"

#include "core/stand_in.h"

namespace hv {

void mgbvc1(std::string& errmes) { stand_in_stop("MGBVC1", errmes); }

}  // namespace hv
