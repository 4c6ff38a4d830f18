// Tests of component selections: compact printing of component numbers
// (runs, separators, line breaks, the width that cannot hold one number),
// the listing of a selection and the description of one variable, the
// choice-character list both ways, the macro pick and the complement of a
// list with its refusal of a repeated entry.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/testing_child.h"
#include "har/har_test_support.h"
#include "sim/choice_chars.h"
#include "sim/compact_print.h"
#include "sim/component_selection.h"
#include "sim/list_complement.h"
#include "sim/selection_print.h"
#include "sys/filetest_support.h"

namespace hv {
namespace {

using testing_child::split_lines;

// Checks the printing, conversion, copying and complement of component selections on small
// hand-made lists. The fixture starts a fresh run state and standard switches before each test and
// lends every call one shared 70-character message. Printed results are captured from the terminal
// and compared line by line. Calls that must stop go through a macro that takes the expected
// status and part of the message. Arrays are often filled with marks such as -1, 7 or a dot
// beforehand, so places a routine must leave alone can be checked.
class Selections : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    filetest::standard_switches();
  }
  std::string e_ = std::string(70, ' ');
};

// Terminal lines carry the channel's blank before the message's own one.
TEST_F(Selections, CompactPrintingCutsRunsAndLines) {
  // Three or more consecutive numbers become a range, while a run of two stays as two numbers: 1,
  // 2, 3, 5, 6 prints as 1 - 3, 5, 6. A falling run such as 5, 4, 3 is never joined.
  struct Case {
    std::vector<std::int32_t> nums;
    std::int32_t width;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {{1, 2, 3, 5, 6, 9, 10, 11, 12}, 80, {"  1 - 3, 5, 6, 9 - 12"}},
      {{1000, 1001, 2000}, 12, {"  1000, 1001,", "  2000"}},
      // Only steps of exactly one join numbers.
      {{5, 4, 3, 7, 9}, 80, {"  5, 4, 3, 7, 9"}},
      // A run of two is split over two lines; a range never is.
      {{10, 20, 21}, 7, {"  10, 20,", "  21"}},
      // No comma after a line's first column alone.
      {{1, 100, 101, 102}, 10, {"  1", "  100 - 102"}},
      {{10, 100, 101, 102}, 10, {"  10,", "  100 - 102"}},
      // The width is at most 200.
      {{7}, 500, {"  7"}},
  };
  for (const Case& c : cases) {
    const std::string out = filetest::terminal_of([&] {
      prcmp(0, static_cast<std::int32_t>(c.nums.size()), c.nums, static_cast<std::int32_t>(c.nums.size()), 0, c.width,
            e_);
    });
    EXPECT_EQ(split_lines(out), c.lines) << "width " << c.width;
  }
  // Entries before `nignor` are passed over.
  const std::vector<std::int32_t> nums = {99, 4, 5, 6, 98};
  // One number is passed over and the next three are printed, so neither 99 nor 98 appears and 4,
  // 5, 6 join into one range.
  EXPECT_EQ(split_lines(filetest::terminal_of([&] { prcmp(0, 5, nums, 3, 1, 40, e_); })),
            std::vector<std::string>{"  4 - 6"});
}

TEST_F(Selections, CompactLineReportsWidthAndCount) {
  const std::vector<std::int32_t> nums = {1000, 1001, 2000};
  std::string line;
  std::int32_t actwid = 0;
  std::int32_t ndone = 0;
  prcmpc(3, nums, 3, 0, 12, line, actwid, ndone, e_);
  // The line comes back 200 characters long whatever width was asked for; `actwid` tells how much
  // of it is used. Here that is 12: two four-digit numbers, each followed by a comma and a blank.
  // Since `ndone` is 2, the third number is left for another line.
  EXPECT_EQ(line.size(), 200u);
  EXPECT_EQ(line.substr(0, 12), "1000, 1001, ");
  EXPECT_EQ(ndone, 2);
  EXPECT_EQ(actwid, 12);
}

