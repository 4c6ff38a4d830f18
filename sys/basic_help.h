// Help on the basic options: "?<opt>" for one option, "??" for all. The
// request is read (`hvibop`) and answered (`hvhop`) with the help pages
// (`hvbhop`), each a heading (`hvbhm`), a few lines of text and a manual
// reference, with a paging prompt between pages (`hvbbm`).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

inline constexpr std::int32_t kHelpPageLines = 24;  // `mmes`
inline constexpr std::int32_t kHelpLineWidth = 79;  // `lmes`

// Answers a help request (the text after "?"): the page of one option, all
// pages for "?", or a line saying that there is no such option. `lop`
// characters of the word are kept in `option`.
void hvhop(std::string& lineop, std::int32_t lop, std::string& option, std::string& errmes);

// Reads the request: the first word of `lineop` (asked for again while there
// is none); "?" means all pages (`all`, `option` blank), another word is cut
// to `lop` characters; `isbop` tells whether it is a basic option.
void hvibop(std::string& lineop, std::int32_t lop, std::string& option, bool& isbop, bool& all,
            std::string& errmes);

// Prints the page of `option` (a code in lower case), or with `all` every
// page with the paging prompt between them, then the closing line.
void hvbhop(std::string_view option, bool all, std::string& errmes);

// The three heading lines of a page: blank, "=" under the code and the
// title, blank. `m` must hold at least three lines.
void hvbhm(std::string_view option, std::string_view messge, std::int32_t lmes, std::span<std::string> m,
           std::string& errmes);

// The paging prompt; `done` is true when the user typed anything.
void hvbbm(bool& done, std::string& errmes);

}  // namespace hv
