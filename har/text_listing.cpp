// Listings of array runs with optional element labels (`hvoardie` and its
// fronts `hvoare`, `hvoaie`, `hvtoar`, `hvtoai`, `hvtoardi`).
#include "har/text_listing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <vector>

#include "core/callstack.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {
namespace {

// Prints runs of single, double or integer array elements, a few to a line, to the terminal, a
// file or both. The fronts all end in hvoardie, which takes three arrays with a flag for each and
// reads the flagged one. It checks the bounds of the whole run before any output, then builds a
// line in memory and sends it to each destination. Labels are looked up in stel through the
// offsets in elad and fall back to numbers where a set's elements are not known. Positions, set
// numbers and element numbers count from 1.
constexpr char kName[] = "HVOARDIE";
constexpr std::int64_t kMaxPerLine = 5;
constexpr std::int64_t kMaxPerLineLabelled = 4;

[[noreturn]] void stop_prog(std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(kName, errmes, prog_err_id);
  std::abort();
}

// Right-justifies what was appended to out since position at, leaving earlier text alone. Text
// wider than the field is replaced by asterisks, so the columns after it do not shift.
void pad_left(std::string& out, std::size_t at, int width) {
  const std::size_t len = out.size() - at;
  if (static_cast<int>(len) > width) {
    out.resize(at);
    out.append(static_cast<std::size_t>(width), '*');
  } else if (static_cast<int>(len) < width) {
    out.insert(at, static_cast<std::size_t>(width) - len, ' ');
  }
}

// Element name k of a set whose first name is at `first` in `stel`.
const std::string& element_name(std::int64_t first, std::int64_t k, std::span<const std::string> stel,
                                std::string& errmes) {
  // Both first and k count from 1: with first 5, element 3 is entry 7 of stel, index 6.
  const std::int64_t at = first + k - 1;
  if (at < 1 || static_cast<std::size_t>(at) > stel.size()) stop_prog(errmes, "E-Element beyond the element names");
  return stel[static_cast<std::size_t>(at - 1)];
}

std::string number_text(std::int64_t v, std::string& errmes) {
  // Twenty characters hold any 64-bit integer, 19 digits and a sign.
  std::string field(20, ' ');
  std::int32_t len = 0;
  hvpi8tc(v, false, field, len, errmes);
  return field.substr(0, static_cast<std::size_t>(len));
}

}  // namespace

// Appends v in exactly width characters, as a plain decimal when its size allows and with an
// exponent otherwise. Here sig is the number of digits in the plain form and expdig the least
// number of exponent digits.
void append_general(std::string& out, double v, int width, int sig, int expdig, char letter) {
  const std::size_t at = out.size();
  // The room an exponent takes: letter, sign and digits. Plain numbers leave it blank, so that
  // their digits stand where those of exponent numbers do.
  const int n = expdig + 2;
  if (!std::isfinite(v)) {
    // The long spelling is used only where the width allows it, which takes one more character for
    // the minus sign.
    out += std::isnan(v) ? "NaN" : (v < 0 ? (width >= 9 ? "-Infinity" : "-Inf") : (width >= 8 ? "Infinity" : "Inf"));
    pad_left(out, at, width);
    return;
  }
  char buf[64];
  // Negative zero compares equal too, so it prints without a sign. With sig 8 the text is "0." and
  // seven zeros.
  if (v == 0.0) {
    out += "0.";
    out.append(static_cast<std::size_t>(sig - 1), '0');
    pad_left(out, at, width - n);
    out.append(static_cast<std::size_t>(n), ' ');
    return;
  }
  const double a = std::fabs(v);
  // Rounding comes before the choice of form, so the exponent belongs to the digits printed. With
  // sig 8, 99999999.6 becomes 1.0000000e+08 and takes the exponent form. The absolute value keeps
  // the digits at fixed places in buf.
  std::snprintf(buf, sizeof buf, "%.*e", sig - 1, a);
  const char* e = std::strchr(buf, 'e');
  int x = std::atoi(e + 1);
  // The plain form covers rounded values from 0.1 up to sig digits before the point. With width
  // 15, sig 8 and expdig 2, 12.5 gives x=1 and "12.500000", padded to 11 characters and followed
  // by 4 blanks. For 0.25, x is -1 and the text is "0.25000000".
  if (x >= -1 && x <= sig - 1) {
    if (v < 0) out += '-';
    // The digits are buf[0] and buf[2 .. sig].
    if (x == -1) {
      out += "0.";
      out += buf[0];
      out.append(buf + 2, static_cast<std::size_t>(sig - 1));
    } else {
      out += buf[0];
      out.append(buf + 2, static_cast<std::size_t>(x));
      out += '.';
      out.append(buf + 2 + x, static_cast<std::size_t>(sig - 1 - x));
    }
    pad_left(out, at, width - n);
    out.append(static_cast<std::size_t>(n), ' ');
    return;
  }
  // The exponent form has one digit more than the plain one, so the value is formatted again, and
  // x is read again because the rounding may differ. With sig 8, 1.5e10 gives "1.50000000", then
  // the letter and "+10".
  std::snprintf(buf, sizeof buf, "%.*e", sig, a);
  e = std::strchr(buf, 'e');
  x = std::atoi(e + 1);
  if (v < 0) out += '-';
  out.append(buf, static_cast<std::size_t>(e - buf));
  char digits[16];
  const int nd = std::snprintf(digits, sizeof digits, "%d", std::abs(x));
  // An exponent wider than its field keeps the letter too: without it the
  // text reads as another number.
  out += letter;
  out += x < 0 ? '-' : '+';
  // Short exponents are filled with zeros; one longer than expdig is written in full and takes up
  // more of the width.
  if (nd < expdig) out.append(static_cast<std::size_t>(expdig - nd), '0');
  out.append(digits, static_cast<std::size_t>(nd));
  pad_left(out, at, width);
}

