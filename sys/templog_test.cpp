// Tests of the temporary log: its name and heading, the copy into a log
// file, keeping or deleting it, and its failures.
#include "sys/templog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/output.h"
#include "core/termination.h"
#include "core/testing_child.h"
#include "sys/fileio.h"
#include "sys/log_file.h"
#include "sys/oscmd.h"
#include "sys/output_check.h"
#include "sys/switch_getters.h"
#include "sys/switches.h"
#include "sys/unit_io.h"
#include "sys/units.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing_child::read_file;
using testing_child::split_lines;

class TempLog : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    std::int32_t u = 0;
    hvunit("begin", u, errmes);
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(HV_BINARY_DIR) / "test-templog" / info->name();
    // A hvxx1.log left by an earlier run would shift the numbers: hvtlog would pass over it and
    // open hvxx2.log, and the names expected below would be wrong.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    old_cwd_ = fs::current_path();
    fs::current_path(dir_);
    terminal_ = std::fopen((dir_ / "terminal.txt").c_str(), "w");
    unit_io::attach(unit_io::kTerminalUnit, terminal_, true, "terminal");
  }
  void TearDown() override {
    unit_io::detach(unit_io::kTerminalUnit);
    fs::current_path(old_cwd_);
    // Back to log mode n, so that the next test does not start as if a log were still open.
    hvrun().pos(19) = 'n';
    destroy_file_termination_type();
  }
  // Unit of the current log, meaningful once hvtlog has opened one. It is read from the run's
  // state at each call, so it follows the log when that changes.
  std::int32_t log_unit() const { return hvrun().slot(3); }
  // Opens a log file of the test on a unit of its own.
  std::int32_t open_log(const char* name) {
    fio::OpenSpec spec;
    spec.unit = 200;
    spec.name = (dir_ / name).string();
    spec.status = fio::Status::replace;
    EXPECT_EQ(fio::open(spec), 0);
    return 200;
  }

  fs::path dir_, old_cwd_;
  std::FILE* terminal_ = nullptr;
  std::string errmes = std::string(70, ' ');
};

// hvxx1.log exists before the call, so hvtmn2 passes over it by its existence check and hvtlog
// opens hvxx2.log as its first attempt.
TEST_F(TempLog, TakesTheNextFreeNameAndWritesItsHeading) {
  std::ofstream(dir_ / "hvxx1.log") << "taken\n";
  hvtlog("trevo12  generated 01-JAN-2026  model program", errmes);
  ASSERT_TRUE(fs::exists(dir_ / "hvxx2.log"));
  EXPECT_EQ(hvrun().pos(19), 'b');
  EXPECT_EQ(hvrun().pos(15), 'y') << "the echo of file opening is on again";
  // hvtlog leaves the unit open. Without the flush, lines still in its buffer would be missing
  // from the file read here by name.
  fio::flush(log_unit());
  const std::vector<std::string> lines = split_lines(read_file((dir_ / "hvxx2.log").string()));
  // Four lines of text between two line breaks: the break that opens the heading gives the empty
  // first line, the one that closes it the single blank of the last.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "");
  EXPECT_THAT(lines[1], StartsWith(" This HOLVARD log file was created at "));
  EXPECT_THAT(lines[1], ::testing::EndsWith(" by the program"));
  EXPECT_EQ(lines[2], "  trevo12  generated 01-JAN-2026  model program");
  EXPECT_EQ(lines[3], " which accesses some of the routines in the HOLVARD software release");
  EXPECT_THAT(lines[4], StartsWith("  <"));
  EXPECT_EQ(lines[5], " ");
  EXPECT_EQ(read_file((dir_ / "hvxx1.log").string()), "taken\n");
}

