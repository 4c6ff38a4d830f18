// A master's stop test and wait, on servant folders made by hand: stop
// files, Running and Finished files and LOG files; the poll's sleep is
// injected and counted.
#include "run/servant_watch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "core/state.h"
#include "core/stop.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "run/mgaslf.h"
#include "run/mslave.h"
#include "run/servant_names.h"
#include "sys/filetest_support.h"
#include "sys/open.h"
#include "sys/oscmd.h"
#include "sys/switches.h"
#include "sys/units.h"

namespace hv {
namespace {

namespace fs = std::filesystem;
using testing_child::read_captured;
using testing_child::read_file;
using ::testing::HasSubstr;
using ::testing::Not;

// The fields under test are blank-filled to a fixed width (`stopreason` holds 70 characters), so
// they are trimmed before being compared with short literals.
std::string trim(const std::string& s) { return std::string(tf_trim(s)); }

// Kept at namespace scope because the injected sleep is a lambda without captures and could not
// reach a fixture member.
int sleeps = 0;

class ServantWatch : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    filetest::standard_switches();
    filetest::reset_registry();
    mslave() = MslaveState();
    mgdebg() = Mgdebg();
    sleeps = 0;
    // The printed marker lets a test count sleeps from captured text, where the counter was raised
    // in a child process and cannot be read back here.
    os_state().sleep_seconds = [](std::int32_t) {
      ++sleeps;
      std::printf(" [slept]\n");
      if (on_sleep) on_sleep(sleeps);
    };
    // The hook is static and would otherwise carry over from the test before, writing files that
    // this test does not expect.
    on_sleep = nullptr;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(HV_BINARY_DIR) / "test-servant-watch" / info->name();
    // Stop, Running or Finished files left by an earlier run would be taken for a servant's, so
    // the folder is emptied first.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    old_ = fs::current_path();
    // The servant folders and the files put in them have relative names, so the change of folder
    // must come before they are made; `old_` was saved just before for `TearDown`.
    fs::current_path(dir_);
    masterslavefilenames("MGPROG", tf_fit("sim1.sl4", 512), e_);
    for (const char* d : {"sim1-ms1", "sim1-ms2", "sim1-ms3"}) fs::create_directory(d);
    // `mgmsse` refuses to work for a program that is not a master, as the end of
    // `StopTestRefusals` shows.
    mslave().ismaster = true;
  }
  void TearDown() override { fs::current_path(old_); }

  // The master keeps a LOG file, master.log.
  void master_log() {
    // The file is opened on a free unit first and the unit is then handed to `hvslog`. Without
    // this set-up `mgaslf` does nothing, so tests that look for servant logs must call it.
    const std::int32_t un = filetest::new_unit("LOGUN ");
    bool ok = false;
    opflpn(un, "master.log", "new", "formatted", ok, e_);
    ASSERT_TRUE(ok);
    hvslog(true, un, 'b', e_);
  }
  static void running(std::initializer_list<int> ks) {
    // Calculations count from 1 and the flags from 0: `running({2, 3})` sets entries 1 and 2 and
    // leaves entry 0 as it was.
    for (int k : ks) mslave().doingkmstslbyslave[static_cast<std::size_t>(k - 1)] = true;
  }
  static std::string folder(int k) { return "sim1-ms" + std::to_string(k) + "/"; }

  // A plain function pointer takes lambdas without captures, which is why a hook names its file by
  // a literal path.
  static inline void (*on_sleep)(int) = nullptr;
  fs::path dir_, old_;
  std::string e_ = std::string(70, ' ');
};

TEST_F(ServantWatch, StopTestFindsNothingWithoutStopFiles) {
  running({2, 3});
  MasterStopOutputs out;
  mgmsse(3, true, out, e_);
  EXPECT_FALSE(out.mastermuststop);
  EXPECT_TRUE(out.contsi);
  EXPECT_EQ(mslave().doingkmstslbyslave, (std::array<bool, 3>{false, true, true}));
}

