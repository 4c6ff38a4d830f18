// Typed lists of component numbers: the parser's states, ends, faults with
// their markers, and the storing of numbers and ranges.
#include "sim/clcmp2.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "core/testing_child.h"
#include "sys/filetest_support.h"

namespace hv {
namespace {

using ::testing::HasSubstr;

// Checks the list parser at three levels: whole lists through `clcmp`, single stores through
// `pone` and `prange`, and calls expected to end the process, through `clcmp2` and `rdcmp`. The
// first kind is a table in which each row gives its lines, the way the list ends and the numbers,
// flags and terminal text expected. `run` feeds the lines of a row in order and keeps what the
// last call left. The remaining tests call the functions directly and compare result codes, exit
// codes or captured text.
struct Feed {
  const char* action;
  const char* line;
};

// The flags between `ntot` and `comp` select how the list ends, and exactly one of `ntot`, `endni`
// and `endsco` may be set. `ok`, `isinc`, `fndend` and `endpos` then follow in the order in which
// the rows give them.
struct ListCase {
  const char* what;
  std::vector<Feed> lines;
  std::int32_t ntot = 0;
  bool endni = false, endsco = false, dupok = false;
  // Expected after the last line.
  std::vector<std::int32_t> comp;
  bool ok = true, isinc = true, fndend = false;
  std::int32_t endpos = 0;
  std::string out;
};

struct Result {
  std::vector<std::int32_t> comp;
  bool ok = false, isinc = false, fndend = false;
  std::int32_t endpos = 0;
  std::string out;
};

void fresh() {
  testing_child::start_run_state();
  filetest::standard_switches();
}

// `nsofar` and the result flags live across the lines of a row, as the parser requires of its
// callers. The default room of 20 is more than any row of the table needs.
Result run(const ListCase& c, std::int32_t dcomp = 20) {
  fresh();
  std::vector<std::int32_t> comp(static_cast<std::size_t>(dcomp), 0);
  std::string e(70, ' ');
  Result r;
  std::int32_t nsofar = 0;
  r.out = filetest::terminal_of([&] {
    for (const Feed& f : c.lines) {
      clcmp(f.action, f.line, dcomp, "DCOMP", comp, 0, c.ntot, nsofar, r.ok, r.isinc, r.fndend, r.endpos, c.endni,
            c.endsco, c.dupok, e);
      // A list is not continued after a fault, so the result shows the state at the first one.
      if (!r.ok) break;
    }
  });
  // `nsofar` can exceed the numbers stored, so the copy is limited to the size of the buffer.
  r.comp.assign(comp.begin(), comp.begin() + std::min(nsofar, dcomp));
  return r;
}

TEST(Clcmp2, ListsEndsAndFaults) {
  const std::string reversed = "  Input of the form M - N is only accepted if M is less than or equal to N.\n";
  // The report prints the line after one blank, so a fault at column 5 has its "?" behind five
  // blanks. In the row "count exceeded" the fourth entry is 0: the 4 was counted while still
  // pending and did not reach `comp`. In "range split over lines" `fndend` is false, because there
  // a range and not a pending number completes the count.
  const std::vector<ListCase> cases = {
      {"numbers and a range", {{"w", "1-5 7"}}, 0, true, false, false, {1, 2, 3, 4, 5, 7}, true, true, false, 0, ""},
      {"commas and blanks alike", {{"w", "1 , 2,3 5 - 6"}}, 0, true, false, false, {1, 2, 3, 5, 6}, true, true, false,
       0, ""},
      {"reversed range", {{"w", "5 - 3"}}, 0, true, false, false, {}, false, true, false, 0,
       " 5 - 3\n     ?\n" + reversed},
      {"marker keeps the tabs", {{"w", "1\t5 - 3"}}, 0, true, false, false, {1}, false, true, false, 0,
       " 1\t5 - 3\n  \t    ?\n" + reversed},
      {"duplicate refused", {{"w", "2 4 2"}}, 0, true, false, false, {2, 4, 2}, false, false, false, 0,
       " 2 4 2\n     ?\n  Number 2 is duplicated.\n"},
      {"duplicate allowed", {{"w", "2 4 2"}}, 0, true, false, true, {2, 4, 2}, true, false, false, 0, ""},
      {"range over earlier numbers names the first in list order", {{"w", "7 3 2-9"}}, 0, true, false, false,
       {7, 3, 2, 3, 4, 5, 6, 7, 8, 9}, false, false, false, 0, " 7 3 2-9\n       ?\n  Number 7 is duplicated.\n"},
      {"comma first", {{"w", ", 3"}}, 0, true, false, false, {}, false, true, false, 0,
       " , 3\n ?\n  Expecting an integer.\n"},
      {"comma after a range", {{"w", "1-3, 5"}}, 0, true, false, false, {1, 2, 3, 5}, true, true, false, 0, ""},
      {"word after a range", {{"w", "1-3 x ;"}}, 0, false, true, false, {1, 2, 3}, false, true, false, 0,
       " 1-3 x ;\n     ?\n  Expecting ',' or an integer.\n"},
      {"count over two lines", {{"s", "1 2"}, {"c", "3"}}, 3, false, false, false, {1, 2, 3}, true, true, true, 0,
       ""},
      {"count exceeded", {{"s", "1 2 3 4"}}, 3, false, false, false, {1, 2, 3, 0}, false, true, true, 0,
       " \n  Expected 3 integers but found 4.\n"},
      {"range split over lines", {{"s", "1 -"}, {"c", "5"}}, 5, false, false, false, {1, 2, 3, 4, 5}, true, true,
       false, 0, ""},
      {"semicolon ends", {{"w", "1 2 ; abc"}}, 0, false, true, false, {1, 2}, true, true, true, 6, ""},
      {"semicolon after a hyphen", {{"w", "1 - ;"}}, 0, false, true, false, {}, false, true, false, 0,
       " 1 - ;\n     ?\n  Expecting an integer.\n"},
      {"name ends", {{"s", "3 4 abc"}}, 0, true, false, false, {3, 4}, true, true, true, 5, ""},
      {"name after a hyphen", {{"s", "3 - abc"}}, 0, true, false, false, {}, false, true, true, 5,
       " 3 - abc\n     ?\n  Expecting an integer.\n"},
      {"plus sign is no number", {{"w", "+5"}}, 1, false, false, false, {}, false, true, false, 0,
       " +5\n ?\n  Expecting an integer.\n"},
      {"too large for 4 bytes", {{"w", "1 2147483648"}}, 0, false, true, false, {1}, false, true, false, 0,
       " 1 2147483648\n   ?\n  Expecting an integer.\n"},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.what);
    const Result r = run(c);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.comp, c.comp);
    // After a fault only `ok`, the numbers and the text are compared; the other flags given in
    // such rows are not checked.
    if (c.ok) {
      EXPECT_EQ(r.isinc, c.isinc);
      EXPECT_EQ(r.fndend, c.fndend);
      // An `endpos` of 0 in a row means that the column is not compared.
      if (c.fndend && c.endpos > 0) {
        EXPECT_EQ(r.endpos, c.endpos);
      }
    }
    EXPECT_EQ(r.out, c.out);
  }
}

