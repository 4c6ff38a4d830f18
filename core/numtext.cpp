// Number and text conversion: integer texts, the unsigned-integer
// recogniser, the free-form readers, integer widths, the fixed-width real
// form, numbers and ranges appended to a line, texts fitted into fields with
// ".." cuts, and the decoding of coded check results.
#include "core/numtext.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "sys/platform_params.h"
#include "sys/creation.h"

namespace hv {

namespace {

constexpr char kHvaitc[] = "HVAITC";
constexpr char kHvistc[] = "HVISTC";
constexpr char kHvctip2[] = "HVCTIP2";
constexpr char kHvctip[] = "HVCTIP";
constexpr char kHvcti8p[] = "HVCTI8P";
constexpr char kHvalldg[] = "HVALLDG";
constexpr char kHvi8toi4[] = "HVI8ToI4";
constexpr char kHvtoobigtoa[] = "HVTooBigToA";
constexpr char kHvptcs2[] = "HVPTCS2";
constexpr char kHvptcs[] = "HVPTCS";

constexpr std::string_view kNegativeNotAllowed = "E-At line __LINE__: Negative integer not allowed in hvpitc ";
constexpr std::string_view kNotLongEnough = "E-At line __LINE__: input character string not long enough";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Stops the run with `msg` after putting it into the message argument.
void stop_with(std::string& errmes, std::string_view caller, std::string_view msg, std::int32_t cls) {
  tf_set_message(errmes, msg);
  error_stop(caller, msg, cls);
}

// Decimal digits of a non-negative value, grouped by "," when asked.
std::string digits_of(std::uint64_t v, bool usecomma) {
  std::string out;
  int n = 0;
  do {
    if (usecomma && n > 0 && n % 3 == 0) out.push_back(',');
    out.push_back(static_cast<char>('0' + v % 10));
    v /= 10;
    ++n;
  } while (v != 0);
  std::reverse(out.begin(), out.end());
  return out;
}

// Puts the digits into the field (left-adjusted) or stops when it is short.
void place_digits(const std::string& digits, std::string& ch, std::int32_t& length, std::string& errmes,
                  std::string_view caller) {
  length = static_cast<std::int32_t>(digits.size());
  tf_assign(ch, digits);
  if (ch.size() < digits.size()) stop_with(errmes, caller, kNotLongEnough, prog_err_id);
}

// Writes `text` into `line` from the 1-based position `pos`, never beyond
// the end of the field.
void put_at(std::string& line, std::int32_t pos, std::string_view text) {
  for (std::size_t k = 0; k < text.size(); ++k) {
    const std::int64_t p = static_cast<std::int64_t>(pos) + static_cast<std::int64_t>(k);
    if (p >= 1 && p <= static_cast<std::int64_t>(line.size())) line[static_cast<std::size_t>(p - 1)] = text[k];
  }
}

// ---- the free-form item ------------------------------------------------------

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool ends_item(char c) { return is_blank(c) || c == ',' || c == '/'; }

// The first item of a field with a repeat count "r*" removed. Returns
// null_value for an empty item (leading separator, "r*" alone) and error for
// a blank field (end of the record) or a bad repeat count.
FreeReadStatus first_item(std::string_view field, std::string_view& item, bool& at_end) {
  at_end = false;
  std::size_t i = 0;
  while (i < field.size() && is_blank(field[i])) ++i;
  if (i == field.size()) {
    at_end = true;
    return FreeReadStatus::error;
  }
  if (field[i] == ',' || field[i] == '/') return FreeReadStatus::null_value;
  std::size_t j = i;
  while (j < field.size() && !ends_item(field[j])) ++j;
  item = field.substr(i, j - i);
  const std::size_t star = item.find('*');
  if (star != std::string_view::npos) {
    const std::string_view count = item.substr(0, star);
    if (count.empty() || !std::all_of(count.begin(), count.end(), is_digit)) return FreeReadStatus::error;
    if (std::all_of(count.begin(), count.end(), [](char c) { return c == '0'; })) return FreeReadStatus::error;
    item = item.substr(star + 1);
    if (item.empty()) return FreeReadStatus::null_value;
  }
  return FreeReadStatus::ok;
}

}  // namespace

FreeReadStatus free_read_int(std::string_view field, std::int64_t& value) {
  std::string_view item;
  bool at_end = false;
  const FreeReadStatus st = first_item(field, item, at_end);
  if (st != FreeReadStatus::ok) return st;
  std::size_t i = 0;
  bool negative = false;
  if (item[0] == '+' || item[0] == '-') {
    negative = item[0] == '-';
    i = 1;
  }
  if (i == item.size()) return FreeReadStatus::error;
  std::uint64_t mag = 0;
  const std::uint64_t limit = negative ? (std::uint64_t{1} << 63) : static_cast<std::uint64_t>(INT64_MAX);
  for (; i < item.size(); ++i) {
    if (!is_digit(item[i])) return FreeReadStatus::error;
    const std::uint64_t d = static_cast<std::uint64_t>(item[i] - '0');
    if (mag > (limit - d) / 10) return FreeReadStatus::error;
    mag = mag * 10 + d;
  }
  value = negative ? static_cast<std::int64_t>(0 - mag) : static_cast<std::int64_t>(mag);
  return FreeReadStatus::ok;
}

FreeReadStatus free_read_real(std::string_view field, double& value, bool single) {
  std::string_view item;
  bool at_end = false;
  const FreeReadStatus st = first_item(field, item, at_end);
  if (st != FreeReadStatus::ok) return st;
  // sign? digits [. digits] (at least one digit) [exponent]; the exponent is
  // a letter E or D with an optional sign, or a sign alone, then digits.
  std::string text;
  std::size_t i = 0;
  if (item[i] == '+' || item[i] == '-') text.push_back(item[i++]);
  int mantissa_digits = 0;
  while (i < item.size() && is_digit(item[i])) {
    text.push_back(item[i++]);
    ++mantissa_digits;
  }
  if (i < item.size() && item[i] == '.') {
    text.push_back(item[i++]);
    while (i < item.size() && is_digit(item[i])) {
      text.push_back(item[i++]);
      ++mantissa_digits;
    }
  }
  if (mantissa_digits == 0) return FreeReadStatus::error;
  if (i < item.size()) {
    const char c = item[i];
    if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
      ++i;
    } else if (c != '+' && c != '-') {
      return FreeReadStatus::error;
    }
    text.push_back('e');
    if (i < item.size() && (item[i] == '+' || item[i] == '-')) text.push_back(item[i++]);
    if (i == item.size()) return FreeReadStatus::error;
    while (i < item.size()) {
      if (!is_digit(item[i])) return FreeReadStatus::error;
      text.push_back(item[i++]);
    }
  }
  errno = 0;
  if (single) {
    const float f = std::strtof(text.c_str(), nullptr);
    if (std::isinf(f)) return FreeReadStatus::error;
    value = f;
  } else {
    const double d = std::strtod(text.c_str(), nullptr);
    if (std::isinf(d)) return FreeReadStatus::error;
    value = d;
  }
  return FreeReadStatus::ok;
}