TEST_F(ServantWatch, OutOfRangeWithAutomaticAccuracyEndsThePass) {
  master_log();
  running({2, 3});
  filetest::put(folder(3) + "master-stop", "outrange\n");
  filetest::put(folder(3) + "servant-log.ms0", "servant three   \n");
  MasterStopOutputs out;
  // The `true` for automatic accuracy is what turns "outrange" into a jump; with `false` the same
  // file stops the run, as the case "noautac" below shows.
  const std::string term = filetest::terminal_of([&] { mgmsse(3, true, out, e_); });
  EXPECT_TRUE(out.mastermuststop);
  EXPECT_EQ(trim(out.stopreason), "outrange");
  EXPECT_EQ(out.masterjumpsto, "8260      ");
  EXPECT_FALSE(out.contsi);
  EXPECT_FALSE(out.rtsiok);
  // Servant 3 has stopped by itself, so its flag is cleared. Servant 2 has only been asked to stop
  // and still counts as running.
  EXPECT_EQ(mslave().doingkmstslbyslave, (std::array<bool, 3>{false, true, false}));
  EXPECT_THAT(term,
              HasSubstr("%% Servant running KMSTSL=3 has encountered \n      Coefficient out of range, so must stop."));
  EXPECT_THAT(term, HasSubstr("Master telling servant 2 to stop ASAP"));
  EXPECT_EQ(read_file(folder(2) + "servant-stop"), "slave-stop\n");
  EXPECT_FALSE(fs::exists(folder(3) + "servant-stop"));
  // The log goes through a unit that may hold text back, so it is flushed before the file is read
  // by name.
  unit_io::flush();
  EXPECT_THAT(read_file("master.log"), HasSubstr("\nservant three\n"));
}

