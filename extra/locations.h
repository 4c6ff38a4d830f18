// Two small services of the statement parsers: the place a statement reads
// from or writes to (`mqsloc`: FROM or TO, TERMINAL or FILE with a logical
// name, an optional header and, for writes, a long name), one token per
// call; and the number of a known set by its name (`mqsmst`). Both work on
// the reader's current token and never read one themselves.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "extra/statement_reader.h"

namespace hv {

// What a location remembers between its calls: that it was asked as the
// header-less kind 'S' (which comes back to the caller as 'w').
struct Mqsloc {
  bool header_less = false;
};
Mqsloc& mqsloc_state();

// `loctp`: 'r' read, 'w' write, 'S' a write that ends after the logical
// name ('S' comes back as 'w'). `subst` is 1 before the first token. On
// return `done` tells that the location is complete, `syer` that a syntax
// error was reported (the caller abandons the statement), `tkproc` that
// the token was used up (false only with `done`). `fileno`: 0 unknown, -1
// TERMINAL, else the logical file; `header` (4) and `lname` (70) keep
// their field lengths.
void mqsloc(char& loctp, std::int32_t& subst, StatementReader& r, bool hdreq, std::int32_t& fileno,
            std::string& header, std::string& lname, bool& done, bool& syer, bool& tkproc);

// The set named by the current token: its number, or 0 when unknown. With
// a stack, `stnisk[tpinsk-1]` receives the number (-1 when unknown).
// A post-simulation set outside a post-simulation statement is reported
// and its number returned all the same.
void mqsmst(StatementReader& r, std::span<std::int32_t> stnisk, std::int32_t tpinsk, std::int32_t& setno);

}  // namespace hv
