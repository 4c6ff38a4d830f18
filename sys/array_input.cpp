// Array input in the input styles: the numeric engine and its front ends,
// the item reader and the string reader.
#include "sys/array_input.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "core/callstack.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "core/words.h"
#include "sys/fileio.h"
#include "sys/int_text.h"
#include "sys/platform_params.h"
#include "sys/switch_getters.h"
#include "sys/terminal.h"

namespace hv {
namespace {

// The literal holds two backslashes and an n, not a line end; it is handed to hv_to_out as an item
// of its own.
constexpr std::string_view kBreak = "\\\\n";

std::string dec(std::int64_t v) { return std::to_string(v); }

// Negative values are shown as 0.
std::string with_commas(std::int64_t v, std::string& errmes) {
  std::string ch(20, ' ');
  std::int32_t length = 0;
  hvpi8tc(std::max<std::int64_t>(v, 0), true, ch, length, errmes);
  return ch.substr(0, static_cast<std::size_t>(length));
}

// The characters first..last (1-based) of a text, trailing blanks removed.
std::string part(std::string_view s, std::size_t first, std::size_t last) {
  // A range past the end gives an empty text and one that overhangs is clipped: for "abc  ",
  // positions 2 to 9 become 2 to 5 and, trimmed, "bc".
  if (first > s.size()) return {};
  last = std::min(last, s.size());
  return std::string(tf_trim(s.substr(first - 1, last - first + 1)));
}

// Callers return straight after this, so they do no further work even if error_stop should come
// back.
void stop_prog(const char* routine, std::string& errmes, std::string_view message) {
  tf_set_message(errmes, message);
  error_stop(routine, errmes, prog_err_id);
}

enum class Kind { single, dbl, integer };

// Where the values go: one of the three arrays.
struct Target {
  Kind kind;
  std::span<float> s;
  std::span<double> d;
  std::span<std::int32_t> i;
  // `index` is 0-based and not checked here; hvinrdia proves the whole range before the first
  // store. Just the value that matches `kind` is used, so the other two may hold anything.
  void store(std::size_t index, float sv, double dv, std::int32_t iv) const {
    switch (kind) {
      case Kind::single: s[index] = sv; break;
      case Kind::dbl: d[index] = dv; break;
      case Kind::integer: i[index] = iv; break;
    }
  }
};

// Shows a bad line (or, for a long data-file line, the bad word alone) with
// a "?" under the column, then the message.
void show_bad_line(bool isfile, std::string_view line, std::string_view word, std::int32_t column,
                   std::string_view mes, std::int32_t tabcode) {
  const std::string trimmed(tf_trim(line));
  std::string marker;
  // Only data-file lines are shortened, when the "?" or the text would run past the width of a
  // screen. The "?" then stands under the last character of the word, not under `column`.
  if (isfile && (column > 78 || trimmed.size() > 79)) {
    const std::string w(tf_trim(word));
    hv_to_out('t', 0, kBreak, " ", w);
    // At least one character, as back() on an empty string is undefined.
    marker.assign(std::max<std::size_t>(w.size(), 1), ' ');
    marker.back() = '?';
  } else {
    hv_to_out('t', 0, kBreak, " ", trimmed);
    const std::size_t col = static_cast<std::size_t>(std::max<std::int32_t>(column, 1));
    marker.assign(col, ' ');
    // Tabs before the column are copied into the marker, so that both lines are expanded alike and
    // the "?" stays under its character. For "1 x2" and column 3 the marker is two blanks and "?".
    for (std::size_t p = 0; p + 1 < col && p < line.size(); ++p) {
      if (line[p] == static_cast<char>(tabcode)) marker[p] = static_cast<char>(tabcode);
    }
    marker[col - 1] = '?';
  }
  // Trimming takes off trailing blanks only, and the "?" is last, so the leading blanks that
  // position it remain.
  hv_to_out('t', 0, " ", std::string(tf_trim(marker)));
  hv_to_out('t', 0, " ", std::string(tf_trim(mes)));
}

// The common item quickly: a plain number without a repeat count
// (integers: an optional "-" and at most 9 digits; reals: sign, digits with
// an optional point, an optional exponent with "E"). Converts exactly as
// the item reader does; false leaves the item to the item reader.
bool plain_item(std::string_view w, Kind kind, float& sv, double& dv, std::int32_t& iv) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const char* b = w.data();
  const char* e = b + w.size();
  if (kind == Kind::integer) {
    const std::size_t start = !w.empty() && w[0] == '-' ? 1 : 0;
    // Nine digits are at most 999999999, which fits 32 bits, so longer numbers go to the item
    // reader instead of overflowing. This also turns away an empty word and a lone "-".
    if (w.size() <= start || w.size() - start > 9) return false;
    for (std::size_t k = start; k < w.size(); ++k) {
      if (!digit(w[k])) return false;
    }
    const auto r = std::from_chars(b, e, iv);
    return r.ec == std::errc() && r.ptr == e;
  }
  std::size_t k = 0;
  // A "-" is stepped over for the scan but stays in the text that is converted.
  if (k < w.size() && (w[k] == '+' || w[k] == '-')) ++k;
  if (k < w.size() && w[0] == '+') ++b;  // from_chars takes no "+"
  std::size_t digits = 0;
  while (k < w.size() && digit(w[k])) ++k, ++digits;
  if (k < w.size() && w[k] == '.') {
    ++k;
    while (k < w.size() && digit(w[k])) ++k, ++digits;
  }
  // Turns away "." and a bare sign, which have the shape of a number but no digit.
  if (digits == 0) return false;
  if (k < w.size() && (w[k] == 'e' || w[k] == 'E')) {
    ++k;
    if (k < w.size() && (w[k] == '+' || w[k] == '-')) ++k;
    // "1E" and "1E+" end here; an exponent needs at least one digit.
    if (k == w.size()) return false;
    while (k < w.size() && digit(w[k])) ++k;
  }
  // Anything left over, such as the "*" in "3*2.5" or another exponent letter, makes this a case
  // for the item reader.
  if (k != w.size()) return false;
  if (kind == Kind::single) {
    // A value out of range, such as 1E99 in single precision, gives an error code here and so is
    // left to the item reader as well.
    const auto r = std::from_chars(b, e, sv);
    return r.ec == std::errc() && r.ptr == e;
  }
  const auto r = std::from_chars(b, e, dv);
  return r.ec == std::errc() && r.ptr == e;
}

// Style "ft": a free-format read of `number` values over as many lines as
// needed; items separated by blanks, tabs, commas or line ends.
void read_free_format(std::int32_t readun, const Target& t, std::int64_t st, std::int64_t number, std::int64_t jump,
                      bool& doneok, std::string& errmes) {
  doneok = false;
  // Counts the values stored so far, over all lines. With `number` 0 no record is read and the
  // read succeeds at once.
  std::int64_t k = 0;
  while (k < number) {
    std::string line;
    const int ios = fio::read_record(readun, line);
    // Negative is end of file, positive a read error; both leave `doneok` false.
    if (ios < 0) {
      hv_to_out('t', 0, kBreak, "  End of file reached unexpectedly while reading data from a text file.");
      return;
    }
    if (ios > 0) {
      hv_to_out('t', 0, kBreak, "  There was an error reading data from a text file.");
      return;
    }
    std::int32_t tabcode = 9;
    hvbnf1("tab", tabcode, errmes);
    // Separators all become blanks, so a run of them counts as one: "1,,2" holds two values, not
    // three.
    for (char& c : line)
      if (c == ',' || c == static_cast<char>(tabcode)) c = ' ';
    std::size_t p = 0;
    while (k < number) {
      p = line.find_first_not_of(' ', p);
      if (p == std::string::npos) break;
      // The last item has no blank after it; find then gives npos, which min turns into the end of
      // the line.
      const std::size_t e = std::min(line.find(' ', p), line.size());
      bool isok = false;
      std::int64_t count = 0;
      float sv = 0;
      double dv = 0;
      std::int32_t iv = 0, errpos = 0;
      std::string mes;
      hvctmrdi(std::string_view(line).substr(p, e - p), t.kind == Kind::single, t.kind == Kind::integer, isok, count,
               sv, dv, iv, mes, errpos, errmes);
      // Values stored before the bad item stay in the array, so after a false `doneok` its
      // contents are partly new.
      if (!isok) {
        hv_to_out('t', 0, kBreak, "  There was an error reading data from a text file.");
        return;
      }
      // A repeat count is cut off at the values still wanted: "5*0" with three missing stores
      // three. The rest of it, and whatever follows on the line, is dropped without a message,
      // unlike style "hv", which reports too many values.
      for (std::int64_t r = 0; r < count && k < number; ++r, ++k) {
        t.store(static_cast<std::size_t>(st - 1 + k * jump), sv, dv, iv);
      }
      p = e;
    }
  }
  doneok = true;
}

}  // namespace