TEST_F(Selections, CompactPrintingStops) {
  const std::vector<std::int32_t> nums = {1000};
  // The four-digit 1000 is refused at width 4, and the stop has status 1, not the 4 of the
  // argument checks below.
  HAR_EXPECT_STOP(prcmp(0, 1, nums, 1, 0, 4, e_), 1, "E-No room to write next part");
  // Argument checks stop as internal errors.
  HAR_EXPECT_STOP(prcmp(0, 1, nums, 2, 0, 40, e_), 4, "E--TYPE: 1  POSITION: 130");
  HAR_EXPECT_STOP(prcmp(0, 1, nums, 1, 0, 0, e_), 4, "E--TYPE: 1  POSITION: 140");
}

// The total is 4 + 9 + 1 + 0 = 14, which counts chosen components and not list entries. Only f_tax
// is partly chosen, so all nine entries are its own; q_Y has none chosen and gets no line.
TEST_F(Selections, ListingOfASelection) {
  const std::vector<std::string> var = {"p_X            ", "f_tax          ", "macro          ", "q_Y            "};
  const std::vector<std::int32_t> len = {4, 12, 1, 3};
  const std::vector<std::int32_t> numcom = {4, 9, 1, 0};
  const std::vector<std::int32_t> list = {1, 2, 3, 5, 6, 9, 10, 11, 12};
  const std::string out = filetest::terminal_of([&] { whichc(0, 4, var, len, numcom, 9, 9, list, "exogenous ", 80, e_); });
  EXPECT_EQ(split_lines(out), (std::vector<std::string>{
                                  " ",
                                  "   TOTAL NUMBER OF exogenous VARIABLES IS 14.",
                                  "     THEY ARE AS FOLLOWS:",
                                  "  ",
                                  "  All 4 components of 'p_X'",
                                  "  Just 9 of the 12 components of 'f_tax' -- namely components:",
                                  "  1 - 3, 5, 6, 9 - 12",
                                  "  All 1 components of 'macro'",
                              }));
  // An empty selection still prints its heading, with a total of 0.
  const std::vector<std::int32_t> none = {0, 0, 0, 0};
  EXPECT_EQ(split_lines(filetest::terminal_of([&] { whichc(0, 4, var, len, none, 9, 0, list, "shocked", 80, e_); })),
            (std::vector<std::string>{" ", "   TOTAL NUMBER OF shocked VARIABLES IS 0.", "     THEY ARE AS FOLLOWS:",
                                      "  "}));
  HAR_EXPECT_STOP(whichc(-1, 4, var, len, none, 9, 0, list, "x", 80, e_), 4, "E--TYPE: 1  POSITION: 110");
  // Five components chosen out of four is refused by an argument check.
  const std::vector<std::int32_t> toomany = {5, 0, 0, 0};
  HAR_EXPECT_STOP(whichc(0, 4, var, len, toomany, 9, 0, list, "x", 80, e_), 4, "E--TYPE: 1  POSITION: 120");
}

// The variable p_X is chosen whole and takes no list entries, so those of f_tax begin at the first
// one and 2, 3, 4 print as a range. The description "original" gives the plain size and says
// nothing of what is chosen.
TEST_F(Selections, DescriptionOfOneVariable) {
  const std::vector<std::string> var = {"p_X", "f_tax"};
  const std::vector<std::int32_t> len = {4, 12};
  const std::vector<std::int32_t> comp = {4, 3};
  const std::vector<std::int32_t> list = {2, 3, 4};
  struct Case {
    const char* desc;
    std::int32_t wanted;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"original", 1, {" ", "  Variable 'p_X' has 4 components.", " "}},
      {"", 1, {" ", "  Variable 'p_X' has 4 components.", " "}},
      {"exogenous ", 1, {" ", "  All 4 components of variable 'p_X' are", "      exogenous.", " "}},
      {"shocked",
       2,
       {" ", "  Just 3 of the 12 components of variable 'f_tax' are", "    shocked. These are components numbered:",
        "  2 - 4", " "}},
  };
  for (const Case& c : cases) {
    const std::string out =
        filetest::terminal_of([&] { avlc(c.desc, 2, c.wanted, var, len, comp, 3, 3, list, 0, 80, e_); });
    EXPECT_EQ(split_lines(out), c.lines) << c.desc;
  }
  // Describing a variable with no chosen component is a stop, not an empty description.
  const std::vector<std::int32_t> nothing = {0, 3};
  HAR_EXPECT_STOP(avlc("x", 2, 1, var, len, nothing, 3, 3, list, 0, 80, e_), 4, "E--TYPE: 1  POSITION: 110");
}

