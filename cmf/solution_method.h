// The first half of the solution-method reader (`mgondf_method_steps`):
// the set-up of the reader (call name, the units of the result and work
// files, their suffixes, the Command file's root, every solution default)
// and, in a run that simulates, the method, the step numbers of each
// multi-step calculation with their checks and report lines, and the
// number of subintervals, taking the command-line values the main program
// hands over ("-meth=", "-steps=", "-msc=", "-si="). A run that does not
// simulate reads no statement here.
#pragma once

#include <string>

#include "cmf/hvcm.h"
#include "cmf/mgondf.h"

namespace hv {

void mgondf_method_steps(MgondfArgs& a, MgondfState& st, Hvcm& cm, std::string& errmes);

}  // namespace hv
