// Parsing typed lists of component numbers and storing them.
#include "sim/clcmp2.h"

#include <algorithm>
#include <limits>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "har/marked_line.h"
#include "sys/prompts.h"

namespace hv {

namespace clcmp2_state {
// Turns typed text into component numbers, one line per call, with the parse state and the marks
// of numbers seen held in a single static record. `rdcmp` feeds lines to `clcmp`, which passes
// them to `clcmp2`; there the line is cut into words, and complete items go to `pone` or `prange`.
// These two write `comp`, advance `nsofar`, keep `isinc` and report a code that `clcmp2` turns
// into a message. A list must open with action "s" or "w", and the caller hands `nsofar` and
// `isinc` back unchanged for each further line.
State& state() {
  static State s;
  return s;
}
}  // namespace clcmp2_state

namespace {

using clcmp2_state::State;

// Numbers up to this bound are marked in a plain array; larger ones in a
// hash table, so a list of a few huge numbers costs no huge array.
constexpr std::int32_t kDenseMarks = 1 << 22;
// Columns a fault may point at.
constexpr std::int32_t kMarkerColumns = 200;
// Widest line `rdcmp` reads.
constexpr std::int32_t kWidestLine = 200;

// A new list: every earlier mark is forgotten.
void new_list(State& s) {
  // Raising the list number makes the marks in the array stale without touching them, which
  // matters when it has grown to millions of entries. The hash table carries no list numbers, so
  // it has to be cleared.
  ++s.list;
  s.far.clear();
}

// The first place of `value` in the current list, 0 when not seen.
std::int32_t seen_at(const State& s, std::int32_t value) {
  if (value >= 0 && value < kDenseMarks) {
    const auto v = static_cast<std::size_t>(value);
    // A number beyond the end of the array has not been marked, and a mark with another list
    // number was left by an earlier list; both count as not seen.
    return v < s.marks.size() && s.marks[v].list == s.list ? s.marks[v].place : 0;
  }
  const auto it = s.far.find(value);
  return it == s.far.end() ? 0 : it->second;
}

// Records the first place of `value` in the current list.
void mark(State& s, std::int32_t value, std::int32_t place) {
  if (value >= 0 && value < kDenseMarks) {
    const auto v = static_cast<std::size_t>(value);
    // The array at least doubles, so steadily rising numbers do not resize it each time: with 100
    // entries, marking 100 makes it 200.
    if (v >= s.marks.size()) s.marks.resize(std::max(v + 1, s.marks.size() * 2));
    // A repeat within the list leaves the mark alone, so it keeps the first place; `emplace` below
    // does the same for the hash table.
    if (s.marks[v].list != s.list) s.marks[v] = {s.list, place};
    return;
  }
  s.far.emplace(value, place);
}

// A word of decimal digits that fits a 4-byte integer.
bool as_number(std::string_view w, std::int32_t& value) {
  // Ten digits at most keep `v` far inside 8 bytes, so one range test at the end is enough:
  // 2147483647 passes and 2147483648 does not. Longer words are refused even when they start with
  // zeros.
  if (w.empty() || w.size() > 10) return false;
  std::int64_t v = 0;
  for (const char c : w) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > std::numeric_limits<std::int32_t>::max()) return false;
  value = static_cast<std::int32_t>(v);
  return true;
}

// The next word of `line` from column `from` (1-based): "-", "," and ";"
// are words of their own, blanks and tabs separate. Empty when none is left.
std::string_view next_word(std::string_view line, std::int32_t& from, std::int32_t& ts) {
  auto p = static_cast<std::size_t>(from - 1);
  while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
  // `from` and `ts` stay as they were when no word is left.
  if (p >= line.size()) return {};
  const std::size_t b = p;
  if (line[p] == '-' || line[p] == ',' || line[p] == ';') {
    ++p;
  } else {
    while (p < line.size() && line[p] != ' ' && line[p] != '\t' && line[p] != '-' && line[p] != ',' &&
           line[p] != ';')
      ++p;
  }
  // Both columns count from 1, and `from` moves just past the word: "1-5 7" gives "1", "-", "5"
  // and "7" at columns 1, 2, 3 and 5.
  ts = static_cast<std::int32_t>(b + 1);
  from = static_cast<std::int32_t>(p + 1);
  return line.substr(b, p - b);
}

std::string count_message(std::int32_t ntot, std::int32_t found) {
  return "\\\\n Expected " + std::to_string(ntot) + " integers but found " + std::to_string(found) + ".";
}

}  // namespace

