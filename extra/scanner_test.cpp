// Tests of the statement scanner and the parsers' shared services.
#include "extra/scanner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/textfield.h"
#include "extra/extra_test_support.h"
#include "extra/parser_services.h"

namespace hv {
namespace {

using ::testing::HasSubstr;

// Every token of statement 1 as "type:text", up to and including 'f'.
std::vector<std::string> tokens(std::int32_t capacity = 255) {
  std::vector<std::string> out;
  Hvcm& cm = hvcm();
  std::string e(70, ' ');
  // The bound ends the loop if the scanner never reports 'f'; the list then holds 100 entries and
  // fails the comparison instead of hanging the run.
  for (int guard = 0; guard < 100; ++guard) {
    char type = ' ';
    std::int32_t sttok = 0, ltoken = 0;
    std::string token(static_cast<std::size_t>(capacity), ' ');
    // The place in the statement is not an argument: it lives in `mqsdec().rdcpos`, so the caller
    // sets it with `read_from` first, and each call goes on where the one before ended.
    mqsnt2(true, type, sttok, token, ltoken, cm, 1, cm.en(1), true, e);
    // A blank token has length 1, which is why the expected lists write "f: " and "e: " with a
    // blank after the colon.
    out.push_back(std::string(1, type) + ":" + token.substr(0, static_cast<std::size_t>(ltoken)));
    if (type == 'f') break;
  }
  return out;
}

TEST(Scanner, TokensAndLexicalErrors) {
  struct Case {
    const char* text;
    std::vector<std::string> tokens;
    const char* report;  // in the information file, "" for none
  };
  // An error does not end the reading: "3.5.1" gives 'e' for the part up to the second point and
  // then "d:1". An unclosed text uses up the rest of the statement, so "#open" gives only 'e' and
  // 'f'. A lone point is reported too but still comes back as 'r'.
  const Case cases[] = {
      {"a<=b;", {"n:a", "o:LE", "n:b", "o:;", "f: "}, ""},
      {"a < b >= c <> d > e", {"n:a", "o:LT", "n:b", "o:GE", "n:c", "o:NE", "n:d", "o:GT", "n:e", "f: "}, ""},
      {"x ++ -+ - +", {"n:x", "o:++", "o:-+", "o:-", "o:+", "f: "}, ""},
      {"3.5 .5 12 1x", {"r:3.5", "r:.5", "d:12", "n:1x", "f: "}, ""},
      {"3.5.1", {"e: ", "d:1", "f: "}, " Two decimal points."},
      {"x.y", {"n:x", "r:.", "n:y", "f: "}, " Not a real number. (No digit before or after dot.)"},
      {"and And AND ANDY sum prod maxs mins if", {"o:AND", "o:AND", "o:AND", "n:ANDY", "o:SUM", "o:PROD", "o:MAXS",
                                                  "o:MINS", "o:IF", "f: "},
       ""},
      {"\"in.har\" \"\" #label# $pos $Pos", {"q:in.har", "q: ", "i:label", "$:$POS", "$:$POS", "f: "}, ""},
      {"#open", {"e: ", "f: "}, " Expected '#'."},
      {"\"open", {"e: ", "f: "}, " Expected '\"'."},
      {"it's", {"n:it", "e: ", "n:s", "f: "}, " Unexpected character '''.\n   [ICHAR value is 39.]"},
      {"a ! b !", {"n:a", "e: ", "n:b", "e: ", "f: "},
       " MERQO-like comments are not allowed in \"extra\" statements."},
      {"$del_newton", {"e: ", "f: "}, " Unexpected word."},
      {"\ta\t(\t)", {"n:a", "o:(", "o:)", "f: "}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh parser for each case keeps the flags cleared by one error case from reaching the
    // next.
    extratest::fresh_parser();
    rendertest::Destinations out;
    extratest::store({c.text});
    extratest::read_from(1, 0);
    EXPECT_EQ(tokens(), c.tokens);
    const std::string info = out.info();
    if (*c.report == '\0') {
      EXPECT_EQ(info, "");
      EXPECT_TRUE(mqsdec().hvok);
    } else {
      EXPECT_THAT(info, HasSubstr(std::string(c.report + 1)));
      EXPECT_THAT(out.terminal(), HasSubstr("%% Semantic error in Command file statement number 1 near"));
      EXPECT_FALSE(mqsdec().hvok);
      EXPECT_FALSE(mqsdec().hvsyok);
      EXPECT_FALSE(mqpflags().semok);
    }
  }
}

TEST(Scanner, SwitchesAndLimits) {
  extratest::fresh_parser();
  rendertest::Destinations out;
  // "$del_newton" is a word while switch 84 of the compiler's table is on.
  mqdbug().sw[84] = true;
  extratest::store({"$del_newton"});
  extratest::read_from(1, 0);
  EXPECT_EQ(tokens(), (std::vector<std::string>{"n:$del_newton", "f: "}));
  mqdbug().sw[84] = false;
  // Without semantic checks an apostrophe begins a word.
  mqpflags().semchk = false;
  extratest::store({"'ab"});
  extratest::read_from(1, 0);
  EXPECT_EQ(tokens(), (std::vector<std::string>{"n:'ab", "f: "}));
  mqpflags().semchk = true;
  // A text longer than the token is an error; the reading goes on after it.
  extratest::store({"\"abcdef\" x"});
  extratest::read_from(1, 0);
  // With a capacity of 4 the six characters do not fit. The one 'e' covers the whole text up to
  // its closing mark, so the next token is "x" and not a remainder such as "ef".
  EXPECT_EQ(tokens(4), (std::vector<std::string>{"e: ", "n:x", "f: "}));
  EXPECT_THAT(out.info(), HasSubstr("Expected '\"'."));
}

TEST(ParserServices, SavedPositionsQuantifiersAndExpectedWords) {
  extratest::fresh_parser();
  extratest::store({"(all,i,COM) x", "(ALL i", "(\"q"});
  std::string e(70, ' ');
  Hvcm& cm = hvcm();
  // A restore needs its own save; NMCHRQ is 1 to 3.
  HV_EXPECT_EXIT_CAPTURED(mqsrrp(e), 4, "restore");
  EXPECT_THAT(testing_child::read_captured("restore").out, HasSubstr("E-values not stored"));
  bool answer = false;
  bool syer = true;
  HV_EXPECT_EXIT_CAPTURED(mqsiq(4, syer, answer, cm, 1, cm.en(1), true, e), 4, "nmchrq");
  EXPECT_THAT(testing_child::read_captured("nmchrq").out, HasSubstr("E-Unexpected value of NMCHRQ"));
  rendertest::Destinations out;
  struct Case {
    std::int32_t statement, nmchrq;
    bool answer, syer;
  };
  // "(ALL i" lacks the comma: it passes as a quantifier when 2 is asked for and fails when 3 is.
  // The unclosed text of statement 3 is a syntax error, not just the answer no.
  for (const Case& c : {Case{1, 3, true, false}, Case{1, 2, true, false}, Case{2, 3, false, false},
                        Case{2, 2, true, false}, Case{3, 2, false, true}}) {
    extratest::read_from(c.statement, 0);
    mqssrp(e);
    // Both results start at the opposite of what a true quantifier gives, so those cases pass only
    // if `mqsiq` sets them itself.
    syer = true;
    answer = false;
    mqsiq(c.nmchrq, syer, answer, cm, c.statement, cm.en(c.statement), true, e);
    EXPECT_EQ(answer, c.answer) << c.statement << " " << c.nmchrq;
    EXPECT_EQ(syer, c.syer) << c.statement << " " << c.nmchrq;
    mqsrrp(e);
    EXPECT_EQ(mqsdec().rdcpos, cm.start(c.statement) - 1);
  }
  // The word is matched without regard to case, but only as a word: the same letters as a quoted
  // text ('q') are refused below.
  mqsxw("from", 'n', 0, 1, "FROM", infun(), syer, cm, 1, true, e);
  EXPECT_FALSE(syer);
  mqsxw("FROM", 'q', 0, 1, "FROM", infun(), syer, cm, 1, true, e);
  EXPECT_TRUE(syer);
  EXPECT_THAT(out.info(), HasSubstr("Expecting 'FROM'."));
}

}  // namespace
}  // namespace hv
