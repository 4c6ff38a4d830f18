// Tests of the operating-system services: the filesystem substitutes of the
// copy, delete and folder commands (success and failure), companion programs
// started without a shell, waiting, existence tests, the environment, the
// command line as one text and the banner lines.
#include "sys/oscmd.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "core/state.h"
#include "core/textfield.h"
#include "sys/fileio.h"
#include "sys/switches.h"
#include "sys/terminal_test_support.h"
#include "sys/unit_io.h"

namespace hv {
namespace {

using systest::read_all;

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so comparing with non-empty text also
// proves that the file is there.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is closed at the end of the statement, so the text is in the file before
// the next line runs. Earlier contents are replaced.
void spit(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Fixture that puts recorders in place of the service hooks: requested waits land in slept_
// instead of being slept, and environment values come from env_ instead of the real environment.
// Each test gets its own scratch folder and a captured terminal.
class OsTest : public systest::CapturedTerminal {
 protected:
  void SetUp() override {
    reset_os_state();
    hvrun().reset();
    hvrun().pos(19) = 'n';
    hvrun().pos(21) = 'n';
    hvrun().pos(15) = 'n';
    hvrun().pos(17) = 'n';
    dir_ = systest::fresh_scratch_dir("oscmd");
    capture_terminal();
    // This hook and the next hold `this`, so they must not outlive the fixture; they are set after
    // reset_os_state, and TearDown resets that state again.
    os_state().sleep_seconds = [this](std::int32_t s) { slept_.push_back(s); };
    env_.clear();
    // An absent name gives nullopt, which is different from a name set to blanks.
    // EnvironmentValues checks that the service reports both in the same way.
    os_state().getenv = [this](const std::string& name) -> std::optional<std::string> {
      auto it = env_.find(name);
      if (it == env_.end()) return std::nullopt;
      return it->second;
    };
  }
  void TearDown() override {
    release_terminal();
    reset_os_state();
    // The file layer keeps its fault hook in a state of its own, so it is cleared separately. Left
    // set, it would make openings fail in later tests.
    fio::state().fault = nullptr;
    // Entries of a folder can be removed only with write and search permission on it, so these are
    // given back before remove_all.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }
  std::string p(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
  // One entry per requested wait, in seconds: the size counts the waits, the values give their
  // lengths.
  std::vector<std::int32_t> slept_;
  std::map<std::string, std::string> env_;
};

TEST_F(OsTest, CopyReplacesTheTargetAndWarnsOnFailure) {
  spit(p("a.txt"), "one\ntwo\n");
  // The old text is longer than the new one, so a copy that failed to cut the target would leave a
  // visible tail.
  spit(p("my file.txt"), "old contents that are longer");
  // Blanks at the end of a name are padding and are dropped, while the blank inside "my file.txt"
  // belongs to the name.
  hvcpfl(p("a.txt") + "   ", p("my file.txt"), errmes);
  EXPECT_EQ(slurp(p("my file.txt")), "one\ntwo\n");
  EXPECT_EQ(terminal(), "");

  hvcpfl(p("missing.txt"), p("b.txt"), errmes);
  EXPECT_FALSE(fs::exists(p("b.txt")));
  // Taken once into a variable, because terminal() gives only the text written since its last
  // call; later checks for an empty terminal rely on that.
  const std::string out = terminal();
  EXPECT_NE(out.find(" %%WARNING. Unable to copy file \"" + p("missing.txt") + "\" to \"" + p("b.txt") + "\""),
            std::string::npos)
      << out;

  // An empty error_code lets an operation go ahead, so here only the copy fails. The source
  // exists, so the warning can come only from this fault.
  os_state().fault = [](FsOp op, const std::string&) {
    return op == FsOp::copy ? std::make_error_code(std::errc::no_space_on_device) : std::error_code{};
  };
  hvcpfl(p("a.txt"), p("c.txt"), errmes);
  EXPECT_FALSE(fs::exists(p("c.txt")));
  EXPECT_NE(terminal().find("No space left on device"), std::string::npos);
  EXPECT_EQ(errmes, std::string(70, ' '));  // the run goes on
}

TEST_F(OsTest, NamesAreNeverCommands) {
  // Shell syntax in a name is just part of the name.
  const std::string odd = p("x\"; touch pwned; echo \"");
  spit(odd, "data");
  hvcpfl(odd, p("copy $(touch pwned2)"), errmes);
  EXPECT_EQ(slurp(p("copy $(touch pwned2)")), "data");
  hvd1fl(odd, false, errmes);
  EXPECT_FALSE(fs::exists(odd));
  EXPECT_FALSE(fs::exists(p("pwned")));
  // A shell would resolve the bare name in the current folder and not in the scratch folder, so
  // both places are checked.
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists(p("pwned2")));
  EXPECT_FALSE(fs::exists("pwned2"));
  // A companion program gets its words as they are.
  ASSERT_EQ(run_program({"touch", p("a;touch b")}), 0);
  EXPECT_TRUE(fs::exists(p("a;touch b")));
  EXPECT_FALSE(fs::exists(p("b")));
}

TEST_F(OsTest, CompanionPrograms) {
  EXPECT_EQ(run_program({"/bin/true"}), 0);
  // A nonzero exit status is a result like any other. Only a program that cannot be started, or an
  // empty word list, gives nullopt.
  EXPECT_EQ(run_program({"false"}), 1);
  EXPECT_EQ(run_program({p("no-such-program")}), std::nullopt);
  EXPECT_EQ(run_program({}), std::nullopt);
  hvsyst({"touch", p("made")}, errmes);
  EXPECT_TRUE(fs::exists(p("made")));
  hvsyst({p("no-such-program")}, errmes);
  EXPECT_NE(terminal().find("%%WARNING. Unable to start program"), std::string::npos);
}

TEST_F(OsTest, JobsAreKnownByTheirProcessIds) {
  // Waits a real millisecond per slice, whatever length is asked, so that the child gets time to
  // run while the test polls.
  os_state().job_wait_slice = [](std::int32_t) { ::usleep(1000); };
  // Start values that no successful launch leaves behind, so the checks below see what hvlaunchjob
  // itself stored.
  std::int64_t th = -1, ph = -1;
  std::int32_t done = -1;
  // Standard error as asked: ls reports the missing file there.
  spit(p("in"), "line of input\n");
  hvlaunchjob({"ls", p("no-such-file")}, ".", 0, th, ph, JobStreams{p("in"), p("err")});
  EXPECT_EQ(th, 0);
  ASSERT_GT(ph, 0);
  // The bound of 100 rounds turns a job that never ends into a failed check instead of a hanging
  // test.
  for (int i = 0; i < 100 && done != 1; ++i) hvisjobdone(th, ph, 300, done, errmes);
  EXPECT_EQ(done, 1);
  EXPECT_NE(slurp(p("err")).find("no-such-file"), std::string::npos);
  hvisjobdone(th, ph, 0, done, errmes);
  EXPECT_EQ(done, 1) << "an ended job stays ended";

  // A job still running is not done; at the end it is stopped and reaped.
  hvlaunchjob({"sleep", "30"}, ".", 0, th, ph, JobStreams{"/dev/null", ""});
  ASSERT_GT(ph, 0);
  // The job sleeps far longer than this wait, so the call must come back with 0 and not block
  // until the job ends.
  hvisjobdone(th, ph, 20, done, errmes);
  EXPECT_EQ(done, 0);
  hvendjobs(500);
  // Signal 0 sends nothing and only asks whether the process exists. An ended child that nobody
  // has waited for still exists, so -1 shows that it was reaped as well as stopped.
  EXPECT_EQ(::kill(static_cast<pid_t>(ph), 0), -1) << "stopped and reaped";
  hvisjobdone(th, ph, 0, done, errmes);
  EXPECT_EQ(done, 1);

  // A process the service did not start, and a program that cannot start.
  hvisjobdone(0, ::getpid(), 0, done, errmes);
  EXPECT_EQ(done, 0);
  hvlaunchjob({p("no-such-program")}, ".", 0, th, ph);
  // A process id of 0 marks a failed launch, which is why the launches above are checked with ph >
  // 0.
  EXPECT_EQ(ph, 0);
  EXPECT_NE(terminal().find("%%WARNING. Unable to start program"), std::string::npos);
}

TEST_F(OsTest, MakeAndRemoveFolders) {
  hvmkdir(p("a/b/c"), errmes);
  EXPECT_TRUE(fs::is_directory(p("a/b/c")));
  hvmkdir(p("a/b/c"), errmes);  // already there: fine
  EXPECT_EQ(terminal(), "");
  spit(p("plain"), "x");
  // An existing folder is accepted silently, but a plain file that has the name is a failure.
  hvmkdir(p("plain"), errmes);
  EXPECT_NE(terminal().find("%%WARNING. Unable to make folder \"" + p("plain") + "\""), std::string::npos);

  hvrmdir(p("a/b/c"), errmes);
  EXPECT_FALSE(fs::exists(p("a/b/c")));
  EXPECT_EQ(terminal(), "");
  // Removing a/b/c took only the last folder of the path, so "a" still holds "b". Removal neither
  // climbs to the parents nor descends into contents.
  hvrmdir(p("a"), errmes);  // not empty
  EXPECT_TRUE(fs::exists(p("a/b")));
  EXPECT_NE(terminal().find("%%WARNING. Unable to remove folder \"" + p("a") + "\""), std::string::npos);
  // A general filesystem remove would delete a plain file too; the folder command has to refuse it
  // and leave it in place.
  hvrmdir(p("plain"), errmes);  // not a folder
  EXPECT_TRUE(fs::exists(p("plain")));
  EXPECT_NE(terminal().find("Unable to remove folder \"" + p("plain") + "\""), std::string::npos);
}

TEST_F(OsTest, EmptyingAFolderDeletesItsFilesOnly) {
  fs::create_directories(p("w/sub"));
  spit(p("w/one.txt"), "1");
  spit(p("w/two"), "2");
  spit(p("w/sub/keep.txt"), "3");
  hvdfld(p("w"), errmes);
  EXPECT_FALSE(fs::exists(p("w/one.txt")));
  EXPECT_FALSE(fs::exists(p("w/two")));
  EXPECT_TRUE(fs::exists(p("w/sub/keep.txt")));
  EXPECT_EQ(terminal(), "");

  // A folder that cannot be read gives one warning naming the folder, whereas a file that cannot
  // be deleted, as below, is named itself.
  hvdfld(p("nowhere"), errmes);
  EXPECT_NE(terminal().find("%%WARNING. Unable to delete the files of folder \"" + p("nowhere") + "\""),
            std::string::npos);

  spit(p("w/stuck"), "4");
  os_state().fault = [](FsOp op, const std::string&) {
    return op == FsOp::remove_file ? std::make_error_code(std::errc::device_or_resource_busy) : std::error_code{};
  };
  hvdfld(p("w"), errmes);
  EXPECT_TRUE(fs::exists(p("w/stuck")));
  EXPECT_NE(terminal().find("%%WARNING. Unable to delete file \"" + p("w/stuck") + "\""), std::string::npos);
}

TEST_F(OsTest, DeletingOneFile) {
  spit(p("gone"), "x");
  hvd1fl(p("gone"), true, errmes);
  EXPECT_FALSE(fs::exists(p("gone")));
  EXPECT_EQ(slept_, (std::vector<std::int32_t>{1}));  // one attempt, one wait

  // A file that stays costs six attempts and eleven seconds of waiting
  // between them (each failed opening of the file-layer attempts adds the
  // opener's own three waits between its four tries).
  slept_.clear();
  spit(p("stuck"), "x");
  os_state().fault = [](FsOp, const std::string&) { return std::make_error_code(std::errc::device_or_resource_busy); };
  // A nonzero result makes the opening fail. Both faults are needed, because the deletion tries
  // the filesystem and the file layer, and either one alone could remove the file.
  fio::state().fault = [](fio::Op op, int, std::string_view) { return op == fio::Op::open ? 13 : 0; };
  hvd1fl(p("stuck"), false, errmes);
  EXPECT_TRUE(fs::exists(p("stuck")));
  // The waits fit 2n - 1 for n attempts: 1 for one, 3 for two, 11 for six. Three of the six
  // attempts go through the file layer and add three waits each, so 11 + 9 = 20 waits of one
  // second.
  EXPECT_EQ(slept_, std::vector<std::int32_t>(11 + 3 * 3, 1));
  EXPECT_EQ(errmes, std::string(70, ' '));

  // The file-layer attempt alone can remove it.
  slept_.clear();
  // The filesystem fault stays set, so the first attempt still fails and the second, through the
  // file layer, succeeds.
  fio::state().fault = nullptr;
  hvd1fl(p("stuck"), false, errmes);
  EXPECT_FALSE(fs::exists(p("stuck")));
  EXPECT_EQ(slept_.size(), 3u);  // attempt 1, wait, attempt 2

  // Only existing files are deleted by hvdflifex.
  slept_.clear();
  // A missing file is no error even with the fatal flag set: no attempt is made, so no wait is
  // recorded.
  hvdflifex(p("never"), true, errmes);
  EXPECT_TRUE(slept_.empty());
}

TEST_F(OsTest, UndeletableFileStopsWhenFatal) {
  // In this style the child process runs the test binary anew up to the EXPECT_EXIT statement, so
  // the fixture's set-up is repeated there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  spit(p("stuck"), "x");
  auto run = [this] {
    // EXPECT_EXIT matches only what the child writes to standard error, so the terminal unit is
    // moved there from the capture file. The faults below are set in the child alone.
    unit_io::attach(unit_io::kTerminalUnit, stderr);
    os_state().fault = [](FsOp, const std::string&) { return std::make_error_code(std::errc::device_or_resource_busy); };
    fio::state().fault = [](fio::Op op, int, std::string_view) { return op == fio::Op::open ? 13 : 0; };
    hvd1fl(p("stuck"), true, errmes);
  };
  // The pattern also fixes the order: the warning with the file's name comes first, then the stop
  // message, with any lines between them.
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(1), "Unable to delete file \"[^\"]*/stuck\"\n(.|\n)*E-Unable to delete file");
}

TEST_F(OsTest, UnknownDeletionMethodStops) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto run = [this] {
    unit_io::attach(unit_io::kTerminalUnit, stderr);
    hvtd1fl(p("x"), "shell", errmes);
  };
  // An unknown method word ends with status 4, unlike the status 1 of a file that cannot be
  // deleted.
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(4), "E-Unexpected MethodToUse HVTDC shell");
}

TEST_F(OsTest, ExistenceOfFilesAndFolders) {
  spit(p("f"), "x");
  fs::create_directories(p("d"));
  fs::create_directories(p("ro"));
  // Read and search permission without write: hvdirexists reports such a folder as not existing,
  // as the "ro" row expects.
  fs::permissions(p("ro"), fs::perms::owner_read | fs::perms::owner_exec);
  struct Case {
    std::string name;
    bool file, folder;
  } cases[] = {{p("f"), true, false}, {p("d"), false, true}, {p("ro"), false, false}, {p("none"), false, false}};
  for (const Case& c : cases) {
    bool know = false, exists = false;
    hvfileexists(c.name + "  ", know, exists, errmes);
    EXPECT_TRUE(know);
    EXPECT_EQ(exists, c.file) << c.name;
    hvflexst(c.name, exists, errmes);
    EXPECT_EQ(exists, c.file) << c.name;
    hvdirexists(c.name, know, exists, errmes);
    EXPECT_EQ(exists, c.folder) << c.name;
  }
}

TEST_F(OsTest, SleepRoundsToWholeSeconds) {
  // Halves round up and the result is at least 1: 1499 gives 1, 1500 gives 2, 2500 gives 3, while
  // 499, 0 and -7000 are all raised to 1.
  const std::pair<std::int32_t, std::int32_t> cases[] = {{12, 1}, {499, 1}, {1499, 1}, {1500, 2},
                                                         {2500, 3}, {0, 1}, {-7000, 1}, {10000, 10}};
  for (auto [ms, s] : cases) EXPECT_EQ(hvsleep_seconds(ms), s) << ms;
  hvsleep(1500);
  EXPECT_EQ(slept_, (std::vector<std::int32_t>{2}));
}

TEST_F(OsTest, EnvironmentValues) {
  env_["SET"] = "abc";
  env_["BLANK"] = "   ";
  env_["LONG"] = "abcdefgh";
  env_["TRAIL"] = "x y  ";
  struct Case {
    const char* name;
    std::size_t field;
    std::string value;
    std::int32_t len;
  } cases[] = {
      {"SET", 20, "abc", 3},    {"UNSET", 20, "", -1},  {"BLANK", 20, "", -1},
      {"LONG", 6, "abcd", 4},   {"TRAIL", 20, "x y", 3}, {"SET  ", 20, "abc", 3},
  };
  for (const Case& c : cases) {
    // The '#' fill and the length 99 show up in the comparison if the service leaves the field or
    // the length untouched. In the LONG case, 8 characters meet a field of 6 and come back as
    // "abcd" with length 4, two short of the field.
    std::string env(c.field, '#');
    std::int32_t lenv = 99;
    hvgetenv(c.name, env, lenv, errmes);
    EXPECT_EQ(env, tf_fit(c.value, c.field)) << c.name;
    EXPECT_EQ(lenv, c.len) << c.name;
  }
}

TEST_F(OsTest, SuiteFolderIsReadOnce) {
  hvbas1().envvaluehvdirknown = false;
  env_["HVDIR"] = "/opt/hv";
  std::string env(512, ' ');
  std::int32_t lenv = 0;
  gethvdir(env, lenv, errmes);
  EXPECT_EQ(tf_trim(env), "/opt/hv");
  EXPECT_EQ(lenv, 7);
  EXPECT_TRUE(hvbas1().envvaluehvdirknown);
  // The first call set the known flag, so the changed value is not seen and the kept "/opt/hv"
  // with its length 7 comes back.
  env_["HVDIR"] = "/elsewhere";
  gethvdir(env, lenv, errmes);
  EXPECT_EQ(tf_trim(env), "/opt/hv");
  EXPECT_EQ(lenv, 7);

  // Unset on this system: no default folder.
  hvbas1().envvaluehvdirknown = false;
  env_.erase("HVDIR");
  gethvdir(env, lenv, errmes);
  EXPECT_EQ(tf_len_trim(env), 0u);
  EXPECT_EQ(lenv, -1);
  // The unset answer counts as known too, so clearing the flag is what makes the next call read
  // the environment again.
  EXPECT_TRUE(hvbas1().envvaluehvdirknown);
  hvbas1().envvaluehvdirknown = false;
}

TEST_F(OsTest, SuiteFolderNeedsA512CharacterField) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto run = [this] {
    unit_io::attach(unit_io::kTerminalUnit, stderr);
    std::string env(100, ' ');
    std::int32_t lenv = 0;
    gethvdir(env, lenv, errmes);
  };
  EXPECT_EXIT(run(), ::testing::ExitedWithCode(4), "E-ENV too short");
}

