// Component lists on files: `wrptr` writes one component selection under a
// 4-character header name, `rptrd` reads one back and checks it against the
// variables' sizes.
//
// On a Header Array file (write type "ha") a list is two integer headers:
// H holds the counts (NVAR x 1, long name the caller's description) and H's
// first three characters, blank-padded, followed by "L" hold the entries
// (TOTLIS x 1, long name "LIST for " and the description, cut or padded to
// 70). On an older sequential file ("4b") it is a record holding H, then the
// counts and the entries as one-dimensional integer record chains with a
// fill of four blanks. A unit counts as open for stream access when the unit
// registry marks it as a Header Array file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// The name of the entries' header for the list name `header`.
std::string list_entries_header(std::string_view header);

// Writes the list at the unit's current position. `writetype` "ha" or "4b".
void wrptr(std::int32_t unit, std::string_view header, std::string_view writetype, std::string_view complname,
           std::int32_t nvar, std::int32_t mmcomp, std::span<const std::int32_t> numcom, std::int32_t totlis,
           std::int32_t mmlist, std::span<const std::int32_t> list, std::string& errmes);

// Reads the list `header` into `numcom` (room for nvar) and `list` (room
// for mmlist, reported as `name2`); `readtype` is taken from the file when
// `knowreadtype` is false. Entries of one variable out of order are a
// warning: `errmes` then holds "W-Components not in increasing order".
void rptrd(std::int32_t unit, std::string_view header, bool knowreadtype, std::string_view readtype,
           std::int32_t nvar, std::span<const std::int32_t> vectle, std::span<std::int32_t> numcom,
           std::int32_t& totlis, std::int32_t mmlist, std::string_view name2, std::span<std::int32_t> list,
           std::string& errmes);

}  // namespace hv
