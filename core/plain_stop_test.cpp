// Tests of the plain stop: its text, the floating-point flag note and the
// exit status.
#include "core/plain_stop.h"

#include <gtest/gtest.h>

#include <cfenv>

namespace hv {
namespace {

TEST(PlainStopDeath, TextAndStatus) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(plain_stop("list is not initialized"), ::testing::ExitedWithCode(4), "^STOP list is not initialized\n$");
  EXPECT_EXIT(plain_stop(), ::testing::ExitedWithCode(4), "^$");
}

TEST(PlainStopDeath, RaisedFlagsAreNotedFirst) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::feclearexcept(FE_ALL_EXCEPT);
        std::feraiseexcept(FE_OVERFLOW | FE_DIVBYZERO);
        plain_stop("x");
      },
      ::testing::ExitedWithCode(4),
      "^Note: The following floating-point exceptions are signalling: IEEE_DIVIDE_BY_ZERO IEEE_OVERFLOW_FLAG\n"
      "STOP x\n$");
}

TEST(PlainStop, NoteListsFlagsInOrder) {
  std::feclearexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(plain_stop_flag_note(), "");
  std::feraiseexcept(FE_UNDERFLOW | FE_INVALID);
  EXPECT_EQ(plain_stop_flag_note(),
            "Note: The following floating-point exceptions are signalling: IEEE_INVALID_FLAG IEEE_UNDERFLOW_FLAG");
  std::feclearexcept(FE_ALL_EXCEPT);
}

}  // namespace
}  // namespace hv
