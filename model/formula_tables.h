// Formula tables of `mqmgcom1`: the program-side `allfm` (eight arrays at
// the count given, nothing filled) and the compiler's growing `mqalfm`
// (nineteen arrays with a minimum size, no defaults). The left-hand-side
// mapping list `FMLHSMAPINFO` is obtained by the Table file reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

void allfm(std::int32_t n, std::string& errmes);
void mqalfm(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);

}  // namespace hv
