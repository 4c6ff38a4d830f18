// The checks of one set mapping's values, once a run (`mgchmr`): every
// value a position of the codomain, and for an ONTO mapping every element
// of the codomain reached. Failures are described element by element on
// the terminal and stop the run as user errors.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

// Nothing when dothis is 0 or the mapping of coefficient csno was checked
// before in this run.
void mgchmr(std::int32_t dothis, std::int32_t csno, std::string& errmes);

}  // namespace hv
