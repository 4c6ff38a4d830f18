// Tests of the string type: comparison, search, number texts, slicing,
// unquoting, repetition, hashing and the internal-error stop.
#include "core/str.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "core/testing_child.h"

namespace hv {
namespace {

// Equality folds case, but ordering compares raw byte values, so "B" (66) comes before "a" (97).
// Two strings can therefore be equal while one is also lesser than the other, as "ABC" and "abc"
// are.
TEST(Str, EqualityIgnoresCaseOrderIsByByte) {
  EXPECT_TRUE(equals(str("ABC"), str("abc")));
  // Length counts: a trailing blank makes the texts differ, with no blank padding of the shorter
  // one.
  EXPECT_FALSE(equals(str("abc"), str("abc ")));
  EXPECT_TRUE(equals_str_char(str("Key"), "kEY"));
  // Only A-Z fold: codes above 127 and signs match only themselves.
  EXPECT_FALSE(equals(str("\xC4"), str("\xE4")));
  // The codes of "[" (91) and "{" (123) differ by 32, just as "A" and "a" do, so a fold that flips
  // that bit without a range check would fail here.
  EXPECT_FALSE(equals(str("["), str("{")));
  EXPECT_TRUE(lesser(str("B"), str("a")));
  // A proper prefix comes before the longer text.
  EXPECT_TRUE(lesser(str("ab"), str("abc")));
  EXPECT_TRUE(lesser_eq(str("abc"), str("abc")));
  EXPECT_FALSE(lesser(str("abc"), str("abc")));
  EXPECT_TRUE(greater(str("\xE4"), str("z")));  // unsigned bytes
  EXPECT_TRUE(greater_eq(str("abc"), str("abc")));
}

// The start argument bounds where a hit may begin. For "bc" in "abcabc", start 3 passes over the
// hit at 2 and finds the one at 5, while start 6 leaves one character and gives -1. An empty
// pattern matches at the start position itself.
TEST(Str, ForwardAndBackwardSearch) {
  const str s("abcabc");
  struct Case {
    const char* pat;
    std::optional<std::int32_t> start;
    std::int32_t left;
  } cases[] = {{"bc", std::nullopt, 2}, {"bc", 3, 5}, {"bc", 6, -1}, {"", 4, 4}, {"x", std::nullopt, -1},
               {"abcabc", std::nullopt, 1}, {"abcabcd", std::nullopt, -1}, {"ca", std::nullopt, 3}};
  for (const auto& c : cases) EXPECT_EQ(lindex_char(s, c.pat, c.start), c.left) << c.pat;
  EXPECT_EQ(rindex_char(s, "bc"), 5);
  EXPECT_EQ(rindex_char(s, "x"), -1);
  EXPECT_EQ(rindex_char(s, "abc"), 4);
  // The hit at 5 begins after position 4, so the search falls back to the one at 2.
  EXPECT_EQ(rindex_char(s, "bc", 4), 2);  // latest start of a hit
  EXPECT_EQ(lindex_char(s, "BC"), -1);    // searches compare bytes exactly
}

// The number after the point is a minimum digit count, filled with zeros. The sign is not counted
// in it, so -12 under "I4.4" gives "-0012", five characters from a width of 4. Without a width, as
// in "I.2", no blanks are put in front.
TEST(Str, IntegerText) {
  struct Case {
    std::int32_t v;
    const char* form;
    const char* want;
  } cases[] = {
      {0, nullptr, "0"},       {-123, nullptr, "-123"},  {42, nullptr, "42"},      {-5, "I3", " -5"},
      {7, "I0.3", "007"},      {42, "I5", "   42"},      {-12, "I4.4", "-0012"},   {12, "i", "12"},
      {3, "I.2", "03"},        {123, "I10", "       123"},
      {-2147483647 - 1, nullptr, "-2147483648"},
  };
  for (const auto& c : cases) {
    // A null form selects the call without the argument. This exercises the default, and a
    // string_view must not be built from a null pointer.
    const str got = c.form ? str_from_int(c.v, c.form) : str_from_int(c.v);
    EXPECT_EQ(got.chars(), c.want) << c.v << " " << (c.form ? c.form : "-");
  }
}

// Runs `body` with standard output sent to standard error, so that a death
// test can match what the stop writes on standard output.
#define EXPECT_STR_STOP(body, text)                                            \
  do {                                                                         \
    GTEST_FLAG_SET(death_test_style, "threadsafe");                            \
    EXPECT_EXIT(                                                               \
        {                                                                      \
          dup2(2, 1);                                                          \
          body;                                                                \
        },                                                                     \
        ::testing::ExitedWithCode(1), text);                                   \
  } while (0)

TEST(StrDeath, IntegerFormatErrors) {
  // 123 needs three characters and the width allows two.
  EXPECT_STR_STOP(str_from_int(123, "I2"), "too short for int");
  // This form is rejected for asking for three digits in a width of two, which gives a different
  // message from a value that does not fit.
  EXPECT_STR_STOP(str_from_int(123, "I2.3"), "BAD format");
  EXPECT_STR_STOP(str_from_int(123, "F5"), "format needs integer str_from_int");
  EXPECT_STR_STOP(str_from_int(123, "I5.3x"), "Bad format");
  // The second form argument stops the run here, whereas str_from_int8 accepts it.
  EXPECT_STR_STOP(str_from_int(123, std::nullopt, "I5"), "NYI");
  EXPECT_STR_STOP(str_from_int(123, "I2"), "%%INTERNAL ERROR FROM m_str%%");
}

// Unset is not the same as empty: a default-constructed operand stops the run. Each call leaves
// one side unset, so the message must name the right operand.
TEST(StrDeath, ConcatenatingAnUnsetStringStops) {
  EXPECT_STR_STOP(concat_str_str(str(), str("a")), "first entry on string concatination not initialized");
  EXPECT_STR_STOP(concat_str_str(str("a"), str()), "second entry on string concatination not initialized");
}

TEST(StrDeath, NoMemoryForANewStringStops) {
  HV_SKIP_WITHOUT_ADDRESS_LIMIT();
  ::setenv("OPENBLAS_NUM_THREADS", "1", 1);  // see HV_EXPECT_ALLOCATION_LIMIT_STOP
  const std::size_t big = std::size_t{64} << 20;
  // The operand of 64 MiB is built before the limit is set, so the allocation that fails is the
  // one inside the call. The joined text would need 128 MiB, against a limit argument of 16 MiB.
  EXPECT_STR_STOP(
      {
        const str a(std::string(big, 'a'));
        testing_child::limit_address_space(std::size_t{16} << 20);
        (void)concat_str_str(a, a);
      },
      "Problem allocating str in concatination");
  // Here a single copy of the 64 MiB text is already too much, and the message comes from
  // construction instead of concatenation.
  EXPECT_STR_STOP(
      {
        const std::string text(big, 'b');
        testing_child::limit_address_space(std::size_t{16} << 20);
        (void)str_from_line_char(text);
      },
      "ERROR creating string type for");
}

// The default form switches layout by magnitude: values from 0.1 up to 10 million print with seven
// significant digits, so 1.0 gives "1.000000", and nonzero values outside that range take an
// exponent. Stars fill the field when the text does not fit: 123.46 needs six characters in
// "F5.2", and 1e100 needs a three-digit exponent where E2 allows two.
TEST(Str, NumberTextsByEditDescriptor) {
  struct Case {
    double v;
    const char* form;
    const char* want;
  } cases[] = {
      {0.0, nullptr, "0.000000"},       {1.0, nullptr, "1.000000"},
      {0.5, nullptr, "0.5000000"},      {123.4567, nullptr, "123.4567"},
      {12345678.0, nullptr, "1.2345678E+07"}, {0.00001, nullptr, "1.0000000E-05"},
      {-2.5, nullptr, "-2.500000"},     {3.14159, "F12.2", "3.14"},
      {3.14159, "F13.3", "3.142"},      {0.5, "F7.5", "0.50000"},
      {123.456, "F5.2", "*****"},       {1.0 / 3.0, "1PG15.8E2", "0.33333333"},
      {1e100, "1PG15.7E2", "***************"},
  };
  for (const auto& c : cases) {
    const str got = c.form ? str_from_re8(c.v, c.form) : str_from_re8(c.v);
    EXPECT_EQ(got.chars(), c.want) << c.v << " " << (c.form ? c.form : "-");
  }
  EXPECT_EQ(str_from_re(12345678.0f).chars(), "1.2345678E+07");
  EXPECT_EQ(str_from_re(0.1f).chars(), "0.1000000");
  // The result is left-adjusted and trimmed, so the width leaves no blanks. str_from_int keeps
  // them for the same form.
  EXPECT_EQ(str_from_int8(42, "I10").chars(), "42");
  EXPECT_EQ(str_from_int8(-9000000000LL).chars(), "-9000000000");
  EXPECT_EQ(str_from_int8(5, "I10", "I4.3").chars(), "005");  // ucs_form wins
  EXPECT_EQ(str_from_int8(-5, "G12.4").chars(), "-5");
  EXPECT_EQ(str_from_bool(true).chars(), "True");
  EXPECT_EQ(str_from_bool(false).chars(), "False");
}

// These failures end with status 2, not the status 1 of the string module's own stop, and their
// text is matched without redirecting standard output. "F25.2" exceeds the 20-character field, and
// "A5" is not a numeric descriptor.
TEST(StrDeath, NumberFormatWiderThanTheFieldFails) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(str_from_re8(1.0, "F25.2"), ::testing::ExitedWithCode(2), "F25.2");
  EXPECT_EXIT(str_from_re8(1.0, "A5"), ::testing::ExitedWithCode(2), "A5");
}

TEST(Str, SliceTrimCaseRepeat) {
  const str s("abcdef");
  EXPECT_EQ(slice(s, 2, 4).chars(), "bcd");
  // Positions outside the text read as blanks instead of shortening the result: 7 and 8 here, and
  // position 0 in the "0, 2" case below.
  EXPECT_EQ(slice(s, 5, 8).chars(), "ef  ");
  EXPECT_EQ(slice(s, 1, 6, 2).chars(), "ace");
  EXPECT_EQ(slice(s, 4, 3).chars(), "");
  // An empty range yields a set, empty string, which concatenation still accepts.
  EXPECT_TRUE(slice(s, 4, 3).is_set());
  // A negative stride walks down from the start: positions 6, 4, 2.
  EXPECT_EQ(slice(s, 6, 1, -2).chars(), "fdb");
  EXPECT_EQ(slice(s, 0, 2).chars(), " ab");
  EXPECT_EQ(str_trim(str("ab  ")).chars(), "ab");
  EXPECT_EQ(str_trim(str("   ")).chars(), "");
  // Only trailing blanks are dropped, so the leading one still counts.
  EXPECT_EQ(ilen_trim(str(" a  ")), 2);
  EXPECT_EQ(upper(str("aZ1\xE4")).chars(), "AZ1\xE4");
  EXPECT_EQ(lower(str("aZ1[")).chars(), "az1[");
  EXPECT_EQ(repeat_str_int(str("ab"), 3).chars(), "ababab");
  EXPECT_EQ(repeat_str_int(str("ab"), 0).chars(), "");
  EXPECT_EQ(repeat_int_str(5, str("")).chars(), "");
}

// A text that opens with a quote must close with the same one, otherwise the output stays unset.
// Text without an opening quote passes through, and a lone quote gives a set, empty string.
TEST(Str, Unquote) {
  struct Case {
    const char* in;
    bool set;
    const char* out;
  } cases[] = {{"\"abc\"", true, "abc"}, {"'abc\"", false, ""}, {"abc", true, "abc"},
               {"'", true, ""},          {"''", true, ""},      {"", true, ""}};
  for (const auto& c : cases) {
    // The output starts with a value so that text left over from before the call would show up.
    str out("previous");
    unquote_string(str(c.in), out);
    EXPECT_EQ(out.is_set(), c.set) << c.in;
    EXPECT_EQ(out.chars(), c.out) << c.in;
  }
}

// Strings that compare equal must hash equal, and equality ignores case, so the hash has to fold
// case too.
TEST(Str, HashFoldsCase) {
  EXPECT_EQ(joaat_hash_str(str("Key")), joaat_hash_str(str("KEY")));
  EXPECT_EQ(joaat_hash_str(str("key")), joaat_hash_str(str("KEY")));
  // The hash state starts at 0 and the final shifts, adds and xors keep it 0 when no byte is mixed
  // in.
  EXPECT_EQ(joaat_hash_str(str("")), 0);
  EXPECT_NE(joaat_hash_str(str("key")), joaat_hash_str(str("kez")));
}

TEST(Str, AssignmentToAndFromText) {
  std::vector<str> three(3, str("x"));
  // One text assigned to several elements leaves them all unset, even though they held "x"; a
  // vector of one element takes the text.
  char_to_str_vec(three, "abc");
  for (const auto& e : three) EXPECT_FALSE(e.is_set());
  std::vector<str> one(1);
  char_to_str_vec(one, "abc");
  EXPECT_EQ(one[0].chars(), "abc");

  // The size of the target string is the field length: it stays 5, with short text padded and long
  // text cut.
  std::string field(5, 'q');
  str_to_char(field, str("ab"));
  EXPECT_EQ(field, "ab   ");
  str_to_char(field, str("abcdefg"));
  EXPECT_EQ(field, "abcde");

  std::vector<std::string> chars(4, std::string(2, 'q'));
  // Three characters go to four fields, so the last field is left entirely blank.
  str_to_char_vec(chars, str("xyz"));
  EXPECT_EQ(chars, (std::vector<std::string>{"x ", "y ", "z ", "  "}));

  str joined;
  const std::vector<std::string> parts{"a", "b", "c"};
  char_vec_to_str(joined, parts);
  EXPECT_EQ(joined.chars(), "abc");
  // Joining no parts still sets the target and replaces its earlier text.
  char_vec_to_str(joined, std::span<const std::string>());
  EXPECT_TRUE(joined.is_set());
  EXPECT_EQ(joined.chars(), "");
}

TEST(Str, PointerProtocol) {
  str* a = new str("shared");
  str* b = nullptr;
  str_retain(b, a);
  EXPECT_EQ(a->ref_count, 2);
  // If this call counted again, the two releases below would leave the count at 1 and the string
  // would not be freed.
  str_retain(b, a);  // already shared: no change
  EXPECT_EQ(a->ref_count, 2);
  // Releasing clears the caller's own pointer. The string lives on through b, so reading it below
  // is valid.
  str_release(a);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b->ref_count, 1);
  EXPECT_EQ(b->chars(), "shared");
  str_release(b);
  EXPECT_EQ(b, nullptr);
}

}  // namespace
}  // namespace hv
