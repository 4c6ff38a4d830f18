// Test support: the usage text Vendrix prints after a refused command line,
// as the unit tests of the main flow and the program-level tests expect it.
#pragma once

namespace vxtest {

inline constexpr const char* kUsage =
    "Vendrix: computes differences between matching real matrices on two HAR or SL4 files.\n"
    "  example:\n"
    "Vendrix OLD1.HAR OLD2.HAR DIFFS.HAR P\n"
    "  above,\n"
    "OLD1.HAR and OLD2.HAR are the 2 existing input files.\n"
    "DIFFS.HAR is the new output file.\n"
    "  O for original values\n"
    "  D for ordinary changes = OLD1-OLD2\n"
    "  A for absolute differences  = ABS[OLD1-OLD2]\n"
    "  P for percent changes  = 100*[OLD1-OLD2]/OLD2\n"
    "  M for difference metric = |a-b| if |a|<1 or |b|<1, else = |a-b|/MIN(|a|,|b|)\n"
    "Vendrix seeks \"matching\" real matrices [ie, same header and dimension]\n"
    "in the two files, and writes corresponding matrices of ordinary and/or percent\n"
    "changes to the output file.\n"
    "Vendrix can also compare solution files, if both inputs have SL4 extension.\n";

}  // namespace vxtest