void pone(std::int32_t dcomp, std::string_view /*dname*/, std::span<std::int32_t> comp, std::int32_t skip,
          std::int32_t value, std::int32_t& nsofar, bool& isinc, std::int32_t& ernum, std::int32_t& erval,
          std::string& /*errmes*/) {
  State& s = clcmp2_state::state();
  ernum = kStored;
  // A count of 0 is what starts a new list here, so the caller must reset `nsofar` between lists
  // but not between the lines of one.
  if (nsofar == 0) new_list(s);
  ++nsofar;
  const std::int64_t p = static_cast<std::int64_t>(skip) + nsofar;
  // `nsofar` is already raised, so after `kNoRoom` it counts a number that was not stored. With
  // `dcomp` 10 and `skip` 0 the eleventh number gives `erval` 11.
  if (p > dcomp) {
    ernum = kNoRoom;
    erval = static_cast<std::int32_t>(std::min<std::int64_t>(p, std::numeric_limits<std::int32_t>::max()));
    return;
  }
  comp[static_cast<std::size_t>(p - 1)] = value;
  // As long as the list increases, a value above the last one cannot be a repeat and needs no
  // lookup. In "2 4 2" the last 2 ends the increase, and from then on each number is looked up,
  // because `isinc` stays false.
  if (nsofar > 1 && !(isinc && value > comp[static_cast<std::size_t>(p - 2)])) {
    isinc = false;
    if (seen_at(s, value) > 0) {
      // The duplicate is still stored and counted; whether it is a fault is left to the caller,
      // which knows `dupok`.
      ernum = kDuplicate;
      erval = value;
    }
  }
  // Marked even while the list increases, since a later number out of order may repeat this one.
  mark(s, value, nsofar);
}

void prange(std::int32_t dcomp, std::string_view /*dname*/, std::span<std::int32_t> comp, std::int32_t skip,
            std::int32_t int1, std::int32_t int2, std::int32_t& nsofar, bool& isinc, std::int32_t& ernum,
            std::int32_t& erval, std::string& /*errmes*/) {
  State& s = clcmp2_state::state();
  ernum = kStored;
  if (int2 < int1) {
    ernum = kReversed;
    return;
  }
  // In 8 bytes: "1 - 2147483647" after one number must not wrap round.
  const std::int64_t p = static_cast<std::int64_t>(skip) + nsofar;
  const std::int64_t n = static_cast<std::int64_t>(int2) - int1 + 1;
  // The whole range is tested before anything changes, so it is stored completely or not at all,
  // and the loops below run at most `dcomp` times. Unlike in `pone`, `nsofar` is unchanged after
  // `kNoRoom`.
  if (p + n > dcomp) {
    ernum = kNoRoom;
    erval = static_cast<std::int32_t>(std::min<std::int64_t>(p + n, std::numeric_limits<std::int32_t>::max()));
    return;
  }
  if (nsofar == 0) new_list(s);
  // The test on `nsofar` comes first because an empty list has no last entry at p - 1. A lower
  // bound above the last entry of an increasing list rules out duplicates, so the search is
  // skipped.
  if (nsofar > 0 && (int1 <= comp[static_cast<std::size_t>(p - 1)] || !isinc)) {
    isinc = false;
    // The earliest entry of the list that lies within the range.
    std::int32_t first = 0;
    // For "7 3 2-9" the search meets 3 at place 2, then 7 at place 1, so `erval` ends as 7. The
    // 8-byte counter lets the loop end even when `int2` is the largest 4-byte number.
    for (std::int64_t v = int1; v <= int2; ++v) {
      const std::int32_t at = seen_at(s, static_cast<std::int32_t>(v));
      if (at > 0 && (first == 0 || at < first)) {
        first = at;
        erval = static_cast<std::int32_t>(v);
      }
    }
    if (first > 0) ernum = kDuplicate;
  }
  std::int32_t* out = comp.data() + p;
  for (std::int64_t k = 0; k < n; ++k) {
    const auto v = static_cast<std::int32_t>(int1 + k);
    out[k] = v;
    // Places count within the list and leave `skip` out, as in `pone`.
    mark(s, v, nsofar + static_cast<std::int32_t>(k) + 1);
  }
  nsofar += static_cast<std::int32_t>(n);
}

