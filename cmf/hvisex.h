// Comment removal of an input line (`hvisex`): "!" starts a comment that
// runs to the end of the line, "!!" stands for one literal "!".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// Works on the whole of `line` (its size is the number of characters to
// examine): each "!!" becomes one "!" (the rest moves left one place and a
// blank enters at the end), the first single "!" and everything after it
// become blanks. `newlen` is the length of what stands before the comment
// (blanks before the "!" included): the whole length without a comment, 0
// when the line begins with a single "!".
void hvisex(std::string& line, std::int32_t& newlen, std::string& errmes);

}  // namespace hv

namespace hv {

// The length `hvisex` would return for `line` when that length can be had
// without changing the line (no "!!" before the comment): the text before
// the comment is then line[0, length). -1 when the line holds a "!!" that
// hvisex must rewrite.
std::int32_t hvisex_plain_length(std::string_view line);

}  // namespace hv
