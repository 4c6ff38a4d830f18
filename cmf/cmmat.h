// Words of statement prototypes: matching one Command-file word against one
// prototype word (`cmmat`) and finding word n of a prototype or stored text
// (`cmsubw`).
//
// A prototype word is a plain word, alternatives joined by "|", "*" (one
// word of any form) or "..." (any number of words). A Command-file word
// matches an alternative when it is a leading part of it, letters compared
// without regard to case; it must match exactly one alternative.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// `match` (a field whose size is its length) receives the matched
// alternative as the prototype spells it, or `word` itself for "*" and
// "..."; `endm` is its length (1 without a match). A `match` field shorter
// than the alternative stops the run ("E-MATCH too short").
void cmmat(std::string_view word, std::string_view target, bool& ismat, std::string& match, std::int32_t& endm,
           std::string& errmes);

// Word `nword` (from 1) of `text`, words being runs of non-blank
// characters: `found`, and its first and last positions (from 1). An
// `nword` below 1 stops the run with the coded check "E 1 110".
void cmsubw(std::string_view text, std::int32_t nword, bool& found, std::int32_t& stpos, std::int32_t& endpos,
            std::string& errmes);

// The matching rule of `cmmat` without its call-name entry: the number of
// alternatives of `target` that `word` is a leading part of (0, 1 or 2: the
// count stops at a second), and the first such alternative.
int cmmat_alternatives(std::string_view word, std::string_view target, std::string_view& first);

}  // namespace hv