void clcmp2(std::string_view action, std::string_view line, bool knvcsz, std::string_view vcname,
            std::int32_t vcsize, std::int32_t dcomp, std::string_view dname, std::span<std::int32_t> comp,
            std::int32_t skip, std::int32_t ntot, std::int32_t& nsofar, bool& ok, bool& isinc, bool& fndend,
            std::int32_t& endpos, bool endni, bool endsco, bool dupok, std::string& errmes) {
  CallName cn("CLCMP2");
  State& s = clcmp2_state::state();
  if (action != "c" && action != "e" && action != "s" && action != "w") {
    tf_set_message(errmes, "E-Unexpected ACTION");
    error_stop("CLCMP2", errmes, prog_err_id);
    return;
  }
  if ((ntot > 0 ? 1 : 0) + (endni ? 1 : 0) + (endsco ? 1 : 0) != 1) {
    tf_set_message(errmes, "E-NTOT,ENDNI,ENDSCO problem");
    error_stop("CLCMP2", errmes, prog_err_id);
    return;
  }
  // Actions "c" and "e" skip this reset, so a number or a hyphen left open by the line before is
  // taken up again.
  if (action == "s" || action == "w") {
    s.state = 1;
    s.comok = false;
    nsofar = 0;
    isinc = true;
    tstlei(0, skip, "E 1 110", errmes);
    tstlei(skip, dcomp, "E 1 120", errmes);
    // A known length is checked against the room before a word is read.
    if (ntot > 0) incpar(ntot + skip, dcomp, dname, errmes);
  }
  ok = true;
  fndend = false;

  auto fault = [&](std::int32_t col, std::string_view message) {
    report_marked("CLCMP2", line, col, kMarkerColumns, message, errmes);
    ok = false;
  };
  // What a store reported; false after a fault.
  auto stored = [&](std::int32_t ernum, std::int32_t erval, std::int32_t col) {
    if (ernum == kNoRoom) {
      // The variable's size is tested before the room in `comp`: six numbers for a variable of 4
      // are the user's error, while nine for a variable of 20 with room for 8 go on to `incpar`.
      if (knvcsz && erval > vcsize) {
        hv_to_out('t', 0, "\\\\n You have specified at least ", std::to_string(erval), " components of\\\\n variable '",
                  std::string(tf_trim(vcname)), "' but this only has ", std::to_string(vcsize), " components.");
        std::string msg = errmes;
        tf_set_message(msg, "E-Too many components specified");
        error_stop("CLCMP2", msg, user_err_id);
      }
      incpar(erval, dcomp, dname, errmes);
      return false;
    }
    if (ernum == kReversed) {
      fault(col, " Input of the form M - N is only accepted if M is less than or equal to N.");
      return false;
    }
    if (ernum == kDuplicate && !dupok) {
      fault(col, " Number " + std::to_string(erval) + " is duplicated.");
      return false;
    }
    return true;
  };
  // A single number is held in `int1` when read, because a hyphen may still follow it. It is
  // stored once the next word or the end of the list shows that it stands alone.
  auto store_pending = [&](std::int32_t col) {
    std::int32_t ernum = 0, erval = 0;
    pone(dcomp, dname, comp, skip, s.int1, nsofar, isinc, ernum, erval, errmes);
    s.state = 1;
    return stored(ernum, erval, col);
  };

  std::int32_t from = 1;
  std::int32_t lastcol = 0;  // first column of the last word read
  for (;;) {
    std::int32_t ts = 0;
    const std::string_view w = next_word(line, from, ts);
    if (w.empty()) break;
    lastcol = ts;
    // A number still pending here is stored by the end checks below. For "1 2 ; abc" the semicolon
    // is at column 5, so `endpos` is 6.
    if (w == ";" && endsco) {
      if (s.state == 3) return fault(ts, " Expecting an integer.");
      fndend = true;
      endpos = ts + 1;
      break;
    }
    if (s.state == 2) {
      if (w == "-") {
        s.state = 3;
        continue;
      }
      // The word that shows the number is complete is itself the start of the next item, so it
      // goes on to the state 1 code below; a comma is used up here.
      if (!store_pending(ts)) return;
      if (w == ",") continue;
    }
    std::int32_t value = 0;
    const bool isnum = as_number(w, value);
    if (s.state == 1) {
      // A range is stored as soon as its upper bound is read, so in "1-3, 5" the comma arrives in
      // state 1 and needs `comok` to be accepted. A comma that opens a list finds it false and is
      // a fault.
      if (w == "," && s.comok) {
        s.comok = false;
        continue;
      }
      if (isnum) {
        s.int1 = value;
        s.state = 2;
        continue;
      }
      // `endpos` is the first column of the ending word, so the caller can go on from it: 5 for "3
      // 4 abc".
      if (endni && w != ",") {
        fndend = true;
        endpos = ts;
        break;
      }
      return fault(ts, s.comok ? " Expecting ',' or an integer." : " Expecting an integer.");
    }
    // State 3: the upper bound of a range.
    if (isnum) {
      s.int2 = value;
      std::int32_t ernum = 0, erval = 0;
      prange(dcomp, dname, comp, skip, s.int1, s.int2, nsofar, isinc, ernum, erval, errmes);
      s.state = 1;
      s.comok = true;
      if (!stored(ernum, erval, ts)) return;
      continue;
    }
    // Leaves in state 3, so the end checks report the missing upper bound under this word.
    if (endni) {
      fndend = true;
      endpos = ts;
      break;
    }
    return fault(ts, " Expecting an integer.");
  }

  // End checks.
  const std::int32_t col = lastcol > 0 ? lastcol : static_cast<std::int32_t>(tf_len_trim(line)) + 1;
  // Reached when a range runs past the count, as "1-4" does with `ntot` 3.
  if (ntot > 0 && nsofar > ntot) {
    fndend = true;
    hv_to_out('t', 0, count_message(ntot, nsofar));
    ok = false;
    return;
  }
  // The list is full but another item has begun. For "1 2 3 4" with `ntot` 3 the 4 is pending
  // after three stored numbers, so `nsofar` becomes 4 although the 4 is not put in `comp`.
  if (ntot > 0 && nsofar == ntot && (s.state == 2 || s.state == 3)) {
    fndend = true;
    nsofar = ntot + 1;
    hv_to_out('t', 0, count_message(ntot, nsofar));
    ok = false;
    return;
  }
  // The pending number completes the list and is stored without waiting for another line. So a
  // range that starts with it must have its hyphen on this same line.
  if (ntot > 0 && s.state == 2 && nsofar == ntot - 1) {
    fndend = true;
    store_pending(col);
    return;
  }
  const bool closing = action == "e" || action == "w" || fndend;
  // An open list keeps its pending number, since the next line may begin with a hyphen.
  if (!closing) return;
  if (s.state == 2) {
    if (!store_pending(col)) return;
  } else if (s.state == 3) {
    return fault(col, " Expecting an integer.");
  }
  // A closed list that falls short of its count is refused here.
  if (ntot > 0 && nsofar != ntot) {
    hv_to_out('t', 0, count_message(ntot, nsofar));
    ok = false;
  }
}

