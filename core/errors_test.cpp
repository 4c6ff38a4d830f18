/*
 * Checks what the failure reports print, what they leave in `errmes`, and, where they end the run,
 * the exit status. Calls that return run inside `capture`, which hands back their standard output.
 * Calls that end the run go through HV_EXPECT_EXIT_CAPTURED, and `read_captured` then fetches the
 * output under the same label. Status 4 goes with internal errors, 1 with the user error. The
 * expected texts are compared blank for blank, so a change of spacing in a report shows up here.
 */
#include "core/errors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "core/state.h"
#include "core/testing_child.h"
#include "sys/switches.h"

namespace hv {
namespace {

using ::testing::HasSubstr;
using testing_child::read_captured;

// The body has to return: if it ended the run, the captured text would never be fetched.
std::string capture(const std::function<void()>& body) {
  ::testing::internal::CaptureStdout();
  body();
  return ::testing::internal::GetCapturedStdout();
}

std::int32_t general_warnings() {
  return dict_str_int_get(*stop_state().warning_count, str("general"), 0);
}

class ErrorReports : public ::testing::Test {
 protected:
  // Expectations such as "one warning so far" or "write flag still 'n'" hold only because every
  // test begins from a newly started run state.
  void SetUp() override {
    testing_child::start_run_state();
    // A blank text makes `hvtios(7)` silent. Left over from another test, it would add lines to
    // the reports that print file layer text.
    hvbas1().iomsgstring.assign(1024, ' ');
  }
  // The size is the field length, so expected messages are padded to 70, for example "E" and 69
  // blanks.
  std::string errmes = std::string(70, ' ');
};

TEST_F(ErrorReports, TrailLinesAndTheirInternalWriteLimit) {
  EXPECT_EQ(capture([] { peret("CLSEQ "); }), "   (ERROR RETURN FROM ROUTINE: CLSEQ )\n");
  // The longest name that fits: 30 characters up to and including the blank after the colon, 48 of
  // name and the closing parenthesis make 79. One more letter gives 80, and the whole line is
  // replaced by the internal write error.
  const std::string name48(48, 'A');
  EXPECT_EQ(capture([&] { peret(name48); }), "   (ERROR RETURN FROM ROUTINE: " + name48 + ")\n");
  EXPECT_EQ(capture([&] { peret(name48 + "B"); }), "  **ERROR during internal write in PERET.\n");

  // The message fills its 70 characters (11 of text, 59 blanks); the padding must be gone before
  // the closing parenthesis.
  EXPECT_EQ(capture([] { peretm("HVREC", "E-Bad value" + std::string(59, ' ')); }),
            " \n   (ERROR RETURN FROM ROUTINE: HVREC)\n   (E-Bad value)\n");
  // An all-blank message keeps its first character.
  EXPECT_EQ(capture([] { peretm("X", "   "); }), " \n   (ERROR RETURN FROM ROUTINE: X)\n   ( )\n");
  // Only the second line overflows: the first stays.
  EXPECT_EQ(capture([] { peretm("X", std::string(80, 'E')); }),
            " \n   (ERROR RETURN FROM ROUTINE: X)\n  **ERROR during internal write in PERETM.\n");
  // When the trail line itself overflows, the report stops there: "E-x" is not printed.
  EXPECT_EQ(capture([&] { peretm(std::string(49, 'N'), "E-x"); }),
            " \n  **ERROR during internal write in PERETM.\n");
}

TEST_F(ErrorReports, PassingChecksSayNothing) {
  // Equality is the limit case: 5 against 5 passes `tstlei`, and a parameter of exactly the needed
  // 10 passes `incpar`. A passing check must also leave `errmes` untouched.
  const std::string out = capture([&] {
    tsteqi(3, 3, "E 1 110", errmes);
    tstlei(5, 5, "E 1 120", errmes);
    tstlei(4, 5, "E 1 130", errmes);
    tsteqc("ab", "ab", "E 1 140", errmes);
    incpar(10, 10, "MMX", errmes);
    incpar(9, 10, "MMX", errmes);
  });
  EXPECT_EQ(out, "");
  EXPECT_EQ(errmes, std::string(70, ' '));
}

TEST_F(ErrorReports, BadCodeToTstleiAndTsteqcWarnsAndReturnsAnError) {
  // 9 against 1 would fail the check, yet the call returns, because the code does not begin with
  // "E" and is reported instead.
  const std::string out = capture([&] { tstlei(9, 1, "W 1 110", errmes); });
  EXPECT_EQ(out, "  %%WARNING in subroutine 'TSTLEI'\n   ERRVAL is '//'W 1 110'.\n");
  EXPECT_EQ(errmes, "E" + std::string(69, ' '));
  EXPECT_EQ(general_warnings(), 1);

  std::string m2(70, ' ');
  const std::string out2 = capture([&] { tsteqc("x", "y", "1 110", m2); });
  EXPECT_EQ(out2, "  %%WARNING in subroutine 'TSTEQC'\n   ERRVAL is '//'1 110'.\n");
  EXPECT_EQ(m2[0], 'E');
  EXPECT_EQ(general_warnings(), 2);
}

TEST_F(ErrorReports, TextsOfUnequalLengthCompareAsIfPadded) {
  // The lengths differ but the texts match once "ab" is padded, so this gives a warning and a "W-"
  // message and the run goes on.
  const std::string out = capture([&] { tsteqc("ab", "ab ", "E 2 225", errmes); });
  EXPECT_EQ(out, "  %%WARNING in subroutine 'TSTEQC'\n   Unequal lengths 2 and 3.\n");
  EXPECT_EQ(errmes, "W-Warning in TSTEQC" + std::string(51, ' '));
  EXPECT_EQ(general_warnings(), 1);
}

TEST_F(ErrorReports, FileLayerTextForAStatus) {
  EXPECT_EQ(capture([] { hvtios(7); }), "");
  // Statuses -1 and 5016 have texts of their own and print although the stored text is blank;
  // status 7 prints only once that text is filled in below.
  EXPECT_EQ(capture([] { hvtios(-1); }),
            " \n %% The error message from the file layer is:\n end-of-file condition occurred\n \n");
  EXPECT_THAT(capture([] { hvtios(5016); }), HasSubstr(" Attempted to read more data than exists in a record\n"));
  hvbas1().iomsgstring = tf_fit("No such file or directory", 1024);
  EXPECT_THAT(capture([] { hvtios(7); }), HasSubstr("\n No such file or directory\n"));
}

TEST_F(ErrorReports, ReportsThatReturnTheirMessage) {
  std::string out = capture([&] { hvaerr(12, errmes); });
  EXPECT_EQ(out, " \n  %% Unable to allocate sufficient memory.\n  (IOSTAT value is 12.)\n");
  EXPECT_EQ(tf_trim(errmes), "E-Insufficient memory");

  out = capture([&] { hvderr(7, errmes); });
  EXPECT_THAT(out, HasSubstr("  %% Error deallocating memory.\n"));
  EXPECT_EQ(tf_trim(errmes), "E-Deallocation error");

  out = capture([&] { hviwer(5, errmes); });
  EXPECT_EQ(out, " \n   ** ERROR during internal write.\n      (IOSTAT value is 5.)\n");
  EXPECT_EQ(tf_trim(errmes), "E-Internal write error");

  // In spite of the word STOP in its text, this report returns to its caller, with the reason in
  // `errmes`.
  out = capture([&] { hveofe(60, errmes); });
  EXPECT_EQ(out, " \n   **STOP since end of file reached during\n     a read statement from unit number 60.\n");
  EXPECT_EQ(tf_trim(errmes), "E--END OF FILE DURING READ");

  out = capture([&] { hvrerr(60, 5001, errmes); });
  EXPECT_THAT(out, HasSubstr("   **STOP since error during read from unit number 60.\n      (IOSTAT value is 5001.)\n"));
  EXPECT_THAT(out, HasSubstr(" Tried formatted or unf read from opposite file type\n"));
  EXPECT_EQ(tf_trim(errmes), "E-Read error");

  // Looked at before and after `hvwerr`: the earlier reports, a read error among them, leave the
  // flag at 'n', and the write error turns it to 'y'.
  EXPECT_EQ(hvrun().pos(25), 'n');
  out = capture([&] { hvwerr(61, 28, errmes); });
  EXPECT_THAT(out, HasSubstr("   ** ERROR during write to unit number 61.\n      (IOSTAT value is 28.) \n  Is the disk full?\n"));
  EXPECT_EQ(tf_trim(errmes), "E-WRITE ERROR");
  EXPECT_EQ(hvrun().pos(25), 'y');

  EXPECT_EQ(capture([&] { hvrpwe(errmes); }), " \n  ** There has been a write error. Is the disk full?? **\n \n");
}

TEST_F(ErrorReports, AllocationStatusMeaningDependsOnTheCompilerCode) {
  // An Intel build's status 151 means "already allocated": an internal error.
  hvrun().pos(27) = 'I';
  hvrun().pos(28) = '6';
  // Status 12 above came back with a message; this one must end the run.
  HV_EXPECT_EXIT_CAPTURED(hvaerr(151, errmes), 4, "already");
  const std::string out = read_captured("already").out;
  EXPECT_THAT(out, HasSubstr("  %% Trying to allocate something already allocated.\n"));
  EXPECT_THAT(out, HasSubstr(" (ERROR RETURN FROM ROUTINE:HVAERR)\n (E-Trying to allocate something already allocated)\n"));
}

// ---- checks that end the run -------------------------------------------------

TEST_F(ErrorReports, UnequalIntegersEndTheRunAsAnInternalError) {
  HV_EXPECT_EXIT_CAPTURED(tsteqi(3, 4, "E 1 110", errmes), 4, "tsteqi");
  const std::string out = read_captured("tsteqi").out;
  EXPECT_THAT(out, HasSubstr(" \n  %% Two unequal integers should have been equal.\n   Their values are 3 and 4.\n  \n"));
  EXPECT_THAT(out, HasSubstr("A fatal error has occurred while running this program."));
  EXPECT_THAT(out, HasSubstr(" (ERROR RETURN FROM ROUTINE:TSTEQI)\n (E--TYPE: 1  POSITION: 110)\n"));
  EXPECT_THAT(out, HasSubstr(" (The program terminated with an error.)\n"));
}

TEST_F(ErrorReports, TsteqiWithABadCodeIsAUserError) {
  // The values are equal, so only the bad code can end the run: `tsteqi` looks at the code even
  // when the comparison would pass.
  HV_EXPECT_EXIT_CAPTURED(tsteqi(3, 3, "X 1 110", errmes), 1, "badcode");
  const std::string out = read_captured("badcode").out;
  EXPECT_THAT(out, HasSubstr(" (E-invalid third argument in TSTEQI)\n"));
  EXPECT_THAT(out, ::testing::Not(HasSubstr("A fatal error has occurred")));
}

TEST_F(ErrorReports, GreaterIntegerEndsTheRun) {
  HV_EXPECT_EXIT_CAPTURED(tstlei(6, 5, "E 2 225", errmes), 4, "tstlei");
  EXPECT_THAT(read_captured("tstlei").out,
              HasSubstr(" \n  %% One integer with value 6  should not have been greater than 5.\n  \n"));
  EXPECT_THAT(read_captured("tstlei").out, HasSubstr(" (E--TYPE: 2  POSITION: 225)\n"));
}

TEST_F(ErrorReports, UnequalTextsEndTheRun) {
  // Equal lengths keep the unequal-length warning out of the way, so the differing last letter
  // alone ends the run.
  HV_EXPECT_EXIT_CAPTURED(tsteqc("abc", "abd", "E 4 260", errmes), 4, "tsteqc");
  EXPECT_THAT(read_captured("tsteqc").out,
              HasSubstr("  %% Unequal character variables should have been equal.\n   Their values are 'abc' and 'abd'.\n"));
}

TEST_F(ErrorReports, ParameterTooSmallEndsTheRun) {
  // One short is enough to fail, and the trailing blanks of the name are dropped inside the
  // quotes.
  HV_EXPECT_EXIT_CAPTURED(incpar(11, 10, "MMNZ  ", errmes), 4, "incpar");
  const std::string out = read_captured("incpar").out;
  EXPECT_THAT(out, HasSubstr("  (Parameter problem with 'MMNZ'.)\n  (Current value is 10 but should be at least 11.)\n"));
  EXPECT_THAT(out, HasSubstr(" (ERROR RETURN FROM ROUTINE:INCPAR)\n (E-Parameter value problem)\n"));
}

TEST_F(ErrorReports, ReleaseOfSomethingNotAllocatedEndsTheRun) {
  // Status 1 ends the run, whereas status 7 above only returned a message.
  HV_EXPECT_EXIT_CAPTURED(hvderr(1, errmes), 4, "notalloc");
  EXPECT_THAT(read_captured("notalloc").out, HasSubstr("  %% Trying to deallocate something not allocated.\n"));
}

}  // namespace
}  // namespace hv
