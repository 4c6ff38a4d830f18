// Whether the Command file describes a closure, gives shocks, and has a
// shock that needs values the model's statements compute during a pass.
#pragma once

#include <string>

#include "cmf/hvcm.h"

namespace hv {

// Looks only at the stored statements; every statement it takes is given
// back, and every statement whose first word is "shock", "ashock" or
// "tshock" is untaken on return. The automated homogeneity simulation
// (`autohomosimtodo` of mgbas1) makes all three results true.
void mgclos(bool& doclos, bool& doshck, bool& isfnlv, Hvcm& cm, std::string& errmes);

}  // namespace hv
