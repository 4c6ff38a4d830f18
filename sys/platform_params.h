// Platform parameters by key: the operating-system word, the integer
// parameters (record limits, character codes, page size, folder separator)
// and the text parameters (largest and smallest numbers). A key outside the
// tables stops the run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// The operating-system word of this build: "unix" (blank-padded to 7).
inline constexpr std::string_view kOpSystemWord = "unix   ";

// The operating-system word, blank-padded or cut to the length of `opsystem`.
void hvwopsys(std::string& opsystem, std::string& errmes);

// Integer parameter by key ("ff", "mmrli", "tab", "dirsep", ...); keys are
// compared exactly, trailing blanks of the key ignored. An unknown key stops
// the run with "E-Unexpected key".
void hvbnf1(std::string_view key, std::int32_t& value, std::string& errmes);

// Text parameter by key ("npch", "max real", "min real", "max int",
// "min int"): blank-padded or cut to the length of `chst`, with its full
// length in `length`. An unknown key prints the key and stops the run.
void hvbnfc(std::string_view key, std::string& chst, std::int32_t& length, std::string& errmes);

}  // namespace hv