TEST_F(Selections, ChoiceCharactersBothWays) {
  // Sizes 3, 0, 4, 1: one column per component, none for the empty variable.
  const std::vector<std::int32_t> ncomp = {3, 0, 4, 1};
  const std::vector<std::int32_t> scomp = {3, 0, 2, 0};
  // Deliberately out of order: the marks must land on components 2 and 4 of the third variable
  // either way.
  const std::vector<std::int32_t> list = {4, 2};
  std::vector<char> chlst(12, '.');
  // The sizes 3 + 0 + 4 + 1 need 8 characters, written from column 3 to column 10 of 12. The dots
  // on both sides must survive.
  ssltc('y', 'n', scomp, list, ncomp, 8, 4, 2, 12, 3, chlst, e_);
  EXPECT_EQ(std::string(chlst.begin(), chlst.end()), "..yyynynyn..");
  // Only the chosen ones are marked.
  std::vector<char> special(10, '.');
  ssltc2(1, 'y', 'n', scomp, list, ncomp, 8, 4, 2, 10, 1, special, e_);
  EXPECT_EQ(std::string(special.begin(), special.end()), "yyy.y.y...");
  // Starting at column 3, the 8 characters reach column 10, so a length of 9 is too short by one.
  HAR_EXPECT_STOP(ssltc('y', 'n', scomp, list, ncomp, 8, 4, 2, 9, 3, chlst, e_), 4, "E--TYPE: 1  POSITION: 110");

  // Back: whole and empty variables by their counts, mixed ones in order.
  const std::string text = "..yyynynyn..";
  std::vector<std::int32_t> slist(6, -1);
  std::int32_t tslist = 0;
  // The leading -7 stands before the offset of 1 and must not be read as a count.
  const std::vector<std::int32_t> counts = {-7, 3, 0, 2, 0};
  ssctl('y', 12, 3, text, 4, ncomp, 5, 1, counts, 6, "MMLIST", 1, slist, tslist, e_);
  EXPECT_EQ(tslist, 2);
  // The list offset of 1 leaves the first place untouched, and the total of 2 does not include it.
  // The entries come out ascending, although the forward call was given 4 before 2.
  EXPECT_EQ(slist, (std::vector<std::int32_t>{-1, 2, 4, -1, -1, -1}));
  // The count for the third variable says 1, but its characters n y n y hold two choices.
  const std::vector<std::int32_t> wrong = {3, 0, 1, 0};
  HAR_EXPECT_STOP(ssctl('y', 12, 3, text, 4, ncomp, 4, 0, wrong, 6, "MMLIST", 0, slist, tslist, e_), 4,
                  "E-Count mismatch");
  // With an offset of 1, a capacity of 2 leaves room for one entry where two are needed. The
  // message carries the parameter name that was passed in.
  HAR_EXPECT_STOP(ssctl('y', 12, 3, text, 4, ncomp, 5, 1, counts, 2, "DSLIST", 1, slist, tslist, e_), 4,
                  "(Parameter problem with 'DSLIST'.)");
}