namespace {

// The list-directed integer read of the file layer: a blank field or a bad
// item ends the run.
void read_int_or_stop(std::string_view field, std::int64_t& value, std::string& errmes, std::string_view caller) {
  std::string_view item;
  bool at_end = false;
  if (first_item(field, item, at_end) == FreeReadStatus::error && at_end) {
    stop_with(errmes, caller, "E-End of file during internal read", user_err_id);
    return;
  }
  if (free_read_int(field, value) == FreeReadStatus::error) {
    stop_with(errmes, caller, "E-Bad integer for item 1 in list input", user_err_id);
  }
}

// "max int" of the platform parameters, as text.
std::string max_int_text(std::string& errmes) {
  std::string m(128, ' ');
  std::int32_t len = 0;
  hvbnfc("max int", m, len, errmes);
  return std::string(tf_trim(m));
}

}  // namespace

// ---- integer to text ---------------------------------------------------------

void hvpitc(std::int32_t posint, std::string& ch, std::int32_t& length, std::string& errmes) {
  if (posint < 0) {
    stop_with(errmes, "HVPITC", kNegativeNotAllowed, prog_err_id);
    return;
  }
  place_digits(digits_of(static_cast<std::uint64_t>(posint), false), ch, length, errmes, "HVPITC");
}

void hvpi8tc(std::int64_t posint, bool usecomma, std::string& ch, std::int32_t& length, std::string& errmes) {
  if (posint < 0) {
    stop_with(errmes, "HVPI8TC", kNegativeNotAllowed, prog_err_id);
    return;
  }
  place_digits(digits_of(static_cast<std::uint64_t>(posint), usecomma), ch, length, errmes, "HVPI8TC");
}