TEST_F(ServantWatch, StopTestRefusals) {
  struct Case {
    const char* tag;
    const char* stop2;  // master stop file of calculation 2 (nullptr: none)
    const char* stop3;
    bool autac0;
    int status;
    const char* text;
  };
  // In "fatal" calculation 2 is merely out of range while calculation 3 failed: the fatal error
  // decides the outcome even though it is found second.
  const Case cases[] = {
      {"noautac", nullptr, "outrange\n", false, 4, "E-Expect AUTAC0 true here"},
      {"fatal", "outrange\n", "E-Something failed\n", true, 1,
       "E-Stopping because a servant has stopped with fatal error"},
      {"word", nullptr, "hello\n", true, 4, "E-Unexpected word in stop file: hello"},
      {"empty", nullptr, "", true, 1, "END OF FILE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    running({2, 3});
    // The case "fatal" leaves a stop file for calculation 2 that would spoil the later cases. The
    // file of calculation 3 is written anew in each pass.
    fs::remove(folder(2) + "master-stop");
    if (c.stop2) filetest::put(folder(2) + "master-stop", c.stop2);
    filetest::put(folder(3) + "master-stop", c.stop3);
    HV_EXPECT_EXIT_CAPTURED(
        {
          MasterStopOutputs out;
          mgmsse(3, c.autac0, out, e_);
        },
        c.status, c.tag);
    EXPECT_THAT(read_captured(c.tag).out, HasSubstr(c.text));
    fs::current_path(dir_);
  }
  const std::string fatal = read_captured("fatal").out;
  // Messages for both servants show that the test looks at every running servant before it stops
  // the run.
  EXPECT_THAT(fatal, HasSubstr("KMSTSL=2 has encountered"));
  EXPECT_THAT(fatal, HasSubstr("KMSTSL=3 has had fatal error"));
  // The empty stop file of the last case is still there and would give END OF FILE with status 1;
  // status 4 shows that the master check comes before the files are looked at.
  mslave().ismaster = false;
  HV_EXPECT_EXIT_CAPTURED(
      {
        MasterStopOutputs out;
        mgmsse(3, true, out, e_);
      },
      4, "servant");
  EXPECT_THAT(read_captured("servant").out, HasSubstr("E-Non-master should not call this routine"));
}

TEST_F(ServantWatch, AServantAlreadyFinishedTakesOnePoll) {
  // Two calculations: the wait looks at calculation 2 only.
  master_log();
  // Calculation 3 is flagged as running although the wait covers two; its flag must still be set
  // afterwards.
  running({2, 3});
  filetest::put(folder(2) + "servant-running.ms0", "Running\n");
  filetest::put(folder(2) + "servant-finished.ms0", "Finished\n");
  filetest::put(folder(2) + "servant-log.ms0", "log of two\n");
  MasterStopOutputs out;
  const std::string term = filetest::terminal_of([&] { mgmwsf(2, false, true, out, e_); });
  EXPECT_THAT(term, HasSubstr(" [Servant doing multi-step calculation 2 has already finished.]"));
  EXPECT_THAT(term, Not(HasSubstr("Started waiting")));
  EXPECT_EQ(sleeps, 0);
  EXPECT_EQ(mslave().doingkmstslbyslave, (std::array<bool, 3>{false, false, true}));
  EXPECT_FALSE(out.mastermuststop);
  unit_io::flush();
  const std::string log = read_file("master.log");
  EXPECT_THAT(log, HasSubstr("Appending servant log from KMSTSL=2 to master log file"));
  EXPECT_THAT(log, HasSubstr(" &&& SERVANT LOG && Begin servant log file for multi-step calculation number 2."));
  EXPECT_THAT(log, HasSubstr("\nlog of two\n"));
  EXPECT_THAT(log, HasSubstr(" &&& SERVANT LOG && End of servant log file for multi-step calculation number 2."));
}

TEST_F(ServantWatch, WaitPollsUntilTheFinishedFileAppears) {
  running({3});
  filetest::put(folder(3) + "servant-running.ms0", "Running\n");
  // The file appears during the third sleep, so the fourth poll finds it: three sleeps, four
  // polls.
  on_sleep = [](int n) {
    if (n == 3) filetest::put("sim1-ms3/servant-finished.ms0", "Finished\n");
  };
  MasterStopOutputs out;
  const std::string term = filetest::terminal_of([&] { mgmwsf(3, false, true, out, e_); });
  EXPECT_EQ(sleeps, 3);
  EXPECT_THAT(term, HasSubstr(" [Waiting for multi-step calculation 3 to finish.]"));
  EXPECT_THAT(term, HasSubstr(" [Started waiting at "));
  EXPECT_THAT(term, HasSubstr(" [Waiting finished at "));
  EXPECT_THAT(term, HasSubstr(" Elapsed time for this wait is:"));
  EXPECT_FALSE(mslave().doingkmstslbyslave[2]);
}

TEST_F(ServantWatch, AServantWithoutARunningFileIsGivenElevenPolls) {
  running({3});
  HV_EXPECT_EXIT_CAPTURED(
      {
        MasterStopOutputs out;
        mgmwsf(3, true, false, out, e_);
      },
      4, "norun");
  const std::string out = read_captured("norun").out;
  // The sleeps happened in the child process, so they are counted by their markers in its output
  // rather than by `sleeps`.
  std::size_t n = 0;
  for (std::size_t p = out.find(" [slept]"); p != std::string::npos; p = out.find(" [slept]", p + 1)) ++n;
  EXPECT_EQ(n, 10u) << "eleven polls, a sleep after each but the last";
  EXPECT_THAT(out, HasSubstr("%% Sorry, it seems that the servant to run KMSTSL=3 did not\n     actually run."));
  EXPECT_THAT(out, HasSubstr("E-Servant job did not actually run"));
}

TEST_F(ServantWatch, ServantLogAppending) {
  // Without a master LOG file nothing happens, not even for a missing file.
  mgaslf(2, e_);
  // With a log file open the same call now has work to do, and folder 2 holds no servant log, so
  // the run stops.
  master_log();
  HV_EXPECT_EXIT_CAPTURED(mgaslf(2, e_), 1, "missing");
  EXPECT_THAT(read_captured("missing").out, HasSubstr("E-Unable to open old text file"));
}

TEST_F(ServantWatch, WithDebugSwitch143TheProcessEndDecides) {
  filetest::put(folder(2) + "servant-finished.ms0", "Finished\n");
  bool finished = false;
  hvisslavejobfinished(2, finished, e_);
  EXPECT_TRUE(finished);
  // The Finished file is still in place, but with the switch on it no longer counts; the process
  // handle is looked at instead.
  mgdebg().at(143) = 1;
  hvisslavejobfinished(2, finished, e_);
  EXPECT_FALSE(finished) << "no process started";
  std::int64_t th = 0;
  // Entry 1 of the handles belongs to calculation 2, the one asked about below.
  hvlaunchjob({"/bin/true"}, ".", 0, th, mslave().slaveprocesshandle[1]);
  // The process may still be running at the first look, so the question is put again, up to 100
  // times, until the answer is yes.
  for (int i = 0; i < 100 && !finished; ++i) hvisslavejobfinished(2, finished, e_);
  EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace hv
