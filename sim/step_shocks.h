// The shocks of one step of a simulation and its right-hand-side columns
// (`mgprs`). Reached only by simulations; this build stops there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

void mgprs(std::string& errmes);

}  // namespace hv
