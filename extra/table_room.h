// Room in the model tables for the entries that the extra statements add.
// The set-up sizes the tables to the model's entries plus the extra
// statements it counted on the Command file; a statement that needs more
// (a VODURAR statement, which the count leaves out, or the slack dropped
// by debug switch 165) grows its table keeping every entry, so no entry is
// ever written past a table's end. Each routine makes sure that entry
// `need` exists.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

void room_for_groups(std::int32_t need, std::string& errmes);    // statement groups (MMNIG)
void room_for_csrig(std::int32_t need, std::string& errmes);     // group coefficient lists (DCSRIG)
void room_for_files(std::int32_t need, std::string& errmes);     // logical files (MMNFL)
void room_for_sets(std::int32_t need, std::string& errmes);      // sets (MMNST)
void room_for_subsets(std::int32_t need, std::string& errmes);   // subsets (MMNSS)
void room_for_transfers(std::int32_t need, std::string& errmes); // transfers (MMNTR)
// WRITE and DISPLAY tables; their per-argument columns are laid out again
// for the new capacity.
void room_for_writes(std::int32_t need, std::string& errmes);    // MMNWR
void room_for_displays(std::int32_t need, std::string& errmes);  // MMNDS

}  // namespace hv
