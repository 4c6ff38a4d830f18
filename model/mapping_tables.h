// Set-mapping tables of `mqmgcom1`: the compiler-side grow-only `mqalmf`,
// the program-side `mgallmf` (skip positions -1), the mapping values list
// (`mgallmfval`: every entry -1, "d" keeping the entries in use) and the
// lookup of a mapping by its sets and the kind of program that needs it
// (`findmfnumber`). The kind codes are the first letters of the caller
// words: "m" a generated model program, "d" the interpreter.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

inline constexpr char kMappingForModelProgram = 'm';
inline constexpr char kMappingForInterpreter = 'd';

void mqalmf(std::string_view action, std::int32_t desval, std::int32_t minval, std::string& errmes);
void mgallmf(std::string_view action, std::int32_t n, std::string& errmes);
void mgallmfval(std::string_view action, std::int32_t n, std::string& errmes);
void findmfnumber(std::int32_t domain, std::int32_t codomain, std::string_view neededfor, bool& found,
                  std::int32_t& mfno, std::string& errmes);

}  // namespace hv
