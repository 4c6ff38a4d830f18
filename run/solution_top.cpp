// Stand-ins: the top of the Solution file.
#include "run/solution_top.h"

#include "core/stand_in.h"

namespace hv {

void mgssim(std::string_view, std::string& errmes) { stand_in_stop("MGSSIM", errmes); }

}  // namespace hv
