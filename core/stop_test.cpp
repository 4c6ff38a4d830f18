/*
 * Checks how a run ends: its exit status, its closing text on standard output and the files it
 * leaves on disk. A test sets counts, flags or open units, then hands an exiting call to
 * HV_EXPECT_EXIT_CAPTURED with the expected status and a tag; read_captured with that tag gives
 * back what the run printed. Calls that return are checked in the test process itself. The state
 * behind hvrun(), hvbas1() and stop_state() lives outside the fixture, so SetUp prepares it before
 * a fixture test begins.
 */
#include "core/stop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/arith.h"
#include "core/output.h"
#include "core/state.h"
#include "core/termination.h"
#include "core/testing_child.h"
#include "sys/end_policies.h"
#include "sys/fileio.h"
#include "sys/open.h"
#include "sys/oscmd.h"
#include "sys/switch_getters.h"
#include "sys/switches.h"
#include "sys/units.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using testing_child::read_captured;
using testing_child::read_file;

// Comparisons that include this line hold as long as the run that exits takes less than a second.
const std::string kElapsed = "  Total elapsed time is: less than one second.\n";

// Stop messages are blank-padded fields of 70 characters, so a test comparing one must pad its
// expected text too; message70("") is 70 blanks.
std::string message70(std::string_view text) { return tf_fit(text, 70); }

// A folder of the test's own for the files it makes.
fs::path test_dir() {
  // The folder is named Suite.Test after the running test, which keeps tests from sharing files.
  // gtest returns a null pointer here when no test is running, so call this from inside a test.
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const fs::path dir = fs::path(HV_BINARY_DIR) / "test-stop" / (std::string(info->test_suite_name()) + "." + info->name());
  // An existing folder is accepted and its files stay in it.
  fs::create_directories(dir);
  return dir;
}

// Opens a new text file on a unit of the registry; it is registered "keep".
std::int32_t open_new_text(const fs::path& path) {
  std::string msg(70, ' ');
  std::int32_t unit = 0;
  // hvunit chooses the unit number that opflpn then opens the path on, so the two calls must stay
  // in this order.
  hvunit("new", unit, msg);
  bool ok = false;
  opflpn(unit, path.string(), "new", "formatted", ok, msg);
  // An ASSERT macro cannot be used in a function that returns a value, so a failed open is
  // recorded and the unit is returned all the same.
  EXPECT_TRUE(ok) << path;
  return unit;
}

// gtest builds a new fixture object for every test, so a message written into stop by one test
// does not reach the next.
class Stop : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tests count warnings and change flags in state that outlives the fixture object; an exact
    // comparison such as the one in SuccessfulRunWithoutWarnings needs that state fresh.
    testing_child::start_stop_state();
  }
  // A blank message stands for a run without an error: it gives exit status 0 unless the error is
  // internal.
  std::string stop = message70("");
};