TEST_F(OsTest, CommandLineAsOneText) {
  const char* argv[] = {"trevo12", "-cmf", "a b.cmf", "--trace=3", "", "-sti"};
  set_program_arguments(6, argv);
  // Six words less the program name leave five arguments. "--trace=3" is one of them, yet it does
  // not appear in the text below.
  EXPECT_EQ(program_arguments().size(), 5u);
  std::string cmdlin(40, ' ');
  hvcml(cmdlin, errmes);
  // A word containing a blank is put in quotes, and an empty word appears as a quoted blank so
  // that it keeps its place.
  EXPECT_EQ(cmdlin, tf_fit("  -cmf \"a b.cmf\" \" \" -sti", 40));
  std::string short_field(10, ' ');
  hvcml(short_field, errmes);
  // A field that is too short cuts the text at its length, here 10 characters, even inside a
  // quoted word.
  EXPECT_EQ(short_field, "  -cmf \"a ");
  set_program_arguments(1, argv);
  hvcml(cmdlin, errmes);
  EXPECT_EQ(cmdlin, std::string(40, ' '));
}

TEST_F(OsTest, BannerLines) {
  os_state().current_directory = [] { return std::optional<std::string>("/work/run"); };
  os_state().program_path = [] { return std::optional<std::string>("/opt/hv/trevo12"); };
  hvpncd(errmes);
  EXPECT_EQ(terminal(),
            " \n  Current directory is: /work/run\n  \n \n  Full path name of running EXE is: /opt/hv/trevo12\n");
  EXPECT_TRUE(hvbas1().currentdirectoryknown);
  EXPECT_EQ(tf_trim(hvbas1().currentdirectory), "/work/run");
  EXPECT_TRUE(hvbas1().programfullpathnameknown);
  EXPECT_EQ(tf_trim(hvbas1().programfullpathname), "/opt/hv/trevo12");

  std::FILE* again = std::tmpfile();
  unit_io::attach(unit_io::kTerminalUnit, again);
  // An empty optional means that the system gave no answer. The known flags must then fall back to
  // false, although the first banner had set them.
  os_state().current_directory = [] { return std::optional<std::string>(); };
  os_state().program_path = [] { return std::optional<std::string>(); };
  hvpncd(errmes);
  EXPECT_EQ(read_all(again), " \n  Cannot find current directory.\n  \n \n  Cannot find full pathname of running EXE.\n");
  EXPECT_FALSE(hvbas1().currentdirectoryknown);
  EXPECT_FALSE(hvbas1().programfullpathnameknown);

  std::FILE* third = std::tmpfile();
  unit_io::attach(unit_io::kTerminalUnit, third);
  os_state().max_threads = [] { return 3; };
  hv_echo_omp_info(errmes);
  hv_echo_svn_rev();
  EXPECT_EQ(read_all(third),
            "  BLAS library: OpenBlas\n  OPENMP number of threads: 3\n  HOLVARD source corresponds to revision 662.\n");
  // The unit goes back to the fixture's file before the temporary ones are closed, so that it
  // never refers to a closed file.
  unit_io::attach(unit_io::kTerminalUnit, term_);
  std::fclose(again);
  std::fclose(third);
}

