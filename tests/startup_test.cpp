// Program-level tests of the start-up: the banner and the switches after
// start-up with the command lines of a model program, the log files it
// chooses, and start-up dialogues from standard input and a Stored-input
// file. Each run happens in a child process (the banner starts the
// parallel runtime) in a folder of its own and ends through the end of a
// run, as the model program does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <omp.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/callstack.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/testing_child.h"
#include "sys/fileio.h"
#include "sys/oscmd.h"
#include "sys/startup.h"
#include "sys/switches.h"
#include "sys/templog.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using testing_child::read_captured;
using testing_child::read_file;
using testing_child::split_lines;

constexpr const char* kProgNv = "TREVO12   generated 16-DEC-2026   a MERQO-generated model program";

// A folder of the test's own, emptied.
fs::path run_folder(const std::string& tag) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const fs::path dir = fs::path(HV_BINARY_DIR) / "test-startup" / (std::string(info->name()) + "-" + tag);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// In the child: what the model program does before and after start-up.
// `end_temporary_log`: the main program ends the temporary log once its
// options are read (it has already gone when the command line chose a log,
// and the menu at start-up ends it itself).
void model_run(const fs::path& dir, const std::vector<std::string>& words, bool menuatstart,
               const std::string& typed = "", bool end_temporary_log = true) {
  fs::current_path(dir);
  if (!typed.empty()) {
    testing_child::stdin_from(typed);  // the answers arrive through a pipe
  }
  os_state().arguments = words;
  init_callinfo(0.0f, false, 0, words);
  hvbas1().pgmaxotherwordscommandline = 15;
  std::string errmes(70, ' ');
  hvstrt(kProgNv, menuatstart, "MGPROG", 41000, errmes);
  // The switches as start-up leaves them, for the parent.
  std::fprintf(stderr, "HVRCON=[%.*s]\n", 128, hvrun().hvrcon.data());
  std::fprintf(stderr, "SLOTS=%d,%d,%d,%d\n", hvrun().slot(6), hvrun().slot(7), hvrun().slot(14), hvrun().slot(15));
  bool tlogop = !(hvbas1().logcml || hvbas1().loncml);
  if (end_temporary_log) hvtlg(tlogop, false, errmes);
  tf_set_message(errmes, "");
  hvstop(errmes);
}

std::string switches_of(const std::string& err) {
  const std::size_t p = err.find("HVRCON=[");
  return p == std::string::npos ? std::string() : err.substr(p + 8, 128);
}

// The lines of `lines` that begin with each of `starts`, in this order.
void expect_in_order(const std::vector<std::string>& lines, const std::vector<std::string>& starts) {
  std::size_t at = 0;
  for (const std::string& s : starts) {
    while (at < lines.size() && lines[at].rfind(s, 0) != 0) ++at;
    ASSERT_LT(at, lines.size()) << "missing, or out of order: '" << s << "'";
    ++at;
  }
}

TEST(StartUp, BannerAndDefaultsWithoutCommandLineWords) {
  const fs::path dir = run_folder("plain");
  HV_EXPECT_EXIT_CAPTURED(model_run(dir, {}, false), 0, "plain");
  const testing_child::Captured c = read_captured("plain");
  const std::vector<std::string> out = c.out_lines();
  const std::string threads = std::to_string(omp_get_max_threads());
  expect_in_order(out, {" ", std::string(" ") + kProgNv,
                        "   This program accesses some of the routines in the HOLVARD software release",
                        " <HOLVARD Release 12.0.000", " ",
                        "  Current directory is: " + fs::canonical(dir).string(),
                        "  Full path name of running EXE is: " + fs::canonical("/proc/self/exe").string(),
                        "  Compiler = GF64   version 6.4.0 64 bit", "  BLAS library: OpenBlas",
                        "  OPENMP number of threads: " + threads, "  HOLVARD source corresponds to revision 662.",
                        "  Operating System is ", " ", "  (The program has completed without error.)"});
  EXPECT_THAT(out, Not(Contains(HasSubstr("Processing command line options"))));
  // No temporary log is left once the main program has ended it.
  EXPECT_FALSE(fs::exists(dir / "hvxx1.log"));

  const std::string sw = switches_of(c.err);
  ASSERT_EQ(sw.size(), 128u) << c.err;
  // Positions 1 to 40: recovery r, abbreviation blank, full prompts, no
  // Command file, not silent, no Stored-input or inputs-storing file, test
  // and convert foreign binaries with echo, header-array echo on, echoes on,
  // duplicate policy d without duplicates, log b (the temporary log), no
  // delete-at-end files, not stopping, no report, no write error, the
  // compiler code, the program name.
  EXPECT_EQ(sw.substr(0, 40), "r ??f?nnnynYy?ydynbnnnn?n?G6??MGPROG  ??");
  EXPECT_EQ(sw.substr(40), std::string(88, '?'));
  EXPECT_THAT(c.err, HasSubstr("SLOTS=-1000,-1000,120000,41000"));
}

