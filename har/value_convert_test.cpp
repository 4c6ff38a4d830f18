// Tests of the value conversions: narrowing to the nearest 4-byte real and
// rounding to 4-byte integers, with the values that no integer holds.
#include "har/value_convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "har/har_test_support.h"
#include "har/record_checks.h"

namespace hv::har {
namespace {

TEST(ValueConvert, NarrowingToTheNearestReal4) {
  const float fmax = std::numeric_limits<float>::max();
  const float inf = std::numeric_limits<float>::infinity();
  const double half_ulp_max = 0x1p103;  // half a unit in the last place of fmax
  struct Case {
    double in;
    float want;
  } cases[] = {
      {1.0e300, inf},
      {-1.0e300, -inf},
      {static_cast<double>(fmax), fmax},
      {static_cast<double>(fmax) + half_ulp_max, inf},        // the tie goes to the infinity
      {static_cast<double>(fmax) + half_ulp_max / 2, fmax},   // below the tie
      {-(static_cast<double>(fmax) + half_ulp_max / 2), -fmax},
      {1.0 + 0x1p-24, 1.0f},                                   // tie to even
      {1.0 + 3 * 0x1p-24, 1.0f + 0x1p-22f},                    // tie to even, upwards
      {0x1p-149, 0x1p-149f},                                   // smallest subnormal kept
      {1.5 * 0x1p-149, 0x1p-148f},
      {0.1, 0.1f},
  };
  for (const Case& c : cases) EXPECT_EQ(narrow_to_real4(c.in), c.want) << c.in;
  // Below half the smallest subnormal: a zero of the same sign.
  EXPECT_EQ(narrow_to_real4(1.0e-50), 0.0f);
  EXPECT_FALSE(std::signbit(narrow_to_real4(1.0e-50)));
  EXPECT_TRUE(std::signbit(narrow_to_real4(-1.0e-50)));
  EXPECT_TRUE(std::signbit(narrow_to_real4(-0x1p-150)));  // the tie goes to the even zero
  EXPECT_TRUE(std::isnan(narrow_to_real4(std::nan(""))));
}

TEST(ValueConvert, RoundingToInt4) {
  struct F {
    float in;
    std::int32_t want;
  } reals[] = {
      {2.5f, 3},  {-2.5f, -3}, {2.4999998f, 2}, {0.5f, 1}, {-0.5f, -1}, {2.7f, 3}, {-2.7f, -3},
      {-0.0f, 0}, {2147483520.0f, 2147483520},  // the largest 4-byte real below 2^31
      {-2147483648.0f, -2147483647 - 1},
  };
  for (const F& c : reals) EXPECT_EQ(real4_to_int4(c.in, "t"), c.want) << c.in;
  struct D {
    double in;
    std::int32_t want;
  } doubles[] = {
      {0.49999999999999994, 1},  // its nearest 4-byte real is 0.5
      {16777217.0, 16777216},    // 2^24 + 1 has no 4-byte real
      {1.5, 2},
      {-1.5, -2},
      {0.3, 0},
  };
  for (const D& c : doubles) EXPECT_EQ(real8_to_int4(c.in, "t"), c.want) << c.in;
}

TEST(ValueConvert, ValuesNoIntegerHoldsStopNamingTheHeader) {
  testing_child::start_run_state();
  rw_error_state().headname = str("\"ABCD\"");
  HAR_EXPECT_STOP(real4_to_int4(3.0e9f, "read_header_r_i_full"), 1, "(header \"ABCD\")");
  HAR_EXPECT_STOP(real4_to_int4(std::numeric_limits<float>::quiet_NaN(), "r"), 1,
                  "E-Value NaN cannot be held as a 4-byte integer");
  HAR_EXPECT_STOP(real4_to_int4(-std::numeric_limits<float>::infinity(), "r"), 1, "-Infinity");
  // 2147483647 as a double becomes the 4-byte real 2^31, beyond the range.
  HAR_EXPECT_STOP(real8_to_int4(2147483647.0, "read_header_d_i_full"), 1, "E-Value 2147483647");
  HAR_EXPECT_STOP(real8_to_int4(1.0e300, "copy_Header_d_i", true), 1, "ROUTINE:copy_Header_d_i");
}

}  // namespace
}  // namespace hv::har
