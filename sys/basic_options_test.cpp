// Tests of the basic options menu and its help: scripted dialogues on
// standard input in a folder of their own, with the temporary log open as
// at start-up.
#include "sys/basic_options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/state.h"
#include "core/termination.h"
#include "core/testing_child.h"
#include "sys/basic_help.h"
#include "sys/end_policies.h"
#include "sys/fileio.h"
#include "sys/fresh_outputs.h"
#include "sys/open.h"
#include "sys/prompts.h"
#include "sys/switch_getters.h"
#include "sys/switches.h"
#include "sys/templog.h"
#include "sys/terminal.h"
#include "sys/unit_io.h"
#include "sys/units.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using testing_child::read_file;
using testing_child::split_lines;

constexpr const char* kProg = "trevo12   test program";

// Runs each menu dialogue against real files: `typed` supplies the answers on unit 5, and the
// terminal unit writes to terminal.txt, which `terminal` reads back. The options code works on
// process-wide state, so SetUp resets it and TearDown closes what a test left open.
class BasicOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    hvbas1() = Hvbas1Variables();
    // Start values that differ from what the menu sets, so a check for 'n' in slot 1 or 'b' in
    // slot 5 proves a change.
    hvrun().pos(1) = 'r';
    hvrun().pos(5) = 'f';
    hvrun().pos(15) = 'y';
    hvrun().pos(17) = 'y';
    std::int32_t u = 0;
    hvunit("begin", u, errmes);
    std::string e(1, ' ');
    std::int32_t i = 0;
    hvstil("b", "n", e, i, i, i, errmes);
    // These units outlive a call of the menu, so numbers from an earlier test would otherwise
    // still be here.
    basic_options_units() = BasicOptionsUnits();
    end_policies_state() = EndPoliciesState();
    bool no = false;
    std::int32_t none = -100;
    std::string blank = " ";
    // "so" and "se" set the file to delete after a good run and after a run with errors; passing
    // false clears each choice.
    hvdfro("so", no, none, blank, errmes);
    hvdfro("se", no, none, blank, errmes);
    install_prompt_hooks();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(HV_BINARY_DIR) / "test-basic-options" / info->name();
    // Files left by an earlier run would upset the checks that a file does not exist.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    old_cwd_ = fs::current_path();
    // The dialogues type bare file names, so the working folder must be the test's own before
    // anything is opened. That includes the temporary log, which the tests look for here as
    // hvxx1.log.
    fs::current_path(dir_);
    terminal_ = std::fopen((dir_ / "terminal.txt").c_str(), "w");
    unit_io::attach(unit_io::kTerminalUnit, terminal_, true, "terminal");
    hvtlog(kProg, errmes);
  }
  void TearDown() override {
    unit_io::detach(unit_io::kTerminalUnit);
    fio::detach_stream(5);
    // Closes by range because the tests do not track which units the menu opened; a unit beyond
    // these twenty would stay open into the next test. Disposal `keep` leaves the files on disk.
    for (std::int32_t unit = kFirstRegistryUnit; unit < kFirstRegistryUnit + 20; ++unit) {
      fio::close(unit, fio::Disposal::keep);
    }
    // The log's unit may just have been closed, so the run must no longer count a log as in use.
    hvrun().pos(19) = 'n';
    fs::current_path(old_cwd_);
    hvbas1() = Hvbas1Variables();
    // Leave the openers and the termination list as other tests expect.
    open_state().hooks.hvincs = nullptr;
    open_state().hooks.hvdfnm = nullptr;
    destroy_file_termination_type();
  }
  // Takes the whole dialogue at once, one answer per line, so it must be called before the menu
  // starts. The temporary stream is destroyed at the end of its statement, so the text is on disk
  // before the file is opened for reading.
  void typed(const std::string& content) {
    std::ofstream(dir_ / "stdin.txt", std::ios::binary) << content;
    fio::attach_stream(5, std::fopen((dir_ / "stdin.txt").c_str(), "r"), true, "stdin");
  }
  std::vector<std::string> terminal() {
    // The stream is still open for writing, so buffered lines would be missing from the file
    // without this.
    std::fflush(terminal_);
    std::vector<std::string> lines = split_lines(read_file((dir_ / "terminal.txt").string()));
    // Drops trailing blanks but keeps leading ones: expected lines need their exact indent and
    // must not end in blanks.
    for (std::string& l : lines) l = std::string(tf_trim(l));
    return lines;
  }
  // Does not flush or trim; a caller must first flush or close the unit that writes the file.
  std::vector<std::string> file_lines(const char* name) {
    return split_lines(read_file((dir_ / name).string()));
  }
  // For the exit tests, which examine captured standard output: with the terminal unit still
  // attached, the messages would go to terminal.txt instead.
  static void to_stdout() { unit_io::detach(unit_io::kTerminalUnit); }

  fs::path dir_, old_cwd_;
  std::FILE* terminal_ = nullptr;
  std::string errmes = std::string(70, ' ');
};

