// Element names and set names written as arguments of a WRITE or DISPLAY
// statement: the set and element number an element argument stands for
// (`mqscen`), made as a set of one element, subset of the argument's set,
// when the elements of that set are not known while the statement is
// checked; and a parenthesised list of sets and quoted elements
// (`mqsgsea`).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "extra/statement_reader.h"

namespace hv {

// `eltnam` given in the place of set `exsetn`: element `eltno` of set
// `elstno`, both 0 when refused (reported at `sttok`). A new set of one
// element and its subset become statement groups "st" and "ss".
void mqscen(std::string_view eltnam, std::int32_t exsetn, std::int32_t& eltno, std::int32_t& elstno,
            char currentvodurar, std::int32_t sttok, StatementReader& r);

// Reads "(" item {"," item} ")" from the next token on: item k gives its
// set number (0 for a quoted element, -100 for entries not filled) and its
// element text (blank for a set). `syer`: a syntax error was reported;
// `eof`: the statement ended in the list.
void mqsgsea(bool allowelements, StatementReader& r, std::int32_t& numargfound, std::span<std::int32_t> argsetnumbers,
             std::span<std::string> argelementnames, bool& syer, bool& eof);

}  // namespace hv
