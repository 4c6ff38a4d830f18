// The SLC, UDC and CVL coefficient-value files (`mgwacv`). Reached only
// when the run writes one of them; this build stops there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// `kind` "slc", "udc", "avc" or "udctmp"; `selection` (8 characters)
// "all     ", "notstss ", "juststss" or "none    ".
void mgwacv(std::string_view kind, std::string_view selection, std::string& errmes);

}  // namespace hv