TEST_F(BasicOptions, MenuAndHelpPages) {
  typed("?BAT\n??\n\nx\n?\nbpr\n?rpt\n?xyzzy\n?batch\n/\n\n");
  hvcbop(kProg, false, false, errmes);
  const std::vector<std::string> t = terminal();
  // The menu, shown at the start and after "/".
  EXPECT_EQ(std::count(t.begin(), t.end(), "  " + std::string(60, '+')), 2);
  EXPECT_THAT(t, Contains(" HOLVARD"));
  EXPECT_THAT(t, Contains(std::string(21, ' ') + "OPTIONS"));
  EXPECT_THAT(t, Contains("               ( --> indicates those in effect )"));
  // Seven blanks, the space in which a selected option would show its arrow.
  const std::string no_mark = "   " + std::string(4, ' ');
  EXPECT_THAT(t, Contains(no_mark + "BAT Run in batch          " + "    STI Take inputs from a Stored-input file"));
  EXPECT_THAT(t, Contains(no_mark + "BPR Brief prompts         " + "    SIF Store inputs on a file"));
  EXPECT_THAT(t, Contains(no_mark + "LOG Output to log file    " + "    ASI Add to incomplete Stored-input file"));
  EXPECT_THAT(t, Contains("  Select an option   :  <opt>      Deselect an option      : -<opt>"));
  EXPECT_THAT(t, Contains("  Help for an option : ?<opt>      Help on all options     : ??"));
  EXPECT_THAT(t, Contains("  Redisplay options  : /           Finish option selection : Carriage return"));
  // Help: ?BAT, ?? (BAT, then BPR, stopped by "x"), ? then bpr, ?rpt,
  // ?xyzzy, ?batch.
  std::vector<std::string> m(3);
  hvbhm("BAT", "Run in batch", 79, m, errmes);
  EXPECT_EQ(std::count(t.begin(), t.end(), " " + m[1]), 3);
  hvbhm("BPR", "Brief Prompts", 79, m, errmes);
  EXPECT_EQ(std::count(t.begin(), t.end(), " " + m[1]), 2);
  EXPECT_THAT(t, Not(Contains(HasSubstr("Output to a log file"))) ) << "?? was stopped after the second page";
  EXPECT_EQ(std::count(t.begin(), t.end(), "  Enter <Carriage Return> to continue HELP information, or"), 2);
  EXPECT_EQ(std::count(t.begin(), t.end(), "  End of help - Returned to main menu"), 5);
  EXPECT_THAT(t, Contains(" Please enter help option"));
  EXPECT_THAT(t, Contains("  Either 'xyz' is not an option or no help is available yet."));
  EXPECT_THAT(t, Contains(HasSubstr("In batch the program gives an error message and stops")));
  // The menu ends the temporary log.
  EXPECT_EQ(hvrun().pos(19), 'n');
  EXPECT_FALSE(fs::exists(dir_ / "hvxx1.log"));
}

