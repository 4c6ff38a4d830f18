// Variable, update and equation tables of `mqmgcom1`: the shared
// re-creating core `mqmgalvc` (`VCNIND` one entry longer), the
// program-side `allvc` (`VCWKST` one entry longer, extents and multipliers
// 7 per variable), `allud`, `alludcvi`, `alleq` and `alleqs`, each at the
// count given; and the compiler's routines: the re-creating `mqalvc` (the
// core, then its own four arrays), `mqalud` and `mqaleq` ("d" releases,
// every letter then obtains, nothing kept), and the growing `mqacvu`
// (`UDCVI`) and `mqaest` (`EQSTN`) with their own capacities, which keep
// their entries on "d", drop them on "dnc" and stop on any other letter
// (model/table_alloc.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

void mqmgalvc(std::string_view action, std::int32_t desval, std::string& errmes);
void allvc(std::int32_t n, std::string& errmes);
void mqalvc(std::string_view action, std::int32_t desval, std::string& errmes);
void allud(std::int32_t n, std::string& errmes);
void mqalud(std::string_view action, std::int32_t desval, std::string& errmes);
void alludcvi(std::int32_t n, std::string& errmes);
void mqacvu(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);
void alleq(std::int32_t n, std::string& errmes);
void mqaleq(std::string_view action, std::int32_t desval, std::string& errmes);
void alleqs(std::int32_t n, std::string& errmes);
void mqaest(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);

}  // namespace hv
