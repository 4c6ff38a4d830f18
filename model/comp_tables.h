// The complementarity tables of `dxcomp` (`mgalcp`): "p" prepares, "d"
// releases the five arrays first (in order; the first not held stops the
// run); then `MMNCP` is the size and `CPINT` (11 per complementarity),
// `CPREAL` (2 per), `CPCHAR` (63 characters) and the two tolerance lists
// are obtained.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

void mgalcp(std::string_view action, std::int32_t n, std::string& errmes);

}  // namespace hv
