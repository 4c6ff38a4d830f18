// Operators of the expression walker: `mqprec` gives the precedence number
// of an operator (a lower number binds more tightly; the table holds the
// model language's operators and the compiler's typed internal ones, R for
// reals, V for variables, SM a real times a variable), and `mqpsop` copies
// the cells of the operator token just read onto the operator-cell stack
// `OESK`, growing it to twice the need when it is full, and records their
// count against the operator already pushed on `OPSK`.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// Operator names are held in 6-character fields, blank-padded.
inline constexpr std::size_t kOperatorLength = 6;

// The precedence number of the operator `op` (taken as its 6-character
// field). An operator with a leading blank or without a blank, or one that
// is not in the table, stops the run as an internal error.
std::int32_t mqprec(std::string_view op, std::string& errmes);

// Copies the cells `stpos` .. `nxtpos`-1 of the token store (unit 0: the
// cell array `rdarr` of `rddim` elements; otherwise the record file on
// `rdunit`) to OESK(TPOESK+1 ..), adds their number to TPOESK and records it
// in OELSK(TPOPSK).
void mqpsop(std::int32_t rdunit, std::int32_t rddim, std::span<const std::string> rdarr, std::int32_t stpos,
            std::int32_t nxtpos, std::string& errmes);

}  // namespace hv
