// A signed integer written as text (`hvctai`): an optional leading minus
// sign followed by the digits that the unsigned recogniser accepts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// `isint` tells whether `chstr` is an integer; `value` receives it.
void hvctai(std::string_view chstr, bool& isint, std::int32_t& value, std::string& errmes);

}  // namespace hv