// Reads one item, either a value or a repeat count, "*" and a value: "3*1.5" gives number 3 and
// value 1.5, plain "1.5" gives number 1. On failure `isok` is false, `mes` says what was expected
// and `errpos` is the 1-based position in the item. The value outputs change only on success, but
// `number` may already be set when the value turns out bad.
void hvctmrdi(std::string_view charst, bool needsingle, bool needinteger, bool& isok, std::int64_t& number,
              float& singlevalue, double& doublevalue, std::int32_t& intvalue, std::string& mes,
              std::int32_t& errpos, std::string& errmes) {
  static constexpr char kName[] = "HVCTMRDI";
  CallName cn(kName);
  // 1.
  isok = false;
  // At least one character is kept, so a blank item reaches the converter as a blank and is not
  // cut to nothing.
  const std::size_t tend = std::max<std::size_t>(tf_len_trim(charst), 1);
  const std::string text = tf_fit(charst, tend);
  const std::size_t star = text.find('*');  // 0-based
  // 2-4.
  std::size_t value_start = 1;  // 1-based
  if (star == std::string::npos) {
    number = 1;
  } else {
    if (star == 0) {
      mes = "Expecting a (positive) integer before the \"*\".";
      errpos = 1;
      return;
    }
    // The star is the last character, as in "3*" (star 1, length 2), so there is no value to
    // convert; the error points at the star itself.
    if (star + 1 == tend) {
      mes = "Expecting a real number after the \"*\".";
      errpos = static_cast<std::int32_t>(tend);
      return;
    }
    const std::string count_text = text.substr(0, star);
    bool ok = false;
    std::int64_t count = 0;
    hvcti8p(count_text, ok, count, errmes);
    if (!ok) {
      mes = "Expecting a (positive) integer before \"*\" but found \"" + count_text + "\".";
      errpos = 1;
      return;
    }
    number = count;
    // From the 0-based star to the 1-based character after it: in "3*x" the star is 1 and the
    // value starts at 3, which is also the error position if it is bad.
    value_start = star + 2;
  }
  // 5.
  const std::string value_text = text.substr(value_start - 1);
  // Each branch converts into a local first, so that a failed conversion cannot disturb the
  // caller's value. A second "*" is still part of this text and is for the converter to judge.
  bool ok = false;
  if (needinteger) {
    std::int32_t v = 0;
    hvctai(value_text, ok, v, errmes);
    if (ok) intvalue = v;
  } else if (needsingle) {
    float v = 0;
    hvchtr(value_text, ok, v, errmes);
    if (ok) singlevalue = v;
  } else {
    double v = 0;
    hvchtdbl(value_text, ok, v, errmes);
    if (ok) doublevalue = v;
  }
  if (!ok) {
    const char* what = needinteger ? "an integer" : needsingle ? "a single precision real number"
                                                               : "a double precision real number";
    mes = std::string("Expecting ") + what + " but found \"" + value_text + "\".";
    errpos = static_cast<std::int32_t>(value_start);
    return;
  }
  // 6.
  isok = true;
}

