// Tests of the machine constants against the limits of the number types,
// and of the stop for a constant outside the table.
#include "sim/fx05.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

#include "core/plain_stop.h"
#include "core/testing_child.h"

namespace hv {
namespace {

// The stored constants lie next to the limits of the types they describe.
TEST(Fx05Test, ConstantsDescribeTheNumberTypes) {
  const float e1 = fx05a(1), e2 = fx05a(2);
  EXPECT_GT(1.0f + e1, 1.0f);
  EXPECT_GT(e1, FLT_EPSILON);
  EXPECT_NEAR(e1, FLT_EPSILON, 1e-4 * FLT_EPSILON);
  EXPECT_LT(1.0f - e2, 1.0f);
  EXPECT_NEAR(e2, FLT_EPSILON / 2, 1e-4 * FLT_EPSILON);
  EXPECT_EQ(fx05a(3), std::numeric_limits<float>::denorm_min());
  EXPECT_NEAR(fx05a(4), FLT_MIN, 1e-4 * FLT_MIN);
  EXPECT_LE(fx05a(5), FLT_MAX);
  EXPECT_NEAR(fx05a(5), FLT_MAX, 1e-4 * FLT_MAX);
  EXPECT_NEAR(fx05ad(1), DBL_EPSILON, 1e-13 * DBL_EPSILON);
  EXPECT_NEAR(fx05ad(2), DBL_EPSILON / 2, 1e-13 * DBL_EPSILON);
  EXPECT_EQ(fx05ad(3), std::numeric_limits<double>::denorm_min());
  EXPECT_NEAR(fx05ad(4), DBL_MIN, 1e-13 * DBL_MIN);
  EXPECT_LE(fx05ad(5), DBL_MAX);
  EXPECT_NEAR(fx05ad(5), DBL_MAX, 1e-13 * DBL_MAX);
}

// A number outside the table: one line on standard output, a plain stop.
TEST(Fx05Test, OutOfRangeStops) {
  struct Case {
    const char* tag;
    bool dbl;
    std::int32_t inum;
    const char* line;
  } cases[] = {
      {"six", false, 6, " INUM =  6 OUT OF RANGE IN FX05A. EXECUTION TERMINATED.\n"},
      {"zero", false, 0, " INUM =  0 OUT OF RANGE IN FX05A. EXECUTION TERMINATED.\n"},
      {"wide", true, -1000, " INUM =*** OUT OF RANGE IN FX05AD. EXECUTION TERMINATED.\n"},
  };
  for (const Case& c : cases) {
    HV_EXPECT_EXIT_CAPTURED(
        {
          if (c.dbl) {
            fx05ad(c.inum);
          } else {
            fx05a(c.inum);
          }
        },
        kPlainStopStatus, c.tag);
    EXPECT_EQ(testing_child::read_captured(c.tag).out, c.line) << c.tag;
  }
}

}  // namespace
}  // namespace hv
