// The servant's stop test (`mgslst`): has the master written this
// servant's stop file? The file is deleted once seen.
#pragma once

#include <string>

namespace hv {

void mgslst(bool& slavemuststop, std::string& errmes);

}  // namespace hv
