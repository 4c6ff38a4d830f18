// Edit descriptors (I, F, E, G, A, X, "/", scale factor P), format lists and
// free-format lines.
#include "core/format.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace hv::fmt {

namespace {

// Gives at least one asterisk, since a width of 0 can arrive here from `edit_exp` and an empty
// result would hide the failure.
std::string stars(int w) { return std::string(static_cast<std::size_t>(w > 0 ? w : 1), '*'); }

// Never shortens: a text as wide as w or wider comes back whole, so `fit` has to test for overflow
// first.
std::string pad_left(const std::string& s, int w) {
  if (w <= 0 || static_cast<int>(s.size()) >= w) return s;
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

// Fits a number text into width w (w = 0: as it is).
std::string fit(std::string s, int w) {
  if (w <= 0) return s;
  // An overflowing number is replaced as a whole, never cut: 12345 in width 4 gives "****", not a
  // wrong but plausible "1234".
  if (static_cast<int>(s.size()) > w) return stars(w);
  return pad_left(s, w);
}

// Reads an unsigned decimal number at text[i]; -1 when there is none.
int read_uint(std::string_view text, std::size_t& i) {
  // When no digit is found, i stays where it is, so the caller can go on to read a letter at the
  // same place.
  if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
  long v = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    v = v * 10 + (text[i] - '0');
    // Holding v at 1000000 keeps the next multiplication in range, while the loop still consumes
    // the remaining digits: "12345678" yields 1000000 with i behind the last digit.
    if (v > 1000000) v = 1000000;
    ++i;
  }
  return static_cast<int>(v);
}

std::string_view strip(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

// Parses "[r]L[w[.d[Ee]]]" (after any scale factor), filling d. Returns the
// position after the descriptor, or npos when malformed.
std::size_t parse_body(std::string_view t, std::size_t i, int repeat, Descriptor& d) {
  if (i >= t.size()) return std::string_view::npos;
  const char L = static_cast<char>(std::toupper(static_cast<unsigned char>(t[i])));
  ++i;
  d.repeat = repeat < 0 ? 1 : repeat;
  switch (L) {
    case 'X':
      if (repeat < 0) d.repeat = 1;
      d.kind = 'X';
      return i;
    case 'I':
    case 'F':
    case 'E':
    case 'G':
    case 'A':
      d.kind = L;
      break;
    default:
      return std::string_view::npos;
  }
  d.width = read_uint(t, i);
  // Only A may lack a width; it then stays -1, which `edit_text` takes as "write the whole text".
  if (d.kind == 'A') return i;
  if (d.width < 0) return std::string_view::npos;
  if (i < t.size() && t[i] == '.') {
    ++i;
    d.digits = read_uint(t, i);
    if (d.digits < 0) return std::string_view::npos;
  } else if (d.kind != 'I') {
    // F, E and G need their ".d": "F12" is malformed, while "I5" passes with digits left at -1.
    return std::string_view::npos;
  }
  if ((d.kind == 'E' || d.kind == 'G') && i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
    ++i;
    d.exp_digits = read_uint(t, i);
    if (d.exp_digits <= 0) return std::string_view::npos;
  }
  return i;
}

// Rounds |v| to `sig` significant digits: the digit string and the decimal
// exponent X of the form D.DDD x 10^X.
void round_sig(double a, int sig, std::string& digits, int& X) {
  char buf[512];
  // One digit stands before the point, so sig - 1 decimals give sig digits. The exponent is read
  // after rounding and includes any carry: 9.996 with sig 3 prints as 1.00e+01, giving digits
  // "100" and X = 1.
  std::snprintf(buf, sizeof buf, "%.*e", sig - 1, a);
  digits.clear();
  const char* p = buf;
  for (; *p && *p != 'e'; ++p)
    if (std::isdigit(static_cast<unsigned char>(*p))) digits += *p;
  X = (*p == 'e') ? std::atoi(p + 1) : 0;
}

std::string non_finite(double v, int w) {
  std::string s;
  if (std::isnan(v)) {
    s = "NaN";
  } else {
    const std::string sign = v < 0 ? "-" : "";
    // "Infinity" takes 8 columns plus one for a minus sign. Negative infinity in width 8 therefore
    // becomes "-Inf", and a width too small even for that ends as asterisks in `fit`.
    if (w <= 0 || w >= static_cast<int>(sign.size()) + 8)
      s = sign + "Infinity";
    else
      s = sign + "Inf";
  }
  return fit(s, w);
}

std::string edit_fixed(double v, int w, int d) {
  // The sign is taken from the sign bit, so negative zero and values that round to zero keep their
  // minus: -0.001 with two decimals gives "-0.00".
  const bool neg = std::signbit(v);
  char buf[512];
  // The "#" flag keeps the decimal point when there are no decimals: 3 with d = 0 gives "3.".
  std::snprintf(buf, sizeof buf, "%#.*f", d < 0 ? 0 : d, std::fabs(v));
  std::string body = buf;
  std::string s = (neg ? "-" : "") + body;
  // The zero before the point is given up only when the text would not fit otherwise: 0.25 in F3.2
  // becomes ".25", in F4.2 it stays "0.25".
  if (w > 0 && static_cast<int>(s.size()) > w && body.size() >= 2 && body[0] == '0' && body[1] == '.')
    s = (neg ? "-" : "") + body.substr(1);
  return fit(s, w);
}

// With k > 0, k digits precede the point and d + 1 are significant; otherwise -k zeros follow the
// point and d + k digits are significant. Example: 12345.678 by 1PE12.4 has sig 5, digits "12346",
// X = 4 and expo 4, giving "1.2346E+04"; without the scale factor it is "0.1235E+05".
std::string edit_exp(double v, int w, int d, int e, int k) {
  const bool neg = std::signbit(v);
  const int sig = k > 0 ? d + 1 : d + k;
  // Rules out cases with no significant digit, and scale factors beyond the d + 1 digits
  // available, for which the `substr` calls below would throw.
  if (sig <= 0 || (k > 0 && k >= d + 2)) return stars(w);
  std::string digits;
  int X = 0;
  round_sig(std::fabs(v), sig, digits, X);
  const bool zero = (v == 0.0);
  // Zero has no meaningful exponent; the formula would give it 1 - k, which is E+01 without a
  // scale factor.
  const int expo = zero ? 0 : X + 1 - k;
  std::string mant;
  if (k > 0) {
    mant = digits.substr(0, static_cast<std::size_t>(k)) + "." + digits.substr(static_cast<std::size_t>(k));
  } else {
    mant = "0." + std::string(static_cast<std::size_t>(-k), '0') + digits;
  }
  const int ax = expo < 0 ? -expo : expo;
  std::string ex;
  const char es = expo < 0 ? '-' : '+';
  std::string num = std::to_string(ax);
  if (e > 0) {
    // An explicit exponent width is binding: exponent 12 with e = 1 fills the field with
    // asterisks.
    if (static_cast<int>(num.size()) > e) return stars(w);
    ex = std::string("E") + es + std::string(static_cast<std::size_t>(e) - num.size(), '0') + num;
  } else if (ax <= 99) {
    ex = std::string("E") + es + (num.size() < 2 ? "0" : "") + num;
  } else if (ax <= 999) {
    // Three digits keep the letter: the bare form ("0.1-199") is read as
    // another number by every reader but a Fortran one.
    ex = std::string("E") + es + num;
  } else {
    return stars(w);
  }
  std::string s = (neg ? "-" : "") + mant + ex;
  // As in `edit_fixed`, the leading zero goes only when room is short: "0.1235E+05" in width 9
  // becomes ".1235E+05".
  if (w > 0 && static_cast<int>(s.size()) > w && mant.size() >= 2 && mant[0] == '0' && mant[1] == '.')
    s = (neg ? "-" : "") + mant.substr(1) + ex;
  return fit(s, w);
}

std::string edit_general(double v, const Descriptor& d) {
  const int w = d.width;
  const int dd = d.digits;
  // Columns kept blank where an exponent would stand, so that fixed and exponent forms line up: 4
  // by default, e + 2 with an explicit width.
  const int n = d.exp_digits > 0 ? d.exp_digits + 2 : 4;
  // A result of 0 can mean "no width given" or "no room left". The branches below test w - n
  // first, because `edit_fixed` would take 0 as "any length".
  const int fw = w > 0 ? (w - n > 0 ? w - n : 0) : 0;
  if (v == 0.0) {
    if (w > 0 && w - n <= 0) return stars(w);
    return edit_fixed(v, fw, dd - 1 < 0 ? 0 : dd - 1) + std::string(static_cast<std::size_t>(n), ' ');
  }
  if (dd > 0) {
    std::string digits;
    int X = 0;
    round_sig(std::fabs(v), dd, digits, X);
    // Digits before the point, counted after rounding. 123.456 by G12.4 has s = 3 and becomes
    // "123.5" in 8 columns plus 4 blanks. 9999.6 rounds to 1.000e+04, so s = 5 exceeds 4 and the
    // exponent form is used.
    const int s = X + 1;
    if (s >= 0 && s <= dd) {
      if (w > 0 && w - n <= 0) return stars(w);
      return edit_fixed(v, fw, dd - s) + std::string(static_cast<std::size_t>(n), ' ');
    }
  }
  return edit_exp(v, w, dd, d.exp_digits, d.scale);
}

}  // namespace

std::optional<Descriptor> parse_descriptor(std::string_view text) {
  std::string_view t = strip(text);
  if (t.size() >= 2 && t.front() == '(' && t.back() == ')') t = strip(t.substr(1, t.size() - 2));
  Descriptor d;
  std::size_t i = 0;
  if (t == "/") {
    d.kind = '/';
    return d;
  }
  // The first number may be a scale factor or a repeat count; only a following P decides. In
  // "1PG15.7" it is the scale, and a repeat count is then looked for again; in "3I5" it stays the
  // count.
  int num = read_uint(t, i);
  if (num >= 0 && i < t.size() && (t[i] == 'P' || t[i] == 'p')) {
    d.scale = num;
    ++i;
    if (i < t.size() && t[i] == ',') ++i;
    num = read_uint(t, i);
  }
  i = parse_body(t, i, num, d);
  // The whole text must be used up, so "I5X" is rejected rather than read as "I5".
  if (i == std::string_view::npos || i != t.size()) return std::nullopt;
  return d;
}

std::string edit_int(std::int64_t v, const Descriptor& d) {
  const bool neg = v < 0;
  // Negating in unsigned arithmetic also works for the smallest 64-bit value, whose magnitude does
  // not fit in the signed type.
  const std::uint64_t mag = neg ? (~static_cast<std::uint64_t>(v) + 1) : static_cast<std::uint64_t>(v);
  std::string digits = std::to_string(mag);
  const int m = d.digits;
  if (m == 0 && v == 0) digits.clear();
  // The minimum digit count excludes the sign: by I4.4, 7 gives "0007", but -7 gives "-0007",
  // which is too wide and turns into "****".
  if (m > 0 && static_cast<int>(digits.size()) < m) digits.insert(0, static_cast<std::size_t>(m) - digits.size(), '0');
  const std::string s = (neg ? "-" : "") + digits;
  const int w = d.width < 0 ? 0 : d.width;
  // Zero with a minimum of 0 digits has no digits at all; without a width it still occupies one
  // blank.
  if (w == 0 && s.empty()) return " ";
  return fit(s, w);
}

std::string edit_real(double v, const Descriptor& d) {
  const int w = d.width < 0 ? 0 : d.width;
  if (!std::isfinite(v)) return non_finite(v, w);
  switch (d.kind) {
    case 'F':
      return edit_fixed(v, w, d.digits);
    case 'E':
      return edit_exp(v, w, d.digits, d.exp_digits, d.scale);
    case 'G':
      return edit_general(v, d);
    default:
      return stars(w);
  }
}

std::string edit_text(std::string_view v, const Descriptor& d) {
  if (d.width < 0) return std::string(v);
  const std::size_t w = static_cast<std::size_t>(d.width);
  if (v.size() >= w) return std::string(v.substr(0, w));
  return std::string(w - v.size(), ' ') + std::string(v);
}

std::optional<std::string> format_int(std::int64_t v, std::string_view desc) {
  auto d = parse_descriptor(desc);
  if (!d) return std::nullopt;
  if (d->kind == 'I') return edit_int(v, *d);
  if (d->kind == 'G') {
    Descriptor di = *d;
    di.kind = 'I';
    // The d of a G descriptor counts significant digits of a real; kept, it would act as a minimum
    // digit count and turn 42 by G15.7 into "0000042".
    di.digits = -1;
    return edit_int(v, di);
  }
  return std::nullopt;
}

std::optional<std::string> format_real(double v, std::string_view desc) {
  auto d = parse_descriptor(desc);
  if (!d || (d->kind != 'F' && d->kind != 'E' && d->kind != 'G')) return std::nullopt;
  return edit_real(v, *d);
}

// Parses the whole list first, then walks it with the items. A mismatch found late still returns
// nullopt, and records already built are dropped.
std::optional<std::vector<std::string>> format_records(std::string_view format, std::initializer_list<Item> items) {
  // Parse the list.
  std::string_view t = strip(format);
  if (t.size() >= 2 && t.front() == '(' && t.back() == ')') t = t.substr(1, t.size() - 2);
  std::vector<Descriptor> list;
  // Lives outside the loop because a scale factor stays in force: in "1PE12.4,E12.4" both
  // descriptors get 1, until another P changes it.
  int scale = 0;
  std::size_t i = 0;
  while (i < t.size()) {
    const char c = t[i];
    if (c == ' ' || c == ',') {
      ++i;
      continue;
    }
    if (c == '/') {
      Descriptor d;
      d.kind = '/';
      list.push_back(d);
      ++i;
      continue;
    }
    int num = read_uint(t, i);
    if (num >= 0 && i < t.size() && (t[i] == 'P' || t[i] == 'p')) {
      scale = num;
      ++i;
      while (i < t.size() && t[i] == ' ') ++i;
      // In "1P,E12.4" the scale stands alone; the next pass skips the comma and reads the
      // descriptor.
      if (i < t.size() && t[i] == ',') continue;
      num = read_uint(t, i);
    }
    Descriptor d;
    d.scale = scale;
    i = parse_body(t, i, num, d);
    if (i == std::string_view::npos) return std::nullopt;
    if (i < t.size() && t[i] != ',' && t[i] != '/' && t[i] != ' ') return std::nullopt;
    list.push_back(d);
  }
  bool has_data = false;
  for (const auto& d : list)
    if (d.kind != 'X' && d.kind != '/') has_data = true;
  // Without a descriptor that takes an item, the loop below would never use up the items and would
  // add records without end.
  if (!has_data && items.size() > 0) return std::nullopt;

  std::vector<std::string> records;
  std::string rec;
  int pending_blanks = 0;
  // Blanks from X are held back until text follows, so they never trail a record: "(A,3X)" with
  // "ab" gives just "ab".
  auto put = [&](const std::string& s) {
    rec.append(static_cast<std::size_t>(pending_blanks), ' ');
    pending_blanks = 0;
    rec += s;
  };
  auto it = items.begin();
  bool done = false;
  while (!done) {
    for (const auto& d : list) {
      if (d.kind == 'X') {
        pending_blanks += d.repeat;
        continue;
      }
      if (d.kind == '/') {
        records.push_back(rec);
        rec.clear();
        pending_blanks = 0;
        continue;
      }
      for (int r = 0; r < d.repeat; ++r) {
        // Output stops at the first descriptor that finds no item left, but what stands before it
        // has taken effect: "(I5/I5)" with one item yields the number's record and an empty one.
        if (it == items.end()) {
          done = true;
          break;
        }
        const Item& item = *it++;
        if (d.kind == 'A') {
          if (!std::holds_alternative<std::string_view>(item)) return std::nullopt;
          put(edit_text(std::get<std::string_view>(item), d));
        } else if (d.kind == 'I' || (d.kind == 'G' && (std::holds_alternative<std::int32_t>(item) ||
                                                        std::holds_alternative<std::int64_t>(item)))) {
          std::int64_t v;
          if (std::holds_alternative<std::int32_t>(item))
            v = std::get<std::int32_t>(item);
          else if (std::holds_alternative<std::int64_t>(item))
            v = std::get<std::int64_t>(item);
          else
            return std::nullopt;
          Descriptor di = d;
          if (di.kind == 'G') {
            di.kind = 'I';
            di.digits = -1;
          }
          put(edit_int(v, di));
        } else {
          double v;
          if (std::holds_alternative<float>(item))
            v = std::get<float>(item);
          else if (std::holds_alternative<double>(item))
            v = std::get<double>(item);
          else
            return std::nullopt;
          put(edit_real(v, d));
        }
      }
      if (done) break;
    }
    // Leaves when the list and the items run out together, and also when there were no items at
    // all.
    if (it == items.end()) break;
    // Items left at the end of the list: next record, list again.
    records.push_back(rec);
    rec.clear();
    pending_blanks = 0;
  }
  // The last record is added even when empty, so a successful call returns at least one.
  records.push_back(rec);
  return records;
}

std::string free_line(std::span<const FreeItem> items) {
  std::string out;
  bool prev_text = false;
  bool first = true;
  // Large enough for the longest number: the smallest 32-bit value fills its 11 columns exactly
  // and the smallest 64-bit value its 20, so neither width is exceeded.
  char buf[32];
  for (const FreeItem& item : items) {
    if (std::holds_alternative<std::string_view>(item)) {
      // Only a text directly after another text goes without a blank: "ab", "cd" gives " abcd",
      // while a number between them is set off on both sides.
      if (first || !prev_text) out += ' ';
      out += std::get<std::string_view>(item);
      prev_text = true;
    } else {
      out += ' ';
      if (std::holds_alternative<std::int32_t>(item))
        std::snprintf(buf, sizeof buf, "%11d", static_cast<int>(std::get<std::int32_t>(item)));
      else
        std::snprintf(buf, sizeof buf, "%20lld", static_cast<long long>(std::get<std::int64_t>(item)));
      out += buf;
      prev_text = false;
    }
    first = false;
  }
  if (first) out = " ";
  return out;
}

void write_free_line(std::span<const FreeItem> items) {
  const std::string line = free_line(items);
  // Written by length and not as a printf format, so percent signs in the text come out unchanged.
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  // Flushed line by line, so that a line already written is not lost in the buffer if the process
  // ends abruptly.
  std::fflush(stdout);
}

}  // namespace hv::fmt
