// The ALL quantifiers of a WRITE or DISPLAY statement, "(ALL, index, set)"
// (`mqsgq`), and the index names they bring in (`mqsmix`): each index is
// pushed onto the statement's stack of active indices and numbered in the
// index-name table at its first use.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "extra/statement_reader.h"
#include "extra/write_parse.h"

namespace hv {

struct Quantifier {
  std::string index;            // as written
  std::int32_t indno = 0;       // number in the index-name table
  std::string set;              // as written
  std::int32_t setno = 0;       // 0 when unknown
  bool iscond = false;          // ended in ":" (refused)
};

// Reads one quantifier from the next token on; while no error has been
// found in any extra statement, appends its records to `tk`.
void mqsgq(StatementReader& r, bool& eof, bool& syer, Quantifier& q, IndexStack& stack, TokenArea& tk);

// Checks index name `token` at `sttok`, pushes it and returns its number.
void mqsmix(std::string_view token, std::int32_t sttok, StatementReader& r, std::int32_t& indno, IndexStack& stack);

}  // namespace hv
