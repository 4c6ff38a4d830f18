// Checks made around header files: the data type found on a file against
// the one expected (`hvcdt2`, `hvcdt`), the number of set elements a file
// holds (`hvhmel`), duplicate header names in a list (`duphd`) and the
// closing of a newly written header file with its duplicate-header report
// (`clnw4bh4`).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// `dtok`: the data of type `newtp` can be taken for `extp` (r and d count
// as one another unless `needexact`); a mismatch is said on the terminal.
void hvcdt2(bool needexact, std::string_view extp, std::string_view newtp, bool& dtok, std::string& errmes);
void hvcdt(std::string_view extp, std::string_view newtp, bool& dtok, std::string& errmes);

// Set elements held by the file on `rduni` ("ha" or "4b"): the size of
// STEL, or the sizes of the sets that ELST marks "k". `stelst` receives
// one status character per set (room for `mmnst`).
void hvhmel(std::int32_t rduni, std::string_view thisreadtype, std::int32_t mmnst, std::int32_t numst,
            std::span<const std::int32_t> ssz, bool& stelav, std::string& stelst, std::int32_t& sizestel,
            std::string& errmes);

// Reports names that occur more than once in head(1..nhead) (case ignored).
void duphd(std::int32_t mmhead, std::int32_t nhead, std::span<const std::string> head, bool& disthd,
           std::string& errmes);

// Closes a newly written header file with `status` ("keep" or "delete"),
// first reporting duplicate headers to the duplicate-header policy unless
// the file is being deleted anyway.
void clnw4bh4(std::int32_t unit, std::string_view status, bool ishafile, std::string& errmes);

}  // namespace hv
