// Extra actions of the Command file replayed in a pass (`mgdeac`): each
// action, by its two-letter kind, goes to the routine of that kind of
// statement (READ, WRITE, DISPLAY, SET, SUBSET, TRANSFER), and the kind
// and number of the last action are left for the main program.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// `actp` "rd", "wr", "ds", "st", "ss" or "tr"; `igno` the statement group.
// Of the run's settings only these change what is done; the channels,
// units and display settings the main program holds are read where they
// live. `lsactp` (2 characters) and `lsacno` are written.
void mgdeac(std::string_view caller, std::string_view actp, std::int32_t igno, bool lowmem, bool sertab,
            std::string& lsactp, std::int32_t& lsacno, bool doud, std::string& errmes);

}  // namespace hv