void hvoardie(std::string_view act, std::int32_t unit, bool usesinglearray, std::int64_t dimsinglearray,
              std::span<const float> singlearray, bool usedoublearray, std::int64_t dimdoublearray,
              std::span<const double> doublearray, bool useintarray, std::int64_t dimintarray,
              std::span<const std::int32_t> intarray, std::int64_t start, std::int64_t number, std::int64_t jump,
              bool addlab, bool usesei, bool begmat, std::string_view chrow, std::string_view chcol,
              std::int32_t setnor, std::int32_t elnor, std::int32_t setnoc, std::int32_t /*mmnst*/,
              std::string_view stelst, std::span<const std::int64_t> elad, std::int64_t /*mmel*/,
              std::span<const std::string> stel, std::string& errmes) {
  CallName cn(kName);
  // 1.
  if (static_cast<int>(usesinglearray) + static_cast<int>(usedoublearray) + static_cast<int>(useintarray) != 1)
    stop_prog(errmes, "E-Problem with logicals");
  // 2.
  std::int64_t perline = kMaxPerLine;
  bool colnames = false;
  bool rownames = false;
  std::int64_t coloff = 0;
  std::int64_t rowoff = 0;
  // Names can be used only if the set is marked 'k' in stelst and has an offset in elad. Otherwise
  // its elements are labelled by number.
  auto known = [&](std::int32_t s) {
    return usesei && s >= 1 && static_cast<std::size_t>(s) <= stelst.size() && stelst[static_cast<std::size_t>(s - 1)] == 'k' &&
           static_cast<std::size_t>(s) <= elad.size();
  };
  if (addlab) {
    // Set number 0 is allowed and means no label for that direction; only negative numbers stop
    // the run.
    if (setnor < 0 || setnoc < 0) stop_prog(errmes, "E-Bad SETNO");
    perline = kMaxPerLineLabelled;
    colnames = known(setnoc);
    rownames = known(setnor);
    if (colnames) coloff = elad[static_cast<std::size_t>(setnoc - 1)];
    if (rownames) rowoff = elad[static_cast<std::size_t>(setnor - 1)];
  }
  // 3. Every position of the run must lie in the array (a negative jump
  // included).
  const std::int64_t finish = start + (number - 1) * jump;
  const std::int64_t size = usesinglearray ? dimsinglearray : usedoublearray ? dimdoublearray : dimintarray;
  const std::int64_t held = static_cast<std::int64_t>(usesinglearray ? singlearray.size()
                                                      : usedoublearray ? doublearray.size()
                                                                       : intarray.size());
  // The declared size may differ from the length of the span, so a run that reads anything must
  // fit in the smaller of the two. An empty run reads no element and is tested only for start and
  // finish.
  const std::int64_t limit = std::min(size, held);
  const bool inside = start >= 1 && finish <= size &&
                      (number < 1 || (std::min(start, finish) >= 1 && std::max(start, finish) <= limit));
  if (!inside) {
    hv_to_out('t', 0, "START=", std::to_string(start), ", FINISH=", std::to_string(finish));
    if (usesinglearray) {
      hv_to_out('t', 0, "DimSingleArray=", std::to_string(dimsinglearray));
      stop_prog(errmes, "E-Bounds problem, SingleArray case");
    } else if (usedoublearray) {
      hv_to_out('t', 0, "DimDoubleArray=", std::to_string(dimdoublearray));
      stop_prog(errmes, "E-Bounds problem, DoubleArray case");
    }
    hv_to_out('t', 0, "DimIntArray=", std::to_string(dimintarray));
    stop_prog(errmes, "E-Bounds problem, IntArray case");
  }
  const char a = act.empty() ? ' ' : act[0];
  const bool toterm = a == 't' || a == 'b' || (a == 'u' && unit == 0);
  const bool tofile = a == 'f' || a == 'b' || (a == 'u' && unit != 0);
  // Any other action prints nothing, but the checks above have already been made.
  if (!toterm && !tofile) return;

  // Eleven numbers at 5 to a line give 10/5+1 = 3 lines. For number 0 the division truncates to 0,
  // so one line without numbers is still written.
  const std::int64_t nlines = (number - 1) / perline + 1;
  // A run that fits on one line gets column labels only at the start of a matrix. A longer run
  // gets them above every line, as each line holds different columns.
  const bool colline_wanted = addlab && setnoc >= 1 && (begmat || nlines > 1);
  const int fieldwidth = useintarray ? 11 : 15;
  std::string line;
  std::string label;
  line.reserve(256);
  std::int64_t p = start;
  std::int64_t left = number;
  for (std::int64_t k = 1; k <= nlines; ++k) {
    const std::int64_t n = std::clamp<std::int64_t>(left, 0, perline);
    left -= n;
    // 4.1 The column-label line.
    label.clear();
    if (colline_wanted) {
      const bool blank = tf_trim(chcol).empty();
      if (colnames) {
        label = blank ? std::string("!   ") : "! %" + std::string(chcol) + "=";
        for (std::int64_t i = 1; i <= n; ++i) {
          // The column number carries on from line to line: with 4 to a line, the second line
          // starts at element 5.
          const std::string& nm = element_name(coloff, (k - 1) * perline + i, stel, errmes);
          const std::size_t posn = label.size();
          label += tf_fit(nm, 12);
          // At most 12 characters of a name are shown. For singles a short name takes 16 columns,
          // the same as a field of 15 and its blank; a name longer than the field widens the step.
          const std::size_t step = std::max<std::size_t>(tf_len_trim(nm), static_cast<std::size_t>(fieldwidth)) + 1;
          label.resize(posn + std::max<std::size_t>(step, 12), ' ');
        }
      } else {
        label = blank ? std::string("! ") : "! %" + std::string(chcol) + "=";
        // Number labels are centred in 12 characters, and from the third on a gap of 4 gives a
        // step of 16. The smaller first gaps allow for the text that starts the line.
        static constexpr const char* kGaps[] = {" ", "   ", "    ", "    "};
        for (std::int64_t i = 1; i <= n; ++i) {
          std::string centred(12, ' ');
          hvptcs('c', number_text((k - 1) * perline + i, errmes), centred, errmes);
          label += kGaps[std::min<std::int64_t>(i - 1, 3)];
          label += centred;
        }
      }
    }
    // 4.2 The numbers.
    line.clear();
    if (useintarray) line = "  ";
    // The position p is not reset between lines, so each line goes on where the last one stopped.
    for (std::int64_t i = 0; i < n; ++i, p += jump) {
      const auto up = static_cast<std::size_t>(p - 1);
      if (usesinglearray) {
        if (i > 0) line += ' ';
        append_general(line, static_cast<double>(singlearray[up]), 15, 8, 2);
      } else if (usedoublearray) {
        if (i > 0) line += ' ';
        append_general(line, doublearray[up], 20, 11, 3);
      } else {
        // Integers are not padded to a fixed width; two blanks follow each one.
        line += std::to_string(intarray[up]);
        line += "  ";
      }
    }
    // 4.3 The row label: right after the last field; for integers two
    // characters after the last digit (one of its two blanks dropped).
    if (k == 1 && addlab && setnor >= 1) {
      if (useintarray && n > 0) line.pop_back();
      line += " ! %";
      line += chrow;
      line += '=';
      if (rownames)
        line += tf_trim(element_name(rowoff, elnor, stel, errmes));
      else
        line += number_text(elnor, errmes);
    }
    // 4.4 Terminal lines, then file lines with one more leading blank.
    const bool blank_first = k == 1 && colline_wanted;
    if (toterm) {
      if (blank_first) hv_to_out('t', 0, " ");
      if (colline_wanted) hv_to_out('t', 0, label);
      hv_to_out('t', 0, line);
    }
    if (tofile) {
      if (blank_first) hv_to_out('f', unit, "  ");
      if (colline_wanted) hv_to_out('f', unit, " " + label);
      hv_to_out('f', unit, " " + line);
    }
  }
}