namespace {

// A sign in the first position and the digits of the magnitude after it.
void signed_text(char sign, std::int32_t value, std::string& ch, std::int32_t& length, std::string& errmes) {
  const std::int64_t mag = value < 0 ? -static_cast<std::int64_t>(value) : value;
  std::string rest(ch.empty() ? 0 : ch.size() - 1, ' ');
  if (value < 0 && value != INT32_MIN) {
    hvpitc(static_cast<std::int32_t>(mag), rest, length, errmes);
  } else {
    hvpi8tc(mag, false, rest, length, errmes);
  }
  ch.assign(ch.size(), ' ');
  if (!ch.empty()) {
    ch[0] = sign;
    ch.replace(1, rest.size(), rest);
  }
  length += 1;
}

}  // namespace

void hvaitc(std::int32_t value, std::string& ch, std::int32_t& length, std::string& errmes) {
  CallName cn(kHvaitc);
  if (value < 0) {
    signed_text('-', value, ch, length, errmes);
  } else {
    hvpitc(value, ch, length, errmes);
  }
}

void hvistc(std::int32_t value, std::string& ch, std::int32_t& lchar, std::string& errmes) {
  CallName cn(kHvistc);
  signed_text(value < 0 ? '-' : '+', value, ch, lchar, errmes);
}

// ---- text to integer and real ------------------------------------------------

void hvctip2(std::string_view chstr, bool& alldigits, bool& okbuttoolarge, std::string& mess, std::int32_t& value,
             std::string& errmes) {
  CallName cn(kHvctip2);
  okbuttoolarge = false;
  value = -1;
  mess.assign(mess.size(), ' ');
  const std::size_t n = std::max<std::size_t>(1, tf_len_trim(chstr));
  for (std::size_t k = 0; k < n; ++k) {
    const char c = k < chstr.size() ? chstr[k] : ' ';
    if (!is_digit(c)) {
      alldigits = false;
      tf_assign(mess, std::string("found ") + c + " which is not a digit");
      return;
    }
  }
  alldigits = true;
  const std::string m = max_int_text(errmes);
  bool toolarge = false;
  if (n >= m.size()) {
    double mreal = 0.0;
    double creal = 0.0;
    if (free_read_real(m, mreal, true) != FreeReadStatus::ok) {
      stop_with(errmes, "HVCTIP2", "E-Error converting MaxInt to real", prog_err_id);
      return;
    }
    if (free_read_real(chstr, creal, true) != FreeReadStatus::ok || creal > mreal) toolarge = true;
  }
  if (!toolarge) {
    std::int32_t v = 0;
    hvchti(chstr.substr(0, n), v, errmes);
    if (v < 0) {
      toolarge = true;
    } else {
      value = v;
    }
  }
  if (toolarge) {
    okbuttoolarge = true;
    tf_assign(mess, "largest integer allowed is " + m);
  }
}

void hvctip(std::string_view chstr, bool& isint, std::int32_t& value, std::string& errmes) {
  CallName cn(kHvctip);
  bool alldigits = false;
  bool toolarge = false;
  std::string mess(128, ' ');
  hvctip2(chstr, alldigits, toolarge, mess, value, errmes);
  isint = alldigits && !toolarge;
  if (!isint) value = -1;
}

void hvcti8p(std::string_view chstr, bool& isinti8, std::int64_t& inti8, std::string& errmes) {
  CallName cn(kHvcti8p);
  inti8 = 0;
  isinti8 = false;
  bool all = false;
  hvalldg(chstr, all, errmes);
  if (!all) return;
  hvchti8(chstr, inti8, errmes);
  isinti8 = true;
}

void hvalldg(std::string_view thisstring, bool& arealldigits, std::string& /*errmes*/) {
  CallName cn(kHvalldg);
  const std::size_t n = std::max<std::size_t>(1, tf_len_trim(thisstring));
  arealldigits = true;
  for (std::size_t k = 0; k < n; ++k) {
    if (k >= thisstring.size() || !is_digit(thisstring[k])) {
      arealldigits = false;
      return;
    }
  }
}

void hvchti(std::string_view char1, std::int32_t& int1, std::string& errmes) {
  std::int64_t v = static_cast<std::int64_t>(int1);
  read_int_or_stop(char1, v, errmes, "HVCHTI");
  // The low 32 bits as a signed 4-byte integer.
  int1 = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) & 0xFFFFFFFFu));
  if (int1 < 0) {
    tf_set_message(errmes, "E-Character is not a digit");
    peretm("HVCHTI", errmes);
  }
}

void hvchti8(std::string_view char1, std::int64_t& int8, std::string& errmes) {
  read_int_or_stop(char1, int8, errmes, "HVCHTI8");
  if (int8 < 0) {
    tf_set_message(errmes, "E-Character is not a digit");
    peretm("HVCHTI8", errmes);
  }
}

