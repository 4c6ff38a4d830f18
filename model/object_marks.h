// Marking the objects of an expression (`mqtoix`): scans the tokens at
// positions `start` .. `end` of a token stream (read with `mqnxpt`, `end`
// the last position it may touch; text tokens of at most 24 characters)
// and, for every token of kind `sptktp`, stores `logval` (blank-padded or
// cut to the entry's length) in the entry of `logarr` indexed by the
// token's number. The arithmetic-error report asks in turn for "rv"
// (coefficients), "mp" (set mappings, also those written with an offset)
// and "vv" (variables). Entries not marked keep their value. A number
// outside 1 .. the array's size stops the run with "E-TKINT out of range".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/token_readers.h"

namespace hv {

void mqtoix(const TokenStore& exp, std::int32_t start, std::int32_t end, std::string_view sptktp,
            std::string_view logval, std::span<std::string> logarr, std::string& errmes);

}  // namespace hv
