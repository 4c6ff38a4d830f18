// Stand-ins: the SLC, UDC and CVL files.
#include "run/cvl_files.h"

#include "core/stand_in.h"

namespace hv {

void mgwacv(std::string_view, std::string_view, std::string& errmes) { stand_in_stop("MGWACV", errmes); }

}  // namespace hv
