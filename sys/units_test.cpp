// Tests of the unit registry.
#include "sys/units.h"

#include <gtest/gtest.h>

#include "core/state.h"
#include "sys/filetest_support.h"

namespace hv {
namespace {

using filetest::FileTest;
using filetest::new_unit;
using filetest::terminal_to_stderr;

// Exercises the registry through hvuni2, hvunit and the support helpers, and looks into the
// run-wide record where no action shows a field. The tests expect numbering to start at 51, so
// they rely on an empty registry at their start. Calls that stop the run are made in death-test
// children, which leaves the parent's registry unchanged.
class Units : public FileTest {};

// The unit is passed by value and returned after the call, which makes the answer of "width"
// usable as a result; what lands in the description is dropped.
std::int32_t act(std::string_view action, std::int32_t unit, std::string desc = std::string(6, ' ')) {
  std::string e(70, ' ');
  hvuni2(action, unit, desc, e);
  return unit;
}

TEST_F(Units, LowestFreeSlotIsHandedOutAndComesBack) {
  EXPECT_EQ(new_unit(), 51);
  EXPECT_EQ(new_unit(), 52);
  EXPECT_EQ(new_unit(), 53);
  act("end", 51);
  act("end", 51);  // already free: nothing visible changes
  EXPECT_EQ(new_unit(), 51);
  EXPECT_EQ(new_unit(), 54);
  filetest::reset_registry();  // frees all, open or not
  EXPECT_EQ(new_unit(), 51);
}

TEST_F(Units, DescriptionWidthAndMarks) {
  std::int32_t u = new_unit("AXS split");
  std::string d(10, '#');
  std::string e(70, ' ');
  hvuni2("desc", u, d, e);
  // The registry keeps six characters, "AXS sp", and the answer is padded with blanks to the ten
  // of the receiving field.
  EXPECT_EQ(d, "AXS sp    ");
  std::string none;
  hvuni2("desc", u, none, e);  // a zero-length argument receives nothing
  EXPECT_TRUE(none.empty());

  EXPECT_EQ(act("width", u), 132);
  act("w612", u);
  EXPECT_EQ(act("width", u), 612);
  // The trailing blanks are trimmed before the number is read, and 1500 is cut to 999.
  act("w1500  ", u);
  EXPECT_EQ(act("width", u), 999);

  std::string m(3, '#');
  hvuni2("tempc?", u, m, e);
  EXPECT_EQ(m, "n  ");
  act("tempcopy", u);
  hvuni2("tempc?", u, m, e);
  EXPECT_EQ(m, "y  ");
  act("nottempc", u);
  hvuni2("tempc?", u, m, e);
  EXPECT_EQ(m, "n  ");

  const auto s = static_cast<std::size_t>(registry_slot(u));
  // Set by hand, since hvuni2 only ever clears this flag.
  hvbas1().hvishafile[s] = true;
  act("end", u);
  EXPECT_FALSE(hvbas1().hvishafile[s]);
  EXPECT_EQ(hvbas1().istempcopyopen[s], '?');
  EXPECT_EQ(hvbas1().unitwidth[s], 999);  // width and description stay
  EXPECT_EQ(hvbas1().undsc[s], "AXS sp");
}

TEST_F(Units, HvunitWorksWithABlankDescription) {
  std::int32_t u = 0;
  std::string e(70, ' ');
  hvunit("new", u, e);
  // "new" ignores the incoming number, so the 0 is simply overwritten.
  EXPECT_EQ(u, 51);
  std::string d(6, '#');
  hvuni2("desc", u, d, e);
  EXPECT_EQ(d, "      ");
  hvunit("end", u, e);
  EXPECT_FALSE(hvbas1().unitalloc[0]);
}

// Status 4 goes with program errors and 1 with user errors. Units 50 and 1075 lie just outside the
// range on either side, and unit 60 has not been handed out, so its mark is still '?'.
TEST_F(Units, Stops) {
  struct Case {
    const char* action;
    std::int32_t unit;
    const char* text;  // regex on the terminal and error output
    int status;
  } cases[] = {
      {"w?", 51, "HVUNI2 called with invalid action = \\(w\\?\\)(.|\n)*E - bad HVUNIT action \\(w\\?\\)", 4},
      {"end", 1075, "E - LUNIT does not exist", 1},
      {"end", 50, "E - LUNIT does not exist", 1},
      {"finish", 51, "E - Unexpected Action - finish", 1},
      {"tempc?", 60, "HVUNI2. ACTION=tempc\\?. UNIT=    60. UNDESC=(.|\n)*E-Unexpected value \"\\?\" in IsTempCopyOpen array", 4},
  };
  for (const auto& c : cases) {
    // Death tests match only standard error, so the child first sends the terminal's lines there.
    EXPECT_EXIT(
        {
          terminal_to_stderr();
          act(c.action, c.unit);
        },
        ::testing::ExitedWithCode(c.status), c.text)
        << c.action;
  }
}

TEST_F(Units, RegistryFullAndRefusedActionsOfHvunit) {
  // The loop takes units 51 to 1074. The line printed after it proves that the stop comes from the
  // next request and not from an earlier one.
  EXPECT_EXIT(
      {
        terminal_to_stderr();
        for (int i = 0; i < 1024; ++i) new_unit();
        std::fprintf(stderr, "all taken\n");
        new_unit();
      },
      ::testing::ExitedWithCode(1), "all taken(.|\n)*E - No unit numbers left");
  // The refusal comes from hvunit itself, before hvuni2 is called, so it does not matter that unit
  // 51 was not handed out.
  EXPECT_EXIT(
      {
        terminal_to_stderr();
        std::int32_t u = 51;
        std::string e(70, ' ');
        hvunit("tempcopy", u, e);
      },
      ::testing::ExitedWithCode(4), "E-Unexpected ACTION:tempcopy");
}

}  // namespace
}  // namespace hv
