// Tests of the debug options statement and the extra-statement counts.
#include "cmf/debug_options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cmf/cmf_test_support.h"
#include "cmf/extra_counts.h"

namespace hv {
namespace {

using ::testing::HasSubstr;

// Runs the debug options statement and the extra-statement counts over tables of Command file
// lines. Each row is stored as the current Command file, then the routine runs on it and its
// printed text and resulting state are compared with the row. Rows that stop the run are executed
// in a child process, whose captured output is searched instead. The statement store and the debug
// switches of the first test are shared objects, so each row has to store its lines first.
struct DbCase {
  const char* tag;
  std::vector<std::string> lines;
  int status;
  std::vector<int> on;       // switches on afterwards (status 0)
  std::string says;          // the line printed (status 0) or a stop text
};

void run_dbop(const DbCase& c, bool in_child) {
  cmftest::store_lines(c.lines);
  // Option 3 therefore appears in the expected list of each row that ends normally.
  mgdebg().at(3) = 1;  // set before: never cleared
  std::string e(70, ' ');
  // In the child this first call is expected to stop the process, with its text going to the
  // captured output; the comparisons below serve the rows that return.
  if (in_child) cmdbop(hvcm(), mgdebg(), e);
  const std::string out = cmftest::terminal_of([&] { cmdbop(hvcm(), mgdebg(), e); });
  std::vector<int> on;
  for (int k = 1; k <= mmdebg; ++k)
    if (mgdebg().on(k)) on.push_back(k);
  EXPECT_EQ(on, c.on) << c.tag;
  EXPECT_EQ(out, c.says) << c.tag;
}

TEST(Cmdbop, OptionNumbersAndRefusals) {
  // Rows with status 1 leave the switch list empty because it is not compared for them. The rows
  // 400 and 401 stand on either side of the upper limit, and 0 and -3 lie below the lower one.
  const DbCase cases[] = {
      {"none", {"model = m ;"}, 0, {3}, ""},
      {"two", {"debug options = 5 12 ;"}, 0, {3, 5, 12}, " (2 debug options set.)\n"},
      {"repeat", {"debug options = 5 5 ;"}, 0, {3, 5}, " (2 debug options set.)\n"},
      {"max", {"debug options = 400 ;"}, 0, {3, 400}, " (1 debug options set.)\n"},
      {"too_large", {"debug options = 401 ;"}, 1, {}, " %% Debug options cannot exceed 400.\n"},
      {"zero", {"debug options = 0 ;"}, 1, {}, "(E-integer debug options expected)"},
      {"negative", {"debug options = -3 ;"}, 1, {}, " %% Positive integer debug options expected but not found."},
      {"letter", {"debug options = 7 x ;"}, 1, {}, "(E-integer debug options expected)"},
      {"empty", {"debug options = ;"}, 1, {}, " %% No debug options listed.\n"},
      {"twice", {"debug options = 7 ;", "model = m ;", "debug options = 8 ;"}, 1, {},
       " (1 debug options set.)\n \n  %% Only one \"debug options = ... ;\" statement is allowed in a Command file.\n"},
  };
  for (const DbCase& c : cases) {
    if (c.status == 0) {
      run_dbop(c, false);
      continue;
    }
    HV_EXPECT_EXIT_CAPTURED(run_dbop(c, true), c.status, c.tag);
    const std::string out = testing_child::read_captured(c.tag).out;
    EXPECT_THAT(out, HasSubstr(c.says)) << c.tag;
    // Every report points at the statement's second character.
    if (std::string(c.tag) != "twice") {
      EXPECT_THAT(out, HasSubstr("near\n       character number 2.")) << c.tag;
    }
  }
}

struct ExCase {
  std::vector<std::string> lines;
  bool iscmdf;
  bool deb81;
  ExtraCounts expect;
};

TEST(Mgcexs, CountsOfExtraStatements) {
  // In the two rows with counts, the sixth number is the sum of the other six: 2+1+3 gives 6, and
  // 5+7+1+1+1 gives 15.
  const ExCase cases[] = {
      {{"xfile A = a.har ;"}, false, true, {}},
      {{"model = m ;"}, true, false, {}},
      {{"xfile A = a.har ;", "xf B = b.har ;", "xset REG = (a,b) ;", "xsubset S is subset of REG ;"}, true, false,
       {2, 1, 3, 0, 0, 6, 0}},
      {{"xset C = x - y ;", "xset D (d1-d3) ;", "xset E UNION ;", "xset F intersection ;", "xset G read ;",
        "xwrite a to file F ;", "xdisplay a ;", "xtransfer a ;", "xvodurar a ;"},
       true, false, {0, 5, 7, 1, 1, 15, 1}},
  };
  for (const ExCase& c : cases) {
    cmftest::store_lines(c.lines);
    Mgdebg debug;
    if (c.deb81) debug.at(81) = 1;
    ExtraCounts got;
    // A leftover value shows that the count is reset even when the input is not a Command file, as
    // in the first row.
    got.nexfl = 99;
    std::string e(70, ' ');
    const std::string out = cmftest::terminal_of([&] { mgcexs(c.iscmdf, hvcm(), got, debug, e); });
    EXPECT_EQ(got.nexfl, c.expect.nexfl) << c.lines[0];
    EXPECT_EQ(got.nexst, c.expect.nexst) << c.lines[0];
    EXPECT_EQ(got.nexss, c.expect.nexss) << c.lines[0];
    EXPECT_EQ(got.nexwr, c.expect.nexwr) << c.lines[0];
    EXPECT_EQ(got.nexds, c.expect.nexds) << c.lines[0];
    EXPECT_EQ(got.nextr, c.expect.nextr) << c.lines[0];
    EXPECT_EQ(got.nexig, c.expect.nexig) << c.lines[0];
    EXPECT_EQ(out, "") << c.lines[0];
    // Counting must leave every statement untaken, so that later routines can still find it.
    for (std::int32_t k = 1; k <= hvcm().ncm; ++k) EXPECT_FALSE(hvcm().taken(k));
  }
  cmftest::store_lines({"model = m ;"});
  Mgdebg debug;
  // The report needs both switch 81 and a Command file: the rows above have at most one of the two
  // and print nothing, while here both hold and even zero counts are printed.
  debug.at(81) = 1;
  ExtraCounts got;
  std::string e(70, ' ');
  EXPECT_EQ(cmftest::terminal_of([&] { mgcexs(true, hvcm(), got, debug, e); }),
            "  NEXFL=0, NEXIG=0\n  NEXST=0, NEXSS=0\n  NEXWR=0, NEXDS=0\n  NEXTR=0\n");
}

}  // namespace
}  // namespace hv