TEST_F(Selections, CopyEmptyAndMacroPick) {
  component_selection a(3, 4);
  a.numcom = {2, 0, 1};
  // Two entries are in use; the 9s lie beyond the total and must not reach the copy, whose last
  // two 7s stay.
  a.list = {1, 3, 9, 9};
  a.totlis = 2;
  component_selection b(3, 4);
  b.list = {7, 7, 7, 7};
  eqptr(3, a.numcom, 4, a.totlis, a.list, b.numcom, b.totlis, b.list, e_);
  EXPECT_EQ(b.numcom, a.numcom);
  EXPECT_EQ(b.list, (std::vector<std::int32_t>{1, 3, 7, 7}));
  zroptr(3, b.numcom, b.totlis, e_);
  EXPECT_EQ(b.numcom, (std::vector<std::int32_t>{0, 0, 0}));
  EXPECT_EQ(b.totlis, 0);
  // Emptying changes the counts and the total, while the old entries remain in the list.
  EXPECT_EQ(b.list, (std::vector<std::int32_t>{1, 3, 7, 7}));
  std::int32_t navmac = -1;
  const std::vector<std::int32_t> vectle = {1, 1, 2};
  const std::vector<std::int32_t> pool = {1, 0, 1};
  // A nonzero start shows that mcptr sets the total itself.
  b.totlis = 5;
  mcptr(3, vectle, pool, b.numcom, b.totlis, navmac, e_);
  // Only the first variable passes both tests: the second has size 1 but is not in the pool, and
  // the third is in the pool but has size 2.
  EXPECT_EQ(b.numcom, (std::vector<std::int32_t>{1, 0, 0}));
  EXPECT_EQ(navmac, 1);
  EXPECT_EQ(b.totlis, 0);
  const std::vector<std::int32_t> nomacro = {0, 0, 1};
  mcptr(3, vectle, nomacro, b.numcom, b.totlis, navmac, e_);
  // The counter restarts with each call, so the 1 from the call before does not carry over.
  EXPECT_EQ(navmac, 0);
}

// Components 1, 3, 5 of the first variable remain. The second was whole and becomes empty; the
// third was empty and becomes whole, which needs no entries. So the counts are 3, 0, 2 and the
// total is 3.
TEST_F(Selections, ComplementOfAList) {
  // Sizes 5, 3, 2: entries 2 4 of the first, all of the second, none of the third.
  const std::vector<std::int32_t> maxnum = {5, 3, 2};
  const std::vector<std::int32_t> orig = {2, 3, 0};
  const std::vector<std::int32_t> origli = {2, 4};
  std::vector<std::int32_t> finaln(3, -1);
  std::vector<std::int32_t> finall(4, -1);
  // The work array has room for the largest variable, size 5, the same number that is passed in
  // the call.
  std::vector<std::int32_t> work(5);
  std::int32_t totinf = -1;
  opptr(3, maxnum, orig, 2, origli, 4, 5, finaln, totinf, finall, work, e_);
  EXPECT_EQ(finaln, (std::vector<std::int32_t>{3, 0, 2}));
  EXPECT_EQ(totinf, 3);
  EXPECT_EQ(finall, (std::vector<std::int32_t>{1, 3, 5, -1}));

  // The count claims two chosen components but the entries name just one, so four of the five
  // would remain where 5 - 2 = 3 are due.
  const std::vector<std::int32_t> repeated = {2, 2};
  HAR_EXPECT_STOP(opptr(3, maxnum, orig, 2, repeated, 4, 5, finaln, totinf, finall, work, e_), 1,
                  "E-addition check failed");
  // The complement needs three entries and the capacity given is 2, which is refused with status
  // 4.
  HAR_EXPECT_STOP(opptr(3, maxnum, orig, 2, origli, 2, 5, finaln, totinf, finall, work, e_), 4,
                  "(Parameter problem with 'MMLIST'.)");
}

}  // namespace
}  // namespace hv
