// Dimension-size texts: an array's sizes joined by "x", as in 3x4x5, for
// headings, prompts and echoes. `hvcxsz` takes up to 7 sizes one by one
// (its working routine `hvcxsz2` all seven), `hvcxsz3` a vector of 4-byte
// sizes of any length and `hvcxsz2i8` the 15 8-byte extents of an array.
//
// A negative `acdim` asks for the count: the position of the last size
// that is 0 or above 1 (0 when none). A count of 0 gives the text "1" and
// sets `acdim` to 1. The text goes into the field `chr` (blank-padded);
// `lchar` is its used length. A text that does not fit stops the run.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace hv {

void hvcxsz(std::int32_t acdim, std::int32_t d1, std::int32_t d2, std::int32_t d3, std::int32_t d4, std::int32_t d5,
            std::int32_t d6, std::int32_t d7, std::string& chr, std::int32_t& lchar, std::string& errmes);
void hvcxsz2(std::int32_t& acdim, std::int32_t d1, std::int32_t d2, std::int32_t d3, std::int32_t d4,
             std::int32_t d5, std::int32_t d6, std::int32_t d7, std::string& chr, std::int32_t& lchar,
             std::string& errmes);
void hvcxsz3(std::int32_t& acdim, std::int32_t dimsizearray, std::span<const std::int32_t> sizearray,
             std::string& chr, std::int32_t& lchar, std::string& errmes);
void hvcxsz2i8(std::int32_t& acdim, std::span<const std::int64_t> dimarray, std::string& chr, std::int32_t& lchar,
               std::string& errmes);

}  // namespace hv
