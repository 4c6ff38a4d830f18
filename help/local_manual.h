// The help-id block of the local manual file "hvmanual.htm": its reader
// (`hvreadhtmmanrefs`), which fills the local table of the manual-reference
// store, and the search of a help id in that table (`hvfindhtmmanrefid`).
#pragma once

#include <cstdint>
#include <string_view>

namespace hv::manref {

// Reads the local manual's help-id block into the store's local table;
// `readok` is true only when the block was read through its end line.
void hvreadhtmmanrefs(bool& readok, std::string_view errmes);

// The first entry (from 1) of the local table whose help id equals `id`
// (trailing blanks ignored, case significant): `foundid` true and its
// number, or false and 0. Never ends the run.
void hvfindhtmmanrefid(std::string_view id, bool& foundid, std::int32_t& idaddress,
                       std::string_view errmes);

}  // namespace hv::manref