TEST_F(BasicOptions, SwitchesAndSettings) {
  // The empty line after sh2 answers that option's question and yields 'y'; it does not end the
  // menu. "foo" is no option, yet the run goes on although bat was chosen, because batch is
  // applied when the menu ends.
  typed("bat\nBPR\n-sti\nrh2\n-rh2\nsh2\n\nsh3\nA\nrh3\n-whs\nesh\nklg\nfoo\n\n");
  hvcbop(kProg, false, false, errmes);
  const std::vector<std::string> t = terminal();
  for (const char* mes :
       {"Running in batch", "Brief prompts", "Not taking inputs from a Stored-input file",
        "Never writing V2 header arrays", "Invalid option", "Set WriteHAV2Char=y", "Set WriteHAV3Char=a",
        "Always writing V3 header arrays", "Not writing Header Arrays in sparse format",
        "Echoing sparse header reads and writes", "Keeping temporary log file"}) {
    EXPECT_THAT(t, Contains(std::string(" ") + mes)) << mes;
  }
  EXPECT_THAT(t, Contains("  Enter N if never write V2 arrays,"));
  EXPECT_EQ(hvbas1().writehav2char, 'y');
  // The answer was typed as "A" and is held in lower case.
  EXPECT_EQ(hvbas1().writehav3char, 'a');
  EXPECT_FALSE(hvbas1().writesparseha);
  EXPECT_TRUE(hvbas1().echosparseheaderreadswrites);
  EXPECT_EQ(hvrun().pos(1), 'n') << "batch turns recovery off when the menu ends";
  EXPECT_EQ(hvrun().pos(5), 'b');
  EXPECT_EQ(hvrun().pos(19), 'b') << "the kept temporary log is the run's log";
  EXPECT_TRUE(fs::exists(dir_ / "hvxx1.log"));
  // The log is still open, so its last lines may not have reached the disk yet.
  fio::flush(hvrun().slot(3));
  EXPECT_THAT(split_lines(read_file((dir_ / "hvxx1.log").string())), Contains(" Keeping temporary log file"));
}

TEST_F(BasicOptions, LogFileGetsTheTemporaryLogAndCanBeDeselected) {
  // The second "log" is refused before a file name is asked for, so "-log" is read as the next
  // option and not as a name.
  typed("log\nfirst.log\nlog\n-log\n\n");
  hvcbop(kProg, false, false, errmes);
  const std::vector<std::string> t = terminal();
  EXPECT_THAT(t, Contains("  FILE TO WRITE OUTPUT TO"));
  EXPECT_THAT(t, Contains(" Sending output to a log file (and the terminal)"));
  EXPECT_THAT(t, Contains("  There is already a log file in use."));
  EXPECT_THAT(t, Contains(" Not sending output to a log file"));
  EXPECT_FALSE(fs::exists(dir_ / "first.log")) << "deselecting deletes the log file just made";
  EXPECT_FALSE(fs::exists(dir_ / "hvxx1.log"));
  EXPECT_EQ(hvrun().pos(19), 'n');
}

TEST_F(BasicOptions, LogFileKeepsEverythingFromTheStart) {
  typed("log\nrun.log\n\n");
  hvcbop(kProg, false, false, errmes);
  fio::flush(hvrun().slot(3));
  const std::vector<std::string> log = file_lines("run.log");
  // Stops the test here if the log is too short, since the next check indexes into it.
  ASSERT_GE(log.size(), 6u);
  EXPECT_THAT(log[1], StartsWith(" This HOLVARD log file was created"));
  // The menu was displayed before run.log was chosen, so finding its rule here shows that the
  // temporary log's text was carried over.
  EXPECT_THAT(log, Contains("  " + std::string(60, '+')));
  EXPECT_THAT(log, Contains(" Sending output to a log file (and the terminal)"));
  EXPECT_THAT(log, Contains(" Your selection >"));
  EXPECT_FALSE(fs::exists(dir_ / "hvxx1.log"));
  EXPECT_EQ(hvrun().pos(19), 'b');
}

TEST_F(BasicOptions, StoredAnswersAndAnIncompleteStoredInputFile) {
  std::ofstream(dir_ / "partial.sti") << "\n";  // finishes the menu
  // No empty line ends this dialogue: after asi the answers come from partial.sti, whose single
  // empty line finishes the menu.
  typed("sif\nkept.sti\nasi\npartial.sti\n");
  hvcbop(kProg, false, false, errmes);
  EXPECT_FALSE(fs::exists(dir_ / "kept.sti")) << "asi deletes the inputs-storing file";
  char sti = '?';
  std::int32_t unit = 0;
  hvsti(sti, unit, errmes);
  EXPECT_EQ(sti, 'a');
  // Recovery is off although "bat" was not typed.
  EXPECT_EQ(hvrun().pos(1), 'n');
  const std::vector<std::string> t = terminal();
  EXPECT_THAT(t, Contains("  FILE TO STORE INPUTS ON"));
  EXPECT_THAT(t, Contains("  STORED-INPUT FILE TO USE"));
  EXPECT_THAT(t, Contains(" Adding to incomplete Stored-input file"));
}

