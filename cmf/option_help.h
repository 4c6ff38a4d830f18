// Help behind the options menu of a model program and its display and
// terminal sub-menu: "?<opt>" shows the screen of one option, "??" every
// screen in turn with a paging prompt after each. `mghop` serves the main
// menu (its own fifteen screens, the basic options' screens through
// `hvbhop`, and the stop for the retired NSC and NSE); `mghxo1` serves the
// sub-menu's nine screens. A screen is at most 24 lines of 79 characters:
// the heading of `hvbhm`, the text from column 12 or 13, and the manual
// references in fixed two-line slots. Help changes no option.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// `lineop`: the menu answer after its "?" (lower-cased by the menu); the
// help option is its first word, asked for again while there is none.
// `lop` characters of that word form the code, returned in `option` (blank
// for all screens). `caller` and `errmes` are passed on and never changed.
void mghop(std::string_view caller, std::string& lineop, std::int32_t lop, std::string& option,
           std::string& errmes);
void mghxo1(std::string& lineop, std::int32_t lop, std::string& option, std::string& errmes);

}  // namespace hv
