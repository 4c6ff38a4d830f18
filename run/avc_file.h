// The AVC file (`mgwavc`). Reached only when the run writes it; this
// build stops there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

void mgwavc(std::string& errmes);

}  // namespace hv
