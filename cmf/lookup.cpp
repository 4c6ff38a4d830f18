// Statement lookup and word access over the statement store.
#include "cmf/lookup.h"

#include <algorithm>
#include <vector>

#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"

namespace hv {

namespace {

// Finds statements in the in-memory Command file by their leading words and reads single words out
// of them. cmgnck picks a statement and takes it, so that later searches pass over it; its number
// is then used to read words with cmgnwc or to check an expected word with cmexwd. A mismatch goes
// through cmsep, which shows the place in the statement, before the run is stopped. Positions
// within a statement and within the character store are 1-based, hence the many "- 1" steps.
constexpr char kCmgnck[] = "CMGNCK";
constexpr char kCmgnwc[] = "CMGNWC";
constexpr char kCmrfpc[] = "CMRFPC";
constexpr char kCmexwd[] = "CMEXWD";
constexpr char kCmsep[] = "CMSEP";

// The statement's first n words equal the phrase's, ignoring case.
bool leads_with(std::string_view text, const std::vector<std::string_view>& phrase) {
  std::size_t i = 0;
  for (const std::string_view pw : phrase) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) return false;
    const std::size_t b = i;
    while (i < text.size() && text[i] != ' ') ++i;
    // Whole words are compared, so a phrase word does not match a longer word that merely begins
    // with it.
    if (!eq_ic(text.substr(b, i - b), pw)) return false;
  }
  return true;
}

void stop(std::string_view routine, std::string& errmes, std::string_view text, std::int32_t cls) {
  tf_set_message(errmes, text);
  error_stop(routine, errmes, cls);
}

}  // namespace

// The words are views into t, so they are valid only as long as the text behind t is.
std::vector<std::string_view> blank_words(std::string_view t) {
  std::vector<std::string_view> w;
  std::size_t i = 0;
  while (i < t.size()) {
    while (i < t.size() && t[i] == ' ') ++i;
    if (i >= t.size()) break;
    const std::size_t b = i;
    while (i < t.size() && t[i] != ' ') ++i;
    w.push_back(t.substr(b, i - b));
  }
  return w;
}

// Collects the words by calling hvgnw3 until it finds no more, each search starting one past the
// last word's end; the results are copies.
std::vector<std::string> statement_words(const Hvcm& cm, std::int32_t k, std::string& errmes) {
  const std::string_view text = cm.text(k);
  std::vector<std::string> out;
  std::int32_t startp = 1;
  for (;;) {
    bool found = false;
    std::int32_t ts = 0, te = 0;
    hvgnw3(text, startp, false, "", true, found, ts, te, errmes);
    if (!found) return out;
    // ts and te are 1-based and inclusive: 3 and 5 give three characters from offset 2.
    out.emplace_back(text.substr(static_cast<std::size_t>(ts - 1), static_cast<std::size_t>(te - ts + 1)));
    startp = te + 1;
  }
}

// Looks for the first statement still open (st above 0) that begins with the phrase and takes it;
// an empty phrase accepts any open statement. number stays 0 when there is none.
void cmgnck(Hvcm& cm, std::string_view keywrd, std::int32_t& number, std::string& /*errmes*/) {
  CallName cn(kCmgnck);
  number = 0;
  const std::vector<std::string_view> phrase = blank_words(keywrd);
  cm.ensure_index();
  // The first_open marks are kept between calls and only move forward, so statements already
  // passed at the front are not examined again.
  Hvcm::Index& ix = cm.index;
  if (phrase.empty()) {
    while (ix.first_open <= cm.ncm && cm.st(ix.first_open) <= 0) ++ix.first_open;
    if (ix.first_open > cm.ncm) return;
    number = ix.first_open;
    cm.take(number);
    return;
  }
  // The index is keyed by the lower-cased first word, so just the statements listed under it are
  // tried against the full phrase.
  const auto key = ix.key_number.find(lower_ascii(phrase[0]));
  if (key == ix.key_number.end()) return;
  Hvcm::KeyList& l = ix.lists[static_cast<std::size_t>(key->second)];
  while (l.first_open < l.stmts.size() && cm.st(l.stmts[l.first_open]) <= 0) ++l.first_open;
  for (std::size_t i = l.first_open; i < l.stmts.size(); ++i) {
    const std::int32_t k = l.stmts[i];
    // Statements can be taken out of order, which leaves closed ones behind the mark.
    if (cm.st(k) <= 0) continue;
    if (!leads_with(cm.text(k), phrase)) continue;
    number = k;
    cm.take(k);
    return;
  }
}

// Reads the word that follows skip others, counting from positn: skip 0 gives the first word
// there. word and nextp are set only on success; a missing word is a program error, so callers
// that are unsure ask cmgnwc_has_word first.
void cmgnwc(Hvcm& cm, std::string& word, std::int32_t cmdnum, std::int32_t positn, std::int32_t& nextp,
            std::int32_t skip, std::string& errmes) {
  CallName cn(kCmgnwc);
  const std::string_view text = cm.text(cmdnum);
  std::int32_t startp = positn;
  for (std::int32_t w = 0; w <= skip; ++w) {
    bool found = false;
    std::int32_t ts = 0, te = 0;
    hvgnw3(text, startp, false, "", true, found, ts, te, errmes);
    if (!found) {
      stop(kCmgnwc, errmes, "E-Word not found", prog_err_id);
      return;
    }
    startp = te + 1;
    if (w == skip) {
      tf_assign(word, text.substr(static_cast<std::size_t>(ts - 1), static_cast<std::size_t>(te - ts + 1)));
      nextp = te + 1;
    }
  }
}

