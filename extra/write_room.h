// Room in the WRITE and DISPLAY tables for the extra statements. The
// set-up sizes them to the model's statements plus those it counted on the
// Command file; a table that has no room for entry `need` grows, keeping
// every entry (the per-argument columns are laid out again for the new
// capacity), so that no entry is ever written past a table's end.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

void room_for_writes(std::int32_t need, std::string& errmes);    // MMNWR
void room_for_displays(std::int32_t need, std::string& errmes);  // MMNDS

}  // namespace hv
