// The value conversions of the typed data blocks between floating-point
// data and the narrower memory or file types: an 8-byte real to the
// nearest 4-byte real (ties to even, overflow to an infinity of the same
// sign, NaN kept), and a 4-byte or 8-byte real to a 4-byte integer (an
// 8-byte real first to the nearest 4-byte real, then rounded half away
// from zero). A value that no 4-byte integer holds (beyond the range, an
// infinity, a NaN) ends the run as a data error naming the header of the
// current read or write, or the copy that met it.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace hv::har {

// The nearest 4-byte real (IEEE round to nearest, ties to even).
inline float narrow_to_real4(double v) {
  constexpr double kMax = static_cast<double>(std::numeric_limits<float>::max());
  // Half a unit in the last place above the largest 4-byte real: from
  // there on the nearest value is the infinity (the tie goes to it too).
  constexpr double kOverflow = kMax + 0x1p103;
  if (std::isfinite(v) && std::fabs(v) > kMax) {
    const float big = std::fabs(v) >= kOverflow ? std::numeric_limits<float>::infinity()
                                                : std::numeric_limits<float>::max();
    return v < 0 ? -big : big;
  }
  return static_cast<float>(v);
}

// Whether the rounded value of v (half away from zero) fits a 4-byte
// integer; `out` receives it when it does.
inline bool round_fits_int4(float v, std::int32_t& out) {
  if (!std::isfinite(v)) return false;
  const double r = std::round(static_cast<double>(v));
  if (r < -2147483648.0 || r > 2147483647.0) return false;
  out = static_cast<std::int32_t>(r);
  return true;
}

// Stops the run: `v` cannot become a 4-byte integer. `caller` names the
// routine; the header of the current read or write (set_error_info) is
// named unless `in_copy` (a copy between arrays has no header).
[[noreturn]] void int4_conversion_stop(std::string_view caller, double v, bool in_copy);

// A 4-byte real to a 4-byte integer, rounded half away from zero.
inline std::int32_t real4_to_int4(float v, std::string_view caller, bool in_copy = false) {
  std::int32_t r = 0;
  if (!round_fits_int4(v, r)) int4_conversion_stop(caller, static_cast<double>(v), in_copy);
  return r;
}

// An 8-byte real to a 4-byte integer through its nearest 4-byte real.
inline std::int32_t real8_to_int4(double v, std::string_view caller, bool in_copy = false) {
  std::int32_t r = 0;
  if (!round_fits_int4(narrow_to_real4(v), r)) int4_conversion_stop(caller, v, in_copy);
  return r;
}

}  // namespace hv::har