// One list is carried through the whole test, so each call depends on the `nsofar` left by the one
// before.
TEST(Clcmp2, StoringChecksRoomInEightBytes) {
  fresh();
  std::vector<std::int32_t> comp(10, 0);
  std::string e(70, ' ');
  std::int32_t nsofar = 0, ernum = -1, erval = 0;
  bool isinc = true;
  pone(10, "DCOMP", comp, 0, 4, nsofar, isinc, ernum, erval, e);
  EXPECT_EQ(ernum, kStored);
  // The range would need more places than 4 bytes count: refused, nothing
  // stored.
  prange(10, "DCOMP", comp, 0, 1, std::numeric_limits<std::int32_t>::max(), nsofar, isinc, ernum, erval, e);
  EXPECT_EQ(ernum, kNoRoom);
  // The place needed is 1 + 2147483647, one more than 4 bytes hold, so the reported value is
  // capped.
  EXPECT_EQ(erval, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(nsofar, 1);
  EXPECT_EQ(comp[1], 0);
  prange(10, "DCOMP", comp, 0, 3, 2, nsofar, isinc, ernum, erval, e);
  EXPECT_EQ(ernum, kReversed);
  // Room for exactly the rest.
  prange(10, "DCOMP", comp, 0, 5, 13, nsofar, isinc, ernum, erval, e);
  // The 4 fills one place and 5 to 13 the other nine, so place 10 is just allowed.
  EXPECT_EQ(ernum, kStored);
  EXPECT_EQ(nsofar, 10);
  // The range starts at 5, above the stored 4, so the list still counts as increasing.
  EXPECT_TRUE(isinc);
  pone(10, "DCOMP", comp, 0, 14, nsofar, isinc, ernum, erval, e);
  EXPECT_EQ(ernum, kNoRoom);
  // `pone` counts the number before testing the room, hence 11.
  EXPECT_EQ(erval, 11);
  // A new list forgets the marks of the last one.
  nsofar = 0;
  // Setting `nsofar` to 0 makes this call open a new list.
  pone(10, "DCOMP", comp, 0, 9, nsofar, isinc, ernum, erval, e);
  pone(10, "DCOMP", comp, 0, 4, nsofar, isinc, ernum, erval, e);
  // The value 4 was the first number of the old list. It falls below 9 and is therefore looked up,
  // but its old mark no longer counts, so it is no duplicate.
  EXPECT_EQ(ernum, kStored);
  EXPECT_FALSE(isinc);
}

// Each call must end the process, and the exit code tells the kinds of error apart: 1 for the
// user's mistake, 4 for the capacity report and for a call against the rules.
TEST(Clcmp2, OverflowStops) {
  fresh();
  std::vector<std::int32_t> comp(8, 0);
  std::string e(70, ' ');
  std::int32_t nsofar = 0, endpos = 0;
  bool ok = false, isinc = false, fndend = false;
  // Beyond the variable: a user error naming it.
  HV_EXPECT_EXIT_CAPTURED(clcmp2("w", "1-6", true, "x      ", 4, 4, "DCOMP", comp, 0, 0, nsofar, ok, isinc,
                                 fndend, endpos, true, false, false, e),
                          1, "var");
  // The name was passed with trailing blanks, and the message must show it without them.
  const std::string out = testing_child::read_captured("var").out;
  EXPECT_THAT(out, HasSubstr("  You have specified at least 6 components of\n  variable 'x' but this only has 4 "
                             "components."));
  EXPECT_THAT(out, HasSubstr("E-Too many components specified"));
  // Beyond the room but not the variable: the capacity report.
  HV_EXPECT_EXIT_CAPTURED(clcmp2("w", "1-9", true, "x", 20, 8, "DCOMP", comp, 0, 0, nsofar, ok, isinc, fndend,
                                 endpos, true, false, false, e),
                          4, "room");
  // Nine numbers fit the variable of 20 but not the room of 8, so the report names the array's
  // parameter.
  EXPECT_THAT(testing_child::read_captured("room").out, HasSubstr("DCOMP"));
  // Calls against the rules.
  HV_EXPECT_EXIT_CAPTURED(clcmp2("w", "1", false, "", 0, 8, "DCOMP", comp, 0, 0, nsofar, ok, isinc, fndend, endpos,
                                 true, true, false, e),
                          4, "rules");
  // Both `endni` and `endsco` were set, which gives the list two ways to end.
  EXPECT_THAT(testing_child::read_captured("rules").out, HasSubstr("E-NTOT,ENDNI,ENDSCO problem"));
}

TEST(Clcmp2, TerminalListOfKnownLength) {
  fresh();
  std::vector<std::int32_t> comp(10, 0);
  std::string e(70, ' ');
  std::string reply(2, ' ');
  // The range is open when line one ends, the blank line leaves it open, and the 4 closes it as 1
  // to 4. The 7 is then the fifth number and ends the reading. The statement leaves through
  // `std::_Exit`, so the results are printed and flushed before that.
  HV_EXPECT_EXIT_CAPTURED(
      {
        testing_child::stdin_from("1 -\n\n4 7\n");
        rdcmp(10, "DCOMP", comp, 5, 0, 250, reply, e);
        std::printf("REPLY=%s LIST=%d,%d,%d,%d,%d\n", reply.c_str(), comp[0], comp[1], comp[2], comp[3], comp[4]);
        std::fflush(stdout);
        std::_Exit(0);
      },
      0, "rdcmp");
  // The width of 250 is above the limit, so the warning must appear as well as the finished list.
  const std::string out = testing_child::read_captured("rdcmp").out;
  EXPECT_THAT(out, HasSubstr("  %%WARNING from routine 'RDCMP'.\n  Only the first 200 characters per line will be "
                             "read."));
  EXPECT_THAT(out, HasSubstr("REPLY=ok LIST=1,2,3,4,7"));
}

}  // namespace
}  // namespace hv
