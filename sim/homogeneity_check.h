// The automated homogeneity check of a simulation's results
// (`mgthsim`). Reached only by simulations; this build stops there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

void mgthsim(std::int32_t slnun, bool& slnop, std::string& errmes);

}  // namespace hv
