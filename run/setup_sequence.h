// The set-up of a run (`mgsetup`), between the program's own command-line
// options and the first subinterval: options and Command file, the
// auxiliary files and the model tables, what the run does, its data files.
#pragma once

#include <string>

namespace hv {

void mgsetup(std::string& errmes);

}  // namespace hv