void hvchtr(std::string_view ch, bool& isok, float& value, std::string& /*errmes*/) {
  // Both reads of the field give the same outcome: a value that differs from
  // one of the two presets, or none (blank field, leading separator, error).
  double v = 0.0;
  isok = free_read_real(ch, v, true) == FreeReadStatus::ok;
  value = isok ? static_cast<float>(v) : 2.0f;
}

void hvchtdbl(std::string_view ch, bool& isok, double& value, std::string& /*errmes*/) {
  double v = 0.0;
  isok = free_read_real(ch, v, false) == FreeReadStatus::ok;
  value = isok ? v : 2.0;
}

// ---- integer widths and sizes ------------------------------------------------

void hvi8toi4(std::int64_t inti8, std::int32_t& inti4, std::string& errmes) {
  CallName cn(kHvi8toi4);
  std::int64_t m = 0;
  free_read_int(max_int_text(errmes), m);
  if (inti8 < -m) {
    stop_with(errmes, "HVI8ToI4", "E-IntI8 is too small", prog_err_id);
    return;
  }
  if (inti8 > m) {
    stop_with(errmes, "HVI8ToI4", "E-IntI8 is too large", prog_err_id);
    return;
  }
  inti4 = static_cast<std::int32_t>(inti8);
}

std::int64_t hvinti8(std::int32_t inti4, std::string& /*errmes*/) { return inti4; }

void hvtoobigtoa(std::int64_t totalsizebytes, std::string_view /*datatp1*/, bool& sizetoobig,
                 std::int64_t& maxsizeallowed, std::string& errmes) {
  CallName cn(kHvtoobigtoa);
  sizetoobig = false;
  maxsizeallowed = 0;
  // The 32-bit builds "LF95", "IF32" and "GF32" limit one allocation.
  std::string cmpile(6, ' ');
  hvccmp(cmpile, errmes);
  const bool limited = cmpile == "LF95  " || cmpile == "IF32  " || cmpile == "GF32  ";
  if (limited) {
    maxsizeallowed = 1800000000;
    sizetoobig = totalsizebytes > 1800000000;
  }
}

// ---- reals, lines and fields -------------------------------------------------

void rtoch(float real, std::int32_t ndec, std::string& ch, std::string& errmes) {
  ch.assign(ch.size(), ' ');
  const std::int32_t len = static_cast<std::int32_t>(ch.size());
  if (len <= ndec + 2) {
    stop_with(errmes, "RTOCH ", "E-NDEC too large", user_err_id);
    return;
  }
  if (ndec < 0) {
    stop_with(errmes, "RTOCH ", "E-NDEC too small", user_err_id);
    return;
  }
  const std::int32_t w = len - 1;
  if (real == 0.0f) {
    put_at(ch, w - ndec - 1, "0");
    put_at(ch, w - ndec, ".");
    put_at(ch, w - ndec + 1, std::string(static_cast<std::size_t>(ndec), '0'));
    ch[static_cast<std::size_t>(len - 1)] = '*';
    return;
  }
  const double v = real;
  const bool fixed = (v > 0.0 && v < 0.95 * std::pow(10.0, w - ndec - 1)) ||
                     (v < 0.0 && -v < 0.95 * std::pow(10.0, w - ndec - 2));
  std::string format = "(F" + std::to_string(w) + "." + std::to_string(ndec) + ")";
  if (!fixed) format[1] = 'E';
  const std::optional<std::string> text = fmt::format_real(v, format);
  if (text && static_cast<std::int32_t>(text->size()) == w) {
    ch.replace(0, static_cast<std::size_t>(w), *text);
  } else {
    ch[0] = v > 0.0 ? '+' : '-';
    for (std::int32_t p = 2; p <= w; ++p) ch[static_cast<std::size_t>(p - 1)] = '*';
  }
}

void prnumc(std::int32_t number, std::int32_t which, std::int32_t width, std::int32_t& chleft, std::string& line,
            bool& isroom, std::string& errmes) {
  if (which == 1 && chleft < width) {
    if (chleft > 1) {
      put_at(line, width - chleft + 1, ", ");
      chleft -= 2;
    } else if (chleft == 1) {
      put_at(line, width, ",");
      chleft = 0;
    } else {
      isroom = false;
      return;
    }
  }
  std::string digits(20, ' ');
  std::int32_t nd = 0;
  hvpitc(number, digits, nd, errmes);
  if (nd < chleft) {
    put_at(line, width - chleft + 1, std::string_view(digits).substr(0, static_cast<std::size_t>(nd)));
    chleft -= nd;
    isroom = true;
  } else {
    isroom = false;
  }
}

