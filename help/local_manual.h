// The help-id block of the local manual file "hvmanual.htm": its reader
// (`hvreadhtmmanrefs`), which fills the local table of the manual-reference
// store, and the search of a help id in that table (`hvfindhtmmanrefid`).
#pragma once

#include <cstdint>
#include <string_view>

namespace hv::manref {

// Reads the help-id block of "hvmanual.htm" into the store's local table,
// from the first of two places whose file opens: the suite folder (when
// that folder is known in this run and set), then the folder named by
// HVDIR at the time of the call (when set); a file that opens but holds a
// damaged block ends the search. `readok` is true only when the block was
// read through its end line. A missing file is passed over quietly; a
// damaged block is warned about and never ends the run.
void hvreadhtmmanrefs(bool& readok, std::string_view errmes);

// The warning on a damaged local manual: two messages on the terminal and
// in the log, naming the file and where the manual can be had.
void warn_corrupt_manual();

// Whether a date yyyymmdd has eight digits and a month 01 to 12, so that
// its printed form can be made.
bool printable_date(std::int32_t dateint);

// The first entry (from 1) of the local table whose help id equals `id`
// (trailing blanks ignored, case significant): `foundid` true and its
// number, or false and 0. Never ends the run.
void hvfindhtmmanrefid(std::string_view id, bool& foundid, std::int32_t& idaddress,
                       std::string_view errmes);

}  // namespace hv::manref
