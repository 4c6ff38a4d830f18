// Pieces that the parsers of a WRITE or DISPLAY statement share: the stack
// of the statement's active indices (its quantifiers), the statement's
// token records, the per-argument element sets (`mqsrwd1`), a look at the
// next token that leaves the reader where it was, and error reports at a
// position other than the current token's.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "extra/statement_reader.h"

namespace hv {

// The active indices (`MMINSK` 7): name, index number, set number (-1 for
// an unknown set), entries 1..tpinsk in use.
struct IndexStack {
  static constexpr std::int32_t kMax = 7;
  std::int32_t tpinsk = 0;
  std::array<std::string, kMax> inisk{};
  std::array<std::int32_t, kMax> innisk{}, stnisk{};
};

// The token records of one statement (`REC`, 50 records; `tprec` the last
// used), written through the token writer on unit `mqunits().recun`.
struct TokenArea {
  static constexpr std::int32_t kRecords = 50;
  std::vector<std::string> rec = std::vector<std::string>(kRecords, std::string(4, ' '));
  std::int32_t tprec = 0;
  // Appends one token at tprec + 1; returns its first position and its
  // record count in `nrec`.
  std::int32_t put(std::string_view tktp, std::int32_t tkint, std::string_view tkchar, std::string& errmes,
                   std::int32_t* nrec = nullptr);
};

// Per argument of the statement being parsed, the set that an element
// argument was found in (0 for an index argument).
struct Mqsrwd1 {
  std::array<std::int32_t, 7> seteltisin{};
};
Mqsrwd1& mqsrwd1();

// The next token, read with the echo off; the reader stays where it was.
struct PeekedToken {
  char type = ' ';
  std::string text;
  std::int32_t sttok = 0;
};
// With `keep_error`, a token the scanner found faulty (already reported)
// stays read.
PeekedToken peek_token(StatementReader& r, bool keep_error = false);

// A syntax / semantic error reported at position `pos`, then `text`.
void syntax_at(StatementReader& r, std::int32_t pos, std::string_view text);
void semantic_at(StatementReader& r, std::int32_t pos, std::string_view text);

// The index-name table (`INNAM` of `dxinc5`) made to hold entry `need`.
void room_for_index_names(std::int32_t need, std::string& errmes);

}  // namespace hv
