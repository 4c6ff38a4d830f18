// Tests of the run-control switches: the stores, the log mode, prompts,
// Command-file input, binary files of other compilers, header-array echo,
// program name and version.
#include "sys/switches.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/testing_child.h"

namespace hv {
namespace {

TEST(Switches, LogModeRoundTrip) {
  // The store is shared by the whole process, so this test copies it and puts it back at the end.
  // The checks are EXPECTs, which do not leave the function on failure, so the restoring line is
  // still reached.
  RunControl saved = hvrun();
  std::string errmes(70, ' ');
  char logch = '?';
  std::int32_t logun = -5;
  hvslog(true, 44, 'b', errmes);
  hvlog(logch, logun, errmes);
  EXPECT_EQ(logch, 'b');
  EXPECT_EQ(logun, 44);
  hvslog(true, 45, 'l', errmes);
  hvlog(logch, logun, errmes);
  EXPECT_EQ(logch, 'l');
  EXPECT_EQ(logun, 45);
  // The unit 99 and the mode 'x' must both be ignored when switching off; with the log on, 'x'
  // would stop the run.
  hvslog(false, 99, 'x', errmes);  // off: mode n, slot 3 kept
  logun = -5;
  hvlog(logch, logun, errmes);
  EXPECT_EQ(logch, 'n');
  EXPECT_EQ(logun, -5);  // left untouched for "n"
  EXPECT_EQ(hvrun().slot(3), 45);
  EXPECT_EQ(errmes, std::string(70, ' '));
  hvrun() = saved;
}

TEST(Switches, BadLogModeIsRepairedQuietlyInAnErrorSituation) {
  RunControl saved = hvrun();
  hvrun().pos(19) = '?';
  // The leading "E" makes this an error situation. With a blank errmes, the same '?' in position
  // 19 would end the run instead of returning here.
  std::string errmes = "E-already failing";
  char logch = 'x';
  std::int32_t logun = 7;
  hvlog(logch, logun, errmes);
  EXPECT_EQ(logch, 'n');
  EXPECT_EQ(logun, 7);
  EXPECT_EQ(hvrun().pos(19), 'n');
  EXPECT_EQ(errmes, "E-already failing");
  hvrun() = saved;
}

TEST(Switches, StartValues) {
  // A separate object, not the shared store, so nothing has to be restored. It shows the one
  // difference between a new object and a reset one: the constructor sets the log mode to 'n'
  // after filling everything with '?'.
  RunControl rc;
  EXPECT_EQ(rc.pos(19), 'n');
  rc.reset();
  EXPECT_EQ(rc.pos(1), '?');
  EXPECT_EQ(rc.pos(128), '?');
  EXPECT_EQ(rc.slot(50), -1);
}


using ::testing::HasSubstr;

class SwitchPairs : public ::testing::Test {
 protected:
  // Starting the run state afresh before each test keeps the letters written by one test from
  // reaching the next, so these tests need no saved copy of the store.
  void SetUp() override { testing_child::start_run_state(); }
  std::string errmes = std::string(70, ' ');
};

TEST_F(SwitchPairs, SettersAndGettersRoundTrip) {
  // Both flags start false, so the true results below can only come from the getters. Later calls
  // alternate the value to show that false is written too.
  bool a = false, b = false;
  hvsfpr(false, errmes);
  hvfprt(a, errmes);
  EXPECT_FALSE(a);
  EXPECT_EQ(hvrun().pos(5), 'b');
  hvsfpr(true, errmes);
  hvfprt(a, errmes);
  EXPECT_TRUE(a);

  hvscmf(true, errmes);
  hvcmdf(a, errmes);
  EXPECT_TRUE(a);
  hvscmf(false, errmes);
  hvcmdf(a, errmes);
  EXPECT_FALSE(a);

  hvstlf(true, errmes);
  hvtlf(a, errmes);
  EXPECT_TRUE(a);
  hvstlf(false, errmes);
  hvtlf(a, errmes);
  EXPECT_FALSE(a);

  // Conversion: the three letters and what the getter makes of them.
  struct Case {
    bool convert, echo;
    char letter;
  };
  // The first case asks for echo without conversion: the letter is 'n' and the getter must give
  // false for both, which is why the echo check below expects convert && echo.
  for (const Case c : {Case{false, true, 'n'}, Case{true, true, 'Y'}, Case{true, false, 'y'}}) {
    hvsclf(c.convert, c.echo, errmes);
    EXPECT_EQ(hvrun().pos(12), c.letter);
    // Both outputs are preset so that a getter which skips one is noticed: a to the opposite of
    // the expected value, b to true because hvclf has to clear it first.
    a = !c.convert;
    b = true;
    hvclf(a, b, errmes);
    EXPECT_EQ(a, c.convert);
    EXPECT_EQ(b, c.convert && c.echo);
  }
  EXPECT_EQ(errmes, std::string(70, ' '));
}

TEST_F(SwitchPairs, HeaderArrayEchoTexts) {
  std::string eha(5, '?');
  // The last tuple repeats "on" with trailing blanks: the comparison ignores them, so the letter
  // is again 'y'. The text that comes back is always padded to 5 characters.
  for (const auto& [text, letter, back] :
       {std::tuple{"on", 'y', "on   "}, std::tuple{"off", 'n', "off  "}, std::tuple{"local", 'l', "local"},
        std::tuple{"on   ", 'y', "on   "}}) {
    hvseha(text, errmes);
    EXPECT_EQ(hvrun().pos(13), letter) << text;
    hveha(eha, errmes);
    EXPECT_EQ(eha, back);
  }
}

TEST_F(SwitchPairs, ProgramNameIsUpperCaseAndCutOrPadded) {
  hvsprn("mgprog", errmes);
  EXPECT_EQ(std::string(hvrun().hvrcon.begin() + 30, hvrun().hvrcon.begin() + 38), "MGPROG  ");
  // Two sizes on either side of the 8 stored characters: the 4-character field gets the name cut
  // to "MGPR", the 12-character one gets it padded. In both, the size of the caller's string is
  // kept.
  std::string four(4, '.'), twelve(12, '.');
  hvprn(four);
  hvprn(twelve);
  EXPECT_EQ(four, "MGPR");
  EXPECT_EQ(twelve, "MGPROG      ");
  // Thirteen characters go in and the first 8 are kept, "AVERYLON". Position 39 below then shows
  // that the rest did not spill past the field.
  hvsprn("averylongname", errmes);
  hvprn(twelve);
  EXPECT_EQ(twelve, "AVERYLON    ");
  EXPECT_EQ(hvrun().pos(39), '?') << "nothing beyond position 38";
}

TEST_F(SwitchPairs, ProgramVersionIsOneUntilSet) {
  // Read before anything is set: a negative slot is reported as version 1.
  EXPECT_EQ(hvpvi(), 1);
  hvspvi(41000);
  EXPECT_EQ(hvpvi(), 41000);
  EXPECT_EQ(hvrun().slot(15), 41000);
}

TEST_F(SwitchPairs, RepairingGettersAreSilentWhileAnErrorIsPending) {
  std::string pending = tf_fit("E-earlier", 70);
  hvrun().pos(10) = 'x';
  hvrun().pos(12) = 'x';
  bool a = true, b = true;
  hvtlf(a, pending);
  EXPECT_FALSE(a);
  EXPECT_EQ(hvrun().pos(10), 'n');
  // hvtlf has just made a false, so it is set back to true; otherwise the check after hvclf would
  // prove nothing.
  a = true;
  hvclf(a, b, pending);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_EQ(hvrun().pos(12), 'n');
  // Neither getter may replace the earlier message, which is the one the caller still has to
  // report.
  EXPECT_EQ(pending, tf_fit("E-earlier", 70));
}

// Each bad call ends the run with its message and exit status (4 after an
// internal error, 1 after a user error).
TEST_F(SwitchPairs, BadLettersAndArgumentsStopTheRun) {
  struct Case {
    const char* tag;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    // Each therefore sets up its own bad letter or argument and gets only the message field from
    // outside.
    void (*call)(std::string&);
    const char* message;
    int status;
  };
  // Only the first case ends with status 1, since hvfprt stops with the user-error class. "ON" and
  // "local " differ from accepted texts only in case and in one extra blank, so they mark the
  // limits of what hvseha takes.
  const Case cases[] = {
      {"fprt", [](std::string& m) { hvrun().pos(5) = 'x'; bool f; hvfprt(f, m); },
       "E-UNEXPECTED VALUE OF HVRCON(5:5)", 1},
      {"cmdf", [](std::string& m) { hvrun().pos(7) = 'x'; bool f; hvcmdf(f, m); },
       "E-UNEXPECTED VALUE OF HVRCON(7:7)", 4},
      {"tlf", [](std::string& m) { hvrun().pos(10) = 'x'; bool f; hvtlf(f, m); },
       "E-Unexpected Report info in HVRCON(10:10)", 4},
      {"clf", [](std::string& m) { hvrun().pos(12) = 'x'; bool f, g; hvclf(f, g, m); },
       "E-Unexpected Report info in HVRCON(12:12)", 4},
      {"eha", [](std::string& m) { hvrun().pos(13) = 'x'; std::string e(5, ' '); hveha(e, m); },
       "E-UNEXPECTED VALUE OF HVRCON(13:13)", 4},
      {"lleha", [](std::string& m) { std::string e(3, ' '); hveha(e, m); }, "E-LLEHA problem", 4},
      {"seha-case", [](std::string& m) { hvseha("ON", m); }, "E-Unexpected EHA", 4},
      {"seha-len", [](std::string& m) { hvseha("local ", m); }, "E-LEN(EHA) problem", 4},
      {"slog", [](std::string& m) { hvslog(true, 71, 'x', m); }, "E-Unexpected OUTCH", 4},
  };
  for (const Case& c : cases) {
    HV_EXPECT_EXIT_CAPTURED(
        {
          std::string m(70, ' ');
          c.call(m);
        },
        c.status, c.tag);
    EXPECT_THAT(testing_child::read_captured(c.tag).out, HasSubstr(c.message)) << c.tag;
  }
}

}  // namespace
}  // namespace hv
