// The fault report of the typed-list parsers: the line as given (without
// trailing blanks), a marker line with "?" under the first column of the
// offending word, and one message line, all in mode "t". The marker line
// keeps the line's tabs so that the "?" stands under the word however a
// terminal expands them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// `col` is 1-based; beyond `maxcol` the run stops with "E 1 410" in the
// user-error class under the routine name `caller`.
void report_marked(const char* caller, std::string_view line, std::int32_t col, std::int32_t maxcol,
                   std::string_view message, std::string& errmes);

}  // namespace hv