TEST_F(BasicOptions, InputsStoringFileSelectsBatchFirst) {
  typed("sif\nanswers.sti\nklg\n\n");
  hvcbop(kProg, false, false, errmes);
  bool issif = false;
  std::int32_t unit = 0;
  hvsif(issif, unit, errmes);
  ASSERT_TRUE(issif);
  // The unit is closed before the file takes its final name, so everything stored is on disk when
  // it is read.
  fio::close(unit, fio::Disposal::keep);
  // Made beside its name, which it takes at the end.
  EXPECT_FALSE(fs::exists(dir_ / "answers.sti"));
  ASSERT_TRUE(settle_fresh_outputs(true));
  // The stored answers open with a batch line that nobody typed. "sif" and the file name are left
  // out, so replaying the file would not start storing again.
  EXPECT_THAT(file_lines("answers.sti"),
              ElementsAre("bat  !  This runs the program in \"batch\" mode", "klg", ""));
}

TEST_F(BasicOptions, ReportFileAndFilesToDelete) {
  // Set before the menu runs, because the report's status lines are written when the menu ends;
  // 41000 comes back in the third line.
  hvspvi(41000);
  std::ofstream(dir_ / "ok.txt") << "x\n";
  std::ofstream(dir_ / "err.txt") << "y\n";
  // The repeated "rpt" and "dro" are refused without asking for a name, so the line after each is
  // read as a new option.
  typed("rpt\nrun.rpt\nrpt\ndro\nok.txt\ndro\ndre\nerr.txt\n\n");
  hvcbop(kProg, false, false, errmes);
  const std::vector<std::string> t = terminal();
  EXPECT_THAT(t, Contains(" Writing a report file"));
  EXPECT_THAT(t, Contains(" Is already a report file open"));
  EXPECT_THAT(t, Contains("  FILE TO DELETE IF RUN OK"));
  EXPECT_THAT(t, Contains(" Deleting specified file if run ok"));
  EXPECT_THAT(t, Contains(" DRO already chosen"));
  EXPECT_THAT(t, Contains(" Deleting specified file if run with errors"));
  bool dfro = false;
  std::int32_t dfroun = 0;
  std::string name(512, ' ');
  // "?o" and "?e" read back the choices that "so" and "se" set.
  hvdfro("?o", dfro, dfroun, name, errmes);
  EXPECT_TRUE(dfro);
  // Compares just the end, so a folder in front of the name is accepted.
  EXPECT_THAT(std::string(tf_trim(name)), ::testing::EndsWith("ok.txt"));
  hvdfro("?e", dfro, dfroun, name, errmes);
  EXPECT_TRUE(dfro);
  bool isrpt = false;
  std::int32_t rptun = 0;
  hvrpt(isrpt, rptun, errmes);
  ASSERT_TRUE(isrpt);
  fio::flush(rptun);
  ASSERT_TRUE(settle_fresh_outputs(true));
  const std::vector<std::string> rpt = file_lines("run.rpt");
  ASSERT_GE(rpt.size(), 5u);
  EXPECT_EQ(rpt[0], "[Result]");
  EXPECT_EQ(rpt[1], "HVVer Large = 120000");
  EXPECT_EQ(rpt[2], "PRVer Integer = 41000");
  EXPECT_THAT(rpt[3], StartsWith("Compiler = "));
  EXPECT_THAT(rpt[4], StartsWith("Release = 12."));
}

TEST_F(BasicOptions, DebugNumbers) {
  typed("3\n5 0 2\n");
  // Filled with 7 so that the zeros expected below prove that the unchosen switches are cleared.
  std::vector<std::int32_t> debug(10, 7);
  hvdbsl(10, debug, errmes);
  // Option numbers count from 1: 5 sets element 4 and 2 sets element 1, while 0 is reported and
  // skipped.
  EXPECT_THAT(debug, ElementsAre(0, 1, 0, 0, 1, 0, 0, 0, 0, 0));
  EXPECT_THAT(terminal(), Contains("  DEBUG option number 0 is invalid and has been ignored."));
}

