// Tests of the record of a run's files and its questions: names, links,
// hard links and devices of a file to be written against the files the run
// reads and its outputs, an input against the run's outputs, the names the
// run's own files take, and the made files an error stop removes.
#include "sys/output_check.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/state.h"
#include "sys/oscmd.h"
#include "sys/tempnames.h"
#include "sys/terminal_test_support.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

constexpr char kInput[] = "E-Output file would replace an input file";
constexpr char kOutput[] = "E-Output file would replace another output file";

class OutputCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    forget_all_run_files();
    reset_tempname_state();
    dir_ = systest::fresh_scratch_dir("output_check");
    old_cwd_ = fs::current_path();
    fs::current_path(dir_);
    hvbas1().cmdfil = std::string(512, ' ');
    hvbas1().envvaluetempknown = false;
  }
  void TearDown() override {
    fs::current_path(old_cwd_);
    fs::remove_all(dir_);
    forget_all_run_files();
    reset_tempname_state();
    hvbas1().cmdfil = std::string(512, ' ');
    hvbas1().envvaluetempknown = false;
  }
  static void write(const std::string& name, const std::string& text = "x") { std::ofstream(name) << text; }
  static void device(const std::string& name, unsigned minor_number) {
    ASSERT_EQ(::mknod(name.c_str(), S_IFCHR | 0666, makedev(1, minor_number)), 0) << name;
  }
  fs::path dir_, old_cwd_;
};

