// The expression renderer `mqcndm2`: a stretch of a token stream (a
// formula, an equation, an update, a condition or a piece of one) printed
// back as readable model-language text in lines of at most 75 columns, text
// starting in column 6. Bracket shapes rotate with the nesting ({, [, ( and
// back), qualifier and sum headers are rebuilt from index and set numbers,
// structural tokens are skipped, and a line is broken wherever the next
// piece does not fit (a reference's arguments are placed one by one, an
// argument of more than 37 characters always on a new line).
//
// Modes: "TER" terminal and log; "INF" the information file (unit INFUN),
// each line after five blanks and followed by an empty record; "BOT" both;
// "FIL" the unit `outun`, every line but the last followed by the new-line
// escape (not for the caller "merqo"). The caller word is "merqo" (the
// compiler: element names from the element file ELTUN) or "mgdx" (a model
// program or the interpreter: element names from the model's list).
//
// A token the renderer does not know adds nothing; it is reported (except
// in mode "FIL"), counted as one warning, and `errmes` receives
// "W-Unexpected token encountered in MQCNDM2". Numbers of the stream are
// checked against the tables before a name is taken (at most 7 arguments);
// one outside its table stops the run as an internal error.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/token_readers.h"

namespace hv {

inline constexpr std::int32_t kRenderLineLength = 75;  // `MAXLLN`

// The name tables of a rendering, with the reader's tables.
struct RenderTables {
  RefTables ref;                       // also the set names; its `mmnvc`+1 is the zero variable
  std::span<const std::string> csnam;  // coefficient names; also the set mappings
  std::span<const std::string> vcnam;  // variable names
  std::span<const std::int32_t> stadd; // first element of each set in `stel`
  std::int32_t mmel = 0;
  std::span<const std::string> stel;   // element names of all sets
  std::span<const std::string> innam;  // index names
};

// The tables of the model description records.
RenderTables render_tables_of_model();

void mqcndm2(std::string_view caller, const TokenStore& store, std::int32_t stpos, std::int32_t endpos,
             std::string_view mode, std::int32_t outun, const RenderTables& tables, std::string& errmes);

}  // namespace hv