// Single-precision form of hvctmrdi; the double and integer outputs are dummies that are dropped.
void hvctmr(std::string_view charst, bool& isok, std::int64_t& number, float& value, std::string& mes,
            std::int32_t& errpos, std::string& errmes) {
  static constexpr char kName[] = "HVCTMR";
  CallName cn(kName);
  double dv = 0;
  std::int32_t iv = 0;
  hvctmrdi(charst, true, false, isok, number, value, dv, iv, mes, errpos, errmes);
}

// Reads `number` values into exactly one of three arrays, at the 1-based places st, st + jump and
// so on. All arguments are checked before anything is read. Style "ft" goes to the free-format
// reader; style "hv" takes whole lines, and after a bad one either stops the run, returns with
// `doneok` false (file) or asks for all the values again (terminal).
void hvinrdia(std::int32_t readun, std::string_view style, bool usesinglearray, std::int64_t dimsinglearray,
              std::span<float> singlearray, bool usedoublearray, std::int64_t dimdoublearray,
              std::span<double> doublearray, bool useintarray, std::int64_t dimintarray,
              std::span<std::int32_t> intarray, std::int64_t st, std::int64_t number, std::int64_t jump, bool& doneok,
              std::string& errmes) {
  static constexpr char kName[] = "HVINRDIA";
  CallName cn(kName);
  doneok = false;
  // Checks.
  if (static_cast<int>(usesinglearray) + static_cast<int>(usedoublearray) + static_cast<int>(useintarray) != 1) {
    stop_prog(kName, errmes, "E-Problem with logicals");
    return;
  }
  const std::string_view sty = tf_trim(style);
  bool isterm = false, isfile = false;
  if (sty == "hv") {
    // Unit 0 is the terminal. That is why style "ft", which has no way to ask again, refuses it.
    isterm = readun == 0;
    isfile = !isterm;
  } else if (sty == "ft") {
    if (readun == 0) {
      stop_prog(kName, errmes, "E-Bad terminal STYLE");
      return;
    }
    isfile = true;
  } else {
    stop_prog(kName, errmes, "E-Unexpected STYLE");
    return;
  }
  if (st < 1 || number < 0 || jump < 1) {
    stop_prog(kName, errmes, "E-ST/NUMBER/JUMP problem");
    return;
  }
  const Target t{usesinglearray ? Kind::single : usedoublearray ? Kind::dbl : Kind::integer, singlearray,
                 doublearray, intarray};
  const std::int64_t dim = usesinglearray ? dimsinglearray : usedoublearray ? dimdoublearray : dimintarray;
  const std::int64_t room = static_cast<std::int64_t>(
      usesinglearray ? singlearray.size() : usedoublearray ? doublearray.size() : intarray.size());
  // The highest place touched: st 2, number 3 and jump 4 use places 2, 6 and 10, so 10 is needed.
  // For number 0 it is st - jump, which lets an array of length 0 pass with st 1.
  const std::int64_t needed = (number - 1) * jump + st;
  // The declared length is checked even when nothing is read; the span's
  // own size only matters for places that are written.
  if (dim < needed || (number > 0 && room < needed)) {
    const char* name = usesinglearray ? "DimSingleArray" : usedoublearray ? "DimDoubleArray" : "DimIntArray";
    hv_to_out('t', 0, "ST=", dec(st), ", NUMBER=", dec(number));
    hv_to_out('t', 0, name, "=", dec(dim), ", JUMP=", dec(jump));
    stop_prog(kName, errmes, std::string("E-") + name + " problem");
    return;
  }
  // Decides at the bottom of the loop whether a bad line ends the run or may be recovered from.
  bool isrec = false;
  hvrec(isrec, errmes);

  if (sty == "ft") {
    read_free_format(readun, t, st, number, jump, doneok, errmes);
    return;
  }

  std::int32_t tabcode = 9;
  hvbnf1("tab", tabcode, errmes);
  const char* expecting = usesinglearray ? "Expecting one or more single precision real numbers."
                          : usedoublearray ? "Expecting one or more double precision real numbers."
                                           : "Expecting one or more integers.";
  // The buffer is longer than the part that may be used, so that text beyond the limit arrives and
  // can be reported instead of being lost.
  std::string line(kArrayLineLength, ' ');
  for (;;) {  // one attempt at all the values
    // Every attempt starts from the first value again; what an earlier attempt stored is
    // overwritten.
    std::int64_t nsofar = 0;
    std::int32_t last_end = 0, last_start = 1;  // the last word's columns
    bool bad = false;
    while (!bad) {
      // The count is looked at only between lines. So number 0 returns without reading, and a line
      // is always taken to its end: with number 3, "1 2 3 4" is an error and not three good
      // values.
      if (nsofar == number) {
        doneok = true;
        return;
      }
      if (nsofar > number) {
        // "At least", because further lines have not been read. The "?" goes under the end of the
        // last word of the line.
        const std::string mes = "Expecting " + with_commas(number, errmes) + " numbers but found (at least) " +
                                with_commas(nsofar, errmes) + ".";
        const std::string last_word =
            line.substr(static_cast<std::size_t>(last_start - 1), static_cast<std::size_t>(last_end - last_start + 1));
        show_bad_line(isfile, line, last_word, last_end, mes, tabcode);
        bad = true;
        break;
      }
      bool lineok = false;
      // Blanked for each read, so that nothing of the line before can take part in the length test
      // or the word search.
      line.assign(kArrayLineLength, ' ');
      hvinc2(readun, line, lineok, errmes);
      // No line could be had; `doneok` is still false and no new attempt is made, not even at the
      // terminal.
      if (!lineok) return;
      if (tf_len_trim(std::string_view(line).substr(kArrayLineUse)) != 0) {
        if (isfile) hv_to_out('t', 0, kBreak, " (Reading real data from a text file.)");
        hv_to_out('t', 0, " %% Line is too long. Line length should not exceed ", dec(kArrayLineUse), ".");
        hv_to_out('t', 0, " Positions 1 to 70 in this line are ", kBreak, " '", part(line, 1, 70), "'");
        hv_to_out('t', 0, " Positions ", dec(460), " to ", dec(510), " in this line are ", kBreak, " '",
                  part(line, 460, 510), "'");
        bad = true;
        break;
      }
      // Words: runs of characters between blanks or tabs, each "," a word
      // of its own.
      const char tab = static_cast<char>(tabcode);
      const std::size_t n = line.size();
      std::size_t p = 0;
      // Belongs to one line. "1, 2" and a line ending in "1," use up their comma, while a comma at
      // the start of a line or the second one in "1,,2" goes on as a word to the item reader.
      bool after_item = false;  // the previous word of this line was an item
      for (;;) {
        while (p < n && (line[p] == ' ' || line[p] == tab)) ++p;
        if (p >= n) break;
        const std::size_t ts = p;
        if (line[p] == ',') {
          ++p;
        } else {
          while (p < n && line[p] != ' ' && line[p] != tab && line[p] != ',') ++p;
        }
        const std::string_view word(line.data() + ts, p - ts);
        // `p` is the 0-based index after the word, which equals the 1-based column of its last
        // character; the start needs the explicit + 1.
        last_end = static_cast<std::int32_t>(p);
        last_start = static_cast<std::int32_t>(ts + 1);
        if (word == "," && after_item) {  // a single comma between values
          after_item = false;
          continue;
        }
        bool isok = false;
        // Stays 1 when plain_item takes the word, which never has a repeat count. `isok` is not
        // looked at on that path.
        std::int64_t nhere = 1;
        float sv = 0;
        double dv = 0;
        std::int32_t iv = 0, errpos = 0;
        if (!plain_item(word, t.kind, sv, dv, iv)) {
          std::string mes;
          hvctmrdi(word, usesinglearray, useintarray, isok, nhere, sv, dv, iv, mes, errpos, errmes);
          if (!isok) {
            // `errpos` counts from 1 within the word and `ts` from 0 within the line, so their sum
            // is the column: in "7 3*x" the word starts at ts 2, the error is at 3, and the "?"
            // goes to column 5. The general `expecting` text is shown in place of the item
            // reader's own message.
            show_bad_line(isfile, line, word, errpos + static_cast<std::int32_t>(ts), expecting, tabcode);
            bad = true;
            break;
          }
        }
        // Stores stop at the last wanted place while the count goes on. With number 5 and three
        // values read, "4*0" fills places four and five only, but `nsofar` becomes 7 and the
        // surplus is reported after the line.
        const std::int64_t stop_at = std::min(number, nsofar + std::min(nhere, number + 1));
        for (std::int64_t k = nsofar; k < stop_at; ++k) t.store(static_cast<std::size_t>(st - 1 + k * jump), sv, dv, iv);
        nsofar = nhere > std::numeric_limits<std::int64_t>::max() - nsofar ? std::numeric_limits<std::int64_t>::max()
                                                                           : nsofar + nhere;
        after_item = true;
      }
    }
    // Recovery.
    if (!isrec) error_stop(kName, errmes, inp_non_recov_err_id);
    // A file cannot be asked for a better line, so the caller is told by `doneok`. Only the
    // terminal goes round the loop again.
    if (isfile) {
      doneok = false;
      return;
    }
    if (number == 1) {
      hv_to_out('t', 0, kBreak, " Please input the number again.");
    } else {
      hv_to_out('t', 0, kBreak, " Please input the ", dec(number), " numbers again.");
    }
  }
}

