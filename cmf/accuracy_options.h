// The statements that tune a simulation rather than choose its method:
// scaling of the equations, automatic accuracy with its figures, percent,
// criterion and minimum subinterval (`mgondf_accuracy`, which also reads
// the range test of updated values), and the Newton corrections of each
// Euler step with the check against the NWT switch (`mgondf_newton`). Read
// by the first half of the solution-method reader, only when the run
// simulates with a Command file; command-line values take the place of the
// matching statements, which then stay untaken.
#pragma once

#include <string>

#include "cmf/hvcm.h"
#include "cmf/mgondf.h"

namespace hv {

// Scaling, automatic accuracy and its five companions, then the range test
// of updated values; reports each setting with one line.
void mgondf_accuracy(MgondfArgs& a, Hvcm& cm, std::string& errmes);

// The three Newton statements, accepted only with Newton's method, and the
// refusal of the NWT switch together with it.
void mgondf_newton(Hvcm& cm, std::string& errmes);

}  // namespace hv
