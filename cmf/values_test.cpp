// Tests of the typed value, option-letter and yes/no statements.
#include "cmf/values.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cmf/cmf_test_support.h"
#include "cmf/lookup.h"

namespace hv {
namespace {

using ::testing::HasSubstr;

// One call of `cmpsc`. `wrdno` counts the "=" too, so the value in "display width = 100 ;" is word
// 4. For a case that stops, the expected results are not compared, because the child process ends
// inside `cmpsc`; only `status` and `says` count.
struct PscCase {
  const char* tag;
  std::vector<std::string> lines;
  const char* keywd;
  const char* exval;
  std::int32_t wrdno;
  int status;            // 0: returns
  bool found;
  const char* cval;
  std::int32_t ival;
  float rval;
  std::vector<std::string> says;  // terminal texts of a stop
};

// Status 1 is a mistake in the Command file, 4 a wrong call by the program. Case "int" also shows
// that the words of a phrase may be shortened, and "badkind" beside "badkind_absent" that an
// unknown kind matters only once a statement is found.
std::vector<PscCase> psc_cases() {
  return {
      {"absent", {"model = m ;"}, "display width =", "i", 4, 0, false, "", -1, -1.0f, {}},
      {"int", {"disp wid = 100 ;"}, "display width =", "i", 4, 0, true, "", 100, -1.0f, {}},
      {"text", {"file X = \"a b.har\" ;"}, "file X =", "c", 4, 0, true, "\"a b.har\"", -1, -1.0f, {}},
      {"real", {"accuracy percent = 1.5e1 ;"}, "accuracy percent =", "r", 4, 0, true, "", -1, 15.0f, {}},
      {"real_neg", {"HVLUPivotReuseU = -5 ;"}, "HVLUPivotReuseU =", "r", 3, 0, true, "", -1, -5.0f, {}},
      {"badkind_absent", {"model = m ;"}, "display width =", "x", 4, 0, false, "", -1, -1.0f, {}},
      {"badkind", {"display width = 1 ;"}, "display width =", "x", 4, 4, true, "", -1, -1.0f,
       {"(E-Unexpected EXVAL)"}},
      {"neg_int", {"display width = -5 ;"}, "display width =", "i", 4, 1, true, "", -1, -1.0f,
       {"  display width = -5 ;\n" + std::string(18, ' ') + "?\n  %% Semantic error in Command file statement number 1 near\n       character number 17.", "Expected integer after \"display width =\".",
        "(E-Expected integer in Command file statement)"}},
      {"point_int", {"display width = 1.5 ;"}, "display width =", "i", 4, 1, true, "", -1, -1.0f,
       {"(E-Expected integer in Command file statement)"}},
      {"big_int", {"display width = 99999999999 ;"}, "display width =", "i", 4, 1, true, "", -1, -1.0f,
       {"  After \"display width =\", largest integer allowed is 2147483647.", "(E-Integer is too large)"}},
      {"nan", {"accuracy percent = nan ;"}, "accuracy percent =", "r", 4, 1, true, "", -1, -1.0f,
       {"Expected real number after \"accuracy percent =\".", "(E-Expected real number in Command file statement)"}},
      {"inf", {"accuracy percent = inf ;"}, "accuracy percent =", "r", 4, 1, true, "", -1, -1.0f,
       {"(E-Expected real number in Command file statement)"}},
      {"big_real", {"accuracy percent = 1e39 ;"}, "accuracy percent =", "r", 4, 1, true, "", -1, -1.0f,
       {"(E-Expected real number in Command file statement)"}},
      {"no_word", {"model = ;"}, "model =", "c", 3, 1, true, "", -1, -1.0f,
       {"Expected word after \"model =\".", "(E-Expected word in Command file statement)"}},
      // A statement of a free-form kind that ends before its value word: the
      // value is missing, as for a ";" in its place.
      {"ends_early", {"pivots modify SU24 ;"}, "pivots modify SU24", "c", 5, 1, true, "", -1, -1.0f,
       {"  pivots modify SU24 ;\n" + std::string(21, ' ') + "?\n", "Expected word after \"pivots modify SU24\".",
        "(E-Expected word in Command file statement)"}},
      {"ends_early_int", {"pivots keep ;"}, "pivots keep", "i", 4, 1, true, "", -1, -1.0f,
       {"Expected integer after \"pivots keep\".", "(E-Expected integer in Command file statement)"}},
      // A value longer than its field is refused, never cut.
      {"too_long", {"file X = abcdefghijklm ;"}, "file X =", "c", 4, 1, true, "", -1, -1.0f,
       {"Value too long after \"file X =\".", "It has 13 characters: at most 12 are allowed.",
        "(E-Value too long in Command file statement)"}},
      {"two_words", {"steps = 100 120 ;"}, "steps =", "i", 3, 1, true, "", -1, -1.0f,
       {" Expected ';' but found '120'.", "(E-Error in Command file statement)"}},
      {"repeated", {"display width = 100 ;", "display width = 100 ;"}, "display width =", "i", 4, 1, true, "", -1,
       -1.0f,
       {"%% Found more than one command beginning with \n  'display width ='\n  This should not happen.",
        "statement number 2 near\n       character number 1.", "(E-Repeated command not allowed here)"}},
  };
}

void run_psc(const PscCase& c) {
  cmftest::store_lines(c.lines);
  // Each output starts with a value other than the expected one, so a match proves that `cmpsc`
  // set it, even when there is no statement.
  bool found = !c.found;
  std::string cval(12, 'z');
  std::int32_t ival = 7;
  float rval = 7.0f;
  std::string e(70, ' ');
  cmpsc(hvcm(), c.keywd, c.exval, c.wrdno, found, cval, ival, rval, e);
  EXPECT_EQ(found, c.found) << c.tag;
  // The field keeps its 12 characters: the quoted name in case "text" has 9, quotes included, and
  // is followed by 3 blanks.
  EXPECT_EQ(cval, tf_fit(c.cval, 12)) << c.tag;
  EXPECT_EQ(ival, c.ival) << c.tag;
  EXPECT_EQ(rval, c.rval) << c.tag;
  // Every statement of the kind has been taken.
  std::int32_t again = -1;
  cmgnck(hvcm(), c.keywd, again, e);
  EXPECT_EQ(again, 0) << c.tag;
}

TEST(Cmpsc, ValuesKindsAndRefusals) {
  for (const PscCase& c : psc_cases()) {
    if (c.status == 0) {
      run_psc(c);
      continue;
    }
    // The child's output is read back under the tag, so stopping cases need tags that differ.
    HV_EXPECT_EXIT_CAPTURED(run_psc(c), c.status, c.tag);
    const std::string out = testing_child::read_captured(c.tag).out;
    for (const std::string& s : c.says) EXPECT_THAT(out, HasSubstr(s)) << c.tag;
  }
}

// A quoted name of 255 characters reaches a field of file names whole.
TEST(Cmpsc, AQuotedNameOfTheLongestFileNameIsTakenWhole) {
  // The name has 251 + 4 = 255 characters and its quotes make the word 257. The quotes are kept in
  // `cval`, so a field of 256 would refuse this value.
  const std::string quoted = "\"" + std::string(251, 'q') + ".log\"";
  cmftest::store_lines({"log file = " + quoted + " ;"});
  bool found = false;
  std::string cval(512, ' ');
  std::int32_t ival = 0;
  float rval = 0.0f;
  std::string e(70, ' ');
  // The phrase leaves out the "=" here, but it still counts as a word: log, file and "=" come
  // first, so the value is word 4.
  cmpsc(hvcm(), "log file", "c", 4, found, cval, ival, rval, e);
  EXPECT_TRUE(found);
  EXPECT_EQ(tf_trim(cval), quoted);
}

// Only the first character of `value` may change, so "rest" must survive a match, and the "?" must
// stay when there is no statement. `found` starts as the opposite of the expected result to show
// that the call sets it.
void run_psoc(const std::vector<std::string>& lines, const char* opts, char expect, bool found_expected) {
  cmftest::store_lines(lines);
  std::string value = "?rest";
  bool found = !found_expected;
  std::string e(70, ' ');
  cmpsoc(hvcm(), "duplicate headers =", 4, opts, found, value, e);
  EXPECT_EQ(found, found_expected);
  EXPECT_EQ(value, std::string(1, expect) + "rest");
}

TEST(Cmpsoc, FirstLetterAmongTheOptions) {
  run_psoc({"model = m ;"}, "dkwi", '?', false);
  run_psoc({"duplicate headers = k ;"}, "dkwi", 'k', true);
  // An upper-case D gives the lower-case d of `opts`; the next call gives a capital K because
  // `opts` holds one.
  run_psoc({"duplicate headers = DEL ;"}, "dkwi", 'd', true);
  run_psoc({"duplicate headers = KEEP ;"}, "dKwi", 'K', true);
  // With w left out of the options, the same word that "dkwi" would accept becomes a mistake in
  // the Command file, hence status 1.
  HV_EXPECT_EXIT_CAPTURED(run_psoc({"duplicate headers = warn ;"}, "dki", '?', true), 1, "unexpected");
  const std::string out = testing_child::read_captured("unexpected").out;
  EXPECT_THAT(out, HasSubstr(" %% Unexpected word number 4 \"warn\" in Command file\n     statement beginning "
                             "\"duplicate headers =\"."));
  EXPECT_THAT(out, HasSubstr("(E-Unexpected option warn in Command file statement)"));
}

// One call of `cmpyn`. Where an answer is given, `preset` is the opposite of `expect`, so a
// logical left unchanged would fail.
struct YnCase {
  std::vector<std::string> lines;
  const char* keywd;
  bool preset;
  bool expect;
  const char* ymes;
  const char* nmes;
  const char* says;  // the line printed, "" for none
};

// The phrases have one, two and four words, which puts their values at words 3, 4 and 6. In the
// case with two "data job" statements only the "low" one may be taken: taking the "min" one as
// well would stop the run as a repeat.
TEST(Cmpyn, AnswersMessagesAndAbsence) {
  const YnCase cases[] = {
      {{"NRP = YES ;"}, "NRP", false, true, "Doing iterative refinement", "", "  (Doing iterative refinement.)\n"},
      {{"NRP = y ;"}, "NRP", false, true, "Doing iterative refinement", "", "  (Doing iterative refinement.)\n"},
      {{"NRP = no ;"}, "NRP", true, false, "Doing iterative refinement", "", "  (Not doing iterative refinement.)\n"},
      {{"NRP = no ;"}, "NRP", true, false, "Refine", "No refinement", "  (No refinement.)\n"},
      {{"model = m ;"}, "NRP", true, true, "Refine", "", ""},
      {{"scale equations = yes ;"}, "scale equations", false, true, "Scaling", "", "  (Scaling.)\n"},
      {{"data job low memory = no ;", "data job min memory = yes ;"}, "data job low memory", true, false, "Low memory",
       "", "  (Not low memory.)\n"},
  };
  for (const YnCase& c : cases) {
    cmftest::store_lines(c.lines);
    bool log = c.preset;
    std::string e(70, ' ');
    const std::string out = cmftest::terminal_of([&] { cmpyn(hvcm(), c.keywd, log, c.ymes, c.nmes, e); });
    EXPECT_EQ(log, c.expect) << c.lines[0];
    // An absent statement must print nothing at all; otherwise a line holding one blank comes
    // before the message.
    EXPECT_EQ(out, std::string(c.says).empty() ? "" : " \n" + std::string(c.says)) << c.lines[0];
  }
}

// Two statements that agree are still a repeat. The stop comes on the second pass of `cmpsc`,
// before `cmpyn` sets `log` or prints its message.
void two_nrp() {
  cmftest::store_lines({"NRP = yes ;", "NRP = yes ;"});
  bool log = false;
  std::string e(70, ' ');
  cmpyn(hvcm(), "NRP", log, "Refine", "", e);
}

TEST(Cmpyn, SecondStatementStops) {
  HV_EXPECT_EXIT_CAPTURED(two_nrp(), 1, "two");
  EXPECT_THAT(testing_child::read_captured("two").out, HasSubstr("(E-Repeated command not allowed here)"));
}

}  // namespace
}  // namespace hv