// The real-number form of hvinrdia, with the integer array switched off. A message that starts
// with "E" stops the run here, so callers need to look at `doneok` only.
void hvinrda(std::int32_t readun, std::string_view style, bool usesinglearray, std::int64_t dimsinglearray,
             std::span<float> singlearray, bool usedoublearray, std::int64_t dimdoublearray,
             std::span<double> doublearray, std::int64_t st, std::int64_t number, std::int64_t jump, bool& doneok,
             std::string& errmes) {
  static constexpr char kName[] = "HVINRDA";
  CallName cn(kName);
  hvinrdia(readun, style, usesinglearray, dimsinglearray, singlearray, usedoublearray, dimdoublearray, doublearray,
           false, 0, {}, st, number, jump, doneok, errmes);
  if (starts_with(errmes, "E")) error_stop(kName, errmes, user_err_id);
}

// Single precision with 32-bit sizes, which are widened on the way; errors are dealt with in
// hvinrda.
void hvinra(std::int32_t readun, std::string_view style, std::int32_t dim, std::span<float> arr, std::int32_t st,
            std::int32_t number, std::int32_t jump, bool& doneok, std::string& errmes) {
  static constexpr char kName[] = "HVINRA";
  CallName cn(kName);
  hvinrda(readun, style, true, dim, arr, false, 0, {}, st, number, jump, doneok, errmes);
}

