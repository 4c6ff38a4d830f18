// The work files of a run, named and opened by the last stretch of
// `mgondf`: in a simulating run the names of the EWK and UWK files before
// the XAC file (`mgondf_work_names`) and the SWK and PWK files after it
// (`mgondf_step_work_files`); then, after the Display file, the RDT file,
// the file of assertion and arithmetic failures, the DWK, IWK, EWK and E2K
// files, the settings they depend on (subintervals, SVI file, subtotal
// files, the accuracy summary file, the complementarity shortcut, memory
// sharing), the memory-sharing work files, the current-step subtotals file
// and the dump of coefficient values at every step (`mgondf_work_files`).
#pragma once

#include <string>

#include "cmf/hvcm.h"
#include "cmf/mgondf.h"

namespace hv {

void mgondf_work_names(MgondfArgs& a, MgondfState& st);
void mgondf_step_work_files(MgondfArgs& a, MgondfState& st, std::string& errmes);
void mgondf_work_files(MgondfArgs& a, MgondfState& st, std::string& errmes);

}  // namespace hv