TEST_F(OsTest, RealProgramPathAndFolder) {
  std::string path(512, ' '), dir(512, ' ');
  bool full = false, rel = true, found = false;
  hvgetprogrampathname(path, full, rel);
  EXPECT_TRUE(full);
  EXPECT_FALSE(rel);
  EXPECT_EQ(fs::path(std::string(tf_trim(path))), fs::canonical("/proc/self/exe"));
  hvgetcurrentdirectory(dir, found);
  EXPECT_TRUE(found);
  EXPECT_EQ(std::string(tf_trim(dir)), fs::current_path().string());
  // A field too short for the path is made as long as the path: the name
  // the system gives is never cut.
  std::string tiny(3, 'x');
  // The string is lengthened by the call, so callers must not count on it keeping the size they
  // gave it.
  hvgetprogrampathname(tiny, full, rel);
  EXPECT_TRUE(full);
  EXPECT_EQ(tiny, fs::canonical("/proc/self/exe").string());
}

// A current folder of 525 characters is found and kept whole, and the
// banner shows it whole.
TEST_F(OsTest, LongCurrentFolderTakenWhole) {
  const fs::path was = fs::current_path();
  // The temporary folder is made canonical because the system reports the current folder with
  // links resolved, and the names are compared as text. The process id keeps runs at the same time
  // apart.
  fs::path deep = fs::canonical(fs::temp_directory_path()) / ("hv_cwd_" + std::to_string(::getpid()));
  const fs::path top = deep;
  // Each round adds a separator and at most 100 letters; the - 1 counts the separator, so the last
  // part ends exactly on 525. From 470 characters, for example, 54 letters and one separator are
  // added.
  for (int k = 0; deep.string().size() < 525; ++k)
    deep /= std::string(std::min<std::size_t>(100, 525 - deep.string().size() - 1), static_cast<char>('a' + k));
  // A failed assertion leaves the test here, before any folder is made or the current folder is
  // changed.
  ASSERT_EQ(deep.string().size(), 525u);
  fs::create_directories(deep);
  fs::current_path(deep);
  std::string dir(512, ' ');
  bool found = false;
  hvgetcurrentdirectory(dir, found);
  EXPECT_TRUE(found);
  EXPECT_EQ(dir, deep.string());
  hvpncd(errmes);
  // The old folder is restored before the tree is removed; otherwise the process would be left in
  // a deleted folder and later relative names would fail.
  fs::current_path(was);
  fs::remove_all(top);
  EXPECT_TRUE(hvbas1().currentdirectoryknown);
  EXPECT_EQ(tf_trim(hvbas1().currentdirectory), deep.string());
  EXPECT_NE(terminal().find("Current directory is: " + deep.string() + "\n"), std::string::npos);
}

