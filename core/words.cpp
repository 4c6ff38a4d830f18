// Words of a line, quotes and suffixes, integer lists, case-insensitive
// comparison and search, case translation, the duplicate finder,
// control characters, character arrays, compact range lists and the log
// file's note in the report.
#include "core/words.h"

#include <algorithm>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "sys/inquire.h"
#include "sys/platform_params.h"
#include "sys/switch_getters.h"
#include "sys/switches.h"

namespace hv {

namespace {

constexpr char kHvgnw3[] = "HVGNW3";
constexpr char kHvgnw2[] = "HVGNW2";
constexpr char kHvgnwl[] = "HVGNWL";
constexpr char kHvomq[] = "HVOMQ";
constexpr char kHvadqn[] = "HVADQN";
constexpr char kHvomsf[] = "HVOMSF";
constexpr char kHvpli[] = "HVPLI";
constexpr char kIcceq2[] = "ICCEQ2";
constexpr char kGicfd[] = "GICFD";
constexpr char kGicfdi8[] = "GICFDI8";
constexpr char kHvrcst[] = "HVRCST";
constexpr char kHvrmcc2[] = "HVRMCC2";
constexpr char kHvrmcc[] = "HVRMCC";
constexpr char kHvisdg[] = "HVISDG";
constexpr char kHvislt[] = "HVISLT";
constexpr char kHvcsca[] = "HVCSCA";
constexpr char kHvlstc[] = "HVLSTC";
constexpr char kHvlspr[] = "HVLSPR";
constexpr char kHvtoac[] = "HVTOAC";
constexpr char kHvlfrp[] = "HVLFRP";

// The order matters to chcs1: each letter stands exactly 26 places from its other case. hvislt
// needs only the membership.
constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

bool has_error(const std::string& errmes) { return !errmes.empty() && errmes[0] == 'E'; }

// The message goes into `errmes` before error_stop is called, cut to the length of that argument,
// while error_stop gets the full text. Callers do no further work after this call, so no
// half-checked input is used should error_stop return.
void stop_with(std::string& errmes, std::string_view caller, std::string_view msg, std::int32_t cls) {
  tf_set_message(errmes, msg);
  error_stop(caller, msg, cls);
}

// Characters from..to (1-based) of a text, blank beyond its end.
std::string chars(std::string_view text, std::int64_t from, std::int64_t to) {
  // A range with `to` below `from` gives an empty text. Positions outside the text give blanks, so
  // chars("ab", 1, 4) is "ab" and two blanks.
  std::string s;
  for (std::int64_t p = from; p <= to; ++p) {
    s.push_back(p >= 1 && p <= static_cast<std::int64_t>(text.size()) ? text[static_cast<std::size_t>(p - 1)] : ' ');
  }
  return s;
}

bool contains(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

std::int32_t trim_len(std::string_view text) { return static_cast<std::int32_t>(tf_len_trim(text)); }

}  // namespace

// ---- next word -------------------------------------------------------------

void hvgnw3(std::string_view line, std::int32_t startp, bool isspch, std::string_view spch, bool quotsp, bool& found,
            std::int32_t& tstart, std::int32_t& tend, std::string& errmes) {
  // On success `tstart` and `tend` are 1-based and inclusive. When no word is found they keep the
  // caller's values, so `found` must be tested first. To walk a line, call again with `startp` set
  // to tend + 1.
  CallName cn(kHvgnw3);
  found = false;
  const std::int32_t len = static_cast<std::int32_t>(line.size());
  const std::int32_t from = std::max<std::int32_t>(1, startp);
  // The length test must come first: substr throws when its start lies beyond the end of the text.
  // An empty line also leaves here, as `from` is at least 1.
  if (from > len || tf_len_trim(line.substr(static_cast<std::size_t>(from - 1))) == 0) return;
  std::int32_t tabcode = 9;
  hvbnf1("tab", tabcode, errmes);
  const char tab = static_cast<char>(tabcode);
  auto at = [&](std::int32_t p) { return line[static_cast<std::size_t>(p - 1)]; };
  for (std::int32_t i = from; i <= len; ++i) {
    const char c = at(i);
    // Special characters are tested before quotes and blanks, so one that is also a quote or a
    // blank still forms a word of its own. With "," as special, "a,b" splits into the positions 1,
    // 2 and 3.
    if (isspch && contains(spch, c)) {
      tstart = tend = i;
      found = true;
      return;
    }
    // A quote opens a quoted word only where a word would start. Inside a word it is an ordinary
    // character: in ab"c d" the first word is ab"c, positions 1 to 4.
    if (quotsp && c == '"') {
      std::int32_t q = 0;
      for (std::int32_t j = i + 1; j <= len; ++j) {
        if (at(j) == '"') {
          q = j;
          break;
        }
      }
      // Without a closing quote the search ends with `found` still false, although text remains on
      // the line. The marker line has 512 columns, so a quote beyond position 511 is reported by
      // its number only.
      if (q == 0) {
        std::string marker(512, ' ');
        if (i + 1 <= 512) marker[static_cast<std::size_t>(i)] = '?';
        hv_to_out('t', 0, "\\\\n", std::string(tf_trim(line)), "\\\\n", marker);
        hv_to_out('t', 0, "\\\\n %% No matching quote for quote in position ", str_from_int(i), ".");
        return;
      }
      // The word includes both quotes: "a b" at the start of a line gives positions 1 to 5. hvomq
      // can take the quotes off afterwards.
      tstart = i;
      tend = q;
      found = true;
      return;
    }
    if (c != ' ' && c != tab) {
      tstart = i;
      found = true;
      std::int32_t j = i + 1;
      while (j <= len) {
        const char d = at(j);
        if (d == ' ' || d == tab || (isspch && contains(spch, d))) break;
        ++j;
      }
      // The scan stops one past the word, either on a separator or at len + 1, so a word that
      // reaches the end of the line gets tend = len.
      tend = j - 1;
      return;
    }
  }
}

void hvgnw2(std::string_view line, std::int32_t startp, bool isspch, std::string_view spch, bool& found,
            std::int32_t& tstart, std::int32_t& tend, std::string& errmes) {
  CallName cn(kHvgnw2);
  // With `quotsp` false a quote is an ordinary character, so a quoted text with blanks inside
  // comes back in pieces.
  hvgnw3(line, startp, isspch, spch, false, found, tstart, tend, errmes);
}

void hvgnwl(std::string_view line, std::int32_t startp, bool& found, std::int32_t& tstart, std::int32_t& tend,
            std::string& errmes) {
  CallName cn(kHvgnwl);
  // The blank passed as the special set has no effect, because `isspch` is false.
  hvgnw2(line, startp, false, " ", found, tstart, tend, errmes);
}

// ---- quotes and suffixes ---------------------------------------------------

void hvomq(std::string& string, std::string& errmes) {
  CallName cn(kHvomq);
  if (trim_len(string) > 1024) {
    stop_with(errmes, "HVOMQ", "E-NEWSTR not long enough", prog_err_id);
    return;
  }
  // The shortest text that can lose its quotes has one character between them. The opening quote
  // must be the very first character; leading blanks leave the text unchanged.
  if (string.size() <= 2 || string[0] != '"') return;
  const std::string_view rest = std::string_view(string).substr(1);
  const std::size_t q = rest.find('"');
  // The closing quote must not follow the opening one at once, and only
  // blanks may follow it.
  if (q == std::string_view::npos || q == 0) return;
  // Only the first closing quote is considered, so "a"b" stays as it is: a letter follows the
  // second quote.
  if (tf_len_trim(rest.substr(q + 1)) != 0) return;
  const std::string inner(rest.substr(0, q));
  // The field keeps its length and the freed places become blanks: a field of six holding "ab" and
  // two blanks ends as ab and four blanks.
  tf_assign(string, inner);
}

void hvadqn(std::string_view inputstring, std::string& outputstring, std::string& errmes) {
  CallName cn(kHvadqn);
  // At least one character is taken, so front() and back() below are valid for an empty input. A
  // blank or empty input becomes a quoted single blank.
  const std::int32_t len = std::max<std::int32_t>(1, trim_len(inputstring));
  const std::string body = chars(inputstring, 1, len);
  const std::string result = (body.front() == '"' && body.back() == '"') ? body : "\"" + body + "\"";
  // The room is checked with the quotes included: an unquoted ab needs an output of at least four
  // characters. The output keeps its own length and is padded with blanks.
  if (outputstring.size() < result.size()) {
    stop_with(errmes, "HVADQN", "E-OutputString too short", prog_err_id);
    return;
  }
  tf_assign(outputstring, result);
}

void hvomsf(std::string& str1, std::string_view suffix, std::string& errmes) {
  CallName cn(kHvomsf);
  // Quotes go first, as otherwise the closing quote would be the last character and hide the
  // suffix.
  hvomq(str1, errmes);
  const std::int32_t len = trim_len(str1);
  // A blank suffix counts as one blank. It can match nothing, because the trimmed text does not
  // end in a blank.
  const std::int32_t a = std::max<std::int32_t>(1, trim_len(suffix));
  if (len > 1024) {
    stop_with(errmes, "HVOMSF", "E-STR2 too short", prog_err_id);
    return;
  }
  // The suffix must be shorter than the text, so a text that consists of the suffix alone is kept.
  // For name.txt and .TXT the lengths are 8 and 4; positions 5 to 8 match in any case, and "name"
  // remains, padded with blanks.
  if (len > 1 && a < len) {
    bool same = false;
    iccheq(chars(str1, len - a + 1, len), chars(suffix, 1, a), same, errmes);
    if (same) tf_assign(str1, chars(str1, 1, len - a));
  }
}

// ---- integer lists ---------------------------------------------------------

void hvpli(std::string_view inputstring, std::int32_t maxnumvalues, std::int32_t& numvalues,
           std::span<std::int32_t> values, bool& doneok, std::string& errmes) {
  CallName cn(kHvpli);
  numvalues = 0;
  doneok = false;
  if (trim_len(inputstring) > 128) {
    stop_with(errmes, "HVPLI", "E-TempString is not long enough", prog_err_id);
    return;
  }
  std::string work = tf_fit(inputstring, 128);
  while (true) {
    const std::size_t comma = work.find(',');
    // An item of no characters, from a leading comma or two commas in a row, ends the list with
    // `doneok` false. The values read before it stay in place.
    if (comma == 0) break;
    // Without a further comma the rest of the text is the last item. It keeps at least one
    // character, so a blank input still reaches hvctip as one blank item.
    const std::string item = comma == std::string::npos
                                 ? work.substr(0, static_cast<std::size_t>(std::max<std::int32_t>(1, trim_len(work))))
                                 : work.substr(0, comma);
    // The item is counted before it is checked and converted, so `numvalues` includes one that
    // fails: if hvctip refuses the second item, it is 2 and `doneok` stays false. Callers must
    // test `doneok` before they use the count.
    ++numvalues;
    if (numvalues > maxnumvalues || static_cast<std::size_t>(numvalues) > values.size()) {
      stop_with(errmes, "HVPLI", "E-MaxNumValues is not large enough", prog_err_id);
      return;
    }
    bool isint = false;
    hvctip(item, isint, values[static_cast<std::size_t>(numvalues - 1)], errmes);
    if (!isint) break;
    if (comma == std::string::npos) {
      doneok = true;
      break;
    }
    // Padding back to 128 keeps `work` from becoming empty after a trailing comma; the blank
    // remainder is then handled as one more item.
    work = tf_fit(std::string_view(work).substr(comma + 1), 128);
  }
}

// ---- case and equality -----------------------------------------------------

void icceq2(std::string_view name1, std::string_view name2, bool& answer, std::string& errmes) {
  CallName cn(kIcceq2);
  // Both lengths are at least 1, so an empty name equals an all-blank one. Trailing blanks are
  // dropped here because iccheq itself counts them.
  const std::int32_t l1 = std::max<std::int32_t>(1, trim_len(name1));
  const std::int32_t l2 = std::max<std::int32_t>(1, trim_len(name2));
  if (l1 != l2) {
    answer = false;
    return;
  }
  iccheq(chars(name1, 1, l1), chars(name2, 1, l2), answer, errmes);
}

void iccheq(std::string_view name1, std::string_view name2, bool& answer, std::string& /*errmes*/) {
  answer = eq_ic(name1, name2);
}

void mqtrcs(std::string& string, std::string_view type, std::string& errmes) {
  if (string.empty()) return;
  const std::string_view t = tf_trim(type);
  if (t.empty()) {
    stop_with(errmes, "MQTRCS", "E - Empty TYPE", user_err_id);
    return;
  }
  // Only the all-upper and all-lower spellings are accepted; "Upper" ends in the error branch with
  // the text unchanged.
  if (t == "UPPER" || t == "upper") {
    string = upper_ascii(string);
  } else if (t == "LOWER" || t == "lower") {
    string = lower_ascii(string);
  } else {
    stop_with(errmes, "MQTRCS", "E - Invalid TYPE of case translation", user_err_id);
  }
}

void chcs1(char orig, char& final_char, std::string& /*errmes*/) {
  const std::size_t k = kLetters.find(orig);
  if (k == std::string_view::npos) {
    final_char = orig;
  } else {
    // Moving 26 places round the table of 52 swaps the case: 'a' goes from 0 to 26, 'A', and 'Z'
    // goes from 51 to 77 % 52 = 25, 'z'.
    final_char = kLetters[(k + 26) % 52];
  }
}

void chcs(std::string_view orig, std::string& final_text, std::string& errmes) {
  // Positions beyond the end of `final_text` are not written.
  const std::size_t n = std::min(orig.size(), final_text.size());
  for (std::size_t k = 0; k < n; ++k) chcs1(orig[k], final_text[k], errmes);
}

void hvrcst(std::string& chstring, std::string_view inchar, std::string_view outchar, std::string& errmes) {
  CallName cn(kHvrcst);
  if (inchar.size() != 1 || outchar.size() != 1) {
    stop_with(errmes, "HVRCST", "E-Expect InChar and OutChar to be single characters", user_err_id);
    return;
  }
  // Trailing blanks are left out, so replacing blanks by '_' turns "a b  " into "a_b  " and keeps
  // the padding.
  const std::size_t n = tf_len_trim(chstring);
  for (std::size_t k = 0; k < n; ++k) {
    if (chstring[k] == inchar[0]) chstring[k] = outchar[0];
  }
}

void initch(std::string& field, std::string_view ch, std::string& errmes) {
  if (ch.size() != 1) {
    stop_with(errmes, "INITCH", "E-LEN(CH) not 1", user_err_id);
    return;
  }
  // The field's length is kept, so an empty field stays empty.
  field.assign(field.size(), ch[0]);
}

void hvisdg(char ch, bool& answer, std::string& /*errmes*/) {
  CallName cn(kHvisdg);
  answer = contains("1234567890", ch);
}

void hvislt(char ch, bool& answer, std::string& /*errmes*/) {
  CallName cn(kHvislt);
  answer = contains(kLetters, ch);
}

// ---- name search -----------------------------------------------------------

namespace {

// Does the element hold the name (its first `len` characters, any case)
// followed by blanks only.
bool holds_name(std::string_view element, std::string_view name, std::size_t len) {
  // The length test keeps both substr calls below within the element. With `len` 0 the name part
  // matches trivially, and the result is true for a blank or empty element.
  if (element.size() < len) return false;
  return eq_ic(element.substr(0, len), name.substr(0, len)) && tf_len_trim(element.substr(len)) == 0;
}

// The name-length limit of the search and its capacity report.
constexpr std::int32_t kMmlen = 200;

void name_too_long(std::string_view routine, std::int32_t len, std::string& errmes) {
  hv_to_out('t', 0, "\\\\n Must increase parameter MMLEN declared locally in subroutine '", routine, "'.");
  incpar(len, kMmlen, "MMLEN", errmes);
}

}  // namespace

void gicfd(std::string_view name, std::int32_t arrdim, std::span<const std::string> array, std::int32_t stpos,
           std::int32_t number, bool& found, std::int32_t& pos, std::string& errmes) {
  CallName cn(kGicfd);
  if (stpos < 1) {
    stop_with(errmes, "GICFD", "STPOS < 1", user_err_id);
    return;
  }
  // The sum is formed in 64 bits, so a large `stpos` and `number` cannot overflow before the
  // comparison. Starting at 3 with 4 elements needs an `arrdim` of at least 6.
  if (static_cast<std::int64_t>(arrdim) < static_cast<std::int64_t>(stpos) + number - 1) {
    stop_with(errmes, "GICFD", "ARRDIM < STPOS+NUMBER-1", user_err_id);
    return;
  }
  // `found` is cleared only after the argument checks, and `pos` is written only on a hit, so a
  // miss leaves the caller's old position. gicfdi8 clears both at its start.
  found = false;
  if (number <= 0) return;
  const std::size_t len = tf_len_trim(name);
  // Elements shorter than the name cannot hold it.
  if (array.empty() || array.front().size() < len) return;
  if (len > static_cast<std::size_t>(kMmlen)) {
    name_too_long("GICFD", static_cast<std::int32_t>(len), errmes);
    return;
  }
  // The end is also capped by the real size of the array, because `arrdim` is only what the caller
  // claims.
  const std::int64_t last = std::min<std::int64_t>(static_cast<std::int64_t>(stpos) + number - 1,
                                                   static_cast<std::int64_t>(array.size()));
  for (std::int64_t k = stpos; k <= last; ++k) {
    const std::string& element = array[static_cast<std::size_t>(k - 1)];
    // A blank name finds the first blank element.
    if (holds_name(element, name, len)) {
      found = true;
      pos = static_cast<std::int32_t>(k);
      return;
    }
  }
}

void gicfdi8(std::string_view name, std::int64_t arrdim, std::span<const std::string> array, std::int64_t stpos,
             std::int64_t number, bool& found, std::int64_t& pos, std::string& errmes) {
  CallName cn(kGicfdi8);
  pos = 0;
  found = false;
  if (stpos < 1) {
    stop_with(errmes, "GICFDI8", "E-Unexpected STPOS", prog_err_id);
    return;
  }
  if (arrdim < stpos + number - 1) {
    stop_with(errmes, "GICFDI8", "E-Unexpected STPOS/ARRDIM", prog_err_id);
    return;
  }
  if (number <= 0) return;
  const std::size_t len = tf_len_trim(name);
  // A blank name finds nothing here, whereas gicfd returns the first blank element for it. The
  // first element's length stands for that of all the others.
  if (len == 0 || array.empty() || array.front().size() < len) return;
  if (len > static_cast<std::size_t>(kMmlen)) {
    name_too_long("GICFDI8", static_cast<std::int32_t>(len), errmes);
    return;
  }
  const std::int64_t last = std::min<std::int64_t>(stpos + number - 1, static_cast<std::int64_t>(array.size()));
  for (std::int64_t k = stpos; k <= last; ++k) {
    if (holds_name(array[static_cast<std::size_t>(k - 1)], name, len)) {
      found = true;
      pos = k;
      return;
    }
  }
}

// ---- duplicate finder ------------------------------------------------------

DupTableHooks& dup_table_hooks() {
  // One set of hooks serves the whole process. hvcda refuses to search a non-empty list until the
  // four hooks it uses are filled in.
  static DupTableHooks hooks;
  return hooks;
}

namespace hvcda_state {
State& state() {
  static State s;
  return s;
}
}  // namespace hvcda_state

// "first" looks for one duplicate and drops the table. "allfirst" finds the first one and keeps
// the table, and each "allcontinue" goes on from there, so a caller gets the duplicates one per
// call. The resume position lives in shared state, so two such searches cannot be interleaved.
void hvcda(std::string_view action, std::int32_t numstrings, std::span<const std::string> chararray,
           std::int32_t lenstringstocheck, bool ignorecase, bool& isdup, std::int32_t& duppos1,
           std::int32_t& duppos2, std::string& errmes) {
  hvcda_state::State& st = hvcda_state::state();
  const std::string_view act = tf_trim(action);
  const bool first = act == "first";
  const bool allfirst = act == "allfirst";
  const bool allcontinue = act == "allcontinue";
  if (!first && !allfirst && !allcontinue) {
    stop_with(errmes, "HVCDA", "E-Unexpected Action: " + std::string(action), prog_err_id);
    return;
  }
  const std::string_view previous = tf_trim(st.previous_action);
  // A "first" call in between also breaks the chain, since it overwrites the remembered action and
  // drops the table that a continuation needs.
  if (allcontinue && previous != "allfirst" && previous != "allcontinue") {
    stop_with(errmes, "HVCDA", "E-PreviousAction problem", prog_err_id);
    return;
  }
  isdup = false;
  duppos1 = 0;
  duppos2 = 0;
  if (numstrings > 0) {
    const DupTableHooks& table = dup_table_hooks();
    if (!table.allhst || !table.dallhst || !table.probe || !table.store) {
      stop_with(errmes, "HVCDA", "E-Duplicate table not available", prog_err_id);
      return;
    }
    std::int32_t skips = 0;
    std::int32_t start = 1;
    if (allcontinue) {
      // The search resumes one past the last duplicate, with the skip count handed back to the
      // probe. The strings before it are already in the table, which is therefore not allocated
      // again.
      skips = st.skips;
      start = st.last_duppos2 + 1;
    } else {
      // The table gets three places for each string: 100 strings ask for 300.
      table.allhst("p", 3 * numstrings, errmes);
    }
    const std::int32_t lenstring =
        chararray.empty() ? 0 : static_cast<std::int32_t>(chararray.front().size());
    const std::int32_t count = std::min<std::int32_t>(numstrings, static_cast<std::int32_t>(chararray.size()));
    for (std::int32_t k = start; k <= count; ++k) {
      std::int32_t pos = 0;
      std::int32_t stat = 0;
      table.probe(chararray[static_cast<std::size_t>(k - 1)], chararray, numstrings, lenstring, lenstringstocheck,
                  ignorecase, pos, stat, skips, errmes);
      // The probe's `pos` has two uses. With status 1 it is the position of the earlier equal
      // string; otherwise it is the table place where string k is stored below. For A, B, A the
      // first two are stored and the third gives positions 1 and 3.
      if (stat == 1) {
        isdup = true;
        duppos1 = pos;
        duppos2 = k;
        break;
      }
      table.store(pos, k);
    }
    if (mgdebg().on(185)) hv_to_out('t', 0, " [HVCDA. SKIPS=", str_from_int(skips), "]");
    if (first) table.dallhst(errmes);
    if (!first) {
      // These values matter to the next "allcontinue" only: after a duplicate at position 5 it
      // starts at 6.
      st.skips = isdup ? skips : 0;
      st.last_duppos2 = isdup ? duppos2 : 0;
    }
  } else if (!first) {
    st.skips = 0;
    st.last_duppos2 = 0;
  }
  // This is reached only by calls that passed the checks, so a refused call leaves the remembered
  // action alone. The field keeps its length and must hold the 11 characters of "allcontinue" for
  // the check above to match.
  tf_assign(st.previous_action, action);
}

// ---- control characters ----------------------------------------------------

void hvrmcc2(std::string_view instr, std::string_view spstr, std::string_view igstr, std::string_view repchar,
             bool makeoutputstring, std::string& outstr, bool& anycc, std::int32_t& fstpos, std::int32_t& numcc,
             std::string& errmes) {
  CallName cn(kHvrmcc2);
  anycc = false;
  numcc = 0;
  fstpos = 0;
  if (makeoutputstring) {
    // Blanking comes before the length check, so a refused call leaves a blank output. It also
    // fills the places beyond the end of a shorter input.
    outstr.assign(outstr.size(), ' ');
    if (outstr.size() < instr.size()) {
      stop_with(errmes, "HVRMCC2", "E-OUTSTR not long enough", prog_err_id);
      return;
    }
  }
  const char rep = repchar.empty() ? ' ' : repchar[0];
  for (std::size_t k = 0; k < instr.size(); ++k) {
    char c = instr[k];
    // The code is taken unsigned, because where char is signed, bytes above 127 would be negative
    // and pass the test for 31 or less.
    const auto code = static_cast<unsigned char>(c);
    // This set is tested first: its characters become blanks without being counted, even if they
    // are in `igstr` too. For a, tab, b, code 1 with tab in `spstr`, `numcc` is 1 and `fstpos` is
    // 4.
    if (contains(spstr, c)) {
      c = ' ';
    } else if ((code <= 31 || code == 127) && !contains(igstr, c)) {
      c = rep;
      ++numcc;
      // The position must be taken before `anycc` is set, as that flag marks the first hit.
      if (!anycc) fstpos = static_cast<std::int32_t>(k + 1);
      anycc = true;
    }
    if (makeoutputstring) outstr[k] = c;
  }
}

void hvrmcc(std::string_view instr, std::string_view spstr, std::string_view igstr, std::string& outstr, bool& anycc,
            std::int32_t& fstpos, std::string& errmes) {
  CallName cn(kHvrmcc);
  std::int32_t numcc = 0;
  hvrmcc2(instr, spstr, igstr, " ", true, outstr, anycc, fstpos, numcc, errmes);
}

// ---- arrays of characters and texts ----------------------------------------

void hvcsca(std::string_view string, std::int32_t dim, std::string_view dimnam, std::span<char> array,
            std::int32_t skip, std::string& errmes) {
  CallName cn(kHvcsca);
  tstlei(0, skip, "E 1 110", errmes);
  tsteqi(1, 1, "E 1 130", errmes);  // the elements hold one character each
  if (has_error(errmes)) {
    peret("HVCSCA");
    return;
  }
  // The capacity needed includes the skipped places: 2 characters after a skip of 2 need 4.
  incpar(static_cast<std::int32_t>(string.size()) + skip, dim, dimnam, errmes);
  for (std::size_t i = 0; i < string.size(); ++i) {
    const std::size_t p = static_cast<std::size_t>(skip) + i;
    // The first `skip` elements are left untouched, and characters that would fall beyond the real
    // array are dropped.
    if (p < array.size()) array[p] = string[i];
  }
}

void hvtoac(char act, std::int32_t unit, std::int32_t dim, std::span<const std::string> array, std::int32_t start,
            std::int32_t number, std::string& errmes) {
  CallName cn(kHvtoac);
  tstlei(0, number, "E 1 110", errmes);
  tstlei(1, start, "E 1 120", errmes);
  // The last element asked for must lie within `dim`: start 3 and number 4 need 6. A number of 0
  // prints nothing.
  tstlei(start + number - 1, dim, "E 1 130", errmes);
  if (has_error(errmes)) {
    peret("HVTOAC");
    return;
  }
  for (std::int32_t k = start; k <= start + number - 1; ++k) {
    if (static_cast<std::size_t>(k) > array.size()) break;
    hv_to_out(act, unit, array[static_cast<std::size_t>(k - 1)]);
  }
}

// ---- compact range lists ---------------------------------------------------

void hvlstc(std::int32_t lunit, std::int32_t llwid, std::string& line, bool isnew, std::int32_t newvalue,
            bool& islast, std::int32_t& last, std::int32_t& rngst, std::int32_t& curend, std::string& errmes) {
  // The caller holds the state between calls: `islast` says that a range is open, `rngst` and
  // `last` are its ends, and `curend` is the filled part of `line`. Feed each value with `isnew`
  // true, then call once with `isnew` false to print the rest. The values 1, 2, 3, 7 give " 1-3,
  // 7".
  CallName cn(kHvlstc);
  const std::int32_t actwid = std::min<std::int32_t>(llwid, static_cast<std::int32_t>(line.size()));
  if (isnew) {
    if (!islast) {
      islast = true;
      rngst = newvalue;
      last = newvalue;
      curend = 0;
    } else if (newvalue == last + 1) {
      last = newvalue;
    } else {
      hvlspr(lunit, line, actwid, curend, rngst, last, false, errmes);
      rngst = newvalue;
      last = newvalue;
    }
  } else if (islast) {
    // The open range is written and the line forced out. With no range open, the closing call
    // prints nothing.
    hvlspr(lunit, line, actwid, curend, rngst, last, true, errmes);
    islast = false;
  }
}

namespace {

// Prints line(1:n) without its trailing blanks, mode "u" on the unit.
void print_line_part(std::int32_t lunit, const std::string& line, std::int32_t n) {
  const std::string part = chars(line, 1, std::min<std::int32_t>(n, static_cast<std::int32_t>(line.size())));
  hv_to_out('u', lunit, std::string(tf_trim(part)));
}

void put_at(std::string& line, std::int32_t pos, std::string_view text) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    // Positions count from 1, and characters falling outside the line are dropped, so the line
    // never grows.
    const std::int64_t p = static_cast<std::int64_t>(pos) + static_cast<std::int64_t>(k);
    if (p >= 1 && p <= static_cast<std::int64_t>(line.size())) line[static_cast<std::size_t>(p - 1)] = text[k];
  }
}

}  // namespace

