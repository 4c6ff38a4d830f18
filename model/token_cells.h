// Writing one token of a token stream: `mqttk0` (count only, or write),
// `mqttk1` (write, with its name on the call-name stack) and `mqttk` (the
// entry of the expression handlers and statement writers, which checks or
// grows the named store first).
//
// A token stream is a sequence of 4-character cells: a kind letter and
// three content characters. Integer kinds take one cell ([S7__], [S-12]) or,
// for 4 to 6 characters of text, two ([S12*][34__]); texts take ceil(n/3)
// cells, the first NUL-padded ([R12~]), continuations "*" and blank-padded
// ([fSQR][*T__]); an operator takes one cell, "X" marking one longer than 3
// characters ([XRSU]); the position function is [p_~~].
//
// The store is chosen by `unit`: 0 means the cell array `array` of `dim`
// elements (named `dname` in messages), an element longer than 4 receiving
// the cell blank-padded, a shorter one its first characters, an empty one
// the whole cell; any other unit is a direct-access file of 4-character
// records, cell k at record k. `nrec` returns the cells written (in file
// mode also the count: 0 when only counting).
//
// `mqttk` in memory mode selects the store by `dname`: "MMREC" is the
// caller's array of capacity `dim`; "MMVESK" and "MMOESK" are the value and
// operator-cell stacks of the expression stacks, written in the module
// itself at their current capacity (the `array` and `dim` arguments are not
// used) after growing them to twice the need when the token does not fit.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

inline constexpr std::int32_t kMaxTokenText = 253;  // characters of a text token

void mqttk0(std::int32_t unit, std::int32_t dim, std::string_view dname, std::span<std::string> array,
            std::int32_t stpos, std::string_view tktp, std::int32_t tkint, std::string_view tkchar,
            std::int32_t& nrec, bool prelim, std::string& errmes);

void mqttk1(std::int32_t unit, std::int32_t dim, std::string_view dname, std::span<std::string> array,
            std::int32_t stpos, std::string_view tktp, std::int32_t tkint, std::string_view tkchar,
            std::int32_t& nrec, std::string& errmes);

void mqttk(std::int32_t unit, std::int32_t dim, std::string_view dname, std::span<std::string> array,
           std::int32_t stpos, std::string_view tktp, std::int32_t tkint, std::string_view tkchar,
           std::int32_t& nrec, std::string& errmes);

// Stand-in for the compiler's writer to other named stores: writes nothing,
// reports that it should not be called and returns the error in `errmes`.
void mqttk9(std::string& errmes);

}  // namespace hv