// Integer form with 64-bit sizes. It does not stop on a message in `errmes`; that is left to the
// caller, as hvini2 does.
void hvini3(std::int32_t readun, std::string_view style, std::int64_t dim, std::span<std::int32_t> arr,
            std::int64_t st, std::int64_t number, std::int64_t jump, bool& doneok, std::string& errmes) {
  static constexpr char kName[] = "HVINI3";
  CallName cn(kName);
  hvinrdia(readun, style, false, 0, {}, false, 0, {}, true, dim, arr, st, number, jump, doneok, errmes);
}

// Adds to hvini3 the stop on a message starting with "E", in the manner of hvinrda.
void hvini2(std::int32_t readun, std::string_view style, std::int32_t dim, std::span<std::int32_t> arr,
            std::int32_t st, std::int32_t number, std::int32_t jump, bool& doneok, std::string& errmes) {
  static constexpr char kName[] = "HVINI2";
  CallName cn(kName);
  hvini3(readun, style, dim, arr, st, number, jump, doneok, errmes);
  if (starts_with(errmes, "E")) error_stop(kName, errmes, user_err_id);
}

// Integers from the terminal only. There is no `doneok` for the caller: bad lines are asked for
// again inside, and a read that still ends without success stops the program.
void hvinia(std::int32_t dim, std::span<std::int32_t> arr, std::int32_t st, std::int32_t number, std::int32_t jump,
            std::string& errmes) {
  static constexpr char kName[] = "HVINIA";
  CallName cn(kName);
  bool doneok = false;
  hvini2(0, "hv", dim, arr, st, number, jump, doneok, errmes);
  if (!doneok) stop_prog(kName, errmes, "E-DONEOK problem");
}