TEST_F(OutputCheckTest, ClashesByNameLinkHardLinkAndFolderLink) {
  write("in.har");
  write("out.har");
  fs::create_symlink("in.har", "soft.har");
  fs::create_hard_link("in.har", "hard.har");
  fs::create_directory("sub");
  fs::create_directory_symlink("sub", "linked");
  device("null", 3);
  device("null2", 3);
  device("zero", 5);
  struct Case {
    const char* name;
    std::string out;
    std::vector<std::string> reads, writes;
    const char* message;  // empty: written
  };
  const Case cases[] = {
      {"same_name", "in.har", {"in.har"}, {}, kInput},
      {"path_spelt_otherwise", "sub/../in.har", {"in.har"}, {}, kInput},
      {"symbolic_link", "soft.har", {"in.har"}, {}, kInput},
      {"hard_link", "hard.har", {"in.har"}, {}, kInput},
      {"input_before_output", "in.har", {"in.har"}, {"in.har"}, kInput},
      {"earlier_output", "out.har", {"in.har"}, {"out.har"}, kOutput},
      {"output_still_to_be_made_through_a_folder_link", "linked/new.har", {}, {"sub/new.har"}, kOutput},
      // The file names of this platform keep case.
      {"case_kept", "OUT2.HAR", {}, {"out2.har"}, ""},
      {"other_file", "new.har", {"in.har"}, {"out.har"}, ""},
      // A device is written through: it replaces no other output, even one
      // on the same device, and clashes with an input only when it is one.
      {"device_after_output_on_it", "null", {"in.har"}, {"null2", "null"}, ""},
      {"device_other_than_input", "null", {"zero"}, {}, ""},
      {"device_that_is_an_input", "null", {"null"}, {}, kInput},
      {"file_after_device_output", "out.har", {}, {"null"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(output_refusal(c.out, {.kind = OutputKind::none, .reads = c.reads, .writes = c.writes}), c.message);
  }
}

// The record's check: a planned output is compared with the reads only, a
// file of the run's own with the outputs too.
TEST_F(OutputCheckTest, RecordComparesOwnFilesWithOutputsAndPlannedOnesWithInputs) {
  write("in.har");
  note_read("in.har ");
  note_write("out.har   ");
  EXPECT_EQ(output_refusal("out.har", {.kind = OutputKind::own}), kOutput);
  EXPECT_EQ(output_refusal("out.har", {.kind = OutputKind::planned}), "");
  EXPECT_EQ(output_refusal("in.har", {.kind = OutputKind::planned}), kInput);
  forget_run_files();
  EXPECT_EQ(output_refusal("out.har"), "");
}

// The whole run's files outlast the data files' lists; the Command file's
// names count only for an output chosen early (a data file named there
// is an input when it exists, else an output still to be made).
TEST_F(OutputCheckTest, RecordKeepsTheRunsFilesAndTheCommandFilesNamesForEarlyOutputs) {
  write("run.cmf");
  write("old.har");
  note_run_read("run.cmf");
  note_run_write("run.log");
  note_named("old.har", '?');
  note_named("new.har", '?');
  note_named("aux.axs", 'i');
  note_named("shown.dis", 'o');
  note_read("data.har");
  forget_run_files();
  struct Case {
    const char* out;
    OutputKind kind;
    const char* message;
  };
  const Case cases[] = {
      {"run.cmf", OutputKind::planned, kInput}, {"./run.cmf", OutputKind::own, kInput},
      {"run.log", OutputKind::planned, kOutput}, {"run.log", OutputKind::own, kOutput},
      {"old.har", OutputKind::own, ""},         {"old.har", OutputKind::early, kInput},
      {"new.har", OutputKind::own, ""},         {"new.har", OutputKind::early, kOutput},
      {"aux.axs", OutputKind::early, kInput},   {"shown.dis", OutputKind::early, kOutput},
      {"data.har", OutputKind::own, ""},        {"other.har", OutputKind::early, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    EXPECT_EQ(output_refusal(c.out, {.kind = c.kind}), c.message);
    EXPECT_EQ(output_refusal(c.out, {.kind = c.kind, .quiet = true}), c.message);
  }
  forget_all_run_files();
  EXPECT_EQ(output_refusal("run.cmf", {.kind = OutputKind::early}), "");
}

// An output the Command file names, checked before the model decides
// which data files it reads: only the files surely read refuse it. A
// renamed own file is known by its new name.
TEST_F(OutputCheckTest, CommandFileOutputsMeetTheFilesSurelyReadAndRenamedFilesTheirNewName) {
  write("run.cmf");
  write("old.har");
  note_run_read("run.cmf");
  note_run_write("run.log");
  note_named("old.har", '?');
  note_named("aux.axs", 'i');
  note_named("shown.dis", 'o');
  note_read("data.har");
  const std::pair<const char*, const char*> cases[] = {
      {"./run.cmf", kInput}, {"aux.axs", kInput}, {"data.har", kInput},
      {"old.har", ""},       {"run.log", ""},     {"shown.dis", ""},
  };
  for (const auto& [out, message] : cases) {
    SCOPED_TRACE(out);
    EXPECT_EQ(output_refusal(out, {.kind = OutputKind::inputs}), message);
  }
  write("hvxx1.log");
  note_run_write("hvxx1.log");
  ASSERT_EQ(::rename("hvxx1.log", "hvxx4.log"), 0);
  note_renamed("hvxx1.log", "hvxx4.log");
  EXPECT_EQ(output_refusal("hvxx1.log"), "");
  EXPECT_EQ(output_refusal("./hvxx4.log"), kOutput);
  // An input named like one of the whole run's outputs: that output would
  // replace it.
  EXPECT_EQ(input_refusal("./hvxx4.log"), kInput);
  EXPECT_EQ(input_refusal("old.har"), "");
}

// An own file passes over a name that a file, a link, an input, a named
// output or a name of the Command file has.
TEST_F(OutputCheckTest, OwnFilesTakeTheFirstNameNoFileOfTheRunHas) {
  write("hvxx1.el2", "mine");
  fs::create_symlink("nowhere", "hvxx2.el2");
  note_write("hvxx3.el2");
  note_named("hvxx4.el2", '?');
  note_named("sub/hvxx5.el2", 'o');
  fs::create_directory("sub");
  fs::create_directory_symlink(".", "here");
  EXPECT_EQ(own_file_name("hvxx3.el2", ".el2"), "hvxx5.el2");
  EXPECT_EQ(own_file_name("mine.el2", ".el2"), "mine.el2");
  forget_named_files();
  note_named("here/hvxx5.el2", '?');
  EXPECT_EQ(own_file_name("", ".el2"), "hvxx4.el2");
  write("hvxx4.el2");
  EXPECT_EQ(own_file_name("", ".el2"), "hvxx6.el2");
  EXPECT_EQ(own_file_name("hvxx1.el2", ".el2"), "hvxx6.el2");
}

// A random name in the TEMP folder that an output of the Command file has
// is given up for the next, and the file made under it removed.
TEST_F(OutputCheckTest, TempFileNamedByTheCommandFileIsGivenUp) {
  fs::create_directory("tmp");
  hvbas1().envvaluetempknown = true;
  hvbas1().envvaluetempasstring = "tmp";
  int n = 0;
  tempname_state().random_digits = [&n] { return std::string(18, '0') + std::to_string(++n); };
  note_named("tmp/hv0000000000000000001.exs", '?');
  std::string errmes(70, ' ');
  EXPECT_EQ(own_temp_file(".exs", errmes), "tmp/hv0000000000000000002.exs");
  EXPECT_FALSE(fs::exists("tmp/hv0000000000000000001.exs"));
  EXPECT_TRUE(fs::exists("tmp/hv0000000000000000002.exs"));
}

// Only the files recorded, and only while they are the files recorded, go:
// one put in the place of a recorded file since, one finished, one that
// holds what it is kept for, and a folder all stay.
TEST(MadeFiles, RemovedOnlyWhileStillTheFileThatWasMade) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("hv_made_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const auto make = [&](const char* name) {
    std::ofstream((dir / name).string()) << name;
    return (dir / name).string();
  };
  forget_all_run_files();
  add_made_file(make("scratch"));
  add_made_file(make("replaced"));
  add_made_file(make("finished"));
  bool holds_values = false;
  add_made_file(make("kept"), [&] { return holds_values; });
  fs::create_directory(dir / "folder");
  add_made_file((dir / "folder").string());
  fs::rename(dir / "replaced", dir / "moved");
  make("replaced");  // another file under the recorded name
  forget_made_file((dir / "finished").string());
  holds_values = true;
  remove_made_files();
  EXPECT_FALSE(fs::exists(dir / "scratch"));
  EXPECT_TRUE(fs::exists(dir / "replaced"));
  EXPECT_TRUE(fs::exists(dir / "moved"));
  EXPECT_TRUE(fs::exists(dir / "finished"));
  EXPECT_TRUE(fs::exists(dir / "kept"));
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
  // The records are cleared: the kept file is no more the run's.
  struct stat sb {};
  ASSERT_EQ(::lstat((dir / "kept").c_str(), &sb), 0);
  EXPECT_EQ(find_made_file(sb.st_dev, sb.st_ino), nullptr);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace hv
