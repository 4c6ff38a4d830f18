// The statement scanner of the extra statements: characters (`mqsgnc`) and
// tokens (`mqsnt2`) of one stored Command-file statement, read from the
// position `mqsdec().rdcpos` (the last character read) up to the
// statement's last character `cmchen`.
//
// Token types: 'o' a separator, ";" or an operator word (upper case; "<",
// ">" as "LT", "GT"; "<=", ">=", "<>" as "LE", "GE", "NE"; "++", "-+"),
// 'n' a word, 'd' digits, 'r' a real number, 'q' a double-quoted text and
// 'i' a text between '#' marks (both without their marks, blank when
// empty), '$' the word "$POS", 'e' a lexical error already reported, 'f'
// the end of the statement. `sttok` is where the token begins (its opening
// mark for 'q' and 'i'). Lexical errors are reported through `mqsse2` with
// their text in mode "b" on the information file.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "cmf/hvcm.h"

namespace hv {

// The switches of the compiler's debug table (`mqdbug`); 84 lets the word
// "$del_newton" through.
struct Mqdbug {
  std::array<bool, 300> sw{};
  bool on(int k) const { return k >= 1 && k < static_cast<int>(sw.size()) && sw[static_cast<std::size_t>(k)]; }
};
Mqdbug& mqdbug();

// The next character of the statement, or a blank with `eof` at its end.
// `echo` concerns model-file lines only.
void mqsgnc(bool echo, bool& eof, bool& eol, char& ch, const Hvcm& cm, std::int32_t cmchen, bool extras,
            std::string& errmes);

// The next token. `token` is a field whose size is its capacity (the
// parsers pass 255 characters); it comes back blank-padded, with the
// token's length in `ltoken` (1 for a blank token).
void mqsnt2(bool echo, char& type, std::int32_t& sttok, std::string& token, std::int32_t& ltoken, Hvcm& cm,
            std::int32_t cmdnum, std::int32_t cmchen, bool extras, std::string& errmes);

}  // namespace hv