// An output named like the temporary log takes its name: the temporary
// log moves to the next free name, keeps being written there, and the
// record of the run's files follows it.
TEST_F(TempLog, AnOutputNamedLikeItMovesItToTheNextFreeName) {
  forget_all_run_files();
  hvtlog("trevo12  model program", errmes);
  // Made only after hvtlog has settled on hvxx1.log, so that the move has to pass over a taken
  // name and land on hvxx3.log.
  std::ofstream(dir_ / "hvxx2.log") << "taken\n";
  EXPECT_FALSE(move_temporary_log_from("other.log"));
  ASSERT_TRUE(fs::exists(dir_ / "hvxx1.log"));
  // The same file spelled differently: the name must be recognised even when it is not written as
  // the log's own.
  EXPECT_TRUE(move_temporary_log_from("./hvxx1.log"));
  const std::string moved = (dir_ / "hvxx3.log").string();
  EXPECT_FALSE(fs::exists(dir_ / "hvxx1.log"));
  EXPECT_EQ(read_file((dir_ / "hvxx2.log").string()), "taken\n");
  EXPECT_EQ(temporary_log_name(), moved);
  // The unit is asked for again after the move. Heading and new line must both be found under the
  // new name, which shows that the earlier contents went along.
  hv_to_out('f', log_unit(), " after the move");
  fio::flush(log_unit());
  const std::string text = read_file(moved);
  EXPECT_THAT(text, HasSubstr("This HOLVARD log file was created"));
  EXPECT_THAT(text, HasSubstr(" after the move"));
  // The old name is free for an output again, while the new one is refused because the log now
  // uses it.
  EXPECT_TRUE(output_refusal("hvxx1.log", {.quiet = true}).empty());
  EXPECT_FALSE(output_refusal(moved, {.quiet = true}).empty());
  EXPECT_FALSE(move_temporary_log_from("hvxx1.log")) << "no longer its name";
  forget_all_run_files();
}

TEST_F(TempLog, LinksAndFoldersTakeTheirNamesAndNothingIsWrittenThroughThem) {
  std::ofstream(dir_ / "user.txt") << "user's file\n";
  // A check that follows links would see no file here and call the name free; a plain opening
  // would then create nowhere.txt. hvtmn2 tests for a link separately, so the name counts as
  // taken.
  fs::create_symlink(dir_ / "nowhere.txt", dir_ / "hvxx1.log");
  fs::create_symlink(dir_ / "user.txt", dir_ / "hvxx2.log");
  fs::create_directory(dir_ / "hvxx3.log");
  hvtlog("prog", errmes);
  fio::flush(log_unit());
  EXPECT_THAT(read_file((dir_ / "hvxx4.log").string()), HasSubstr("This HOLVARD log file was created"));
  EXPECT_FALSE(fs::exists(dir_ / "nowhere.txt"));
  EXPECT_EQ(read_file((dir_ / "user.txt").string()), "user's file\n");
  EXPECT_TRUE(fs::is_symlink(dir_ / "hvxx1.log"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "hvxx2.log"));
}

TEST_F(TempLog, CopyCarriesEveryLineWholeAndDeletesTheTemporaryLog) {
  hvtlog("prog", errmes);
  const std::string long_line(1500, 'x');
  // Lines sent with 't' arrive in the log with one leading blank, those sent with 'f' as they are;
  // the expected list below shows both.
  hv_to_out('t', 0, "first");
  hv_to_out('t', 0, "");
  // A line equal to the marker. hvplog holds one line back and looks for the marker only at end of
  // file, so this one is copied and only the marker it wrote itself is dropped.
  hv_to_out('f', log_unit(), "$$$XYXYXY$$$");
  hv_to_out('f', log_unit(), "   ");
  // The three trailing blanks are trimmed by the copy, the 1500 characters before them are not
  // cut. The line of blanks above trims to nothing and is written as one blank.
  hv_to_out('f', log_unit(), long_line + "   ");
  hv_to_out('t', 0, "last");
  const std::int32_t logun = open_log("run.log");
  hvplog(logun, errmes);
  EXPECT_FALSE(fs::exists(dir_ / "hvxx1.log"));
  fio::close(logun, fio::Disposal::keep);
  const std::vector<std::string> lines = split_lines(read_file((dir_ / "run.log").string()));
  // Six lines of heading and the six written above. A thirteenth would mean that the closing
  // marker had been copied too.
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_THAT(std::vector<std::string>(lines.begin() + 6, lines.end()),
              ElementsAre(" first", " ", "$$$XYXYXY$$$", " ", long_line, " last"));
  EXPECT_EQ(errmes, std::string(70, ' '));
}

