// The largest 4-byte integer of the platform, as the size checks read it.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

// "max int" of the platform parameters read with `hvctip` (`isint` false
// and -1 when its answer is not an integer).
std::int32_t platform_max_int(bool& isint, std::string& errmes);

}  // namespace hv
