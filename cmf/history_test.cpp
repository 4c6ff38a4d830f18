// Tests of the history lines of result files.
#include "cmf/history.h"

#include <gtest/gtest.h>

#include "core/state.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "sys/close.h"
#include "sys/filetest_support.h"
#include "sys/open.h"

namespace hv {
namespace {

using filetest::FileTest;

// Checks the history text directly, through a written text file, and through the stops for unknown
// words. The fixture's helper sets the two pieces of run state that history_lines depends on, the
// Command file switch and name, then checks the width of each line and trims it. The tests that
// bypass the helper must set the switch themselves.
class History : public FileTest {
 protected:
  std::vector<std::string> lines(const char* ftype, std::int32_t n, std::array<std::int32_t, 3> st,
                                 const char* method, bool cmf, const std::string& cmdfil = "sim.cmf") {
    // With 'y' here the Command file lines are expected, with 'n' they must be absent.
    hvrun().pos(7) = cmf ? 'y' : 'n';
    // The name is stored blank-padded to 512 characters, so the trimming in history_lines is
    // tested as well.
    hvbas1().cmdfil = tf_fit(cmdfil, 512);
    std::string e(70, ' ');
    auto h = history_lines(ftype, "TREVO12 Release 1.0  ", "at 10:00:00 on 01-JAN-2026", n, st, method, e);
    for (auto& l : h) {
      // The width must be checked before the next line trims the padding away.
      EXPECT_EQ(l.size(), 60u);
      l = std::string(tf_trim(l));
    }
    return h;
  }
};

TEST_F(History, LinesByKindMethodAndCommandFile) {
  using V = std::vector<std::string>;
  // The helper passes the program name with two trailing blanks, and the expected line has its
  // full stop directly after "1.0", so the blanks must have been trimmed.
  const std::string date = " at 10:00:00 on 01-JAN-2026 by the program", prog = "  TREVO12 Release 1.0.";
  // 41 and 42 characters lie on either side of the limit for a one-line name; 130 needs two full
  // pieces and a short one.
  const std::string n41(41, 'a'), n42(42, 'b'), n130(130, 'c');
  struct Case {
    const char* ftype;
    std::int32_t n;
    std::array<std::int32_t, 3> steps;
    const char* method;
    bool cmf;
    std::string cmdfil;
    const char* kind;
    V rest;  // the lines after the program line
  };
  // The words "gragg " and "midpt2" show that only five characters of the method count, and the
  // case with no solutions shows that the step list may be empty.
  const Case cases[] = {
      {"sl4", 3, {2, 4, 6}, "gragg ", true, "sim.cmf", "Solution",
       {"A 2,4,6-step simulation using Gragg's method.", "Command file was \"sim.cmf\""}},
      {"header", 1, {1, 0, 0}, "midpt", false, "", "updated data", {"Simulation used Johansen's method."}},
      // One 1-step solution: Johansen whatever the method word.
      {"header", 1, {1, 0, 0}, "newtn", false, "", "updated data", {"Simulation used Johansen's method."}},
      {"text", 1, {4, 0, 0}, "euler", false, "", "updated data", {"A 4-step simulation using Euler's method."}},
      {"sl4", 2, {3, 5, 0}, "midpt2", false, "", "Solution", {"A 3,5-step simulation using the midpoint method."}},
      {"sl4", 0, {0, 0, 0}, "midpt", false, "", "Solution", {"A -step simulation using the midpoint method."}},
      // Equations and SLC files carry no simulation line.
      {"eq4", 3, {2, 4, 6}, "gragg", true, "sim.cmf", "Equations", {"Command file was \"sim.cmf\""}},
      {"slc", 3, {2, 4, 6}, "bad", false, "", "SLC", {}},
      // Names of 41 and 42 characters, and one of 130 in three pieces.
      {"slc", 1, {1, 0, 0}, "gragg", true, n41, "SLC", {"Command file was \"" + n41 + "\""}},
      {"slc", 1, {1, 0, 0}, "gragg", true, n42, "SLC", {"Command file was:", n42}},
      {"slc", 1, {1, 0, 0}, "gragg", true, n130, "SLC",
       {"Command file was:", n130.substr(0, 60), n130.substr(60, 60), n130.substr(120)}},
  };
  for (const Case& c : cases) {
    // The first three lines differ between cases only in the kind, so each case lists just what
    // follows them.
    V want = {"This " + std::string(c.kind) + " file was created", date, prog};
    want.insert(want.end(), c.rest.begin(), c.rest.end());
    EXPECT_EQ(lines(c.ftype, c.n, c.steps, c.method, c.cmf, c.cmdfil), want) << c.ftype << " " << c.method;
  }
}

TEST_F(History, TextFileGetsCommentLines) {
  hvrun().pos(7) = 'n';
  const std::string p = path("upd.txt");
  const std::int32_t u = filetest::new_unit();
  bool ok = false;
  std::string e(70, ' ');
  opflpn(u, p, "new", "formatted", ok, e);
  ASSERT_TRUE(ok);
  // The first count, 3, is the unused argument and the second, 1, is the number of solutions. The
  // Johansen line expected below therefore also shows that the right one is read.
  mgwhs(u, "text", "PROG 1", 3, 1, {1, 0, 0}, "gragg", e);
  // The file must be closed and kept before its text is read back.
  clseq(u, "keep", e);
  const auto l = testing_child::split_lines(filetest::slurp(p));
  // Three opening lines and one simulation line, with a blank line before and after, make 6.
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l[0], "");
  EXPECT_EQ(l[1], " ! This updated data file was created");
  // The date comes from the clock, so only the fixed start of the line can be compared.
  EXPECT_EQ(l[2].rfind(" !  at ", 0), 0u);
  // Of the three blanks after "!", one belongs to the comment mark and two to the program line's
  // indent.
  EXPECT_EQ(l[3], " !   PROG 1.");
  EXPECT_EQ(l[4], " ! Simulation used Johansen's method.");
  EXPECT_EQ(l[5], "");
}

TEST_F(History, UnexpectedWordsStop) {
  struct Case {
    const char* ftype;
    const char* method;
    const char* text;
  };
  // The "newtn" case relies on the two solutions passed below: a single 1-step solution would take
  // the Johansen branch and never look at the method. The "bcv" case stops earlier, at the file
  // kind.
  const Case cases[] = {{"bcv", "gragg", "E-Unexpected FTYPE: bcv"}, {"sl4", "newtn", "E-Unexpected METHOD"}};
  int n = 0;
  for (const Case& c : cases) {
    // A tag for each case keeps the captured outputs apart.
    const std::string tag = "stop" + std::to_string(++n);
    // The stop ends the process, so the call runs in a child that must exit with 4. If
    // history_lines returned, the exit with 0 after it would fail the test.
    HV_EXPECT_EXIT_CAPTURED(
        {
          testing_child::start_run_state();
          hvrun().pos(7) = 'n';
          std::string e(70, ' ');
          history_lines(c.ftype, "P", "at", 2, {2, 4, 0}, c.method, e);
          std::exit(0);
        },
        4, tag);
    EXPECT_NE(testing_child::read_captured(tag).out.find(c.text), std::string::npos) << c.text;
  }
}

}  // namespace
}  // namespace hv
