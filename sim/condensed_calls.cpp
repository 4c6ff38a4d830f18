// The main program's calls of the condensed-system routines (stand-ins
// until the simulating run is wired).
#include "sim/condensed_calls.h"

#include "core/stand_in.h"

namespace hv {

void mgobsz(std::string& errmes) { stand_in_stop("MGOBSZ", errmes); }
void mgpreq(std::string& errmes) { stand_in_stop("MGPREQ", errmes); }
void mgcvc(std::string_view, std::string& errmes) { stand_in_stop("MGCVC", errmes); }
void mglevc(std::string& errmes) { stand_in_stop("MGLEVC", errmes); }
void mgetsp(std::string& errmes) { stand_in_stop("MGETSP", errmes); }
void mglssw(bool, std::string&, std::int32_t&, bool&, std::string& errmes) { stand_in_stop("MGLSSW", errmes); }

}  // namespace hv
