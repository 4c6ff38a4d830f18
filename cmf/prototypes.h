// The grammar of the Command file of a model program: the table of
// statement prototypes (`command_prototypes`) and `mgrcmf`, which hands it
// with the loaded lines to the reader, once to count (`prelim`) and once to
// store, and ends the run after a storing pass that met errors.
#pragma once

#include <string>
#include <vector>

namespace hv {

inline constexpr int mmscmd = 130;  // most prototypes the reader takes

// The 119 prototypes in table order; the "method" statement admits "path"
// when debug option 130 is on.
std::vector<std::string> command_prototypes();

void mgrcmf(bool prelim, std::string& errmes);

}  // namespace hv
