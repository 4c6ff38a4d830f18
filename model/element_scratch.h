// The element scratch file: the element names that the Auxiliary Table
// file carries (sets with element status "f") are parked in a direct-access
// file of 52-character records (record P: short name of element-table
// position P, then its long name) while the model tables are set up
// (`mgrfe`), and loaded into the element table later (`mgtem`), which
// deletes the file. The file takes a new temporary name in the current
// folder on every run and is registered for deletion, so that a run that
// stops between the two leaves nothing behind.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace hv {

// Reads "ELAD" into `elad` and the names from "STEL" and "LSTL" of the open
// Table file on `axtun`, writes them to the new scratch file on `el2un`
// and sets `TPSTEL` to their number.
void mgrfe(std::int32_t axtun, std::int32_t mmnst, std::int32_t numst, std::span<const char> stelst,
           std::span<std::int32_t> elad, std::span<const std::int32_t> szub, std::int32_t& el2un,
           std::string& errmes);

// Allocates the element table for `TPSTEL` names, fills it from the scratch
// file and deletes the file.
void mgtem(std::int32_t mmnst, std::int32_t numst, std::span<const char> stelst, std::span<const std::int32_t> elad,
           std::span<const std::int32_t> szub, std::int32_t el2un, std::string& errmes);

}  // namespace hv