TEST_F(TempLog, EndingDeletesItUnlessItIsKept) {
  hvtlog("prog", errmes);
  bool tlogop = true;
  hvtlg(tlogop, false, errmes);
  EXPECT_FALSE(tlogop);
  EXPECT_FALSE(fs::exists(dir_ / "hvxx1.log"));
  EXPECT_EQ(hvrun().pos(19), 'n');
  // With tlogop false nothing is closed or switched; only the hvlfrp call at the end of hvtlg
  // still runs.
  hvtlg(tlogop, false, errmes);  // already ended: nothing more
  EXPECT_EQ(hvrun().pos(19), 'n');

  // The first log was deleted, so its number is free and the new one is hvxx1.log again.
  hvtlog("prog", errmes);
  tlogop = true;
  hvtlg(tlogop, true, errmes);
  EXPECT_FALSE(tlogop);
  EXPECT_EQ(hvrun().pos(19), 'b');
  // Keeping the log leaves both its unit and mode b in place, so terminal lines go on being added
  // to it.
  hv_to_out('t', 0, "still logged");
  fio::flush(log_unit());
  const std::vector<std::string> lines = split_lines(read_file((dir_ / "hvxx1.log").string()));
  EXPECT_THAT(lines[1], StartsWith(" This HOLVARD log file was created"));
  EXPECT_EQ(lines.back(), " still logged");
}

TEST_F(TempLog, SilencedRunCopiesFromModeL) {
  hvtlog("prog", errmes);
  // Silencing the terminal does not change the log mode, which stays b. hvplog demands l in a
  // silenced run, so the mode is set by a call of its own.
  hvssil(true, errmes);
  hvslog(true, log_unit(), 'l', errmes);
  hv_to_out('t', 0, "only in the log");
  const std::int32_t logun = open_log("quiet.log");
  hvplog(logun, errmes);
  fio::close(logun, fio::Disposal::keep);
  EXPECT_EQ(split_lines(read_file((dir_ / "quiet.log").string())).back(), " only in the log");
}

// In the child the terminal goes back to standard output, which the child
// captures.
void to_stdout() { unit_io::detach(unit_io::kTerminalUnit); }

TEST_F(TempLog, WrongModesAndFailuresStopTheRun) {
  // The block runs in a child process, whose output is kept under the tag. The exit status tells
  // the error classes apart: 4 for prog_err_id as here, 1 for user_err_id as in the failed
  // openings below.
  HV_EXPECT_EXIT_CAPTURED(
      {
        to_stdout();
        hvtlog("prog", errmes);
        hvssil(true, errmes);  // silenced, but the mode is still b
        hvplog(open_log("x.log"), errmes);
      },
      4, "copy-mode");
  EXPECT_THAT(testing_child::read_captured("copy-mode").out, HasSubstr("E-Unexpected TLOGCH"));

  // hvtlg accepts mode b alone; with l it stops before it closes or deletes anything, so the log
  // is still there to be read.
  HV_EXPECT_EXIT_CAPTURED(
      {
        to_stdout();
        hvtlog("prog", errmes);
        hvslog(true, log_unit(), 'l', errmes);
        bool tlogop = true;
        hvtlg(tlogop, false, errmes);
      },
      4, "end-mode");
  // Log-only mode: the report is in the log.
  EXPECT_THAT(read_file((dir_ / "hvxx1.log").string()), HasSubstr("E-Unexpected TLOGCH"));

  HV_EXPECT_EXIT_CAPTURED(
      {
        to_stdout();
        os_state().sleep_seconds = [](std::int32_t) {};
        fio::state().fault = [](fio::Op op, int, std::string_view) { return op == fio::Op::open ? 13 : 0; };
        hvtlog("prog", errmes);
      },
      1, "no-open");
  EXPECT_THAT(testing_child::read_captured("no-open").out, HasSubstr("E-Unable to open temporary log file"));
}