// The internal flag goes before the text: "E2-Second kind" gives 2 without it and 4 with it.
// Otherwise an upper-case E must be the very first character, so a leading blank or a lower-case e
// gives 0.
TEST(ExitStatus, FirstMatchingRule) {
  struct Case {
    const char* message;
    bool internal;
    int status;
  };
  const Case cases[] = {
      {"", false, 0},          {"W-Have been duplicate headers", false, 0},
      {"E-Failed", false, 1},  {"E2-Second kind", false, 2},
      {"E2-Second kind", true, 4}, {"", true, 4},
      {" E-blank first", false, 0}, {"e-lower case", false, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(exit_status_for(c.message, c.internal), c.status) << c.message;
}

// The whole output is compared, not a part of it, so an additional line in the plain ending fails
// this test.
TEST_F(Stop, SuccessfulRunWithoutWarnings) {
  HV_EXPECT_EXIT_CAPTURED(hvstop(stop), 0, "ok");
  EXPECT_EQ(read_captured("ok").out,
            " \n"
            "  (The program has completed without error.)\n"
            "  (The program has completed without warnings.)\n"
            "  \n" +
                kElapsed);
}

TEST_F(Stop, WarningsOfSeveralKindsAndTheLastOne) {
  // The two accuracy calls add up to 2 + 2 = 4 and input gets 1. No call here counts a general
  // warning; hvstop adds that one itself for the duplicate headers.
  hvwrn("in", 2, "accuracy");
  hvwrn("in", 2, "accuracy");
  hvwrn("in", 1, "input");
  hvrun().pos(16) = 'w';  // duplicate headers warned about, and met
  hvrun().pos(18) = 'y';
  hvrun().pos(2) = 'T';
  HV_EXPECT_EXIT_CAPTURED(hvstop(stop), 0, "warn");

  // The summary follows the dictionary's item order.
  dict_str_int order = hv_dict_str_int::create_dict(20, str("WARNINGS"));
  // The expected order is read from a dictionary with the same name and the same 20 buckets as the
  // run's own table, so the test does not fix an order that depends on hashing. The counts are the
  // totals the run should reach.
  dict_str_int_set(order, str("general"), 1);
  dict_str_int_set(order, str("accuracy"), 4);
  dict_str_int_set(order, str("input"), 1);
  std::vector<str_int_key_val> items;
  dict_str_int_items(order, items);
  std::string summary;
  for (const auto& kv : items) {
    // A count of 1 takes the singular wording; the accuracy count of 4 takes the plural.
    summary += kv.val == 1 ? "  (There was 1 " + kv.key.chars() + " warning.)\n"
                           : "  (There were " + std::to_string(kv.val) + " " + kv.key.chars() + " warnings.)\n";
  }
  // The stop message was blank, so the last warning shown is the text hvstop supplied for the
  // duplicate headers, printed without its "W-".
  EXPECT_EQ(read_captured("warn").out,
            " \n"
            " %%WARNING. There have been duplicate headers on at least one file.\n"
            " See the LOG file (if is one) for details.\n"
            " \n"
            " \n"
            "  (The program has completed without error.)\n" +
                summary +
                "  (If you have a LOG file, search for '%%W' to see them.)\n"
                "  (Alternatively, search the Information file for '%%W'.)\n"
                "  (The last was:\n"
                "   'Have been duplicate headers')\n" +
                kElapsed);
}

TEST_F(Stop, LastWarningLineIsCutAndAnEmptyTextIsABlank) {
  // One counted warning is needed for the closing lines to include the last-warning text at all.
  hvwrn("in", 1);
  // The text is 2 + 90 = 92 characters padded to 100. Three blanks, the quote and 72 of the x's
  // fill a line of 76 characters, so the rest of the text and the closing quote are cut off.
  std::string w = tf_fit("W-" + std::string(90, 'x'), 100);
  HV_EXPECT_EXIT_CAPTURED(hvstop(w), 0, "long");
  EXPECT_THAT(read_captured("long").out, HasSubstr("  (The last was:\n   '" + std::string(72, 'x') + "\n"));
  // With nothing after "W-" the quotes hold one blank instead of standing directly together.
  std::string bare = message70("W-");
  HV_EXPECT_EXIT_CAPTURED(hvstop(bare), 0, "bare");
  EXPECT_THAT(read_captured("bare").out, HasSubstr("  (The last was:\n   ' ')\n"));
}

TEST_F(Stop, ArithmeticProblemCountInOneOrTwoLines) {
  hvbas1().arithmeticproblemfatal = false;
  // 20 is the last count for which the text points to all the problems in the log. However many
  // problems there were, they add a single general warning.
  hvbas1().numberarithmeticproblemsfound = 20;
  HV_EXPECT_EXIT_CAPTURED(hvstop(stop), 0, "twenty");
  EXPECT_THAT(read_captured("twenty").out,
              HasSubstr(" \n  %%WARNING. There have been 20 arithmetic problems.\n"
                        "  Search for \"arithmetic problem\" in your LOG file to see them.\n"
                        " \n  (The program has completed without error.)\n"
                        "  (There was 1 general warning.)\n"));
  EXPECT_THAT(read_captured("twenty").out, HasSubstr("   'Have been arithmetic problems')\n"));

  // From 21 on, the wording changes to say that the log shows just the first 20.
  hvbas1().numberarithmeticproblemsfound = 21;
  HV_EXPECT_EXIT_CAPTURED(hvstop(stop), 0, "many");
  EXPECT_THAT(read_captured("many").out,
              HasSubstr("  %%WARNING. There have been 21 arithmetic problems.\n"
                        "  Search for \"arithmetic problem\" in your LOG file\n"
                        "   to see the first 20 of these.\n"));
}

TEST_F(Stop, ArithmeticProblemPendingAtTheEnd) {
  auto raise_invalid = [] {
    // volatile forces the division to happen at run time; folded by the compiler, 0/0 might never
    // raise the invalid-operation flag that hvstop is to find.
    volatile double z = 0.0;
    volatile double r = z / z;
    (void)r;
  };
  // The division belongs to the exiting statement, so the flag is raised in the run being checked,
  // directly before hvstop.
  auto fatal = [&] {
    raise_invalid();
    hvstop(stop);
  };
  // The message is blank, so status 1 comes from the pending arithmetic problem alone.
  HV_EXPECT_EXIT_CAPTURED(fatal(), 1, "fatal");
  EXPECT_THAT(read_captured("fatal").out,
              HasSubstr(" %% Have encountered the arithmetic problem:\n invalid operation\n \n"
                        "  (The program terminated with an error.)\n"));

  // The same pending problem with the fatal switch off leaves the status at 0.
  hvbas1().arithmeticproblemfatal = false;
  HV_EXPECT_EXIT_CAPTURED(fatal(), 0, "warn");
  // The stop message becomes a warning; no warning is counted for it.
  EXPECT_THAT(read_captured("warn").out,
              HasSubstr(" %%WARNING. Have encountered the arithmetic problem:\n invalid operation\n \n"
                        "  (The program has completed without error.)\n"
                        "  (The program has completed without warnings.)\n"));
}

TEST_F(Stop, ErrorStopLinesAndExitStatus) {
  // A message without an error prefix gets "E-" put in front, and the blanks after the routine
  // name are printed as given.
  HV_EXPECT_EXIT_CAPTURED(error_stop("MYSUB  ", message70("Something bad"), user_err_id), 1, "plain");
  EXPECT_EQ(read_captured("plain").out,
            " \n"
            " (ERROR RETURN FROM ROUTINE:MYSUB  )\n"
            " (E-Something bad)\n"
            " \n"
            "  (The program terminated with an error.)\n"
            "  (The program has completed without warnings.)\n"
            "  \n" +
                kElapsed);

  struct Case {
    const char* tag;
    const char* message;
    const char* shown;
    int status;
  };
  // "  E-abc" does not begin with E, so it loses its leading blanks and still gets a prefix,
  // giving "E-E-abc". A lone "E" already counts as an error text and stays as it is. "W-" is not
  // an error prefix, so "E-" goes before it and the status is 1.
  const Case cases[] = {
      {"blanks", "  E-abc", " (E-E-abc)\n", 1},
      {"e2", "E2-Second kind", " (E2-Second kind)\n", 2},
      {"eonly", "E", " (E)\n", 1},
      {"warn", "W-not an error", " (E-W-not an error)\n", 1},
  };
  for (const Case& c : cases) {
    HV_EXPECT_EXIT_CAPTURED(error_stop("SUB", message70(c.message), user_err_id), c.status, c.tag);
    EXPECT_THAT(read_captured(c.tag).out, HasSubstr(" (ERROR RETURN FROM ROUTINE:SUB)\n" + std::string(c.shown)))
        << c.tag;
  }
  // A full message keeps every character after "E-".
  const std::string full(70, 'z');
  // The printed message is 2 + 70 = 72 characters, longer than the field it came from, so it must
  // not be fitted back to 70.
  HV_EXPECT_EXIT_CAPTURED(error_stop("SUB", full, user_err_id), 1, "full");
  EXPECT_THAT(read_captured("full").out, HasSubstr(" (E-" + full + ")\n"));
}

// The text "E-Broken" alone would give status 1; prog_err_id makes it 4 and puts the banner ahead
// of the usual error lines.
TEST_F(Stop, InternalErrorPrintsTheBannerAndExitsWithFour) {
  HV_EXPECT_EXIT_CAPTURED(error_stop("CHK", message70("E-Broken"), prog_err_id), 4, "internal");
  // The contact is read from the shared state, so the expected banner follows whatever contact is
  // set there.
  const SupportContact& c = stop_state().contact;
  const std::string pct = std::string(56, '%');
  EXPECT_THAT(read_captured("internal").out,
              HasSubstr(" \n   " + pct +
                        "\n   A fatal error has occurred while running this program.\n"
                        "  This is probably the result of an internal program error.\n"
                        "  Please notify " + c.suppliers + " about this error,\n"
                        "  so that " + c.suppliers + " can correct it.\n"
                        "  To do this, please send email to\n"
                        "    " + c.email + "\n"
                        "  Please keep a copy of all relevant files EXACTLY as they\n"
                        "   are now in case they are needed to reproduce the error.\n"
                        "   (Ideally ZIP them into a single ZIP file now\n"
                        "    and attach that ZIP file to your email.)\n"
                        "   " + pct + "\n \n"
                        " \n (ERROR RETURN FROM ROUTINE:CHK)\n (E-Broken)\n"));
}

TEST_F(Stop, UnexpectedInputReturnsUnderRecovery) {
  // With recovery on, error_stop returns for this error class: it prints nothing, leaves the
  // message alone and sets the switch that hvistp() reports. Code after such a call does run.
  hvsrec(true, stop);
  const std::string given = message70("Bad answer");
  ::testing::internal::CaptureStdout();
  error_stop("ASK", given, inp_non_recov_err_id);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(given, message70("Bad answer"));
  EXPECT_TRUE(hvistp()) << "the stop switch stays set";

  // With recovery off the same call ends the run, and the caller's "Bad answer" gives way to the
  // class's own text.
  hvsrec(false, stop);
  HV_EXPECT_EXIT_CAPTURED(error_stop("ASK", given, inp_non_recov_err_id), 1, "norec");
  EXPECT_THAT(read_captured("norec").out, HasSubstr(" (E-Unexpected input in non-recovery mode)\n"));
}

TEST_F(Stop, ClassReportsComeBeforeTheErrorLines) {
  // The last argument is the unit number named in the report. For this class and for the
  // allocation class below, a fixed text replaces the "E-x" that was passed.
  HV_EXPECT_EXIT_CAPTURED(error_stop("RDX", message70("E-x"), end_in_read_err_id, std::nullopt, 60), 1, "eof");
  EXPECT_THAT(read_captured("eof").out,
              HasSubstr("     a read statement from unit number 60.\n \n (ERROR RETURN FROM ROUTINE:RDX)\n"
                        " (E--END OF FILE DURING READ)\n"));
  HV_EXPECT_EXIT_CAPTURED(error_stop("AL", message70("E-x"), alloc_err_id, 12), 1, "alloc");
  EXPECT_THAT(read_captured("alloc").out, HasSubstr(" (E-Insufficient memory)\n"));
}

TEST_F(Stop, UnknownWarningActionIsAPlainStop) {
  // The complete output is one line: this stop prints neither the banner nor the closing lines,
  // although the status is 4.
  HV_EXPECT_EXIT_CAPTURED(hvwrn("xx", 1), 4, "hvwrn");
  EXPECT_EQ(read_captured("hvwrn").out, " Unknown argumnet in HVWRN for action: xx\n");
}

TEST_F(Stop, WarningCounts) {
  // "in" adds to a count, 2 + 2 = 4 here, while "st" with 7 leaves input at 7. A call without a
  // kind counts as "general".
  hvwrn("in", 2, "accuracy");
  hvwrn("in", 2, "accuracy");
  hvwrn("st", 7, "input");
  hvwrn("in", 1);
  dict_str_int& w = *stop_state().warning_count;
  EXPECT_EQ(dict_str_int_get(w, str("accuracy")), 4);
  EXPECT_EQ(dict_str_int_get(w, str("input")), 7);
  EXPECT_EQ(dict_str_int_get(w, str("general")), 1);
  EXPECT_EQ(w.dict_name.chars(), "WARNINGS");
  // WarningsOfSeveralKindsAndTheLastOne builds its own dictionary with this bucket count; change
  // the two together.
  EXPECT_EQ(dict_str_int_buckets(w), 20);
}

TEST_F(Stop, RoutineThatMustNotBeCalled) {
  ::testing::internal::CaptureStdout();
  // hvncal returns instead of exiting, so its output is captured in this process and the error
  // comes back through stop. The trailing blank of the name is dropped inside the quotes.
  hvncal("MQSHELL ", stop);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            " \n  Subroutine 'MQSHELL' should not be called in this setting.\n"
            " \n   (ERROR RETURN FROM ROUTINE: HVNCAL)\n   (E-Routine should not be called)\n");
  EXPECT_EQ(stop, message70("E-Routine should not be called"));
}

// ---- files at the end of a run -------------------------------------------------

TEST_F(Stop, RegisteredFilesAreKeptOrDeletedByTheErrorStop) {
  const fs::path dir = test_dir();
  // The files are opened inside the exiting run, so they are registered where error_stop will look
  // for them.
  auto body = [&] {
    open_new_text(dir / "kept.txt");
    const std::int32_t work = open_new_text(dir / "work.tmp");
    // open_new_text leaves a file registered "keep"; this changes the one unit to "delete", the
    // sole difference between the two files.
    set_file_handle(work, "work file", "delete");
    error_stop("RUN", message70("E-Stop here"), user_err_id);
  };
  HV_EXPECT_EXIT_CAPTURED(body(), 1, "files");
  EXPECT_TRUE(fs::exists(dir / "kept.txt"));
  EXPECT_FALSE(fs::exists(dir / "work.tmp"));
}

TEST_F(Stop, TemporaryCopiesGoAndOtherOpenFilesStayAtTheEnd) {
  const fs::path dir = test_dir();
  auto body = [&] {
    open_new_text(dir / "result.txt");
    const std::int32_t copy = open_new_text(dir / "copy.tmp");
    std::string msg(70, ' ');
    std::string desc(6, ' ');
    std::int32_t unit = copy;
    // The unit is marked as a temporary copy instead of "delete", and the run ends normally; the
    // file still has to go.
    hvuni2("tempcopy", unit, desc, msg);
    hvstop(stop);
  };
  HV_EXPECT_EXIT_CAPTURED(body(), 0, "temp");
  EXPECT_TRUE(fs::exists(dir / "result.txt"));
  EXPECT_FALSE(fs::exists(dir / "copy.tmp"));
}

TEST_F(Stop, ReportFileGetsTheStatusBlock) {
  const fs::path dir = test_dir();
  auto body = [&](bool internal) {
    const std::int32_t unit = open_new_text(dir / "run.rpt");
    // The report needs a unit that is already open, so this follows open_new_text.
    hvsrpt(true, unit, stop);
    hvbas1().programfullpathnameknown = true;
    // The path is held in a field of 512 characters; the report line shows it without the padding.
    hvbas1().programfullpathname = tf_fit("/opt/hv/trevo12", 512);
    hvbas1().currentdirectoryknown = false;
    // error_stop does not return for this class, so the hvstop below is reached in the case
    // without an error.
    if (internal) error_stop("CHK", message70("E-Broken"), prog_err_id);
    hvstop(stop);
  };
  HV_EXPECT_EXIT_CAPTURED(body(false), 0, "ok");
  std::vector<std::string> lines = testing_child::split_lines(read_file((dir / "run.rpt").string()));
  ASSERT_GE(lines.size(), 5u);
  // Just the tail is compared, which leaves the lines before the status block free to differ. An
  // unknown directory gives its "no" line and no path line.
  EXPECT_THAT(std::vector<std::string>(lines.end() - 5, lines.end()),
              ::testing::ElementsAre("Full path name of EXE known = yes", "Full path name of EXE = /opt/hv/trevo12",
                                     "Current directory known = no", "Internal error = no", "Status = ok"));
  EXPECT_THAT(lines, ::testing::Contains("TotalElapsedSeconds = 0"));

  HV_EXPECT_EXIT_CAPTURED(body(true), 4, "error");
  lines = testing_child::split_lines(read_file((dir / "run.rpt").string()));
  ASSERT_GE(lines.size(), 3u);
  // A failed run adds its message as one more line after the status.
  EXPECT_THAT(std::vector<std::string>(lines.end() - 3, lines.end()),
              ::testing::ElementsAre("Internal error = yes", "Status = error", "Error = E-Broken"));
}

TEST_F(Stop, FilesToDeleteAfterTheRun) {
  const fs::path dir = test_dir();
  auto body = [&](bool failing) {
    std::string name_ok = (dir / "ok.del").string();
    std::string name_err = (dir / "err.del").string();
    std::int32_t u1 = open_new_text(name_ok);
    std::int32_t u2 = open_new_text(name_err);
    bool yes = true;
    // "so" deletes the file when the run succeeds and "se" when it fails, so each ending removes
    // one file and keeps the other.
    hvdfro("so", yes, u1, name_ok, stop);
    hvdfro("se", yes, u2, name_err, stop);
    if (failing) error_stop("RUN", message70("E-Failed"), user_err_id);
    hvstop(stop);
  };
  HV_EXPECT_EXIT_CAPTURED(body(false), 0, "ok");
  EXPECT_FALSE(fs::exists(dir / "ok.del"));
  EXPECT_TRUE(fs::exists(dir / "err.del"));
  EXPECT_THAT(read_captured("ok").out,
              HasSubstr(" \n (Ran ok so deleting specified file)\n (Specified file is " + (dir / "ok.del").string() + "\n"));

  HV_EXPECT_EXIT_CAPTURED(body(true), 1, "err");
  EXPECT_TRUE(fs::exists(dir / "ok.del"));
  EXPECT_FALSE(fs::exists(dir / "err.del"));
  EXPECT_THAT(read_captured("err").out, HasSubstr(" (Ran with error so deleting specified file)\n"));
}

TEST_F(Stop, LogOnlyModeStillShowsTheClosingLines) {
  const fs::path dir = test_dir();
  auto body = [&] {
    const std::int32_t unit = open_new_text(dir / "run.log");
    // 'l' sends ordinary output to the log alone; the closing lines still go to both places.
    hvslog(true, unit, 'l', stop);
    hv_to_out('t', 0, "only in the log");
    hvstop(stop);
  };
  HV_EXPECT_EXIT_CAPTURED(body(), 0, "log");
  const std::string out = read_captured("log").out;
  EXPECT_THAT(out, Not(HasSubstr("only in the log")));
  EXPECT_THAT(out, HasSubstr("  (The program has completed without error.)\n"));
  // The notice and the path are matched separately, so the text between them is not fixed by this
  // test.
  EXPECT_THAT(out, HasSubstr("(Output has also been written to log file"));
  EXPECT_THAT(out, HasSubstr((dir / "run.log").string() + "'.)\n"));
  const std::string log = read_file((dir / "run.log").string());
  EXPECT_THAT(log, HasSubstr(" only in the log\n"));
  EXPECT_THAT(log, HasSubstr("  (The program has completed without error.)\n"));
  // The time differs from run to run, so its shape is checked. The closing $ also makes this the
  // last line of the log.
  EXPECT_THAT(log, ::testing::ContainsRegex("\n\n This run ended at [0-9]{2}:[0-9]{2}:[0-9]{2} on [0-9]{2}-[A-Z]{3}-[0-9]{4}\n$"));
}

}  // namespace
}  // namespace hv
