// Stand-ins: accuracy summaries of a simulation.
#include "sim/accuracy_faces.h"

#include "core/stand_in.h"

namespace hv {

void mgface(std::string_view, std::string& errmes) { stand_in_stop("MGFACE", errmes); }
void wkrens(std::string& errmes) { stand_in_stop("WKRENS", errmes); }
void mgwmve(std::string& errmes) { stand_in_stop("MGWMVE", errmes); }

}  // namespace hv
