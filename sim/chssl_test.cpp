// Tests of the lists dialogue's companions: the listing of the components
// chosen so far (only the given letter counts, positions after the skip
// and after every earlier variable, chosen or not, runs of numbers, the
// count checks) and the help (the list of commands, detailed help of
// several words in either case, a word that is no command).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/testing_child.h"
#include "har/har_test_support.h"
#include "sim/chssl.h"
#include "sys/filetest_support.h"

namespace hv {
namespace {

using testing_child::split_lines;
using ::testing::HasSubstr;

class ListsCompanions : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    filetest::standard_switches();
  }
  std::string e_ = std::string(70, ' ');
};

TEST_F(ListsCompanions, ChosenListing) {
  const std::vector<std::string> vnam = {"p_X            ", "none           ", "q_Y            "};
  const std::vector<std::int32_t> ncomp = {8, 2, 3};
  // Two characters skipped; p_X has 1-3 and 5 chosen ("t" is not the
  // letter asked for), none nothing though its characters say "y", q_Y
  // all three.
  const std::string sset = "yy" "yyytynnt" "yy" "yyy" "yy";
  const std::vector<std::int32_t> scomp = {4, 0, 3};
  const std::string out = filetest::terminal_of(
      [&] { chwch(0, vnam, ncomp, scomp, 2, sset, "retained   ", 'y', 79, e_); });
  EXPECT_EQ(split_lines(out), (std::vector<std::string>{
                                  " ",
                                  "   TOTAL NUMBER OF retained VARIABLES (SO FAR) IS 7.",
                                  "     THEY ARE AS FOLLOWS:",
                                  "  ",
                                  "  Just 4 of the 8 components of 'p_X' -- namely components:",
                                  "  1-3, 5",
                                  "  All 3 components of 'q_Y'",
                              }));

  // Nothing chosen: the header with a total of 0 alone.
  const std::vector<std::int32_t> zero = {0, 0, 0};
  EXPECT_EQ(split_lines(filetest::terminal_of([&] { chwch(0, vnam, ncomp, zero, 2, sset, "shocked", 'y', 79, e_); })),
            (std::vector<std::string>{" ", "   TOTAL NUMBER OF shocked VARIABLES (SO FAR) IS 0.",
                                      "     THEY ARE AS FOLLOWS:", "  "}));

  // A count outside 0 .. the variable's components.
  const std::vector<std::int32_t> negative = {-1, 0, 0};
  HAR_EXPECT_STOP(chwch(0, vnam, ncomp, negative, 2, sset, "x", 'y', 79, e_), 4, "E--TYPE: 1  POSITION: 110");
  const std::vector<std::int32_t> toomany = {0, 3, 0};
  HAR_EXPECT_STOP(chwch(0, vnam, ncomp, toomany, 2, sset, "x", 'y', 79, e_), 4, "E--TYPE: 1  POSITION: 120");
}

TEST_F(ListsCompanions, CommandList) {
  const std::string out = filetest::terminal_of([&] { chhlp("?   ", 2, "endogenous  ", "retained ", e_); });
  EXPECT_EQ(split_lines(out),
            (std::vector<std::string>{
                " ",
                " The commands are:",
                " COMMAND          MEANING",
                " a <list>         All  endogenous components of                 the variables in the list.",
                " s <list>         Some endogenous components of                 the variables in the list.",
                " m                Choose all endogenous MACRO variables.",
                " w                Which are the endogenous variables?",
                " c                Which are the retained variables (so far)?",
                " f                Finish.",
                " q                Quit. (Give up this attempt",
                "                  to choose a set of variables.)",
                " ?                Help.",
                " ? <list>         Detailed help for the specified commands.",
            }));
}

TEST_F(ListsCompanions, DetailedHelp) {
  // Words in either case, one after the other; "?" among them adds nothing.
  const std::string out =
      filetest::terminal_of([&] { chhlp("?A s ? M w C f Q zz aa", 2, "endogenous  ", "retained ", e_); });
  const std::vector<std::string> want = {
      " TO CHOOSE ALL endogenous COMPONENTS OF A VARIABLE",
      " Command:  a <list>     (for 'choosing ALL components')",
      "  <list>  is the variables which are to have all components selected.",
      " TO CHOOSE SOME endogenous COMPONENTS OF A VARIABLE",
      " Command:  s <list>     (for 'choosing SOME components')",
      "  <list>  is the variables which are to have some components selected.",
      " TO CHOOSE ALL endogenous MACRO VARIABLES",
      " Command:  m   (for 'MACRO')",
      " [Here, MACRO just means variables with exactly 1 component.]",
      " TO BE REMINDED OF WHICH COMPONENTS OF",
      " THE VARIABLES ARE endogenous",
      " Command:  w     (for 'WHICH')",
      " TO BE REMINDED OF WHICH COMPONENTS OF THE VARIABLES",
      " HAVE ALREADY BEEN CHOSEN AS retained",
      " Command:  c     (for 'CHOSEN?')",
      " TO FINISH SELECTING A SET OF VARIABLES",
      " Command:  f     (for 'FINISH')",
      " TO QUIT THIS ATTEMPT AT CHOOSING A SET OF VARIABLES",
      " Command  q     (for 'QUIT')",
      " (Note that if you quit you will lose any changes you have made,",
      " and will be able to start choosing a set of variables again.)",
      " There is no command called 'zz'.",
      " There is no command called 'aa'.",
  };
  std::vector<std::string> got;
  for (const std::string& l : split_lines(out)) {
    if (l.find_first_not_of(' ') != std::string::npos) got.push_back(l.substr(1));
  }
  EXPECT_EQ(got, want);
  EXPECT_THAT(out, ::testing::Not(HasSubstr("The commands are:")));
}

}  // namespace
}  // namespace hv