void hvlspr(std::int32_t lunit, std::string& line, std::int32_t actwid, std::int32_t& curend, std::int32_t rngst,
            std::int32_t rngend, bool mustpr, std::string& /*errmes*/) {
  CallName cn(kHvlspr);
  std::string range = str_from_int(rngst).chars();
  if (rngend > rngst) range += "-" + str_from_int(rngend).chars();
  const std::int32_t a = static_cast<std::int32_t>(range.size());
  // Room is kept for a separating comma after the range. With `actwid` 20 and `curend` 10, a range
  // of 5 characters fits (16 < 19) and ends at 17; one of 8 does not (19 < 19 fails) and moves to
  // a new line.
  if (curend + a + 1 < actwid - 1) {
    if (curend <= 0) {
      tf_assign(line, " " + range);
      curend = a + 1;
    } else {
      put_at(line, curend + 1, ", " + range);
      curend += a + 2;
    }
  } else {
    // The comma ends the full line to show that the list goes on. It has to be placed before
    // printing, as the line is then overwritten by the range that did not fit.
    put_at(line, curend + 1, ",");
    print_line_part(lunit, line, curend + 1);
    tf_assign(line, range);
    curend = a;
  }
  if (mustpr) {
    // Resetting `curend` makes the next list start on an empty line.
    print_line_part(lunit, line, curend);
    curend = 0;
  }
}

// ---- log file in the report ------------------------------------------------

void hvlfrp(std::string& errmes) {
  CallName cn(kHvlfrp);
  // Both states must be read before the queries, which report through the same `errmes`;
  // afterwards an old error could not be told from a new one.
  const bool pending = has_error(errmes);
  const bool stopping = hvistp();
  // An error of a query is passed up unless one was pending or the program
  // is stopping; then the routine goes on quietly.
  auto passed_up = [&]() {
    if (!has_error(errmes) || pending || stopping) return false;
    peret("HVLFRP");
    return true;
  };
  bool isrpt = false;
  std::int32_t rptun = 0;
  hvrpt(isrpt, rptun, errmes);
  if (passed_up()) return;
  char logch = 'n';
  std::int32_t logun = 0;
  hvlog(logch, logun, errmes);
  if (passed_up()) return;
  // The note is made only when there is a report to hold it and the log switch is other than 'n'.
  // The starting values above mean no report and no log.
  if (isrpt && logch != 'n') {
    hvfnrp("Log file", logun, errmes);
    if (passed_up()) return;
  }
}

}  // namespace hv
