// The argument tables of the backsolved and condensed variables
// (`mgbvc1`): their argument counts `BVCNIN` and argument set numbers
// `BVCSTN` (dxinc1), from the model's variable tables, in the order of the
// model's variables.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

void mgbvc1(std::string& errmes);

}  // namespace hv
