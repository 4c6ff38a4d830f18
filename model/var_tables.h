// Variable, update and equation tables of `mqmgcom1`: the shared
// re-creating core `mqmgalvc` (`VCNIND` one entry longer), the
// program-side `allvc` (`VCWKST` one entry longer, extents and multipliers
// 7 per variable), `allud`, `alludcvi`, `alleq` and `alleqs`, each at the
// count given.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

void mqmgalvc(std::string_view action, std::int32_t desval, std::string& errmes);
void allvc(std::int32_t n, std::string& errmes);
void allud(std::int32_t n, std::string& errmes);
void alludcvi(std::int32_t n, std::string& errmes);
void alleq(std::int32_t n, std::string& errmes);
void alleqs(std::int32_t n, std::string& errmes);

}  // namespace hv
