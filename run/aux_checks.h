// Checks that the model's auxiliary files belong to this program, made at
// set-up before the model tables are read:
//   - `mgcaxd` compares creation dates: the Statement file's with the
//     Table file's (header "DTXT"), then with the program's generation
//     date, and reads the library-generation flag (header "90CD");
//   - `mgcgrn` compares the release of the model compiler that wrote the
//     program (header "XXPR") with the library release, and its compiler
//     (header "XXCP") with the compiler that built this program;
//   - `mgchax` is the whole check as the set-up makes it: `mgcaxd` (left
//     out with debug switch 26), the line on the suite folder at
//     generation, the precision header "COPR" (8 turns `usedoublec` and
//     `usedoubleu` of `mgbas1` on, any other value off) and `mgcgrn`.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// `caller` "mg" (a generated program) or "dx" (the interpreter); `datexs`
// the Statement file's date (40 characters), `datext` (out) the Table
// file's, `datepg` the program's generation date.
void mgcaxd(std::string_view caller, std::string_view datexs, std::string& datext, std::int32_t axtun,
            std::string_view datepg, std::string& errmes);
void mgcgrn(std::int32_t axtun, std::string& errmes);
void mgchax(std::string_view datexs, std::string& datext, std::int32_t axtun, std::string_view datepg,
            std::string& errmes);

}  // namespace hv
