// The argument sets of a coefficient ("cs") or variable ("vc") in argument
// order (`getfullargsetno`): entries 1..nind the sets, the rest 0.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

void getfullargsetno(std::string_view csvctp, std::int32_t csvcno, std::int32_t& nind,
                     std::array<std::int32_t, 15>& fullargsetno, std::string& errmes);

}  // namespace hv
