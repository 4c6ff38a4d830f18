// A master's removal of a servant's work folder at the end of its run
// (`masterdeleteslaveworkfiles`): every file of the folder is deleted, then
// the emptied folder itself.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

// Removes the work folder of the servant of multi-step calculation `k`
// (1 to 3) with its files.
void masterdeleteslaveworkfiles(std::int32_t k, std::string& errmes);

}  // namespace hv