void hvoare(std::string_view act, std::int32_t unit, std::int32_t dim, std::span<const float> array,
            std::int32_t start, std::int32_t number, std::int32_t jump, bool addlab, bool usesei, bool begmat,
            std::string_view chrow, std::string_view chcol, std::int32_t setnor, std::int32_t elnor,
            std::int32_t setnoc, std::int32_t mmnst, std::string_view stelst, std::span<const std::int32_t> elad,
            std::int32_t mmel, std::span<const std::string> stel, std::string& errmes) {
  CallName cn("HVOARE");
  // The offsets are widened to 64 bits for hvoardie. At most mmnst of them are copied, so a set
  // beyond that count has no offset and is labelled by number.
  const std::vector<std::int64_t> elad8(elad.begin(), elad.begin() + std::min<std::size_t>(elad.size(), static_cast<std::size_t>(std::max(mmnst, 0))));
  const double dd = 0;
  const std::int32_t di = 0;
  hvoardie(act, unit, true, dim, array, false, 1, std::span<const double>(&dd, 1), false, 1,
           std::span<const std::int32_t>(&di, 1), start, number, jump, addlab, usesei, begmat, chrow, chcol, setnor,
           elnor, setnoc, mmnst, stelst, elad8, mmel, stel, errmes);
}