// Walks over the words without stopping the run. A quoted stretch counts as one word even with
// blanks inside.
bool cmgnwc_has_word(const Hvcm& cm, std::int32_t cmdnum, std::int32_t positn, std::int32_t skip) {
  const std::string_view text = cm.text(cmdnum);
  const auto separates = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t i = static_cast<std::size_t>(std::max<std::int32_t>(1, positn) - 1);
  for (std::int32_t w = 0;; ++w) {
    while (i < text.size() && separates(text[i])) ++i;
    if (i >= text.size()) return false;
    if (w == skip) return true;
    if (text[i] == '"') {
      const std::size_t q = text.find('"', i + 1);
      // An unclosed quote answers true even before skip words are passed, which leaves the case to
      // cmgnwc.
      if (q == std::string_view::npos) return true;
      i = q + 1;
    } else {
      while (i < text.size() && !separates(text[i])) ++i;
    }
  }
}

// Gives the statement's text from cpos to its end, or blanks when cpos lies outside the text.
void cmrfpc(Hvcm& cm, std::int32_t cmdnum, std::int32_t cpos, std::string& cmd, std::string& /*errmes*/) {
  CallName cn(kCmrfpc);
  tf_assign(cmd, "");
  const std::string_view text = cm.text(cmdnum);
  if (cpos < 1 || cpos > static_cast<std::int32_t>(text.size())) return;
  tf_assign(cmd, text.substr(static_cast<std::size_t>(cpos - 1)));
}

void cmexwd(Hvcm& cm, std::string_view exword, std::int32_t startp, std::int32_t& nextp, std::int32_t skip,
            std::int32_t cmdnum, std::string& errmes) {
  CallName cn(kCmexwd);
  std::string word(512, ' ');
  // A statement that ends before the word holds nothing there to compare.
  if (cmgnwc_has_word(cm, cmdnum, startp, skip)) {
    cmgnwc(cm, word, cmdnum, startp, nextp, skip, errmes);
  } else {
    // nextp points just past the text, and word stays blank, so the comparison below fails unless
    // exword is blank too.
    nextp = static_cast<std::int32_t>(cm.text(cmdnum).size()) + 1;
  }
  if (tf_equal_ic(tf_trim(word).empty() ? std::string_view(" ") : tf_trim(word),
                  tf_trim(exword).empty() ? std::string_view(" ") : tf_trim(exword)))
    return;
  // The character to point at.
  std::int32_t p = cm.start(cmdnum) + startp - 1;
  // p is a position in the whole character store, while startp counts from the statement's start.
  if (p <= cm.mmcmch && cm.ch(p) == ' ') ++p;
  for (std::int32_t i = 0; i < skip; ++i) {
    if (p + 1 > cm.mmcmch) break;
    if (cm.ch(p + 1) != ' ') {
      ++p;
      break;
    }
    p += 2;
  }
  cmsep(cm, "sm", cmdnum, p, errmes);
  hv_to_out('t', 0, " Expected '", std::string(tf_trim(exword)), "' but found '", std::string(tf_trim(word)), "'.");
  stop(kCmexwd, errmes, "E-Error in Command file statement", user_err_id);
}

// Prints up to 76 characters of the statement with a "?" under position cmchps, then the message.
// It returns normally after a good report; stopping the run is left to the caller.
void cmsep(Hvcm& cm, std::string_view type, std::int32_t cmdnum, std::int32_t cmchps, std::string& errmes) {
  CallName cn(kCmsep);
  const std::int32_t st = cm.start(cmdnum);
  const std::int32_t en = cm.en(cmdnum);
  const std::int32_t len = en - st + 1;
  std::int32_t p = cmchps;
  // Up to three places past the end are accepted and then pulled back to the last character.
  if (p < st || p > en + 3) {
    hv_to_out('t', 0, "\\\\n %% START=", str_from_int(st), ", END=", str_from_int(en));
    hv_to_out('t', 0, " but CMCHPS=", str_from_int(p));
    stop(kCmsep, errmes, "E-CMCHPS is out of range", prog_err_id);
    return;
  }
  if (p > en) p = en;
  // from is the window's first position and off the mark's offset in it, so from + off must equal
  // p. For a statement at 1 to 200, p = 190 gives from 125 and off 65, p = 20 gives 1 and 19, and
  // p = 100 gives 63 and 37.
  std::int32_t from = st, off = 0, wlen = std::min(len, 76);
  if (len <= 76) {
    off = p - st;
  } else if (en - p <= 38) {
    from = en - 75;
    off = 75 - (en - p);
  } else if (p - st <= 38) {
    off = p - st;
  } else {
    from = p - 37;
    off = 37;
  }
  if (off < 0 || off > 75) {
    stop(kCmsep, errmes, "E-Unexpected LNPOS", prog_err_id);
    return;
  }
  const std::string window(cm.cmch.begin() + (from - 1), cm.cmch.begin() + (from - 1 + wlen));
  std::string mark(76, ' ');
  mark[static_cast<std::size_t>(off)] = '?';
  std::string kind;
  if (type == "sy") {
    kind = "Syntax";
  } else if (type == "sm") {
    kind = "Semantic";
  }
  // Only trailing blanks may go here: the leading ones in mark put the "?" under its character.
  hv_to_out('t', 0, "\\\\n ", std::string(tf_trim(window)), "\\\\n ", std::string(tf_trim(mark)));
  if (kind.empty()) {
    stop(kCmsep, errmes, "E-Unexpected TYPE", prog_err_id);
    return;
  }
  hv_to_out('t', 0, " %% ", kind, " error in Command file statement number ", str_from_int(cmdnum),
            " near\\\\n      character number ", str_from_int(p - st + 1), ".");
}

}  // namespace hv
