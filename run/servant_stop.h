// A servant's report of its own stop to the master: the master stop file.
#pragma once

#include <string_view>

namespace hv {

// Writes the master stop file of this servant: the message for the reason
// "fatal", the word itself for "outrange"; nothing when the file cannot be
// created. Another reason stops the run.
void mgcmsf(std::string_view stopreason, std::string_view message);

}  // namespace hv
