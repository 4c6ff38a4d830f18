// Tests of the prompted readers: answers typed on standard input with input
// recovery on, and the stops of a run without recovery.
#include "sys/prompts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/testing_child.h"
#include "sys/fileio.h"
#include "sys/switch_getters.h"
#include "sys/switches.h"
#include "sys/terminal.h"
#include "sys/terminal_test_support.h"
#include "sys/unit_io.h"

namespace hv {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Fixture for readers fed with typed lines. The tests queue all answers first, then make the
// calls, so each expected value depends on how many lines the earlier calls consumed.
class Prompts : public systest::TypedInput {
 protected:
  Prompts() : TypedInput("test-prompts") {}
};

std::string choose(std::string_view list, std::string& errmes) {
  // The '?' is in none of the lists used here, so a result that equals a list letter must have
  // come from the answer.
  std::string c(1, '?');
  ansck(c, list, errmes);
  return c;
}

TEST_F(Prompts, ChoicesIgnoreCaseAndOnlyTheFirstCharacterCounts) {
  // Seven lines serve five calls: "Y" and "yes" both give y, "x" is refused before "n", the empty
  // line gives a blank, and "?" is refused before "b".
  typed("Y\nyes\nx\nn\n\n?\nb\n");
  EXPECT_EQ(choose("yn", errmes), "y");
  EXPECT_EQ(choose("yn", errmes), "y");
  EXPECT_EQ(choose("yn", errmes), "n");
  EXPECT_EQ(choose(" yn", errmes), " ") << "a blank in the list accepts an empty answer";
  EXPECT_EQ(choose("abcdefghijklmnopqrstu", errmes), "b");
  const std::vector<std::string> t = terminal();
  EXPECT_THAT(t, Contains("  Your choice 'x' is not one of those expected."));
  EXPECT_THAT(t, Contains("  Your choice must be one of the following:"));
  EXPECT_THAT(t, Contains("   y  n"));
  // The two refusals are "x" and "?". The second list has 21 letters, so the heading of the list
  // is expected once, not twice.
  EXPECT_EQ(std::count(t.begin(), t.end(), " Please enter your choice again."), 2);
  EXPECT_EQ(std::count(t.begin(), t.end(), "  Your choice must be one of the following:"), 1)
      << "no list for more than 20 letters";
}

TEST_F(Prompts, AnotherFileName) {
  // An empty line and "Y" both mean another try; "N" ends it, which shows that case is ignored.
  typed("\nY\nN\n");
  bool tryag = false;
  hvdfnm(tryag, errmes);
  EXPECT_TRUE(tryag);
  hvdfnm(tryag, errmes);
  EXPECT_TRUE(tryag);
  hvdfnm(tryag, errmes);
  EXPECT_FALSE(tryag);
  const std::vector<std::string> t = terminal();
  EXPECT_EQ(std::count(t.begin(), t.end(), "  Do you wish to enter a different file name?    [Y/n]"), 3);
  EXPECT_EQ(t.back(), "   (Not attempting again to open the file.)");
}

TEST_F(Prompts, IntegersWithinBounds) {
  // hvbet refuses 2 and takes 3, hvinim refuses 4 and takes 9, and the two pauses take "5" and the
  // empty line. A reader that took one line too many would shift every later check.
  typed("2\n3\n4\n9\n5\n\n");
  std::int32_t v = 0;
  hvbet(3, 3, v, errmes);
  EXPECT_EQ(v, 3);
  hvinim(v, 5, errmes);
  EXPECT_EQ(v, 9);
  std::string ans(4, '?');
  hvpaus(ans, errmes);  // the 5
  hvpaus(ans, errmes);
  // An empty line overwrites the whole field with blanks, so no '?' may be left.
  EXPECT_EQ(ans, "    ");
  const std::vector<std::string> t = terminal();
  EXPECT_THAT(t, Contains("  Your input 2 is lower than expected."));
  EXPECT_THAT(t, Contains("   It must be at least 3."));
  EXPECT_THAT(t, Contains("  Please input the integer again."));
  EXPECT_THAT(t, Contains("   (It must be between 3 and 3.)"));
  EXPECT_THAT(t, Contains("  Your response must be greater than or equal to 5."));
  EXPECT_THAT(t, Contains("  Please enter your response again."));
}

TEST_F(Prompts, NonRecoveryRunsStop) {
  struct Case {
    const char* tag;
    const char* input;
    void (*call)(std::string&);
    const char* shown;
    const char* stop;
  };
  // Each row gives a tag, the typed line, the call, a text that must appear before the stop and
  // the stop's own message. The tag also names the captured output, so it must differ from row to
  // row.
  const Case cases[] = {
      {"ansck", "x\n", [](std::string& m) { choose("yn", m); }, "Your choice 'x' is not one of those expected.",
       "(E-Unexpected choice in batch)"},
      {"hvbet", "9\n", [](std::string& m) { std::int32_t v; hvbet(1, 5, v, m); },
       "Your input 9 is larger than expected.\n   It must not be more than 5.",
       "(E-INVALID INPUT IN NON-RECOVERY MODE)"},
      {"hvinim", "0\n", [](std::string& m) { std::int32_t v; hvinim(v, 1, m); },
       "Your response must be greater than or equal to 1.", "(E-Unexpected input in non-recovery mode)"},
      {"hvdfnm", "y\n", [](std::string& m) { bool t; hvdfnm(t, m); }, "", "(E-Unexpected input in non-recovery mode)"},
      {"integer", "one\n", [](std::string& m) { std::int32_t v; hvinnt(v, m); }, "Expecting one or more integers.",
       "(E-Unexpected input in non-recovery mode)"},
  };
  for (const Case& c : cases) {
    // The call ends the process, so it runs in a child that sets up its own input, switches
    // recovery off and must exit with code 1.
    HV_EXPECT_EXIT_CAPTURED(
        {
          to_stdout();
          typed(c.input);
          hvsrec(false, errmes);
          std::string m(70, ' ');
          c.call(m);
        },
        1, c.tag);
    const std::string out = testing_child::read_captured(c.tag).out;
    // The empty text of the hvdfnm row matches any output; what matters for that row is the check
    // after the loop that the question is missing.
    EXPECT_THAT(out, HasSubstr(c.shown)) << c.tag;
    EXPECT_THAT(out, HasSubstr(c.stop)) << c.tag;
  }
  EXPECT_THAT(testing_child::read_captured("hvdfnm").out, Not(HasSubstr("different file name")))
      << "the question is never asked without recovery";
}

TEST_F(Prompts, BoundsTheWrongWayRoundStop) {
  // No line is typed here: the bounds must be refused before the reader asks for input, with exit
  // code 4 and not the 1 of a wrong answer.
  HV_EXPECT_EXIT_CAPTURED(
      {
        to_stdout();
        std::int32_t v;
        hvbet(4, 3, v, errmes);
      },
      4, "bounds");
  EXPECT_THAT(testing_child::read_captured("bounds").out, HasSubstr("E--TYPE: 1  POSITION: 110"));
}

}  // namespace
}  // namespace hv
