// Allocators of the statement-group tables of `mqmgcom1`: the program-side
// `allig` (the eight group arrays the program uses, `IGDONE` set false) and
// `allrig` (the coefficient list `CSRIG`), each at a given count; and the
// compiler-side growing routines `mqalig` (the fifteen compiler-side group
// arrays) and `mqacrg` (`CSRIG`), which take an action letter and a minimum
// size and fill no defaults.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

void allig(std::int32_t n, std::string& errmes);
void allrig(std::int32_t n, std::string& errmes);
void mqalig(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);
void mqacrg(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);

}  // namespace hv
