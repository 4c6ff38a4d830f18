// Routines of the run that only models with equations or Command files with
// extra statements reach: they stop as internal errors until built.
#pragma once

#include <string>

namespace hv {

// Summaries of the accuracy of the solution.
void hvwiacs(std::string_view action, std::string& errmes);

}  // namespace hv