TEST(StartUp, StoredInputAndItsLogFileFromTheCommandLine) {
  const fs::path dir = run_folder("sti");
  std::ofstream(dir / "answers.sti") << "! nothing asked at start-up\n";
  HV_EXPECT_EXIT_CAPTURED(model_run(dir, {"-sti", "answers.sti", "-log", "%sti"}, false), 0, "sti");
  const testing_child::Captured c = read_captured("sti");
  const std::vector<std::string> out = c.out_lines();
  expect_in_order(out, {"  (Processing command line options.)", "  (Opening log file 'answers.log')",
                        " Sending output to a log file (and the terminal)",
                        "  (Opening Stored-input file 'answers.sti')",
                        " Taking inputs from a Stored-input file", std::string(" ") + kProgNv,
                        "  BLAS library: OpenBlas", "  (The program has completed without error.)"});
  EXPECT_EQ(switches_of(c.err)[0], 'n') << "recovery off";
  EXPECT_EQ(switches_of(c.err)[8], 'u') << "Stored-input file in use";
  // The log holds the temporary log's heading, everything since, and the
  // closing lines.
  const std::vector<std::string> log = split_lines(read_file((dir / "answers.log").string()));
  expect_in_order(log, {" This HOLVARD log file was created at ", std::string("  ") + kProgNv,
                        "  (Processing command line options.)", "  Operating System is ",
                        "  (The program has completed without error.)", " This run ended at "});
  EXPECT_FALSE(fs::exists(dir / "hvxx1.log"));
}

TEST(StartUp, SilentLogTakesEverything) {
  const fs::path dir = run_folder("los");
  HV_EXPECT_EXIT_CAPTURED(model_run(dir, {"-los", "quiet.log"}, false), 0, "los");
  const testing_child::Captured c = read_captured("los");
  EXPECT_THAT(c.out, Not(HasSubstr("BLAS library"))) << "the terminal is silenced";
  const std::string sw = switches_of(c.err);
  EXPECT_EQ(sw[7], 's');
  EXPECT_EQ(sw[18], 'l');
  const std::string log = read_file((dir / "quiet.log").string());
  EXPECT_THAT(log, HasSubstr(" Sending output just to a log file"));
  EXPECT_THAT(log, HasSubstr("  BLAS library: OpenBlas"));
  EXPECT_THAT(log, HasSubstr("(The program has completed without error.)"));
}

TEST(StartUp, CommandFileAloneIsLeftToTheMainProgram) {
  const fs::path dir = run_folder("cmf");
  HV_EXPECT_EXIT_CAPTURED(model_run(dir, {"-cmf", "run.cmf", "extra"}, false), 0, "cmf");
  const testing_child::Captured c = read_captured("cmf");
  EXPECT_THAT(c.out, Not(HasSubstr("Processing command line options")));
  const std::string sw = switches_of(c.err);
  EXPECT_EQ(sw[0], 'n') << "recovery off";
  EXPECT_EQ(sw[6], 'n') << "the Command-file switch is the main program's";
}

TEST(StartUp, MenuAtStartFromStandardInput) {
  const fs::path dir = run_folder("menu");
  HV_EXPECT_EXIT_CAPTURED(model_run(dir, {}, true, "?sti\nbpr\nklg\n\n", false), 0, "menu");
  const testing_child::Captured c = read_captured("menu");
  const std::vector<std::string> out = c.out_lines();
  expect_in_order(out, {"  " + std::string(60, '+'), " Your selection >", " ?sti",
                        "  ============= STI  Take inputs from a Stored-input file", "  End of help",
                        " Your selection >", " bpr", " Brief prompts", " Your selection >", " klg",
                        " Keeping temporary log file", " Your selection >", " ", std::string(" ") + kProgNv});
  EXPECT_EQ(switches_of(c.err)[4], 'b') << "brief prompts";
  // The kept temporary log stays as the run's log.
  const std::vector<std::string> log = split_lines(read_file((dir / "hvxx1.log").string()));
  expect_in_order(log, {" This HOLVARD log file was created", " Keeping temporary log file", "  BLAS library",
                        " This run ended at "});
}

TEST(StartUp, MenuFromAStoredInputFileCompletedAtTheTerminal) {
  const fs::path dir = run_folder("asi");
  std::ofstream(dir / "start.sti") << "bpr   ! brief prompts\n";
  // The file runs out inside the menu: the rest comes from the terminal and
  // is added to the file.
  HV_EXPECT_EXIT_CAPTURED(model_run(dir, {}, true, "asi\nstart.sti\n\n", false), 0, "asi");
  const testing_child::Captured c = read_captured("asi");
  const std::vector<std::string> out = c.out_lines();
  expect_in_order(out, {" Your selection >", " asi", "  STORED-INPUT FILE TO USE", " start.sti",
                        " Adding to incomplete Stored-input file", " Your selection >", " bpr   ! brief prompts",
                        " Brief prompts", " Your selection >", " (Finished reading incomplete Stored-input file",
                        "   Please respond to the previous prompt and to all that follow.", " "});
  EXPECT_EQ(split_lines(read_file((dir / "start.sti").string())),
            (std::vector<std::string>{"bpr   ! brief prompts", ""}));
}

TEST(StartUp, CommandLineErrorsEndTheRun) {
  const fs::path dir = run_folder("error");
  HV_EXPECT_EXIT_CAPTURED(model_run(dir, {"-log", "%sti", "-sti", "a.sti"}, false), 1, "error");
  const testing_child::Captured c = read_captured("error");
  EXPECT_THAT(c.out, HasSubstr("\"-log %sti\" can only appear after \"-sti\" part of the command line."));
  EXPECT_THAT(c.out, HasSubstr("(E-Need \"-sti\" first)"));
  EXPECT_THAT(c.out, HasSubstr("(The program terminated with an error.)"));
  // The error reached the temporary log too.
  EXPECT_THAT(read_file((dir / "hvxx1.log").string()), HasSubstr("(E-Need \"-sti\" first)"));
}

TEST(StartUp, MonthNames) {
  EXPECT_EQ(inttomonthstr(9), "September   ");
  EXPECT_EQ(inttomonthstr(1), "January     ");
  EXPECT_EQ(inttomonthstr(0), std::string(12, ' '));
  EXPECT_EQ(inttomonthstr(13), std::string(12, ' '));
}

}  // namespace
}  // namespace hv
