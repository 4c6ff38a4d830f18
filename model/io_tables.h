// READ, WRITE, DISPLAY, TRANSFER and file tables of `mqmgcom1`: the shared
// re-creating cores (`mqmgalrd` with the long names blank, `mqmgalwr`,
// `mqaltr`, `mqalfl` with the file names blank), the compiler's re-creating
// routines that add its own arrays (`mqalrd`, `mqalwr`, `mqalds`), and the
// program-side routines at a count (`mgalrd` with `RDDRLS` 0, `mgalwr`,
// `mgalds`, `alltr`, `allfl` with the version slots, `FLRLS` 0 and
// `FLTEMPCOPY` "n").
//
// A re-creating routine releases every array of its own on "d" (arrays not
// held stop the run) and then, whatever the letter, obtains them at the
// desired size; nothing is kept. The compiler's routines that share a core
// call it first with their own action and obtain their arrays at the size
// it has just set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

void mqmgalrd(std::string_view action, std::int32_t desval, std::string& errmes);
void mgalrd(std::int32_t n, std::string& errmes);
void mqalrd(std::string_view action, std::int32_t desval, std::string& errmes);
void mqmgalwr(std::string_view action, std::int32_t desval, std::string& errmes);
void mgalwr(std::int32_t n, std::string& errmes);
void mqalwr(std::string_view action, std::int32_t desval, std::string& errmes);
void mgalds(std::int32_t n, std::string& errmes);
void mqalds(std::string_view action, std::int32_t desval, std::string& errmes);
void mqaltr(std::string_view action, std::int32_t desval, std::string& errmes);
void alltr(std::int32_t n, std::string& errmes);
void mqalfl(std::string_view action, std::int32_t desval, std::string& errmes);
void allfl(std::int32_t n, std::string& errmes);

}  // namespace hv
