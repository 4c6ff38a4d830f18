// Tests of words and quotes, suffixes, integer lists, case-insensitive
// comparison and search, control characters, character arrays and
// compact range lists.
#include "core/words.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/state.h"
#include "core/textfield.h"
#include "sys/close.h"
#include "sys/filetest_support.h"
#include "sys/open.h"
#include "sys/switches.h"

namespace hv {
namespace {

// Runs `body` in a child process and requires exactly the exit code `status`. Only the child's
// stderr is matched against `pattern`, a regular expression, so stdout is first redirected there
// and messages printed to either stream can match. Whatever `body` changes stays in the child; the
// test's own variables keep their values.
#define STOPS_WITH(body, status, pattern) \
  EXPECT_EXIT(                            \
      {                                   \
        ::dup2(2, 1);                     \
        body;                             \
      },                                  \
      ::testing::ExitedWithCode(status), pattern)

// A blank 70-character message. Tests compare `err` with it afterwards to show that a routine left
// no message behind.
std::string msg70() { return std::string(70, ' '); }

// Terminal output only (no log), as the start-up of a run leaves it.
class Words : public ::testing::Test {
 protected:
  void SetUp() override {
    // With the threadsafe style the child starts the test program afresh and runs the test again
    // up to the stopping statement, so the lines before a `STOPS_WITH` must be repeatable.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    hvrun().pos(19) = 'n';
    hvrun().pos(21) = 'n';
    hvrun().pos(23) = 'n';
  }
  // `hvrun()` is shared by the whole process, so the settings are dropped here to keep them out of
  // the next test.
  void TearDown() override { hvrun().reset(); }
  std::string err = msg70();
};

struct Word {
  bool found;
  std::int32_t start, end;
  bool operator==(const Word&) const = default;
};
// Lets a failed comparison print as "found 3..5" instead of raw bytes; it stands in the namespace
// of `Word` so that the test library finds it by argument lookup.
std::ostream& operator<<(std::ostream& os, const Word& w) {
  return os << (w.found ? "found " : "none ") << w.start << ".." << w.end;
}

Word next_word(std::string_view line, std::int32_t startp, bool isspch, std::string_view spch, bool quotsp) {
  std::string err = msg70();
  Word w{false, 0, 0};
  hvgnw3(line, startp, isspch, spch, quotsp, w.found, w.start, w.end, err);
  // Positions count only for a word that was found. Zeroing them otherwise lets the tables write
  // each miss as {false, 0, 0}.
  if (!w.found) w.start = w.end = 0;
  return w;
}

TEST_F(Words, NextWord) {
  struct Case {
    std::string line;
    std::int32_t startp;
    bool isspch;
    std::string spch;
    bool quotsp;
    Word word;
  };
  // Starts and ends are 1-based and inclusive. In "  abc def", starting at 6, the blank after
  // "abc", gives "def" at 7..9, while 10 lies past the 9-character line and finds nothing. A tab
  // delimits like a blank. The quoted "a b" covers 5..9 with its quotes; with `quotsp` off the
  // word stops at the inner blank, 5..6.
  const Case cases[] = {
      {"  abc def", 1, false, " ", false, {true, 3, 5}},
      {"  abc def", 6, false, " ", false, {true, 7, 9}},
      {"  abc def", 10, false, " ", false, {false, 0, 0}},
      {"        ", 1, false, " ", false, {false, 0, 0}},
      {"abc   ", 4, false, " ", false, {false, 0, 0}},
      {"a\tbc", 2, false, " ", false, {true, 3, 4}},
      {"a=b", 1, true, "=,", false, {true, 1, 1}},
      {"a=b", 2, true, "=,", false, {true, 2, 2}},
      {"a=b", 3, true, "=,", false, {true, 3, 3}},
      {"x , y", 2, true, "=,", false, {true, 3, 3}},
      {"say \"a b\" c", 4, false, " ", true, {true, 5, 9}},
      {"say \"a b\" c", 4, false, " ", false, {true, 5, 6}},
      {"ab\"c d\"", 1, false, " ", true, {true, 1, 4}},  // a quote inside a word is ordinary
      {"\"\"", 1, false, " ", true, {true, 1, 2}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(next_word(c.line, c.startp, c.isspch, c.spch, c.quotsp), c.word) << c.line << " @" << c.startp;
  }
  bool found = true;
  std::int32_t s = 0, e = 0;
  hvgnwl("  abc def", 1, found, s, e, err);
  EXPECT_TRUE(found);
  EXPECT_EQ(s, 3);
  EXPECT_EQ(e, 5);
  // The two shorter forms must agree with the full one: here "=" is a special character, so it is
  // a word of its own at 2..2.
  hvgnw2("k=v", 2, true, "=", found, s, e, err);
  EXPECT_EQ(s, 2);
  EXPECT_EQ(e, 2);
}

TEST_F(Words, UnmatchedQuoteIsReported) {
  testing::internal::CaptureStdout();
  // The search starts at 4, the blank before the quote, so the position 5 in the message is that
  // of the quote and not of the start.
  const Word w = next_word("abc \"", 1 + 3, false, " ", true);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(w.found);
  EXPECT_NE(out.find("abc \"\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\n      ?"), std::string::npos) << out;
  EXPECT_NE(out.find(" %% No matching quote for quote in position 5."), std::string::npos) << out;
  EXPECT_EQ(err, msg70());
}

TEST_F(Words, QuotesAndSuffixes) {
  struct Omq {
    std::string in, out;
  };
  // The field keeps its length: the first text has 20 characters, and the two quotes removed come
  // back as two more trailing blanks. Empty quotes, an unpaired quote and text after the closing
  // quote leave the field unchanged.
  const Omq omq[] = {
      {"\"C:\\dir\\file.txt\"   ", "C:\\dir\\file.txt     "},
      {"\"\"    ", "\"\"    "},
      {"\"\"", "\"\""},
      {"\"abc\" x", "\"abc\" x"},
      {"\"abc  ", "\"abc  "},
      {"abc\"  ", "abc\"  "},
  };
  for (const Omq& c : omq) {
    std::string s = c.in;
    hvomq(s, err);
    EXPECT_EQ(s, c.out) << c.in;
  }
  struct Adq {
    std::string in, out;
  };
  // A blank text becomes one blank between quotes, and a lone quote counts as already quoted, so
  // it is only padded.
  const Adq adq[] = {
      {"\"abc\"  ", "\"abc\"  "}, {"abc  ", "\"abc\""}, {"   ", "\" \"  "}, {"\"", "\"    "},
  };
  for (const Adq& c : adq) {
    // The output field takes its size from the expected text and is filled with '#', so a position
    // the routine fails to write shows up.
    std::string out(c.out.size(), '#');
    hvadqn(c.in, out, err);
    EXPECT_EQ(out, c.out) << c.in;
  }
  struct Sfx {
    std::string in, suffix, out;
  };
  // Blanks after the suffix do not count, and quotes go first, so the 9-character quoted name
  // becomes "abc" and six blanks. A text that is nothing but the suffix is kept, as ".sl4" and "a"
  // show.
  const Sfx sfx[] = {
      {"abc.SL4   ", ".sl4", "abc       "},
      {"\"abc.sl4\"", ".SL4  ", "abc      "},
      {".sl4  ", ".sl4", ".sl4  "},
      {"abc.txt", ".sl4", "abc.txt"},
      {"a", "a", "a"},
      {"ab", "b", "a "},
  };
  for (const Sfx& c : sfx) {
    std::string s = c.in;
    hvomsf(s, c.suffix, err);
    EXPECT_EQ(s, c.out) << c.in;
  }
  EXPECT_EQ(err, msg70());
  // "abc" with its quotes needs five characters, one more than this field has.
  std::string four(4, ' ');
  STOPS_WITH(hvadqn("abc", four, err), 4, "E-OutputString too short");
}

TEST_F(Words, IntegerLists) {
  struct Case {
    std::string in;
    std::int32_t count;
    std::vector<std::int32_t> values;
    bool ok;
  };
  // A blank may stand before a comma but not before an item. When an item cannot be read, the
  // count includes it and its slot holds -1: "10, 20" gives count 2 with {10, -1}. An empty item
  // between commas is not counted, so "1,,2" gives count 1. 2147483648 is one above the largest
  // 32-bit integer.
  const Case cases[] = {
      {"10,20,30", 3, {10, 20, 30}, true},
      {"5 ,6   ", 2, {5, 6}, true},
      {"7", 1, {7}, true},
      {"10, 20", 2, {10, -1}, false},  // blank before an item
      {"1,,2", 1, {1}, false},
      {"1,", 2, {1, -1}, false},
      {"", 1, {-1}, false},
      {"1,x", 2, {1, -1}, false},
      {"2147483648", 1, {-1}, false},
  };
  for (const Case& c : cases) {
    std::vector<std::int32_t> values(5, 0);
    // Count and flag start at values no case expects, so an output left unset fails the check.
    std::int32_t n = -9;
    bool ok = !c.ok;
    hvpli(c.in, 5, n, values, ok, err);
    EXPECT_EQ(n, c.count) << c.in;
    EXPECT_EQ(ok, c.ok) << c.in;
    // Cuts the vector to the reported count, so that slots beyond it are not compared.
    values.resize(static_cast<std::size_t>(n));
    EXPECT_EQ(values, c.values) << c.in;
  }
  std::vector<std::int32_t> values(5, 0);
  std::int32_t n = 0;
  bool ok = false;
  // Running out of room is a stop with code 4, unlike a malformed list, which returns with `ok`
  // false.
  STOPS_WITH(hvpli("1,2,3", 2, n, values, ok, err), 4, "E-MaxNumValues is not large enough");
  STOPS_WITH(hvpli(std::string(129, '1'), 2, n, values, ok, err), 4, "E-TempString is not long enough");
}

TEST_F(Words, CaseInsensitiveEquality) {
  struct Case {
    std::string a, b;
    bool eq2, eq;
  };
  // `eq2` is the answer expected from `icceq2` and `eq` the one from `iccheq`; they differ just
  // where the lengths do. "@" and "`" are 32 codes apart, as are the two accented bytes, the same
  // distance as between the cases of a letter, so a comparison that merely ignores that bit would
  // wrongly pair them.
  const Case cases[] = {
      {"Abc", "aBC   ", true, false},
      {"abc", "ABC", true, true},
      {"abc", "abd", false, false},
      {"", "   ", true, false},
      {"ab", "abc", false, false},
      {"abc", "ABC ", true, false},  // fields of lengths 3 and 4
      {"a1[", "A1[", true, true},
      {"@", "`", false, false},      // not letters: no case pairing
      {"\xe9", "\xc9", false, false},
  };
  for (const Case& c : cases) {
    bool ans = !c.eq2;
    icceq2(c.a, c.b, ans, err);
    EXPECT_EQ(ans, c.eq2) << c.a << "|" << c.b;
    ans = !c.eq;
    iccheq(c.a, c.b, ans, err);
    EXPECT_EQ(ans, c.eq) << c.a << "|" << c.b;
  }
}

TEST_F(Words, CaseTranslationAndCharacters) {
  std::string s = "aBc-1z";
  mqtrcs(s, "UPPER", err);
  EXPECT_EQ(s, "ABC-1Z");
  mqtrcs(s, "lower", err);
  EXPECT_EQ(s, "abc-1z");
  std::string empty;
  mqtrcs(empty, "Upper", err);  // an empty text is left alone before the type is looked at
  // The field is one longer than the five characters given; the '#' that survives shows that
  // `chcs` writes no further than its input and does not pad.
  std::string out(6, '#');
  chcs("aB1z@", out, err);
  EXPECT_EQ(out, "Ab1Z@#");
  char c = 0;
  chcs1('q', c, err);
  EXPECT_EQ(c, 'Q');
  chcs1('`', c, err);
  EXPECT_EQ(c, '`');
  // The explicit length 5 keeps the null character and the "c" after it, which a plain literal
  // would lose.
  std::string path = std::string("a.b\0c", 5) + "   ";
  hvrcst(path, ".", "/", err);
  EXPECT_EQ(path, std::string("a/b\0c   ", 8));
  // A view of length 1 is needed here too, since "\0" taken as a plain literal would be an empty
  // text and not a single character.
  hvrcst(path, std::string_view("\0", 1), " ", err);
  EXPECT_EQ(path, "a/b c   ");
  std::string f(4, ' ');
  initch(f, "*", err);
  EXPECT_EQ(f, "****");
  bool ans = false;
  hvisdg('7', ans, err);
  EXPECT_TRUE(ans);
  hvisdg('a', ans, err);
  EXPECT_FALSE(ans);
  hvislt('Z', ans, err);
  EXPECT_TRUE(ans);
  // '[' is the code right after 'Z', so this checks the upper edge of the letter range.
  hvislt('[', ans, err);
  EXPECT_FALSE(ans);
  EXPECT_EQ(err, msg70());
  // Mixed case "Upper" is refused for a text that is not empty, although the empty text above
  // passed with it.
  STOPS_WITH(mqtrcs(s, "Upper", err), 1, "E - Invalid TYPE of case translation");
  STOPS_WITH(mqtrcs(s, "  ", err), 1, "E - Empty TYPE");
  STOPS_WITH(hvrcst(s, "ab", "c", err), 1, "E-Expect InChar and OutChar to be single characters");
  STOPS_WITH(initch(f, "ab", err), 1, "E-LEN\\(CH\\) not 1");
}

TEST_F(Words, NameSearch) {
  const std::vector<std::string> arr{"alpha   ", "Beta    ", "betamax ", "        ", "gamma   "};
  struct Case {
    std::string name;
    std::int32_t stpos, number;
    std::int32_t pos;  // 0: not found
  };
  // Positions count from the start of the array, not from `stpos`: "gamma" searched from 5 gives
  // 5. "beta" over elements 3..5 misses because "betamax" has more than blanks after the name. An
  // empty name matches the blank element 4, and a name longer than the 8-character elements
  // matches nothing.
  const Case cases[] = {
      {"BETA", 1, 5, 2},   {"beta", 3, 3, 0},     {"betamax", 1, 5, 3}, {"", 1, 5, 4},
      {"   ", 1, 3, 0},    {"gamma", 1, 0, 0},    {"gamma", 5, 1, 5},   {"alphabetagamma", 1, 5, 0},
  };
  for (const Case& c : cases) {
    bool found = c.pos == 0;
    std::int32_t pos = -1;
    gicfd(c.name, 5, arr, c.stpos, c.number, found, pos, err);
    EXPECT_EQ(found, c.pos != 0) << c.name;
    // For a miss `gicfd` is held only to `found`, whereas `gicfdi8` below must also return
    // position 0.
    if (c.pos != 0) {
      EXPECT_EQ(pos, c.pos) << c.name;
    }

    std::int64_t pos8 = -1;
    gicfdi8(c.name, 5, arr, c.stpos, c.number, found, pos8, err);
    // The 8-byte search never matches a blank name.
    const std::int32_t want = tf_len_trim(c.name) == 0 ? 0 : c.pos;
    EXPECT_EQ(found, want != 0) << c.name;
    EXPECT_EQ(pos8, want) << c.name;
  }
  bool found = false;
  std::int32_t pos = 0;
  std::int64_t pos8 = 0;
  STOPS_WITH(gicfd("a", 5, arr, 0, 1, found, pos, err), 1, "E-STPOS < 1");
  // Elements 2..5 are asked for with a dimension of 4. The dimension passed decides, though the
  // vector itself has five elements. The 4-byte search stops with code 1 and the 8-byte one with
  // 4.
  STOPS_WITH(gicfd("a", 4, arr, 2, 4, found, pos, err), 1, "E-ARRDIM < STPOS\\+NUMBER-1");
  STOPS_WITH(gicfdi8("a", 5, arr, 0, 1, found, pos8, err), 4, "E-Unexpected STPOS");
  STOPS_WITH(gicfdi8("a", 4, arr, 2, 4, found, pos8, err), 4, "E-Unexpected STPOS/ARRDIM");
  // The element is wider than the 201-character name, so the name's length alone does not rule out
  // a match.
  const std::vector<std::string> wide{std::string(250, 'x')};
  STOPS_WITH(gicfd(std::string(201, 'x'), 1, wide, 1, 1, found, pos, err), 4,
             "Must increase parameter MMLEN declared locally in subroutine 'GICFD'");
}

TEST_F(Words, ControlCharacters) {
  // The literal is split after \x01 because a following "c" would be read as another hexadecimal
  // digit.
  const std::string in = std::string("a\tb\x01") + "c\x7f\x80";
  std::string out(9, '#');
  bool any = false;
  std::int32_t first = -1, count = -1;
  // The tab at 2 becomes a blank uncounted; codes 1 and 127 at positions 4 and 6 become "?" and
  // give first 4, count 2. Code 128 is kept, and the seven characters are padded with blanks to
  // nine.
  hvrmcc2(in, "\t", "", "?", true, out, any, first, count, err);
  EXPECT_EQ(out, std::string("a b?c?\x80  "));
  EXPECT_TRUE(any);
  EXPECT_EQ(first, 4);
  EXPECT_EQ(count, 2);
  // Ignored codes stay; without an output text nothing is written.
  std::string untouched(9, '#');
  hvrmcc2(in, "", std::string("\x01\t", 2), "?", false, untouched, any, first, count, err);
  EXPECT_EQ(untouched, std::string(9, '#'));
  EXPECT_EQ(first, 6);
  EXPECT_EQ(count, 1);
  // The shorter form puts blanks for control characters. With no special characters named, the tab
  // now counts, so the first position is 2.
  hvrmcc(in, "", "", out, any, first, err);
  EXPECT_EQ(out, std::string("a b c \x80  "));
  EXPECT_EQ(first, 2);
  hvrmcc("plain", "", "", out, any, first, err);
  EXPECT_FALSE(any);
  EXPECT_EQ(first, 0);
  std::string short_out(3, ' ');
  STOPS_WITH(hvrmcc("abcd", "", "", short_out, any, first, err), 4, "E-OUTSTR not long enough");
}

TEST_F(Words, CharacterArrayCopy) {
  std::vector<char> arr(6, '#');
  // Two elements are skipped and three written, the trailing blank included; the sixth keeps its
  // '#'.
  hvcsca("ab ", 6, "MAXCH", arr, 2, err);
  EXPECT_EQ(std::string(arr.begin(), arr.end()), "##ab #");
  STOPS_WITH(hvcsca("ab", 6, "MAXCH", arr, -1, err), 4, "E--TYPE: 1  POSITION: 110");
  // Skipping 2 and copying 5 needs 7 elements where the dimension is 6.
  STOPS_WITH(hvcsca("abcde", 6, "MAXCH", arr, 2, err), 4, "Parameter problem with 'MAXCH'");
}

TEST_F(Words, PrintSlice) {
  const std::vector<std::string> arr{"one ", "two", "three"};
  testing::internal::CaptureStdout();
  hvtoac('t', 0, 3, arr, 2, 2, err);
  // A count of zero is allowed and prints nothing; the stops below take a negative count, a start
  // below 1, and a slice ending at 4 in an array of 3.
  hvtoac('t', 0, 3, arr, 1, 0, err);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), " two\n three\n");
  STOPS_WITH(hvtoac('t', 0, 3, arr, 1, -1, err), 4, "POSITION: 110");
  STOPS_WITH(hvtoac('t', 0, 3, arr, 0, 1, err), 4, "POSITION: 120");
  STOPS_WITH(hvtoac('t', 0, 3, arr, 2, 3, err), 4, "POSITION: 130");
}

// The list's state lives in the caller's variables, which must pass unchanged from call to call.
// The closing call with `isnew` false prints what is pending, its 0 not entering the list, and
// leaves `islast` false and `curend` 0.
std::string feed_ranges(const std::vector<std::int32_t>& numbers, std::int32_t llwid, std::size_t linelen) {
  std::string err = msg70();
  std::string line(linelen, ' ');
  bool islast = false;
  std::int32_t last = 0, rngst = 0, curend = 0;
  testing::internal::CaptureStdout();
  for (std::int32_t v : numbers) hvlstc(0, llwid, line, true, v, islast, last, rngst, curend, err);
  hvlstc(0, llwid, line, false, 0, islast, last, rngst, curend, err);
  EXPECT_FALSE(islast);
  EXPECT_EQ(curend, 0);
  return testing::internal::GetCapturedStdout();
}

TEST_F(Words, CompactRanges) {
  EXPECT_EQ(feed_ranges({1, 2, 3, 5, 7, 8, 9}, 80, 100), "  1-3, 5, 7-9\n");
  std::vector<std::int32_t> all;
  for (int k = 1; k <= 200; ++k) all.push_back(k);
  // A run of any length stays one pending range until the list ends, so 200 numbers print as a
  // single item.
  EXPECT_EQ(feed_ranges(all, 80, 100), "  1-200\n");
  EXPECT_EQ(feed_ranges({1, 2}, 80, 100), "  1-2\n");
  // A full line ends in a comma and the next starts with the range alone;
  // the narrower of the width and the line's length counts.
  EXPECT_EQ(feed_ranges({1, 3, 5, 7, 9, 11, 13}, 12, 80), "  1, 3, 5, 7,\n 9, 11, 13\n");
  EXPECT_EQ(feed_ranges({1, 3, 5, 7, 9, 11, 13}, 80, 12), "  1, 3, 5, 7,\n 9, 11, 13\n");
}

TEST_F(Words, LogNoteWithoutReportWritesNothing) {
  testing::internal::CaptureStdout();
  hvlfrp(err);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(err, msg70());
}

// With a report file open and a log kept, the log file's full name goes to
// the report.
class LogNote : public filetest::FileTest {};

TEST_F(LogNote, WritesTheLogFileNameIntoTheReport) {
  std::string e(70, ' ');
  const std::int32_t rpt = filetest::new_unit("REPORT");
  const std::string rf = path("report.txt");
  bool ok = false;
  opflpn(rpt, rf, "new", "formatted", ok, e);
  const std::int32_t logu = filetest::new_unit("LOG   ");
  fio::OpenSpec s;
  s.unit = logu;
  s.name = path("run.log");
  s.status = fio::Status::replace;
  ASSERT_EQ(fio::open(s), 0);
  // The note needs both sides: position 23 and slot 5 stand for the open report, position 19 and
  // slot 3 for the log being kept.
  hvrun().pos(23) = 'y';
  hvrun().slot(5) = rpt;
  hvrun().pos(19) = 'l';
  hvrun().slot(3) = logu;
  hvlfrp(e);
  // Both switches go back to 'n' before the report unit is closed, so that the shared state no
  // longer points to it as open.
  hvrun().pos(19) = 'n';
  hvrun().pos(23) = 'n';
  EXPECT_EQ(e, std::string(70, ' '));
  // The report is closed before it is read back, so its text has reached the disk.
  clseq(rpt, "keep", e);
  EXPECT_EQ(filetest::slurp(rf), "Log file = " + path("run.log") + "\n");
}

}  // namespace
}  // namespace hv
