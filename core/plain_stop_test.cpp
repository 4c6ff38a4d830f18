// Tests of the plain stop: its text, the floating-point flag note and the
// exit status.
#include "core/plain_stop.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <string>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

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

#if defined(__x86_64__) || defined(__i386__)
// The denormal flag is the last of the note; it is raised by an operand of
// either unit: a denormal single in the SSE unit, a denormal of the
// extended format in the x87 unit.
TEST(PlainStop, DenormalOperandsOfEitherUnitAreNoted) {
  const auto clear_all = [] {
    std::feclearexcept(FE_ALL_EXCEPT);  // clears the x87 status word, its denormal bit included
    _mm_setcsr(_mm_getcsr() & ~0x003fu);
  };
  const auto ends_with_denormal = [] {
    const std::string note = plain_stop_flag_note();
    const std::string tail = " IEEE_DENORMAL";
    return note.size() >= tail.size() && note.compare(note.size() - tail.size(), tail.size(), tail) == 0;
  };
  clear_all();
  volatile float f = 1e-40f, three = 3.0f;
  volatile float fr = f * three;
  (void)fr;
  EXPECT_TRUE(ends_with_denormal()) << plain_stop_flag_note();
  clear_all();
  EXPECT_EQ(plain_stop_flag_note(), "");
  volatile long double d = 1e-4940L, three_l = 3.0L;
  volatile long double dr = d * three_l;
  (void)dr;
  EXPECT_TRUE(ends_with_denormal()) << plain_stop_flag_note();
  clear_all();
  EXPECT_EQ(plain_stop_flag_note(), "");
}
#endif

}  // namespace
}  // namespace hv