TEST_F(OsTest, OperatingSystemCaption) {
  spit(p("os-release"), "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n");
  os_state().os_release_file = p("os-release");
  os_state().uname_caption = [] { return std::optional<std::string>("Linux 6.1.0"); };
  EXPECT_EQ(hvosversionwmic(), tf_fit("Debian GNU/Linux 12 (bookworm)", 128));
  hveopsys(errmes);
  EXPECT_EQ(terminal(), "  Operating System is Debian GNU/Linux 12 (bookworm)\n");

  // NAME alone is not enough: without PRETTY_NAME the caption comes from uname, just as when the
  // file is missing.
  spit(p("os-release"), "NAME=Plain\n");
  EXPECT_EQ(hvosversionwmic(), tf_fit("Linux 6.1.0", 128));
  os_state().os_release_file = p("none");
  EXPECT_EQ(hvosversionwmic(), tf_fit("Linux 6.1.0", 128));
  // With both sources gone, the fixed text is the last resort, again filled to 128 characters.
  os_state().uname_caption = [] { return std::optional<std::string>(); };
  EXPECT_EQ(hvosversionwmic(), tf_fit("Unknwon/ Error retrieving info", 128));
  // Nothing is written into the current folder.
  EXPECT_FALSE(fs::exists("wmiccap.ascii"));
  EXPECT_FALSE(fs::exists("wmiccap.tmpwmic"));
}

}  // namespace
}  // namespace hv
