// Array sizes of coefficients and variables: the 8-byte number of values
// of one object (`mgcvsizi8`), the product of the sizes of its argument
// sets. Kind "cs" a coefficient, "vc" a variable.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

std::int64_t mgcvsizi8(std::string_view kind, std::int32_t number, std::string& errmes);

}  // namespace hv
