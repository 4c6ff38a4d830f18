// Conversions of values between memory types and file types: integers to
// the nearest 4-byte real, reals widened exactly or narrowed to the nearest
// 4-byte real, reals to integers rounded half away from zero (an 8-byte
// real first narrowed to a 4-byte real). A NaN becomes 0 and values beyond
// the 4-byte integer range the nearest end of the range.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace hv::har {

inline float to_real4(std::int32_t v) { return static_cast<float>(v); }
inline float to_real4(double v) { return static_cast<float>(v); }
inline double to_real8(float v) { return static_cast<double>(v); }
inline double to_real8(std::int32_t v) { return static_cast<double>(v); }

inline std::int32_t round_to_int4(float v) {
  if (std::isnan(v)) return 0;
  const double r = std::round(static_cast<double>(v));  // half away from zero
  if (r >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(r);
}
inline std::int32_t round_to_int4(double v) { return round_to_int4(static_cast<float>(v)); }

}  // namespace hv::har
