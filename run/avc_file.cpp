// Stand-ins: the AVC file.
#include "run/avc_file.h"

#include "core/stand_in.h"

namespace hv {

void mgwavc(std::string& errmes) { stand_in_stop("MGWAVC", errmes); }

}  // namespace hv