TEST_F(BasicOptions, BatchRunsStopAtARefusal) {
  // Once answers are being stored, an unknown option ends the run with status 1, unlike "foo" in
  // SwitchesAndSettings. The last argument labels the captured output for `read_captured`.
  HV_EXPECT_EXIT_CAPTURED(
      {
        to_stdout();
        typed("sif\nbatch.sti\nzzz\n");
        hvcbop(kProg, false, false, errmes);
      },
      1, "invalid");
  // The temporary log got the run's output (mode b).
  const std::string out = testing_child::read_captured("invalid").out;
  EXPECT_THAT(out, HasSubstr("  Invalid option"));
  EXPECT_THAT(out, HasSubstr("(E-Unexpected input in non-recovery mode)"));

  // "-sti" is read from a.sti itself, so the option would be switching off the very file that
  // supplies the input.
  HV_EXPECT_EXIT_CAPTURED(
      {
        to_stdout();
        std::ofstream("a.sti") << "-sti\n";
        typed("sti\na.sti\n");
        hvcbop(kProg, false, false, errmes);
      },
      1, "cannot-turn-off");
  EXPECT_THAT(testing_child::read_captured("cannot-turn-off").out, HasSubstr("Cannot turn off Stored-input file input."));
}

// Wrong arguments from a calling routine end with status 4, as against 1 for a user's refused
// answer.
TEST_F(BasicOptions, InternalErrors) {
  HV_EXPECT_EXIT_CAPTURED(
      {
        to_stdout();
        hvdbop("HOLVARD", "mid", BasicOptionsMenu{}, errmes);
      },
      4, "part");
  EXPECT_THAT(testing_child::read_captured("part").out, HasSubstr("E-Unexpected PART"));
  HV_EXPECT_EXIT_CAPTURED(
      {
        to_stdout();
        BasicOptionsMenu m;
        hvpbop("*", "bat", m, kProg, errmes);
      },
      4, "onoff");
  EXPECT_THAT(testing_child::read_captured("onoff").out, HasSubstr("E-Unexpcted ONOFF"));
}

TEST(BasicOptionCodes, SixteenCodesInAnyCase) {
  for (const char* code : {"bat", "BPR", "asi", "sti", "sif", "log", "rpt", "klg", "dro", "dre", "sh2", "rh2", "sh3",
                           "rh3", "whs", "Esh"}) {
    // Preset to the opposite of the expected result, so a call that leaves it untouched fails.
    bool isbop = false;
    hvbop(code, isbop);
    EXPECT_TRUE(isbop) << code;
  }
  // The length must match too: "batc" is refused here, though the menu's help accepts ?batch.
  for (const char* code : {"ba", "batc", "xyz", ""}) {
    bool isbop = true;
    hvbop(code, isbop);
    EXPECT_FALSE(isbop) << code;
  }
}

TEST(BasicHelpHeading, CodeAndTitleOverTheRule) {
  std::vector<std::string> m(3);
  std::string errmes(70, ' ');
  hvbhm("BAT", "Run in batch", 79, m, errmes);
  EXPECT_EQ(m[0], std::string(79, ' '));
  // Fills the width exactly: 1 blank, 13 signs, 19 characters of code and title with their blanks,
  // and 46 signs make 79.
  EXPECT_EQ(m[1], " " + std::string(13, '=') + " BAT  Run in batch " + std::string(46, '='));
  hvbhm("RH2", "Report when this program writes Version 2 header arrays", 79, m, errmes);
  EXPECT_EQ(m[1].substr(0, 16), " ============= R");
  // The title has 68 characters, 75 with the code and blanks. After the usual 14 columns that
  // would reach 89; after 4 it ends at exactly 79.
  hvbhm("LNG", "A title that is much too long to start in column fifteen of the line", 79, m, errmes);
  EXPECT_EQ(m[1].substr(0, 6), " === L") << "long titles start in column 5";
}

}  // namespace
}  // namespace hv
