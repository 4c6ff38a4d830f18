// Start-up tables of the support library: the two Base64 alphabets, the
// table of blank and invisible characters, and the program's own names.
#pragma once

#include <string>

namespace vx {

struct CommonFuncState {
    std::string Base64Std;        // RFC 4648 alphabet, 64 ASCII characters
    std::string Base64Own;        // the program's own order of 64 characters
    std::u32string BlankChars;    // 51 characters treated as blank or invisible
    std::string ProgramName;      // file name without folder and extension
    std::string GcgPath;          // full path with the extension replaced by ".gcg"
};

// Built on first use (the alphabets only while still empty).
const CommonFuncState& CommonFunc();

}  // namespace vx
