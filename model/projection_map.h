// Projection mappings (`mgpmp`): the values of a set mapping from a
// product set onto one of its two component sets, computed in the pass
// that builds the mapping.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

void mgpmp(std::int32_t csno, std::string& errmes);

}  // namespace hv
