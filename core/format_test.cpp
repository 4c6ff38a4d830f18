// Tests of the edit descriptors, format lists and free-format lines.
#include "core/format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace hv::fmt {
namespace {

TEST(Format, IntegerDescriptors) {
  struct Case {
    std::int64_t v;
    const char* desc;
    const char* want;
  } cases[] = {
      {42, "I5", "   42"},     {-42, "I5", "  -42"},  {42, "I0", "42"},      {7, "I4.3", " 007"},
      {-7, "I4.3", "-007"},    {-7, "I3.3", "***"},   {123456, "I5", "*****"}, {0, "I3.0", "   "},
      {std::numeric_limits<std::int64_t>::min(), "I0", "-9223372036854775808"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_int(c.v, c.desc).value(), c.want) << c.desc;
  EXPECT_FALSE(format_int(1, "F5.2").has_value());
  EXPECT_FALSE(format_int(1, "Q5").has_value());
}

TEST(Format, RealDescriptors) {
  struct Case {
    double v;
    const char* desc;
    const char* want;
  } cases[] = {
      {3.14159, "F8.3", "   3.142"},
      {-0.5, "F5.2", "-0.50"},
      {0.5, "F3.2", ".50"},           // the leading zero goes when the width is short
      {2.0, "F3.0", " 2."},
      {999.96, "F5.1", "*****"},
      {0.001234, "E12.4E2", "  0.1234E-02"},
      {0.001234, "1PE12.4E2", "  1.2340E-03"},
      {-123.0, "E10.3", "-0.123E+03"},
      {1.0e120, "E12.4", " 0.1000E+121"},   // a three-digit exponent keeps its E
      {-1.0e-120, "E12.4", "-0.1000E-119"},
      {-1.0e-120, "E11.4", "-.1000E-119"},  // the leading zero gives way first
      {-1.0e-120, "E10.4", "**********"},
      {1.0e-200, "E20.12", " 0.100000000000E-199"},
      {-2.0e200, "G12.4", "-0.2000E+201"},
      {1.0e120, "E12.4E2", "************"},
      {0.0, "E10.3", " 0.000E+00"},
      // G: fixed form for 0.1 <= |x| < 10^d, then e+2 blanks; else exponent.
      {12345678.0, "1PG15.7E2", "  1.2345678E+07"},
      {0.5, "1PG15.7E2", "  0.5000000    "},
      {0.0, "1PG15.7E2", "   0.000000    "},
      {123.4567, "1PG15.7E2", "   123.4567    "},
      {0.00001, "1PG15.7E2", "  1.0000000E-05"},
      {9999999.4, "G15.7", "   9999999.    "},
      {9999999.6, "G15.7", "  0.1000000E+08"},
      {0.0999999999, "G12.3", "   0.100    "},
      {std::nan(""), "F6.2", "   NaN"},
      {-INFINITY, "F10.2", " -Infinity"},
      {INFINITY, "F4.1", " Inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_real(c.v, c.desc).value(), c.want) << c.v << " " << c.desc;
}

TEST(Format, ParseDescriptor) {
  auto d = parse_descriptor(" (1PG15.7E2) ");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->kind, 'G');
  EXPECT_EQ(d->width, 15);
  EXPECT_EQ(d->digits, 7);
  EXPECT_EQ(d->exp_digits, 2);
  EXPECT_EQ(d->scale, 1);
  EXPECT_FALSE(parse_descriptor("F12"));
  EXPECT_FALSE(parse_descriptor("I5x"));
  EXPECT_FALSE(parse_descriptor(""));
}

TEST(Format, FormatLists) {
  auto r = format_records("(1X,A,I5/2F6.2)", {std::string_view("n="), std::int32_t{42}, 1.5, 2.25f});
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, (std::vector<std::string>{" n=   42", "  1.50  2.25"}));
  // The list is used again for items left over; trailing X writes nothing.
  r = format_records("(I3,2X)", {std::int32_t{1}, std::int32_t{2}});
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, (std::vector<std::string>{"  1", "  2"}));
  // A slash after the last item still ends the record.
  r = format_records("(A/)", {std::string_view("x")});
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, (std::vector<std::string>{"x", ""}));
  r = format_records("(A3,A)", {std::string_view("abcdef"), std::string_view("z")});
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, (std::vector<std::string>{"abcz"}));
  EXPECT_FALSE(format_records("(I5)", {1.0}));
  EXPECT_FALSE(format_records("(3X)", {std::int32_t{1}}));
}

TEST(Format, FreeFormatLine) {
  // Two texts in a row are joined; integers are right-aligned in 11 (4-byte)
  // or 20 (8-byte) columns after one blank.
  EXPECT_EQ(free_line({std::string_view("Get List '"), std::string_view("ids"),
                       std::string_view("' out of bounds at pos "), std::int32_t{5}, std::string_view(" size="),
                       std::int32_t{3}}),
            " Get List 'ids' out of bounds at pos " + std::string(11, ' ') + "5  size=" + std::string(11, ' ') + "3");
  EXPECT_EQ(free_line({std::int64_t{7}}), " " + std::string(19, ' ') + "7");
  EXPECT_EQ(free_line({std::int32_t{-1}, std::int32_t{2}}), "          -1           2");
  EXPECT_EQ(free_line({}), " ");
}

}  // namespace
}  // namespace hv::fmt
