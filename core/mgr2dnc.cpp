// One real into a text field by a numeric edit form, left-adjusted.
#include "core/mgr2dnc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "core/callstack.h"
#include "core/format.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {
namespace {

constexpr char kName[] = "MGR2DNC";

[[noreturn]] void stop_with(std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(kName, errmes, prog_err_id);
  std::abort();
}

// The exponent part of the E family: "E" and a sign with `e` digits, or,
// without an exponent width, two digits up to 99 and three without the
// letter up to 999. Empty when the exponent does not fit.
std::optional<std::string> exponent_part(int expo, int e, char letter) {
  const char sign = expo < 0 ? '-' : '+';
  const std::string num = std::to_string(expo < 0 ? -expo : expo);
  if (e > 0) {
    if (static_cast<int>(num.size()) > e) return std::nullopt;
    return std::string(1, letter) + sign + std::string(static_cast<std::size_t>(e) - num.size(), '0') + num;
  }
  if (num.size() <= 2) return std::string(1, letter) + sign + (num.size() < 2 ? "0" : "") + num;
  if (num.size() == 3) return std::string(1, sign) + num;
  return std::nullopt;
}

// Right-adjusted in w columns, or w asterisks when it does not fit.
std::string fit_width(const std::string& s, int w) {
  if (static_cast<int>(s.size()) > w) return std::string(static_cast<std::size_t>(w), '*');
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

// `a` with `d` decimals, however many digits that takes.
std::string fixed_digits(double a, int d) {
  const int n = std::snprintf(nullptr, 0, "%.*f", d, a);
  std::string out(static_cast<std::size_t>(std::max(n, 0)) + 1, '\0');
  std::snprintf(out.data(), out.size(), "%.*f", d, a);
  out.resize(static_cast<std::size_t>(std::max(n, 0)));
  return out;
}

// Engineering form: an exponent divisible by 3 and 1 to 3 digits before the
// point.
std::string edit_engineering(double v, int w, int d, int e) {
  if (!std::isfinite(v)) return *fmt::format_real(v, "F" + std::to_string(w) + ".0");
  const double a = std::fabs(v);
  int expo = 0;
  std::string mant;
  if (a == 0.0) {
    mant = fixed_digits(0.0, d);
  } else {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17e", a);
    const int x = std::atoi(std::strchr(buf, 'e') + 1);
    expo = x >= 0 ? (x / 3) * 3 : -(((-x) + 2) / 3) * 3;
    for (int round = 0; round < 2; ++round) {
      mant = fixed_digits(a / std::pow(10.0, expo), d);
      if (mant.find('.') == std::string::npos ? mant.size() <= 3 : mant.find('.') <= 3) break;
      expo += 3;
    }
  }
  if (d == 0) mant += ".";
  const auto ex = exponent_part(expo, e, 'E');
  if (!ex) return std::string(static_cast<std::size_t>(w), '*');
  return fit_width((std::signbit(v) ? "-" : "") + mant + *ex, w);
}

// The written field of width w, or nullopt when the form cannot be written.
std::optional<std::string> edit(double v, const std::string& type, int w, int d, int e) {
  const std::string wd = std::to_string(w) + "." + std::to_string(d);
  const std::string ee = e > 0 ? "E" + std::to_string(e) : "";
  if (type == "F") return fmt::format_real(v, "F" + wd);
  if (type == "E" || type == "G") return fmt::format_real(v, type + wd + ee);
  if (type == "ES") return fmt::format_real(v, "1PE" + wd + ee);
  if (type == "D") {
    auto s = fmt::format_real(v, "E" + wd + ee);
    if (s) {
      const auto at = s->rfind('E');
      if (at != std::string::npos) (*s)[at] = 'D';
    }
    return s;
  }
  if (type == "EN") return edit_engineering(v, w, d, e);
  return std::nullopt;
}

}  // namespace

void mgr2dnc(double inreal, std::string_view formattype, std::int32_t nfieldwidth, std::int32_t ndecimal,
             std::int32_t nexponent, std::string& charstring, std::int32_t& lencharstring, std::string& errmes) {
  CallName cn(kName);
  if (static_cast<std::int64_t>(charstring.size()) < nfieldwidth)
    stop_with(errmes, "E-char string too small for field width");
  if (ndecimal + nexponent + 2 >= nfieldwidth) stop_with(errmes, "E-ndecimal+nexponents too big");
  const std::string type(tf_trim(formattype));
  if (type != "E" && type != "F" && type != "D" && type != "G" && type != "EN" && type != "ES")
    stop_with(errmes, "E-illegal formattype");
  const std::int32_t e = (type != "F" && nexponent > 0) ? nexponent : 0;
  const auto written = ndecimal < 0 ? std::nullopt : edit(inreal, type, nfieldwidth, ndecimal, e);
  if (!written) {
    // The edit text "(" type w "." d ")" cannot be written with: the
    // processor's internal-write failure.
    error_stop(kName, errmes, int_write_err_id, 5006);
    std::abort();
  }
  tf_assign(charstring, tf_trim_left(*written));
  const auto len = static_cast<std::int32_t>(tf_len_trim(charstring));
  if (len > nfieldwidth) stop_with(errmes, "E-charstring too long");
  lencharstring = len < 1 ? 1 : len;
}

namespace {
std::string figure(float value, std::int32_t ndecimal, std::string& errmes) {
  std::string field(10, ' ');
  std::int32_t len = 0;
  mgr2dnc(value, "F", 10, ndecimal, 0, field, len, errmes);
  return field.substr(0, static_cast<std::size_t>(len));
}
}  // namespace

std::string megabyte_figure(float value, std::string& errmes) {
  return figure(value, value < 10000.0f ? 2 : 1, errmes);
}

std::string megabyte_figure1(float value, std::string& errmes) { return figure(value, 1, errmes); }

}  // namespace hv
