// The reset before a preliminary pass (`mgbpre`): the element totals of
// the real and integer coefficients of the pass, the argument extents of
// every coefficient (1 everywhere, then -1 for each argument a coefficient
// has, so that the set sizes of the pass fill them), the count of the
// subset-map store and the start of each subset's map in it. It cannot
// fail.
#pragma once

#include <string>

namespace hv {

void mgbpre(std::string& errmes);

}  // namespace hv
