// Size texts joined by "x" and their stops.
#include "har/size_text.h"

#include <gtest/gtest.h>

#include <array>

#include "har/har_test_support.h"

namespace hv {
namespace {

// Runs the size-text routines on a blank field and compares the first `l` characters with the
// expected text, then provokes their stops and names the message expected from each. The field,
// its used length and the message are shared by successive calls in a test, so each check reads
// what the call just before it wrote. `hvcxsz2` is reached only through `hvcxsz`.
TEST(SizeText, TextsAndCounts) {
  std::string e(70, ' ');
  std::string c(20, ' ');
  std::int32_t l = 0;
  hvcxsz(3, 3, 4, 5, 9, 9, 9, 9, c, l, e);
  EXPECT_EQ(c.substr(0, l), "3x4x5");
  EXPECT_EQ(l, 5);
  hvcxsz(0, 3, 4, 5, 9, 9, 9, 9, c, l, e);
  EXPECT_EQ(c.substr(0, l), "1");
  // A 0 within the count is written out like any other size.
  hvcxsz(2, 3, 0, 1, 1, 1, 1, 1, c, l, e);
  EXPECT_EQ(c.substr(0, l), "3x0");

  std::int32_t n = -1;
  const std::array<std::int32_t, 5> s{3, 1, 4, 1, 1};
  hvcxsz3(n, 5, s, c, l, e);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(c.substr(0, l), "3x1x4");
  // The previous call stored 3 in `n`, so it must be made negative again to ask for a count.
  n = -1;
  const std::array<std::int32_t, 2> ones{1, 1};
  hvcxsz3(n, 2, ones, c, l, e);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(c.substr(0, l), "1");

  std::array<std::int64_t, 15> big;
  big.fill(1);
  // This size exceeds the 4-byte range, so it comes out whole only if the 8-byte path never
  // narrows it.
  big[0] = 3000000000;
  big[1] = 2;
  n = -1;
  hvcxsz2i8(n, big, c, l, e);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(c.substr(0, l), "3000000000x2");
}

TEST(SizeText, Stops) {
  std::string e(70, ' ');
  std::string c(20, ' ');
  std::int32_t l = 0;
  HAR_EXPECT_STOP(hvcxsz(8, 1, 1, 1, 1, 1, 1, 1, c, l, e), 4, "E-Cannot handle ACDIM>7. Use HVCXSZ3 instead?");
  HAR_EXPECT_STOP(hvcxsz(-1, 1, 1, 1, 1, 1, 1, 1, c, l, e), 4, "E-ACDIM is out of range");
  // 4-byte sizes stop in the 4-byte converter, 8-byte ones in the 8-byte one.
  HAR_EXPECT_STOP(hvcxsz(2, 3, -1, 1, 1, 1, 1, 1, c, l, e), 4, "(ERROR RETURN FROM ROUTINE:HVPITC)");
  const std::array<std::int32_t, 2> neg{3, -1};
  std::int32_t m = 2;
  HAR_EXPECT_STOP(hvcxsz3(m, 2, neg, c, l, e), 4, "(ERROR RETURN FROM ROUTINE:HVPITC)");
  std::array<std::int64_t, 15> neg8;
  neg8.fill(1);
  neg8[1] = -1;
  m = 2;
  HAR_EXPECT_STOP(hvcxsz2i8(m, neg8, c, l, e), 4, "(ERROR RETURN FROM ROUTINE:HVPI8TC)");
  std::string six(6, ' ');
  std::int32_t n = 2;
  const std::array<std::int32_t, 2> s{100, 100};
  HAR_EXPECT_STOP(hvcxsz3(n, 2, s, six, l, e), 4, "input character string not long enough");
  std::string four(4, ' ');
  const std::array<std::int32_t, 2> t{1000, 2};
  n = 2;
  HAR_EXPECT_STOP(hvcxsz3(n, 2, t, four, l, e), 4, "E-CHAR is not long enough (case 1)");
  // One more character than before lets the "x" in, but "1000x" then fills the field and leaves no
  // room for the 2.
  std::string five(5, ' ');
  n = 2;
  HAR_EXPECT_STOP(hvcxsz3(n, 2, t, five, l, e), 4, "E-CHAR is not long enough (case 2)");
}

}  // namespace
}  // namespace hv
