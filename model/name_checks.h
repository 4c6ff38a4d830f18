// Checks of the names a modeller writes, by kind of name: coefficients,
// variables, equations, complementarities, sets, logical files and set
// elements. A name must begin with a letter and keep within the length of
// its kind; the characters after the first are letters, digits, "_" and
// "@" (tested on request), or for set elements any printable character but
// the double quote, "!" and the square brackets (always tested).
//
// `hvchname` takes the length limit from the kind, `hvchname2` from the
// caller (0 or less: none; "set element" never has one). Kinds are matched
// after lower-casing, except the set-element kinds, which are only the exact
// forms "Set element" (12 characters at most) and "set element" (no limit).
// `isok` is false unless every rule holds; `message` receives the broken
// rule (cut or blank-padded to its length) and is left alone otherwise. A
// kind longer than 20 characters or of no known kind stops the run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

void hvchname(std::string_view typestring, std::string_view nametocheck, bool checkallcharasexpected, bool& isok,
              std::string& message, std::string& errmes);
void hvchname2(std::string_view typestring, std::string_view nametocheck, bool checkallcharasexpected,
               std::int32_t allowedmaxlength, bool& isok, std::string& message, std::string& errmes);

}  // namespace hv
