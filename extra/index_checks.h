// Three small services of the argument lists: whether the set an index
// ranges over suits the set expected at its place as far as intertemporal
// sets go (`mqsitch`), the token record of an index with an optional offset
// (`mqtio`), and whether a stretch of a token stream holds the operator IN
// (`mqrwis`).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "extra/statement_reader.h"

namespace hv {

// `indexexptype` 'i' (an index named `thisindexname`), 'e' (an index
// expression) or 'E' (the first argument of $POS). Findings are semantic
// errors at `sttok`.
void mqsitch(std::int32_t setno, std::int32_t exsetn, char indexexptype, std::string_view thisindexname,
             char currentvodurar, std::int32_t sttok, StatementReader& r);

// One record "in" (or "i*" when `ispt`) with `tkint`; with an offset a
// record "jn" ("j*") and a record "os" with `tkos`. `nrec`: records used.
void mqtio(std::int32_t unit, std::int32_t dim, std::string_view dname, std::span<std::string> array,
           std::int32_t stpos, bool ispt, std::int32_t tkint, std::int32_t tkos, std::int32_t& nrec,
           std::string& errmes);

// Does vesk(bcepos .. ecopos) hold the operator IN?
void mqrwis(std::int32_t mmvesk, std::span<const std::string> vesk, std::int32_t bcepos, std::int32_t ecopos,
            bool& answer, std::string& errmes);

}  // namespace hv
