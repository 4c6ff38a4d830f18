// Position-and-size texts and the misuse stops of the value reader.
#include "har/text_values.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "har/har_test_support.h"

namespace hv {
namespace {

// Every text is compared over its first l characters only, because l gives the position of the
// closing bracket and c is reused between calls. For the first call, start 1 with size 5 gives
// 1-5, the two negative starts are numbered in order as %1 and %2, and start 4 with size 1 gives
// 4.
TEST(TextValues, PositionAndSizeTexts) {
  std::string e(70, ' ');
  std::string c(40, ' ');
  std::int32_t l = 0;
  const std::array<std::int32_t, 4> st{1, -1, -1, 4}, sz{5, 1, 1, 1};
  hvcpsz2(4, 4, st, sz, c, l, e);
  EXPECT_EQ(c.substr(0, static_cast<std::size_t>(l)), "(1-5, %1, %2, 4)");
  EXPECT_EQ(l, 16);
  hvcpsz(3, 1, 2, -1, 0, 0, 0, 0, 3, 1, 1, 0, 0, 0, 0, c, l, e);
  EXPECT_EQ(c.substr(0, static_cast<std::size_t>(l)), "(1-3, 2, %1)");
  // The start lies beyond the 32-bit range; its end is 3000000000 + 2 - 1. The second item shows 0
  // for its size, whatever its start.
  const std::array<std::int64_t, 2> st8{3000000000, 2}, sz8{2, 0};
  hvcpsz3(2, 2, st8, sz8, c, l, e);
  EXPECT_EQ(c.substr(0, static_cast<std::size_t>(l)), "(3000000000-3000000001, 0)");
  // The text would be (10, 2), seven characters, so a field of four cannot take it.
  std::string four(4, ' ');
  const std::array<std::int32_t, 2> s2{10, 2}, n2{1, 1};
  HAR_EXPECT_STOP(hvcpsz2(2, 2, s2, n2, four, l, e), 1, "E-CHAR not long enough");
  const std::array<std::int32_t, 1> neg{-1};
  HAR_EXPECT_STOP(hvcpsz2(1, 1, s2, neg, c, l, e), 4, "E-Unexpected SizeArray value");
  HAR_EXPECT_STOP(hvcpsz2(0, 1, s2, n2, c, l, e), 4, "E-Expected ACDIM at least 1");
  HAR_EXPECT_STOP(hvcpsz(1, 1, 1, 1, 1, 1, 1, 1, -1, 1, 1, 1, 1, 1, 1, c, l, e), 4, "E-Unexpected N value");
  HAR_EXPECT_STOP(hvcpsz(8, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, c, l, e), 4,
                  "E-Cannot handle ACDIM>7. Use HVCPSZ2 instead?");
}

// A read of the sizes `sz` (first `dim` used) into a real target, or a
// string target with `chars`.
void read(std::int32_t dim, std::array<std::int32_t, 15> sz, std::string_view style, bool chars = false,
          std::int32_t len = 4) {
  std::string e(70, ' ');
  std::vector<float> s(4, 0);
  std::vector<double> d(1);
  std::vector<std::int32_t> i(1);
  std::vector<char> c(16);
  bool ok = false;
  rdricvtx(99, style, sz, dim, !chars, 4, s, false, 1, d, false, 1, i, chars, 16, 4, 1, len, ok, e, c);
  // Reached only when the read returns instead of stopping.
  std::printf("[%s]\n", ok ? "done" : "not done");
}

// Sizes past those given stay 1, as `rdsz` requires beyond `rddim`. At most 15 values fit.
std::array<std::int32_t, 15> sizes(std::initializer_list<std::int32_t> first) {
  std::array<std::int32_t, 15> s;
  s.fill(1);
  std::size_t k = 0;
  for (std::int32_t v : first) s[k++] = v;
  return s;
}

TEST(TextValues, MisuseStops) {
  HAR_EXPECT_STOP(read(11, sizes({2, 2}), "col"), 4, "E-Not implemented for RDDIM>10 [1]");
  HAR_EXPECT_STOP(read(11, sizes({2, 2}), "row"), 4, "E-Not implemented for RDDIM>10 [2]");
  HAR_EXPECT_STOP(read(2, sizes({2, 2}), "abc"), 4, "E-Bad value of data format option DFTOPT on file: abc");
  HAR_EXPECT_STOP(read(2, sizes({2, 2}), "sso", true), 4, "E-When reading strings, DFTOPT cannot be \"sso\"");
  // One more than `maxstringlength`.
  HAR_EXPECT_STOP(read(1, sizes({2}), "col", true, 4097), 4, "E-MaxStringLength is too small");
  // With one dimension in use, a second size of 2 breaks the rule that the rest are 1.
  HAR_EXPECT_STOP(read(1, sizes({2, 2}), "col"), 4, "E-Unexpected RDSZ(2..)");
}

TEST(TextValues, ZeroSizesReadNothing) {
  // No unit is open: a zero-sized array returns done without reading.
  std::string e(70, ' ');
  std::vector<float> s(1);
  std::vector<double> d(1);
  std::vector<std::int32_t> i(1);
  std::vector<char> c(1);
  bool ok = false;
  // The sizes 4 and 0 multiply to no elements, so a target of length 1 suffices.
  rdricvtx(99, "row", sizes({4, 0}), 2, true, 1, s, false, 1, d, false, 1, i, false, 1, 1, 1, 1, ok, e, c);
  EXPECT_TRUE(ok);
}

}  // namespace
}  // namespace hv