void clcmp(std::string_view action, std::string_view line, std::int32_t dcomp, std::string_view dname,
           std::span<std::int32_t> comp, std::int32_t skip, std::int32_t ntot, std::int32_t& nsofar, bool& ok,
           bool& isinc, bool& fndend, std::int32_t& endpos, bool endni, bool endsco, bool dupok, std::string& errmes) {
  CallName cn("CLCMP");
  clcmp2(action, line, false, " ", 0, dcomp, dname, comp, skip, ntot, nsofar, ok, isinc, fndend, endpos, endni,
         endsco, dupok, errmes);
}

void rdcmp(std::int32_t dcomp, std::string_view dname, std::span<std::int32_t> comp, std::int32_t ntot,
           std::int32_t skip, std::int32_t llinew, std::string& reply, std::string& errmes) {
  CallName cn("RDCMP");
  tstlei(1, llinew, "E 1 105", errmes);
  std::int32_t width = llinew;
  if (llinew > kWidestLine) {
    hv_to_out('t', 0, "\\\\n %%WARNING from routine 'RDCMP'.\\\\n Only the first ", std::to_string(kWidestLine),
              " characters per line will be read.\\\\n");
    hvwrn("in", 1);
    tf_set_message(errmes, "W-INPUT LINE SHORTENED IN RDCMP");
    width = kWidestLine;
  }
  std::int32_t nsofar = 0;
  bool ok = true, isinc = true, fndend = false;
  std::int32_t endpos = 0;
  bool first = true;
  for (;;) {
    std::string line(static_cast<std::size_t>(width), ' ');
    hvincs(line, errmes);
    // A blank line is passed on as one blank; it holds no word and leaves the parse state as it
    // was.
    const std::size_t n = std::max<std::size_t>(1, tf_len_trim(line));
    clcmp(first ? "s" : "c", std::string_view(line).substr(0, n), dcomp, dname, comp, skip, ntot, nsofar, ok, isinc,
          fndend, endpos, false, false, false, errmes);
    first = false;
    if (!ok) {
      tf_assign(reply, "no");
      return;
    }
    // The count is tested rather than `fndend`, which stays false when a range completes the list.
    // A count above `ntot` has already come back with `ok` false.
    if (nsofar == ntot) {
      tf_assign(reply, "ok");
      return;
    }
  }
}

}  // namespace hv
