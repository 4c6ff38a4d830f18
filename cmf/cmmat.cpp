// Matching Command-file words against prototype words.
#include "cmf/cmmat.h"

#include <string_view>
#include <vector>

#include "cmf/lookup.h"
#include "core/callstack.h"
#include "core/errors.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {

namespace {
// Matches abbreviated words against prototype words and locates words in a text. Alternatives are
// counted only up to two, as a second match already makes a word ambiguous, and cmmat accepts a
// count of exactly one.
constexpr char kCmmat[] = "CMMAT";
constexpr char kCmsubw[] = "CMSUBW";

bool leading_part_ic(std::string_view word, std::string_view alt) {
  // A longer word cannot be a leading part, so "methods" fails against "method"; an empty word
  // leads every alternative.
  if (alt.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (to_lower_ascii(word[i]) != to_lower_ascii(alt[i])) return false;
  return true;
}
}  // namespace

int cmmat_alternatives(std::string_view word, std::string_view target, std::string_view& first) {
  int n = 0;
  std::size_t b = 0;
  for (;;) {
    const std::size_t bar = target.find('|', b);
    const std::string_view alt = target.substr(b, bar == std::string_view::npos ? std::string_view::npos : bar - b);
    if (leading_part_ic(word, alt)) {
      // A full match gets no preference: "a" against "a|ab" counts 2. Without a match, first stays
      // unchanged.
      if (++n == 2) return 2;
      first = alt;
    }
    if (bar == std::string_view::npos) return n;
    b = bar + 1;
  }
}

void cmmat(std::string_view word, std::string_view target, bool& ismat, std::string& match, std::int32_t& endm,
           std::string& errmes) {
  CallName cn(kCmmat);
  ismat = false;
  tf_assign(match, "");
  endm = 1;
  const std::string_view t = tf_trim(target);
  std::string_view found = word;
  // Wildcards count only as the entire prototype word, and found then still holds the word as
  // typed.
  if (t == "*" || t == "...") {
    ismat = true;
  } else if (cmmat_alternatives(word, t, found) == 1) {
    ismat = true;
  }
  if (!ismat) return;
  endm = static_cast<std::int32_t>(found.size());
  if (static_cast<std::int32_t>(match.size()) < endm) {
    tf_set_message(errmes, "E-MATCH too short");
    error_stop(kCmmat, errmes, prog_err_id);
    return;
  }
  tf_assign(match, found);
}

void cmsubw(std::string_view text, std::int32_t nword, bool& found, std::int32_t& stpos, std::int32_t& endpos,
            std::string& errmes) {
  CallName cn(kCmsubw);
  found = false;
  // Must come before the comparison and index below, which rely on nword being at least 1.
  tstlei(1, nword, "E 1 110", errmes);
  if (starts_with(errmes, "E")) {
    error_stop(kCmsubw, errmes, user_err_id);
    return;
  }
  const std::vector<std::string_view> words = blank_words(text);
  // Too few words is no error; stpos and endpos keep their values.
  if (static_cast<std::size_t>(nword) > words.size()) return;
  // Each word is a view into `text`: its offset gives the positions.
  const std::string_view w = words[static_cast<std::size_t>(nword - 1)];
  found = true;
  // Word 2 of "a bc" has offset 2, giving positions 3 to 4.
  stpos = static_cast<std::int32_t>(w.data() - text.data() + 1);
  endpos = static_cast<std::int32_t>(stpos + w.size() - 1);
}

}  // namespace hv
