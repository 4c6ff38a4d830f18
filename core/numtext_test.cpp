// Tests of the number and text conversions: integer texts, the unsigned
// recogniser and the free-form readers, the real field, numbers and ranges
// on a line, ".." cuts, and coded check decoding.
#include "core/numtext.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "sys/switches.h"

namespace hv {
namespace {

// Checks the conversions between numbers and fixed-width text by running tables of inputs and
// comparing the whole output field, padding included. Output buffers often start as '#' and flags
// as the opposite of the expected result, so a call that writes nothing shows up. The error text
// passed along is usually 70 blanks from here, and several tests require it to come back blank.
// Inputs that end the program are run through STOPS_WITH, which checks the exit status and the
// printed text of a child process.
std::string msg70() { return std::string(70, ' '); }

// Runs `body` with standard output joined to standard error, so a death
// test sees the terminal lines of the stop.
#define STOPS_WITH(body, status, pattern)                  \
  EXPECT_EXIT(                                             \
      {                                                    \
        ::dup2(2, 1);                                      \
        body;                                              \
      },                                                   \
      ::testing::ExitedWithCode(status), pattern)

class NumTextDeath : public ::testing::Test {
 protected:
  // The threadsafe style re-executes the test binary for a death statement, so the lines above
  // that statement run again in the child. GoogleTest restores its flags after a test, which is
  // why the style is set before each one.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// ---- integer to text ------------------------------------------------------

TEST(IntegerText, PositiveForms) {
  struct Case {
    std::int64_t v;
    bool comma;
    // Width of the output field. `text` is the full field with its trailing blanks, while `len`
    // counts just the characters of the number.
    std::size_t field;
    std::string text;
    std::int32_t len;
  };
  // INT64_MAX with commas takes 19 digits and 6 commas, so len is 25 and a field of 30 ends in
  // five blanks. The rows of width 10 and 19 fit exactly and leave no padding.
  const Case cases[] = {
      {0, false, 5, "0    ", 1},
      {2147483647, false, 10, "2147483647", 10},
      {999, true, 6, "999   ", 3},
      {1000, true, 6, "1,000 ", 5},
      {123456, true, 8, "123,456 ", 7},
      {1234567, true, 9, "1,234,567", 9},
      {INT64_MAX, true, 30, "9,223,372,036,854,775,807     ", 25},
      {INT64_MAX, false, 19, "9223372036854775807", 19},
  };
  for (const Case& c : cases) {
    std::string field(c.field, '#');
    std::int32_t len = 0;
    std::string err = msg70();
    // Only the first two rows go to the four-byte routine; a row with commas or a value above
    // INT32_MAX needs the eight-byte one. The bound also keeps the cast from losing digits.
    if (c.v <= INT32_MAX && !c.comma) {
      hvpitc(static_cast<std::int32_t>(c.v), field, len, err);
    } else {
      hvpi8tc(c.v, c.comma, field, len, err);
    }
    EXPECT_EQ(field, c.text) << c.v;
    EXPECT_EQ(len, c.len) << c.v;
    EXPECT_EQ(err, msg70());
  }
}

TEST(IntegerText, SignedForms) {
  std::string err = msg70();
  std::string f(11, '#');
  std::int32_t len = 0;
  // INT32_MIN has no positive four-byte counterpart, so an implementation cannot simply negate it
  // in four bytes. Its ten digits and the minus sign fill the eleven positions.
  hvaitc(INT32_MIN, f, len, err);
  EXPECT_EQ(f, "-2147483648");
  EXPECT_EQ(len, 11);
  f.assign(6, '#');
  hvaitc(-7, f, len, err);
  EXPECT_EQ(f, "-7    ");
  EXPECT_EQ(len, 2);
  hvaitc(42, f, len, err);
  EXPECT_EQ(f, "42    ");
  EXPECT_EQ(len, 2);
  // hvistc puts a sign on zero too, where hvaitc writes a plus for no value tested here.
  hvistc(0, f, len, err);
  EXPECT_EQ(f, "+0    ");
  EXPECT_EQ(len, 2);
  hvistc(-12, f, len, err);
  EXPECT_EQ(f, "-12   ");
  EXPECT_EQ(len, 3);
  f.assign(12, '#');
  hvistc(INT32_MAX, f, len, err);
  EXPECT_EQ(f, "+2147483647 ");
  EXPECT_EQ(len, 11);
}

TEST_F(NumTextDeath, IntegerTextStops) {
  std::string err = msg70();
  std::int32_t len = 0;
  // One position short of the ten digits of 2147483647.
  std::string f9(9, ' ');
  STOPS_WITH(hvpitc(2147483647, f9, len, err), 4, "input character string not long enough");
  STOPS_WITH(hvpitc(-1, f9, len, err), 4, "Negative integer not allowed in hvpitc");
  // Room for the digit of -3 but not for its sign, so the sign has to count towards the needed
  // length.
  std::string f1(1, ' ');
  STOPS_WITH(hvaitc(-3, f1, len, err), 4, "input character string not long enough");
}

// ---- text to integer ------------------------------------------------------

TEST(UnsignedRecogniser, Table) {
  struct Case {
    std::string text;
    bool isint;
    std::int32_t value;
    std::string mess;  // trimmed message of hvctip2
  };
  // Trailing blanks and leading zeros are accepted, but a leading blank, a sign or an inner blank
  // is refused. 4294967301 is 2^32 + 5 and would wrap to a plausible 5 in four bytes, so the size
  // check must not rely on a wrapped value. An empty text is reported like a blank one.
  const Case cases[] = {
      {"2147483647", true, 2147483647, ""},
      {"12   ", true, 12, ""},
      {"0", true, 0, ""},
      {"0000000000012", true, 12, ""},
      {"2147483648", false, -1, "largest integer allowed is 2147483647"},
      {"2147483700", false, -1, "largest integer allowed is 2147483647"},  // equal as 4-byte reals
      {"4294967301", false, -1, "largest integer allowed is 2147483647"},
      {"99999999999", false, -1, "largest integer allowed is 2147483647"},
      {"99999999999999999999999999999999999999999", false, -1, "largest integer allowed is 2147483647"},
      {" 12", false, -1, "found   which is not a digit"},
      {"+1", false, -1, "found + which is not a digit"},
      {"1.5", false, -1, "found . which is not a digit"},
      {"1 2", false, -1, "found   which is not a digit"},
      {"    ", false, -1, "found   which is not a digit"},
      {"", false, -1, "found   which is not a digit"},
  };
  for (const Case& c : cases) {
    std::string err = msg70();
    bool isint = !c.isint;
    // 77 is no expected value, so a refused text must actually store -1.
    std::int32_t v = 77;
    hvctip(c.text, isint, v, err);
    EXPECT_EQ(isint, c.isint) << c.text;
    EXPECT_EQ(v, c.value) << c.text;

    bool all = false;
    bool large = false;
    std::string mess(128, '#');
    hvctip2(c.text, all, large, mess, v, err);
    EXPECT_EQ(mess, std::string(c.mess) + std::string(128 - c.mess.size(), ' ')) << c.text;
    // The expected flags follow from the message. An accepted number gives all true and large
    // false, one that is too large gives both true, and a non-digit gives both false.
    EXPECT_EQ(large, c.mess.starts_with("largest")) << c.text;
    EXPECT_EQ(all, !c.mess.starts_with("found")) << c.text;
  }
}

TEST(UnsignedRecogniser, AllDigitsAndEightByte) {
  struct Case {
    std::string text;
    bool all;
  };
  const Case cases[] = {{"123  ", true}, {"", false}, {"   ", false}, {"12a", false}, {"0", true}};
  for (const Case& c : cases) {
    std::string err = msg70();
    bool all = !c.all;
    hvalldg(c.text, all, err);
    EXPECT_EQ(all, c.all) << c.text;
  }
  std::string err = msg70();
  bool ok = false;
  std::int64_t v = 5;
  hvcti8p("9223372036854775807", ok, v, err);
  EXPECT_TRUE(ok);
  EXPECT_EQ(v, INT64_MAX);
  // `v` still holds INT64_MAX here, so the 0 proves that a refusal overwrites it. hvctip stores -1
  // in the same situation.
  hvcti8p("12a", ok, v, err);
  EXPECT_FALSE(ok);
  EXPECT_EQ(v, 0);
}

TEST(FreeFormInteger, Table) {
  struct Case {
    std::string text;
    std::int32_t value;
    bool error;  // the "E-Character is not a digit" return
  };
  // Reading ends at a blank, comma or slash, and "3*9" is a repeat count followed by the value 9.
  // The error goes with a negative stored result: 3000000000 - 2^32 = -1294967296 reports it,
  // while 5000000000 - 2^32 = 705032704 is positive and passes silently. The value is stored in
  // both cases.
  const Case cases[] = {
      {"  42  ", 42, false},  {"7,8", 7, false},           {"9/", 9, false},
      {"3*9", 9, false},      {"+15 x", 15, false},        {"-5", -5, true},
      {"3000000000", -1294967296, true},  // low 32 bits of the 8-byte value
      {"5000000000", 705032704, false},
  };
  for (const Case& c : cases) {
    std::string err = msg70();
    std::int32_t v = 0;
    // The error return is printed as well as placed in `err`, so the output is captured per row
    // and both must agree.
    testing::internal::CaptureStdout();
    hvchti(c.text, v, err);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(v, c.value) << c.text;
    EXPECT_EQ(err.starts_with("E-Character is not a digit"), c.error) << c.text;
    EXPECT_EQ(out.find("(ERROR RETURN FROM ROUTINE: HVCHTI)") != std::string::npos, c.error) << c.text;
  }
  // A null item (leading comma) reads nothing.
  std::string err = msg70();
  std::int32_t v = 31;
  hvchti(",5", v, err);
  EXPECT_EQ(v, 31);
  std::int64_t v8 = 0;
  // The smallest eight-byte value is stored exactly, yet it still gives the error return because
  // it is negative.
  hvchti8(" -9223372036854775808", v8, err);
  EXPECT_EQ(v8, INT64_MIN);
  EXPECT_TRUE(err.starts_with("E-Character is not a digit"));
}

TEST_F(NumTextDeath, FreeFormIntegerWithoutIntegerStops) {
  std::string err = msg70();
  std::int32_t v = 0;
  std::int64_t v8 = 0;
  bool ok = false;
  STOPS_WITH(hvchti("abc", v, err), 1, "Bad integer");
  STOPS_WITH(hvchti("   ", v, err), 1, "End of file");
  STOPS_WITH(hvchti("12.5", v, err), 1, "Bad integer");
  // Twenty nines are all digits but exceed INT64_MAX, so this stops the program, whereas "12a"
  // above merely returns false.
  STOPS_WITH(hvcti8p("99999999999999999999", ok, v8, err), 1, "Bad integer");
}

// ---- free-form reals ------------------------------------------------------

TEST(FreeFormReal, Table) {
  struct Case {
    std::string text;
    bool ok;
    double value;
  };
  // "1+2" is an exponent without its letter, 1 x 10^2 = 100. Text after a blank is ignored, but
  // "1.5x" is refused because the junk touches the number. "1e50" is refused since it exceeds the
  // four-byte range. The 2 in refused rows is a filler that is not compared.
  const Case cases[] = {
      {"", false, 2},       {"   ", false, 2},   {",", false, 2},        {"/", false, 2},
      {"abc", false, 2},    {"1.5d2", true, 150}, {"1.5D2", true, 150},  {"3 abc", true, 3},
      {"-2.5E-1", true, -0.25}, {".5", true, 0.5}, {"5.", true, 5},      {"1+2", true, 100},
      {"  7,9", true, 7},   {"2*4.5", true, 4.5}, {"1e", false, 2},      {"1.5x", false, 2},
      {"1e50", false, 2},   {"-", false, 2},      {".", false, 2},       {"1", true, 1},
  };
  for (const Case& c : cases) {
    std::string err = msg70();
    bool ok = !c.ok;
    float v = -99;
    hvchtr(c.text, ok, v, err);
    EXPECT_EQ(ok, c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, static_cast<float>(c.value)) << c.text;
    }
    EXPECT_EQ(err, msg70());
  }
  std::string err = msg70();
  bool ok = false;
  double d = 0;
  hvchtdbl("0.1", ok, d, err);
  EXPECT_TRUE(ok);
  // An exact comparison: a value that passed through four-byte precision would differ from the
  // double 0.1.
  EXPECT_EQ(d, 0.1);
  hvchtdbl("1.5D300", ok, d, err);
  EXPECT_TRUE(ok);
  EXPECT_EQ(d, 1.5e300);
  hvchtdbl("1e400", ok, d, err);
  EXPECT_FALSE(ok);
}

// ---- integer widths -------------------------------------------------------

TEST_F(NumTextDeath, EightToFourByte) {
  std::string err = msg70();
  std::int32_t v = 0;
  hvi8toi4(2147483647, v, err);
  EXPECT_EQ(v, 2147483647);
  // The accepted range is symmetric, from -2147483647 to 2147483647. INT32_MIN stops below
  // although four bytes could hold it.
  hvi8toi4(-2147483647, v, err);
  EXPECT_EQ(v, -2147483647);
  EXPECT_EQ(hvinti8(-5, err), -5);
  STOPS_WITH(hvi8toi4(-2147483648LL, v, err), 4, "E-IntI8 is too small");
  STOPS_WITH(hvi8toi4(2147483648LL, v, err), 4, "E-IntI8 is too large");
}

TEST(AllocationLimit, ByCompilerCode) {
  std::string err = msg70();
  bool big = true;
  std::int64_t maxsize = -1;
  // These switch positions are shared by the whole process and select the limit. With 'G' and '6'
  // there is none and maxsize is 0; with 'G' and '3' it is 1800000000, and a request of exactly
  // that size still passes.
  hvrun().pos(27) = 'G';
  hvrun().pos(28) = '6';
  hvtoobigtoa(4000000000LL, "real", big, maxsize, err);
  EXPECT_FALSE(big);
  EXPECT_EQ(maxsize, 0);
  hvrun().pos(28) = '3';
  hvtoobigtoa(1800000001LL, "real", big, maxsize, err);
  EXPECT_TRUE(big);
  EXPECT_EQ(maxsize, 1800000000);
  hvtoobigtoa(1800000000LL, "real", big, maxsize, err);
  EXPECT_FALSE(big);
  // Puts the switches back so that later tests do not inherit this setting.
  hvrun().reset();
}

// ---- the real field -------------------------------------------------------

TEST(RealField, Table) {
  struct Case {
    float v;
    std::int32_t ndec;
    std::size_t len;
    std::string text;
  };
  // The last position is kept apart: '*' after a zero, blank after the other values. 949999.0
  // takes eight of nine positions and stays in fixed form, while 2000000.0 would need all nine and
  // appears with an exponent.
  const Case cases[] = {
      {0.0f, 1, 9, "     0.0*"},     {123.456f, 1, 9, "   123.5 "},  {2000000.0f, 1, 9, " 0.2E+07 "},
      {-12.5f, 1, 9, "   -12.5 "},   {949999.0f, 1, 9, "949999.0 "}, {-5000000.0f, 1, 9, "-0.5E+07 "},
      {0.25f, 2, 6, " 0.25 "},        {0.0f, 0, 4, " 0.*"},
  };
  for (const Case& c : cases) {
    std::string err = msg70();
    std::string f(c.len, '#');
    rtoch(c.v, c.ndec, f, err);
    EXPECT_EQ(f, c.text) << c.v;
  }
}

TEST_F(NumTextDeath, RealFieldDecimals) {
  std::string err = msg70();
  std::string f(9, ' ');
  STOPS_WITH(rtoch(1.0f, 7, f, err), 1, "E-NDEC too large");
  STOPS_WITH(rtoch(1.0f, -1, f, err), 1, "E-NDEC too small");
}

// ---- numbers and ranges on a line -----------------------------------------

TEST(NumbersOnLine, LastFreePositionStaysFree) {
  std::string err = msg70();
  std::string line(10, ' ');
  std::int32_t chleft = 3;
  bool room = false;
  // With 3 of 10 positions left, writing starts at position 8. The 12 takes positions 8 and 9,
  // leaving 1; the 123 below would also use position 10, so it is refused and chleft stays 3.
  prnumc(12, 2, 10, chleft, line, room, err);
  EXPECT_TRUE(room);
  EXPECT_EQ(chleft, 1);
  EXPECT_EQ(line, "       12 ");
  line.assign(10, ' ');
  chleft = 3;
  prnumc(123, 2, 10, chleft, line, room, err);
  EXPECT_FALSE(room);
  EXPECT_EQ(chleft, 3);
  // One position left on a line in use: the comma goes to the last position.
  line.assign(10, ' ');
  chleft = 1;
  prnumc(5, 1, 10, chleft, line, room, err);
  EXPECT_FALSE(room);
  EXPECT_EQ(chleft, 0);
  EXPECT_EQ(line, "         ,");
}

TEST(NumbersOnLine, RangesAndNumbers) {
  std::string err = msg70();
  const std::int32_t width = 20;
  std::string line(width, ' ');
  std::int32_t chleft = width;
  bool room = false;
  // An empty line, with chleft equal to the width, gets no leading comma. The entries then take 5,
  // 3 and 8 positions with their separators, 16 of 20, which leaves 4. The refused range would
  // need 9, so just its comma is written and chleft drops to 3.
  prdshc(1, 5, width, chleft, line, room, err);
  EXPECT_TRUE(room);
  prnumc(7, 1, width, chleft, line, room, err);
  EXPECT_TRUE(room);
  prdshc(9, 12, width, chleft, line, room, err);
  EXPECT_TRUE(room);
  EXPECT_EQ(line, "1 - 5, 7, 9 - 12    ");
  EXPECT_EQ(chleft, 4);
  // The next range does not fit: a comma marks that the list goes on.
  prdshc(14, 15, width, chleft, line, room, err);
  EXPECT_FALSE(room);
  EXPECT_EQ(line, "1 - 5, 7, 9 - 12,   ");
  EXPECT_EQ(chleft, 3);
}

// ---- fitting a text into a field ------------------------------------------

TEST(FitText, PlacesAndCuts) {
  struct Case {
    // `posch` places a text that fits and `ellipsis` says where a longer one is cut. The rows with
    // 'x' show that the placing code is not checked when the text is cut.
    char posch;
    char ellipsis;
    std::string in;
    std::size_t width;
    std::string out;
  };
  // Trailing blanks do not count towards the length. Centring "ab" in 5 puts the odd blank on the
  // right, and a middle cut to 7 keeps 3 characters on the left and 2 on the right. Code 'd' keeps
  // the point and decimals: "1234", "..", ".123" make 10.
  const Case cases[] = {
      {'c', 'r', "ab", 5, " ab  "},
      {'l', 'r', "ab   ", 5, "ab   "},
      {'r', 'r', "ab", 5, "   ab"},
      {'c', 'r', "abcde", 5, "abcde"},
      {'x', 'r', "abcdefgh", 5, "abc.."},
      {'x', 'l', "abcdefgh  ", 5, "..fgh"},
      {'x', 'c', "abcdefgh", 6, "ab..gh"},
      {'x', 'c', "abcdefgh", 7, "abc..gh"},
      {'l', 'd', "12345678.123", 10, "1234...123"},
      {'l', 'd', "123456789012", 10, "##########"},  // no point: unchanged
      {'l', 'd', "123456789.12", 10, "##########"},  // two decimals: unchanged
      {'l', 'd', "1.234567890123", 10, "##########"},  // decimals do not fit: unchanged
      {'l', 'q', "abcdefghijk", 10, "##########"},   // unknown cut code: unchanged
  };
  for (const Case& c : cases) {
    std::string err = msg70();
    std::string out(c.width, '#');
    hvptcs2(c.posch, c.in, out, c.ellipsis, err);
    EXPECT_EQ(out, c.out) << c.in << " " << c.posch << c.ellipsis;
  }
  std::string err = msg70();
  std::string out(5, '#');
  // hvptcs takes no cut code and gives the same result as code 'r'.
  hvptcs('l', "abcdefgh", out, err);
  EXPECT_EQ(out, "abc..");
}

TEST_F(NumTextDeath, FitTextStops) {
  std::string err = msg70();
  std::string two(2, ' ');
  std::string five(5, ' ');
  // "a" would fit in two positions, so the width is checked before the text length matters.
  STOPS_WITH(hvptcs2('l', "a", two, 'r', err), 4, "E-WIDTH too small");
  STOPS_WITH(hvptcs2('x', "ab", five, 'r', err), 4, "E-Unexpected POSCH");
}

// ---- coded check results --------------------------------------------------

TEST(CodedCheck, Decoding) {
  struct Case {
    std::string code;
    std::string text;
  };
  // The wording depends on the form: a code with blanks gives type and position, "E1" and "E12"
  // give a type alone, and a bare "E" is kept as it is.
  const Case cases[] = {
      {"E 1 310", "E--TYPE: 1  POSITION: 310"},
      {"E 1 110", "E--TYPE: 1  POSITION: 110"},
      {"E1", "E- TYPE:1"},
      {"E12", "E- TYPE:12"},
      {"E", "E"},
  };
  for (const Case& c : cases) {
    std::string err = msg70();
    dcdev(c.code, err);
    EXPECT_EQ(err, c.text + std::string(70 - c.text.size(), ' ')) << c.code;
  }
  // An empty code leaves the message alone, without even padding it to 70 characters.
  std::string err = "unchanged";
  dcdev("", err);
  EXPECT_EQ(err, "unchanged");
}

}  // namespace
}  // namespace hv
