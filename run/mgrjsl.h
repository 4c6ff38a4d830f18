// A servant's reader of the job file its master wrote (`mgrjsl`): the
// action "cmffile" reads the master's Command-file name (header "MCMF")
// into `mastercmffile` of the servant state (run/mslave.h).
#pragma once

#include <string>

namespace hv {

// `mgrjsl` with the action "cmffile".
void mgrjsl_cmffile(std::string& errmes);

}  // namespace hv