// A refusal that another name or another try cannot cure (no permission, a
// read-only file system) ends the search at the first opening, without a
// wait; a file in use is waited for and passed over as before.
TEST_F(TempLog, NoFreeNameStopsWithoutTouchingTheLastName) {
  // Every numbered name and the last name of the series are taken.
  HV_EXPECT_EXIT_CAPTURED(
      {
        to_stdout();
        for (int i = 1; i <= 99; ++i) {
          // Forms the names as hvtmn2 does, the number replacing the end of the stem: 7 gives
          // hvxx7.log, 42 gives hvx42.log.
          const std::string num = std::to_string(i);
          std::ofstream(dir_ / (std::string("hvxxx").substr(0, 5 - num.size()) + num + ".log")) << "taken\n";
        }
        std::ofstream(dir_ / "hvxxx.log") << "user's log\n";
        hvtlog("prog", errmes);
      },
      1, "full");
  // hvtmn2 falls back to hvxxx.log, whose exclusive opening fails. The second attempt gets the
  // same name back, and hvtlog leaves its loop there instead of trying 200 times.
  EXPECT_THAT(testing_child::read_captured("full").out, HasSubstr("E-Unable to open temporary log file"));
  EXPECT_EQ(read_file((dir_ / "hvxxx.log").string()), "user's log\n");
  EXPECT_EQ(read_file((dir_ / "hvx99.log").string()), "taken\n");
}

TEST_F(TempLog, ALastingRefusalStopsTheSearchAtOnce) {
  for (const int err : {EACCES, EROFS, EPERM}) {
    const std::string tag = "refused-" + std::to_string(err);
    HV_EXPECT_EXIT_CAPTURED(
        {
          to_stdout();
          os_state().sleep_seconds = [](std::int32_t) { std::fputs("<wait>\n", stdout); };
          fio::state().fault = [err](fio::Op op, int, std::string_view) {
            // The hook is asked about other file operations too; 0 lets those through.
            if (op != fio::Op::open) return 0;
            // Printed rather than counted: a counter raised in the child would not reach the
            // parent, which counts these lines in the captured output.
            std::fputs("<open>\n", stdout);
            return err;
          };
          hvtlog("prog", errmes);
        },
        1, tag);
    const std::string out = testing_child::read_captured(tag).out;
    EXPECT_THAT(out, HasSubstr("  %% Cannot create the temporary log file 'hvxx1.log'\n    in the current folder: " +
                               std::string(std::strerror(err)) + "."));
    EXPECT_THAT(out, HasSubstr("E-Unable to open temporary log file"));
    int opens = 0, waits = 0;
    for (const std::string& line : split_lines(out)) {
      opens += line == "<open>";
      waits += line == "<wait>";
    }
    EXPECT_EQ(opens, 1) << err;
    EXPECT_EQ(waits, 0) << err;
  }

  // The children made the test's folder afresh: work in the new one.
  fs::current_path(dir_);
  int opens = 0, waits = 0;
  // This part runs in the test's own process, so plain counters do.
  os_state().sleep_seconds = [&](std::int32_t) { ++waits; };
  fio::state().fault = [&](fio::Op op, int, std::string_view) {
    if (op != fio::Op::open) return 0;
    // EBUSY is not a lasting refusal, so the search goes on. Openings one to four fail on
    // hvxx1.log with three waits between them, the fifth fails on hvxx2.log, and the sixth, after
    // one more wait, succeeds.
    return ++opens <= 5 ? EBUSY : 0;
  };
  hvtlog("prog", errmes);
  fio::clear_injected_failures();
  EXPECT_TRUE(fs::exists(dir_ / "hvxx2.log"));
  // hvxx1.log was never created, yet it is not offered again: hvtlog hands the refused name to
  // hvtmn2 as the one to avoid.
  EXPECT_FALSE(fs::exists(dir_ / "hvxx1.log"));
  EXPECT_EQ(waits, 4);  // three on the first name, one on the second
}

}  // namespace
}  // namespace hv