void hvoaie(std::string_view act, std::int32_t unit, std::int32_t dim, std::span<const std::int32_t> array,
            std::int32_t start, std::int32_t number, std::int32_t jump, bool addlab, bool usesei, bool begmat,
            std::string_view chrow, std::string_view chcol, std::int32_t setnor, std::int32_t elnor,
            std::int32_t setnoc, std::int32_t mmnst, std::string_view stelst, std::span<const std::int32_t> elad,
            std::int32_t mmel, std::span<const std::string> stel, std::string& errmes) {
  CallName cn("HVOAIE");
  const std::vector<std::int64_t> elad8(elad.begin(), elad.begin() + std::min<std::size_t>(elad.size(), static_cast<std::size_t>(std::max(mmnst, 0))));
  const float df = 0;
  const double dd = 0;
  hvoardie(act, unit, false, 1, std::span<const float>(&df, 1), false, 1, std::span<const double>(&dd, 1), true, dim,
           array, start, number, jump, addlab, usesei, begmat, chrow, chcol, setnor, elnor, setnoc, mmnst, stelst,
           elad8, mmel, stel, errmes);
}

namespace {
// One-entry set and element arguments for the fronts without labels. With addlab false no label is
// looked up in them.
const std::string kOneBlank = " ";
const std::int32_t kDummyElad = 0;
const std::int64_t kDummyElad8 = 0;
}  // namespace

// Lists without labels, so five numbers go on a line.
void hvtoar(std::string_view act, std::int32_t unit, std::int32_t dim, std::span<const float> array,
            std::int32_t start, std::int32_t number, std::int32_t jump, std::string& errmes) {
  CallName cn("HVTOAR");
  hvoare(act, unit, dim, array, start, number, jump, false, false, false, " ", " ", 0, 0, 0, 1, " ",
         std::span<const std::int32_t>(&kDummyElad, 1), 1, std::span<const std::string>(&kOneBlank, 1), errmes);
}

void hvtoai(std::string_view act, std::int32_t unit, std::int32_t dim, std::span<const std::int32_t> array,
            std::int32_t start, std::int32_t number, std::int32_t jump, std::string& errmes) {
  CallName cn("HVTOAI");
  hvoaie(act, unit, dim, array, start, number, jump, false, false, false, " ", " ", 0, 0, 0, 1, " ",
         std::span<const std::int32_t>(&kDummyElad, 1), 1, std::span<const std::string>(&kOneBlank, 1), errmes);
}

// Goes to hvoardie directly, because its positions and sizes are already 64-bit. The caller must
// set exactly one of the three flags.
void hvtoardi(std::string_view act, std::int32_t unit, bool usesinglearray, std::int64_t dimsinglearray,
              std::span<const float> singlearray, bool usedoublearray, std::int64_t dimdoublearray,
              std::span<const double> doublearray, bool useintarray, std::int64_t dimintarray,
              std::span<const std::int32_t> intarray, std::int64_t start, std::int64_t number, std::int64_t jump,
              std::string& errmes) {
  CallName cn("HVTOARDI");
  hvoardie(act, unit, usesinglearray, dimsinglearray, singlearray, usedoublearray, dimdoublearray, doublearray,
           useintarray, dimintarray, intarray, start, number, jump, false, false, false, " ", " ", 0, 0, 0, 1, " ",
           std::span<const std::int64_t>(&kDummyElad8, 1), 1, std::span<const std::string>(&kOneBlank, 1), errmes);
}

}  // namespace hv