// Reads one line for each string into part of an array element: `lenstringstoread` characters from
// the 1-based position `charstpos`, the other characters of the element being kept. The checks on
// lengths, room and step come before the first read.
void hvinca(std::int32_t readun, std::string_view style, std::int64_t maxnumstrings, std::int64_t st,
            std::int64_t number, std::int64_t jump, std::int32_t lenstringsinmemory, std::int32_t charstpos,
            std::int32_t lenstringstoread, bool& doneok, std::string& errmes, std::span<std::string> stringarray) {
  static constexpr char kName[] = "HVINCA";
  CallName cn(kName);
  if (tf_trim(style) != "hv") {
    stop_prog(kName, errmes, "E-Unexpected STYLE: " + std::string(style));
    return;
  }
  doneok = false;
  // The part written must lie inside the element: 6 characters from position 5 fill 5 to 10, so at
  // least 10 are needed in memory.
  if (lenstringstoread + charstpos - 1 > lenstringsinmemory || charstpos < 1 || lenstringstoread < 0) {
    stop_prog(kName, errmes, "E-Bad string length integers");
    return;
  }
  // Last element used. For number 0 it falls below `st`, the loop does not run, and the call
  // succeeds without reading.
  const std::int64_t last = st + jump * (number - 1);
  if (last > maxnumstrings || st < 1 || last > static_cast<std::int64_t>(stringarray.size())) {
    stop_prog(kName, errmes, "E-Not room to read strings");
    return;
  }
  // A step below 1 would address elements before `st`.
  if (number > 1 && jump < 1) {
    stop_prog(kName, errmes, "E-JUMP must be at least 1");
    return;
  }
  for (std::int64_t k = 0; k < number; ++k) {
    std::string text(static_cast<std::size_t>(lenstringstoread), ' ');
    bool ok = false;
    hvinc2(readun, text, ok, errmes);
    // Strings read so far stay in the array, with `doneok` still false.
    if (!ok) return;
    std::string& element = stringarray[static_cast<std::size_t>(st - 1 + k * jump)];
    // Short elements are first filled up with blanks; replace would throw if the start lay beyond
    // the end. Longer elements are not cut.
    if (element.size() < static_cast<std::size_t>(lenstringsinmemory)) element.resize(lenstringsinmemory, ' ');
    element.replace(static_cast<std::size_t>(charstpos - 1), text.size(), text);
  }
  doneok = true;
}

}  // namespace hv