void prdshc(std::int32_t num1, std::int32_t num2, std::int32_t width, std::int32_t& chleft, std::string& line,
            bool& isroom, std::string& errmes) {
  std::string buf(20, ' ');
  std::int32_t nd1 = 0;
  std::int32_t nd2 = 0;
  hvpitc(num1, buf, nd1, errmes);
  hvpitc(num2, buf, nd2, errmes);
  const std::int32_t need = 4 + nd1 + nd2 + (chleft < width ? 2 : 0);
  if (need > chleft) {
    if (chleft != width - 1 && chleft > 0) {
      put_at(line, width - chleft + 1, ",");
      chleft -= 1;
    }
    isroom = false;
    return;
  }
  prnumc(num1, 1, width, chleft, line, isroom, errmes);
  if (!isroom || chleft <= 2) {
    stop_with(errmes, "PRDSHC", "E-Expected room", prog_err_id);
    return;
  }
  put_at(line, width - chleft + 1, " - ");
  chleft -= 3;
  prnumc(num2, 2, width, chleft, line, isroom, errmes);
  if (!isroom) {
    stop_with(errmes, "PRDSHC", "E-Expected room", prog_err_id);
    return;
  }
  isroom = true;
}

void hvptcs2(char posch, std::string_view incs, std::string& outcs, char posellipsis, std::string& errmes) {
  CallName cn(kHvptcs2);
  const std::int32_t width = static_cast<std::int32_t>(outcs.size());
  if (width <= 2) {
    stop_with(errmes, "HVPTCS2", "E-WIDTH too small", prog_err_id);
    return;
  }
  const std::int32_t len = std::max<std::int32_t>(1, static_cast<std::int32_t>(tf_len_trim(incs)));
  // Character positions 1..len of the input, blank beyond its end.
  auto part = [&](std::int32_t from, std::int32_t to) {
    std::string s;
    for (std::int32_t p = from; p <= to; ++p) {
      s.push_back(p >= 1 && p <= static_cast<std::int32_t>(incs.size()) ? incs[static_cast<std::size_t>(p - 1)]
                                                                         : ' ');
    }
    return s;
  };
  if (len <= width) {
    switch (posch) {
      case 'l':
        tf_assign(outcs, incs);
        break;
      case 'c':
        outcs.assign(outcs.size(), ' ');
        put_at(outcs, (width - len) / 2 + 1, part(1, len));
        break;
      case 'r':
        outcs.assign(outcs.size(), ' ');
        put_at(outcs, width - len + 1, part(1, len));
        break;
      default:
        stop_with(errmes, "HVPTCS2", "E-Unexpected POSCH", prog_err_id);
        break;
    }
    return;
  }
  switch (posellipsis) {
    case 'l':
      outcs = ".." + part(len - width + 3, len);
      break;
    case 'r':
      outcs = part(1, width - 2) + "..";
      break;
    case 'c': {
      const std::int32_t head = (width - 2 + 1) / 2;
      const std::int32_t tail = (width - 2) / 2;
      outcs = part(1, head) + ".." + part(len - tail + 1, len);
      break;
    }
    case 'd': {
      const std::size_t dot = incs.substr(0, static_cast<std::size_t>(len)).find('.');
      if (dot == std::string_view::npos) break;
      const std::int32_t p = static_cast<std::int32_t>(dot) + 1;
      const std::int32_t k = len - p;
      // Too few decimals to keep, or too many to fit beside "..": unchanged.
      if (k <= 2 || width - k - 3 < 0) break;
      outcs = part(1, width - k - 3) + ".." + part(p, len);
      break;
    }
    default:
      break;
  }
}

void hvptcs(char posch, std::string_view incs, std::string& outcs, std::string& errmes) {
  CallName cn(kHvptcs);
  hvptcs2(posch, incs, outcs, 'r', errmes);
}

void dcdev(std::string_view errval, std::string& errmes) {
  const std::size_t n = errval.size();
  if (n == 0) return;
  std::string msg;
  if (n == 1) {
    msg = std::string(errval);
  } else if (n <= 3) {
    msg = std::string(1, errval[0]) + "- TYPE:" + std::string(errval.substr(1));
  } else {
    msg = std::string(1, errval[0]) + "--TYPE:" + std::string(errval.substr(1, 2)) + "  POSITION:" +
          std::string(errval.substr(3));
  }
  tf_set_message(errmes, msg);
}

}  // namespace hv
