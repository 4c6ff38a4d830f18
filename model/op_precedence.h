// Operators of the expression walker: `mqprec` gives the precedence number
// of an operator (a lower number binds more tightly; the table holds the
// model language's operators and the compiler's typed internal ones, R for
// reals, V for variables, SM a real times a variable), and `mqpsop` copies
// the cells of the operator token just read onto the operator-cell stack
// `OESK`, growing it to twice the need when it is full, and records their
// count against the operator already pushed on `OPSK`.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/token_readers.h"

namespace hv {

// Operator names are held in 6-character fields, blank-padded.
inline constexpr std::size_t kOperatorLength = 6;

// The precedence number of the operator `op` (taken as its 6-character
// field). An operator with a leading blank or without a blank, or one that
// is not in the table, stops the run as an internal error.
std::int32_t mqprec(std::string_view op, std::string& errmes);

// Copies the cells `stpos` .. `nxtpos`-1 of the token store (unit 0: its
// cell array, an element shorter than 4 characters blank-padded; otherwise
// the record file on its unit) to OESK(TPOESK+1 ..), adds their number to
// TPOESK and records it in OELSK(TPOPSK). The operator's name is already on
// OPSK. Cells outside the store, or no operator on OPSK, stop the run as an
// internal error.
void mqpsop(const TokenStore& store, std::int32_t stpos, std::int32_t nxtpos, std::string& errmes);

}  // namespace hv
