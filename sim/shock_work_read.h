// Closure and shock information read back from the shock work file
// (`mgresl`). Reached only by a servant's simulation; this build stops
// there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

void mgresl(std::int32_t swkun, std::string& errmes);

}  // namespace hv
