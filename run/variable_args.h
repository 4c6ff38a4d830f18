// The argument tables of the backsolved and condensed variables
// (`mgbvc1`). Reached only by a servant's simulation; this build stops
// there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

void mgbvc1(std::string& errmes);

}  // namespace hv
