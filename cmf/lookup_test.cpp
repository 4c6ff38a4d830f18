// Tests of statement lookup and word access.
#include "cmf/lookup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cmf/cmf_test_support.h"

namespace hv {
namespace {

using ::testing::HasSubstr;

// The tests put statements into the shared store hvcm() with store_lines and check what the lookup
// functions return, write or print. Expected statement numbers count from 1 in the list just
// stored. A call that must stop the run has a function of its own, run by HV_EXPECT_EXIT_CAPTURED
// with an exit code and a tag that later fetches the output. The helper below starts its number at
// -1, so a 0 must come from cmgnck.
std::int32_t take(std::string_view phrase) {
  std::int32_t n = -1;
  std::string e(70, ' ');
  cmgnck(hvcm(), phrase, n, e);
  return n;
}

TEST(Cmgnck, PhrasesFindWholeLeadingWordsInFileOrder) {
  cmftest::store_lines({"file BASEDATA = base.har ;", "updated file BASEDATA = new.har ;", "file OTHER = o.har ;",
                        "display width = 100 ;", "display file = d.txt ;", "model = m ;"});
  // The takes build on each other: a failed one leaves the store as it was, a successful one hides
  // its statement from the later calls.
  EXPECT_EQ(take("upd file"), 0);                 // no abbreviation
  EXPECT_EQ(take("model = m ; more"), 0);         // more words than the statement
  EXPECT_EQ(take("FILE"), 1);
  EXPECT_EQ(take("File"), 3);
  EXPECT_EQ(take("file"), 0);
  EXPECT_EQ(take("display file ="), 5);
  EXPECT_EQ(take("display"), 4);
  EXPECT_EQ(take(""), 2);                         // a blank phrase: the first untaken
  EXPECT_EQ(take("  "), 6);
  EXPECT_EQ(take(""), 0);
  // Taken statements are still read; given back, they are found again.
  EXPECT_TRUE(hvcm().taken(1));
  std::string w(20, ' ');
  std::int32_t nextp = 0;
  std::string e(70, ' ');
  cmgnwc(hvcm(), w, 1, 1, nextp, 1, e);
  EXPECT_EQ(tf_trim(w), "BASEDATA");
  // Given back in the order 3, 1 but found as 1, 3: the search follows file order, not the order
  // of return.
  hvcm().give_back(3);
  hvcm().give_back(1);
  EXPECT_EQ(take("file"), 1);
  EXPECT_EQ(take("file"), 3);
  EXPECT_EQ(take("file"), 0);
}

TEST(Cmgnwc, WordsPositionsAndQuotes) {
  cmftest::store_lines({"file BASEDATA = base.har ;", "file X = \"a b.har\" ;"});
  struct Case {
    std::int32_t stmt, positn, skip;
    const char* word;
    std::int32_t nextp;
  };
  // In statement 1 BASEDATA fills positions 6 to 13, so nextp is 14. The last case starts at 11,
  // inside the quoted word of statement 2, where the opening quote is no longer seen and the blank
  // at 12 ends the word.
  const Case cases[] = {
      {1, 1, 0, "file", 5},  {1, 1, 1, "BASEDATA", 14}, {1, 14, 0, "=", 16}, {1, 1, 4, ";", 27},
      {2, 1, 3, "\"a b.har\"", 19}, {2, 11, 0, "a", 12},
  };
  for (const Case& c : cases) {
    std::string w(8, ' ');  // cut to the field
    std::string e(70, ' ');
    std::int32_t nextp = 0;
    cmgnwc(hvcm(), w, c.stmt, c.positn, nextp, c.skip, e);
    // The quoted name has 9 characters and loses its closing quote in the 8-character field, yet
    // nextp is still 19: it follows the statement, not the cut copy.
    EXPECT_EQ(std::string(tf_trim(w)), std::string(c.word).substr(0, 8)) << c.stmt << "/" << c.skip;
    EXPECT_EQ(nextp, c.nextp) << c.stmt << "/" << c.skip;
  }
  std::string cmd(10, 'x'), e(70, ' ');
  // Positions 17 to 26 just fill the field. Position 40 lies past the end, and the blanks expected
  // there show that the earlier text is cleared.
  cmrfpc(hvcm(), 1, 17, cmd, e);
  EXPECT_EQ(cmd, "base.har ;");
  cmrfpc(hvcm(), 1, 40, cmd, e);
  EXPECT_EQ(cmd, std::string(10, ' '));
}

void too_few_words() {
  cmftest::store_lines({"file BASEDATA = base.har ;"});
  std::string w(8, ' ');
  std::string e(70, ' ');
  std::int32_t nextp = 0;
  cmgnwc(hvcm(), w, 1, 1, nextp, 5, e);
}

TEST(Cmgnwc, TooFewWordsStops) {
  HV_EXPECT_EXIT_CAPTURED(too_few_words(), 4, "few");
  EXPECT_THAT(testing_child::read_captured("few").out, HasSubstr("(E-Word not found)"));
}

// The window of cmsep and the position it names, for statements of 76 and
// 77 characters and positions inside and past the end.
TEST(Cmsep, WindowAndMarker) {
  const std::string s76 = "identifier = " + std::string(76 - 15, 'a') + " ;";
  const std::string s77 = "identifier = " + std::string(77 - 15, 'b') + " ;";
  const std::string s200 = "identifier = " + std::string(30, 'c') + std::string(140, 'd') + std::string(15, 'e') + " ;";
  cmftest::store_lines({s76, s77, s200});
  struct Case {
    std::int32_t stmt, offset;  // position - 1 within the statement
    std::string window;
    std::int32_t marker;        // column of "?" in the marker line
    std::int32_t charno;
  };
  // The window starts 37 characters before the position, but within the statement and no later
  // than its last 76 characters. Offset 100 in statement 3 gives start 63 and marker column 37. In
  // statement 2 the start cannot pass 1, so offset 39 moves the marker to 38 instead.
  const Case cases[] = {
      {1, 0, s76, 0, 1},
      {1, 75, s76, 75, 76},
      {1, 76, s76, 75, 76},    // 1 past the end: the last character
      {1, 78, s76, 75, 76},    // 3 past
      {2, 37, s77.substr(0, 76), 37, 38},
      {2, 38, s77.substr(1), 37, 39},
      {2, 39, s77.substr(1), 38, 40},
      {2, 76, s77.substr(1), 75, 77},
      {3, 100, s200.substr(63, 76), 37, 101},
  };
  for (const Case& c : cases) {
    Hvcm& cm = hvcm();
    std::string e(70, ' ');
    const std::string out = cmftest::terminal_of([&] { cmsep(cm, "sy", c.stmt, cm.start(c.stmt) + c.offset, e); });
    std::string mark(static_cast<std::size_t>(c.marker), ' ');
    mark += "?";
    const std::string expected = " \n  " + std::string(tf_trim(c.window)) + "\n  " + mark + "\n  %% Syntax error in Command " +
                                 "file statement number " + std::to_string(c.stmt) + " near\n       character number " +
                                 std::to_string(c.charno) + ".\n";
    EXPECT_EQ(out, expected) << c.stmt << "/" << c.offset;
  }
}

void four_past() {
  cmftest::store_lines({"model = m ;"});
  std::string e(70, ' ');
  // The end is 11, so this is index 15, one more than the 3 past the end that the window test
  // still accepts.
  cmsep(hvcm(), "sm", 1, hvcm().en(1) + 4, e);
}

TEST(Cmsep, FourPastTheEndStops) {
  HV_EXPECT_EXIT_CAPTURED(four_past(), 4, "past");
  const std::string out = testing_child::read_captured("past").out;
  EXPECT_THAT(out, HasSubstr("%% START=1, END=11"));
  EXPECT_THAT(out, HasSubstr(" but CMCHPS=15"));
  EXPECT_THAT(out, HasSubstr("(E-CMCHPS is out of range)"));
}

void wrong_word() {
  cmftest::store_lines({"steps = 100 120 ;"});
  std::string e(70, ' ');
  std::int32_t nextp = 0;
  cmexwd(hvcm(), ";", 1, nextp, 3, 1, e);
}

TEST(Cmexwd, WrongWordIsReportedAndStops) {
  HV_EXPECT_EXIT_CAPTURED(wrong_word(), 1, "wrong");
  const std::string out = testing_child::read_captured("wrong").out;
  // Two columns of indent and one more put the marker under the statement's second character, not
  // under the wrong word.
  EXPECT_THAT(out, HasSubstr("  steps = 100 120 ;\n   ?\n"));
  EXPECT_THAT(out, HasSubstr(" Expected ';' but found '120'."));
  EXPECT_THAT(out, HasSubstr("(E-Error in Command file statement)"));
}

// The statement ends before the word that is required: nothing is found.
void missing_word() {
  cmftest::store_lines({"updated file X = ;"});
  std::string e(70, ' ');
  std::int32_t nextp = 0;
  // The statement has five words, so the sixth is absent. cmexwd reports it as an empty word with
  // exit code 1, where a direct cmgnwc call ends with 4.
  cmexwd(hvcm(), ";", 1, nextp, 5, 1, e);
}

TEST(Cmexwd, MissingWordIsReportedAndStops) {
  HV_EXPECT_EXIT_CAPTURED(missing_word(), 1, "missing");
  const std::string out = testing_child::read_captured("missing").out;
  EXPECT_THAT(out, HasSubstr("  updated file X = ;\n   ?\n"));
  EXPECT_THAT(out, HasSubstr(" Expected ';' but found ''."));
  EXPECT_THAT(out, HasSubstr("(E-Error in Command file statement)"));
}

}  // namespace
}  // namespace hv
