// READ, WRITE, DISPLAY, TRANSFER and file tables of `mqmgcom1`: the shared
// re-creating cores (`mqmgalrd` with the long names blank, `mqmgalwr`,
// `mqaltr`) and the program-side routines at a count (`mgalrd` with
// `RDDRLS` 0, `mgalwr`, `mgalds`, `alltr`, `allfl` with the run's name
// table, `FLRLS` 0 and `FLTEMPCOPY` "n").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

void mqmgalrd(std::string_view action, std::int32_t desval, std::string& errmes);
void mgalrd(std::int32_t n, std::string& errmes);
void mqmgalwr(std::string_view action, std::int32_t desval, std::string& errmes);
void mgalwr(std::int32_t n, std::string& errmes);
void mgalds(std::int32_t n, std::string& errmes);
void mqaltr(std::string_view action, std::int32_t desval, std::string& errmes);
void alltr(std::int32_t n, std::string& errmes);
void allfl(std::int32_t n, std::string& errmes);

}  // namespace hv
