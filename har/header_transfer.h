// Moving whole headers between files and finishing a new file:
// `hvdt4b` copies the lines of a text file or of a direct-access file of
// fixed-length records into one lines header of a "4b" or "ha" data file,
// copies such a header back out, or copies it from one "4b" file to
// another; `hvtrhd` transfers one header unchanged from an open Header
// Array unit to another; `clnwhf` closes a newly written Header Array file,
// keeping or deleting it, and clears the unit's Header Array flag.
//
// A "4b" lines header is a name record, a count record (4 blanks, the
// number of lines, the line length) and one record per line (4 blanks and
// the line at that length). An "ha" lines header is a character header of
// the lines, with a long name chosen by the header name. Lines are at most
// 512 characters; the line length is that of the longest line without
// trailing blanks, at least 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// `action` (trailing blanks ignored): "dto4b", "dtoha", "tto4b", "ttoha"
// (into a header on `unfun`), "4btod", "4btot", "hatod", "hatot" (out of a
// header on `unfun`), "4bto4b" (from `drtun` to `unfun`). "d" is a
// direct-access file of `lldaf`-character records on `drtun`, "t" a text
// file on `drtun`. `totlin` is given for the "d" sources and returned by
// the others; `headfd` tells the outward directions whether the header was
// there.
void hvdt4b(std::string_view action, std::int32_t drtun, std::int32_t unfun, std::int32_t lldaf,
            std::string_view header, bool& headfd, std::int32_t& totlin, std::string& errmes);

void hvtrhd(std::string_view header, std::int32_t inun, std::int32_t outun, std::string& errmes);

// `status` "keep" or "delete"; the unit must be flagged as a Header Array
// file.
void clnwhf(std::int32_t unit, std::string_view status, std::string& errmes);

}  // namespace hv
