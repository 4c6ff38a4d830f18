// Getting whole headers by name into the caller's arrays: integer matrices
// (`getisc` with a start row and column, `getimc` from row and column 1),
// real matrices (`getrsc`, `getrmc`), integer and real vectors (`getivn`,
// `getrvn`, which also return the stored rows and columns), and character
// strings (`getcvc` with an echo, `getcvn` returning the number of strings
// and their stored length). Each looks the header up in the unit's index,
// checks that the stored values fit the caller's array, has the Header
// Array core read them into place and echoes what was read.
//
// A caller's character array is a span of strings of one length, the
// caller's string length; a stored string fills the first characters of
// its caller string. `specnr`, `specnc` and `specns` are not used: a header
// of any size that fits is read.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/str.h"

namespace hv {

void getisc(std::int32_t unit, std::string_view header, std::span<std::int32_t> array, std::int32_t rdim,
            std::int32_t cdim, std::int32_t rowst, std::int32_t colst, std::int32_t specnr, std::int32_t specnc,
            std::string& lname, std::string& errmes);
void getimc(std::int32_t unit, std::string_view header, std::span<std::int32_t> array, std::int32_t rdim,
            std::int32_t cdim, std::int32_t specnr, std::int32_t specnc, std::string& lname, std::string& errmes);
void getrsc(std::int32_t unit, std::string_view header, std::span<float> array, std::int32_t rdim, std::int32_t cdim,
            std::int32_t rowst, std::int32_t colst, std::int32_t specnr, std::int32_t specnc, std::string& lname,
            std::string& errmes);
void getrmc(std::int32_t unit, std::string_view header, std::span<float> array, std::int32_t rdim, std::int32_t cdim,
            std::int32_t specnr, std::int32_t specnc, std::string& lname, std::string& errmes);
void getivn(std::int32_t unit, std::string_view header, std::span<std::int32_t> array, std::int32_t dimarr,
            std::int32_t arrst, std::int32_t& nrread, std::int32_t& ncread, std::string& lname, std::string& errmes);
void getrvn(std::int32_t unit, std::string_view header, std::span<float> array, std::int32_t dimarr,
            std::int32_t arrst, std::int32_t& nrread, std::int32_t& ncread, std::string& lname, std::string& errmes);
void getcvc(std::int32_t unit, std::string_view header, std::span<std::string> array, std::int32_t dimarr,
            std::int32_t arrst, std::int32_t specns, std::int32_t spchl, std::string& lname, std::string& errmes);
void getcvn(std::int32_t unit, std::string_view header, std::span<std::string> array, std::int32_t dimarr,
            std::int32_t arrst, std::int32_t& nsread, std::int32_t& chl, std::string& lname, std::string& errmes);

// The strings of a character header as `getcvn` finds them, each as stored
// (its own length, a version-1 header's without its trailing blanks), with
// the header's string length in `chl`: for a caller that takes each string
// whole, whatever its length, and holds no more than the header's records.
void get_header_strings(std::int32_t unit, std::string_view header, std::vector<str>& strings, std::int32_t& chl,
                        std::string& lname);

}  // namespace hv
