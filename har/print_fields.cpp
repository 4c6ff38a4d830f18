// Row labels and the number fields of one printed row.
#include "har/print_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {
namespace {

// Turns one matrix row into text: wr2drs builds the label, wr2d1r_line appends the values to it,
// and wr2d1r sends the result to the output unit. The label carries an element name when
// wr2d_set_named accepts the set; that test has to come before wr2d_element_name, because it
// checks the set number against the tables. Real values pass through wr2d_real_field, which picks
// fixed_form or general_form by magnitude and field width. Nothing is kept between calls.
constexpr char kWr2drs[] = "WR2DRS";
constexpr char kWr2d1r[] = "WR2D1R";

void stop_in(const char* caller, std::string& errmes, std::string_view text, std::int32_t cls) {
  tf_set_message(errmes, text);
  error_stop(caller, errmes, cls);
}

// Exponent notation with no digits after "0.": the exponent alone tells
// the magnitude.
std::string exponent_only(double v, std::int32_t w) {
  std::int32_t expo = 0;
  if (v != 0.0) {
    char buf[64];
    // Rounding to one digit first lets a carry reach the exponent. 2.4e9 prints as "2e+09", and
    // the 1 added below moves it to the "0.d" scale, giving E+10; 9.6e9 rounds to "1e+10" and
    // gives E+11.
    std::snprintf(buf, sizeof buf, "%.0e", std::fabs(v));
    const char* e = std::strchr(buf, 'e');
    expo = (e != nullptr ? std::atoi(e + 1) : 0) + 1;
  }
  const std::int32_t ax = expo < 0 ? -expo : expo;
  const char sign = expo < 0 ? '-' : '+';
  std::string ex;
  if (ax <= 99) {
    ex = std::string("E") + sign + (ax < 10 ? "0" : "") + std::to_string(ax);
  } else if (ax <= 999) {
    ex = std::string("E") + sign + std::to_string(ax);
  } else {
    return std::string(static_cast<std::size_t>(w), '*');
  }
  std::string s = std::string(std::signbit(v) ? "-" : "") + "0." + ex;
  // The leading zero is given up before the number is: in width 7, -1.0e120 shrinks from
  // "-0.E+121" to "-.E+121". A text that is still too wide becomes w asterisks.
  if (static_cast<std::int32_t>(s.size()) > w) s = std::string(std::signbit(v) ? "-" : "") + "." + ex;
  if (static_cast<std::int32_t>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

// The general form of width w with d significant digits.
std::string general_form(double v, std::int32_t w, std::int32_t d) {
  if (d <= 0) return exponent_only(v, w);
  fmt::Descriptor g;
  g.kind = 'G';
  g.width = w;
  g.digits = d;
  return fmt::edit_real(v, g);
}

std::string fixed_form(double v, std::int32_t w, std::int32_t d) {
  fmt::Descriptor f;
  f.kind = 'F';
  f.width = w;
  f.digits = d;
  return fmt::edit_real(v, f);
}

}  // namespace

bool wr2d_set_named(bool usesei, std::int32_t stn, std::int32_t eln, std::int32_t mmnst, std::string_view stelst,
                    std::span<const std::int32_t> elad, std::string& errmes) {
  if (!usesei || stn <= 0 || eln != 0) return false;
  tstlei(stn, mmnst, "E 2 110", errmes);
  tstlei(mmnst, static_cast<std::int32_t>(std::min(stelst.size(), elad.size())), "E 2 120", errmes);
  return stelst[static_cast<std::size_t>(stn - 1)] == 'k';
}

const std::string& wr2d_element_name(std::int32_t stn, std::int32_t k, std::span<const std::int32_t> elad,
                                     std::int32_t mmel, std::span<const std::string> stel, const char* caller,
                                     std::string& errmes) {
  // The sum is formed in 64 bits so that a large table entry plus k cannot wrap before the range
  // test. With an entry of 1 and k = 3 the position is 3, read as stel[2]. The set number must
  // already have passed wr2d_set_named, which ties it to the size of elad.
  const std::int64_t p = static_cast<std::int64_t>(elad[static_cast<std::size_t>(stn - 1)]) + k - 1;
  const std::int64_t top = std::min<std::int64_t>(mmel, static_cast<std::int64_t>(stel.size()));
  if (k < 1 || p < 1 || p > top) stop_in(caller, errmes, "E-ROWINT problem", prog_err_id);
  return stel[static_cast<std::size_t>(p - 1)];
}

void wr2drs(std::string& rowst, std::int32_t rowint, std::int32_t stn1, std::int32_t eln1, bool usesei,
            std::int32_t mmnst, std::string_view stelst, std::span<const std::int32_t> elad, std::int32_t mmel,
            std::span<const std::string> stel, std::string& errmes) {
  CallName cn(kWr2drs);
  if (rowint <= 0) {
    stop_in(kWr2drs, errmes, "E-ROWINT problem", prog_err_id);
    return;
  }
  rowst.assign(static_cast<std::size_t>(lrowlb), ' ');
  if (wr2d_set_named(usesei, stn1, eln1, mmnst, stelst, elad, errmes)) {
    // A blank, the number in 3 characters (all its digits from 1000 on), a
    // blank, and the element name in the rest of the label.
    std::string number = std::to_string(rowint);
    if (number.size() < 3) number.insert(0, 3 - number.size(), ' ');
    const std::string& name = wr2d_element_name(stn1, rowint, elad, mmel, stel, kWr2drs, errmes);
    // The name gets what the number leaves: 12 characters for row 7, 11 for row 1000. A 32-bit
    // number has at most 10 digits, so at least 5 characters remain and the label stays 17 long.
    std::string field(static_cast<std::size_t>(lrowlb) - 2 - number.size(), ' ');
    hvptcs('l', std::string_view(name).substr(0, 12), field, errmes);
    rowst = " " + number + " " + field;
  } else {
    const std::string number = rowint > 99999 ? std::string("*****") : std::to_string(rowint);
    // The last digit lands in the tenth character whatever the length: "7" goes to offset 9,
    // "99999" to offset 5. The five asterisks keep larger numbers within the same columns.
    rowst.replace(10 - number.size(), number.size(), number);
  }
}

std::string wr2d_real_field(double v, std::int32_t ndec, std::int32_t valwid) {
  // The limits of fixed notation, in single precision.
  const std::int32_t k = valwid - ndec - 1;
  // k counts the places left of the point, sign included. For valwid 9 and ndec 2, k is 6 and fmax
  // 999999; fmin is a tenth of that, -99999.9, because the minus sign takes one place.
  const float fmax = std::pow(10.0f, static_cast<float>(k)) - 1.0f;
  const float fmin = -(0.1f * fmax);
  const float maxsmallpos = fmax > 0.0f ? 10.0f / fmax : HUGE_VALF;
  const float maxsmallneg = -3.0f * maxsmallpos;
  const bool zero = v == 0.0;
  if (zero) v = 0.0;  // no sign on a negative zero
  // Zero also meets the last condition, so it is written in the general form, and the marking step
  // below depends on that layout.
  const bool general = v >= static_cast<double>(fmax) || v <= static_cast<double>(fmin) ||
                       std::fabs(v) <= std::fabs(static_cast<double>(maxsmallneg));
  std::string field = general ? general_form(v, valwid, ndec) : fixed_form(v, valwid, ndec);
  // The blank must be there before the zero mark is set: zero without decimals fills width 9 as "
  // 0.E+00", and the star then takes the place of this blank.
  field += ' ';
  if (zero) {
    // The final "0" becomes "*"; with fewer than two decimals the text has
    // no final "0" and the mark follows it.
    const std::size_t last = field.find_last_not_of(' ');
    if (last != std::string::npos) {
      if (ndec >= 2)
        field[last] = '*';
      else
        field[last + 1] = '*';
    }
  }
  return field;
}

std::string wr2d1r_line(std::string_view dtype, std::int32_t ndec, std::int32_t valwid, std::string_view rowst,
                        std::int32_t mmval, std::span<const float> rval, std::span<const std::int64_t> ival,
                        std::span<const double> dval, std::int32_t nval, std::string& errmes) {
  if (valwid > 39) stop_in(kWr2d1r, errmes, "E-VALWID problem", prog_err_id);
  const std::string_view dt = tf_trim(dtype);
  if (dt != "r" && dt != "d" && dt != "i") {
    stop_in(kWr2d1r, errmes, "E-Unexpected DTYPE: " + std::string(dtype), prog_err_id);
    return {};
  }
  const std::size_t have = dt == "r" ? rval.size() : dt == "i" ? ival.size() : dval.size();
  // Together these two tests give nval <= mmval <= have, so the loop indexes stay inside the span
  // that dt selects. The other two spans may be empty.
  tstlei(nval, mmval, "E 1 110", errmes);
  tstlei(mmval, static_cast<std::int32_t>(have), "E 1 120", errmes);
  std::string line(rowst);
  fmt::Descriptor iw;
  iw.kind = 'I';
  iw.width = valwid;
  for (std::int32_t i = 0; i < nval; ++i) {
    // Last character of the value's text, counted from 1.
    const std::int64_t end = static_cast<std::int64_t>(rowst.size()) + static_cast<std::int64_t>(i) * (valwid + 1) + valwid;
    // Tested before the value is appended. With a 17-character label and width 9 the 18th value
    // ends at character 196 and is accepted; the 19th would end at 206 and stops the run.
    if (end >= kRowLineLength) {
      stop_in(kWr2d1r, errmes, "E-TMPLIN too short", prog_err_id);
      return {};
    }
    const std::size_t at = static_cast<std::size_t>(i);
    if (dt == "i") {
      line += fmt::edit_int(ival[at], iw);
      line += ' ';
    } else {
      line += wr2d_real_field(dt == "r" ? static_cast<double>(rval[at]) : dval[at], ndec, valwid);
    }
  }
  const std::size_t len = tf_len_trim(line);
  if (len == 0) return std::string(" ");
  line.resize(len);
  return line;
}

void wr2d1r(std::string_view dtype, std::int32_t lout, std::int32_t ndec, std::int32_t valwid, std::string_view rowst,
            std::int32_t mmval, std::span<const float> rval, std::span<const std::int64_t> ival,
            std::span<const double> dval, std::int32_t nval, std::string& errmes) {
  CallName cn(kWr2d1r);
  const std::string line = wr2d1r_line(dtype, ndec, valwid, rowst, mmval, rval, ival, dval, nval, errmes);
  hv_to_out('u', lout, line);
}

}  // namespace hv
