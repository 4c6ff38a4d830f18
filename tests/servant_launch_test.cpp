// A master with real servants: the launcher prepares each servant's folder
// and starts the test servant (tests/test_servant_main.cpp), then the
// master's watch sees it finish, stop or fail. Paths that end the master
// run in a child process; the poll's sleep is shortened.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "cmf/result_units.h"
#include "cmf/run_summary.h"
#include "compare/harparse.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "model/engine_counts.h"
#include "model/mgbas1.h"
#include "model/ucx_names.h"
#include "run/master_setup.h"
#include "run/mslave.h"
#include "run/servant_launch.h"
#include "run/servant_output.h"
#include "run/servant_watch.h"
#include "servant_fixture.h"
#include "sys/close.h"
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

std::string trim(const std::string& s) { return std::string(tf_trim(s)); }

// The marks of servants launched and not yet seen started. A servant that
// starts slowly (a loaded machine, the sanitizers) must not be counted as
// one that never ran: the master's polls begin once every mark is there,
// or after a minute.
std::vector<fs::path>& pending_marks() {
  static std::vector<fs::path> marks;
  return marks;
}

void wait_for_started_servants() {
  std::vector<fs::path>& marks = pending_marks();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!marks.empty() && std::chrono::steady_clock::now() < until) {
    std::erase_if(marks, [](const fs::path& p) { return fs::exists(p); });
    if (!marks.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  marks.clear();
}

class ServantLaunch : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    filetest::standard_switches();
    filetest::reset_registry();
    hvrun().pos(13) = 'n';
    mslave() = MslaveState();
    mgdebg() = Mgdebg();
    // The poll's second and the job service's wait slices, shortened; the
    // first poll waits until the servants launched have started.
    pending_marks().clear();
    os_state().sleep_seconds = [](std::int32_t) {
      wait_for_started_servants();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    os_state().job_wait_slice = [](std::int32_t) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };
    servant_launcher().program = std::string(HV_BINARY_DIR) + "/hv_test_servant";
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(HV_BINARY_DIR) / "test-servant-launch" / info->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    hvendjobs(200);
    fs::current_path(old_);
  }

  // A master of `servants` servants over three calculations, whose Command
  // file asks the servants for `behaviours` (by calculation); its LOG file
  // is master.log.
  void master(std::int32_t servants, const std::vector<std::pair<int, std::string>>& behaviours) {
    {
      std::ofstream cmf("master.cmf");
      cmf << "auxiliary files = model ;\n";
      for (const auto& [k, b] : behaviours) cmf << servant_fixture::behaviour_line(k, b) << "\n";
    }
    filetest::put("model.axs", "statement file bytes");
    filetest::put("model.axt", "table file bytes");
    hvbas1().cmdfil = tf_fit("master.cmf", 512);
    mgbas1().axsfil = tf_fit("model", 512);
    mgbas1().axtfil = tf_fit("model", 512);
    mgbas1().slnfil = tf_fit("sim1.sl4", 512);
    if (logun_ != 0) {
      hvslog(false, logun_, 'b', e_);
      clseq(logun_, "keep", e_);
      hvunit("end", logun_, e_);
    }
    logun_ = filetest::new_unit("LOGUN ");
    bool ok = false;
    opflpn(logun_, "master.log", "new", "formatted", ok, e_);
    ASSERT_TRUE(ok);
    hvslog(true, logun_, 'b', e_);
    servant_fixture::model_tables(true, e_);
    mslave().ismaster = true;
    mslave().numberslaves = servants;
    MasterSetupFacts f;
    f.simulates = true;
    f.nmstsl = 3;
    mgmaster_setup(f, e_);
  }

  void launch() {
    ServantJob job;
    job.ksint = 1;
    job.ksinta = 1;
    job.sidone = 0.0;
    job.silen = 0.5;
    job.sitot = 1.0;
    const auto mark = [&](std::int32_t d) { return dir_ / ("sim1-ms" + std::to_string(d)) / "test-servant.started"; };
    for (std::int32_t d = 1; d <= 3; ++d) fs::remove(mark(d));
    launch_servants(job, e_);
    for (std::int32_t d = 1; d <= 3; ++d)
      if (mslave().doingkmstslbyslave[static_cast<std::size_t>(d - 1)]) pending_marks().push_back(mark(d));
  }

  std::string master_log() {
    unit_io::flush();
    return read_file((dir_ / "master.log").string());
  }

  static bool alive(const fs::path& pidfile) {
    std::ifstream in(pidfile);
    pid_t pid = 0;
    if (!(in >> pid) || pid <= 0) return false;
    return ::kill(pid, 0) == 0 || errno != ESRCH;
  }

  fs::path dir_, old_;
  std::string e_ = std::string(70, ' ');
  std::int32_t logun_ = 0;
};

TEST_F(ServantLaunch, ServantFinishesAndTheMasterTakesItsResults) {
  master(1, {{3, "finish"}});
  // The master's own values before the servant's arrive.
  Dxinc5& d = dxinc5();
  d.nsubto = 1;
  d.mstsol.v.assign(4 * 2 * 3, -1.0f);
  d.mstsol.n1 = 4;
  d.mstsol.n2 = 2;
  d.mstsol.n3 = 3;
  d.mstsol.allocated = true;
  Mgbas1& a = mgbas1();
  a.maxresidrat1wholesim = 5.0f;  // larger than the servant's
  a.maxresidrat2wholesim = 0.0f;
  a.maxresidrat3wholesim = 0.0f;
  // An earlier servant's files do not count for this one.
  filetest::put("sim1-ms3/servant-finished.ms0", "Finished\n");
  filetest::put("sim1-ms3/master-stop", "E-old\n");

  launch();
  const MslaveState& sl = mslave();
  EXPECT_TRUE(sl.doingkmstslbyslave[2]);
  EXPECT_FALSE(sl.doingkmstslbyslave[1]);
  EXPECT_GT(sl.slaveprocesshandle[2], 0);
  EXPECT_FALSE(fs::exists("sim1-ms3/master-stop"));
  EXPECT_EQ(read_file("sim1-ms3/servant-cmf.cmf"), read_file("master.cmf"));
  EXPECT_EQ(read_file("sim1-ms3/servant-xs.axs"), "statement file bytes");
  EXPECT_EQ(read_file("sim1-ms3/servant-xt.axt"), "table file bytes");
  EXPECT_TRUE(fs::exists("sim1-ms3/servant-slc.ms0"));
  EXPECT_TRUE(fs::exists("sim1-ms3/servant-stderror.ms0"));

  // The set file, read by a reader of our own; the job file is read back
  // by the servant (its LOG below).
  const vxparse::File set = vxparse::ParseFile("sim1-ms3/servant-set.ms0");
  ASSERT_TRUE(set.ok) << set.error;
  EXPECT_EQ(set.Names(), (std::vector<std::string>{"SSZ ", "ELAD", "STEL", "SSMP", "SSIO", "SSMS", "RDTX"}));
  EXPECT_EQ(set.Find("STEL")->Lines(), (std::vector<std::string>{"a", "b", "c", "b", "c"}));
  EXPECT_EQ(set.Find("SSMP")->ints[1][0], 3);
  EXPECT_EQ(set.Find("SSMS")->ints[1][0], 3);

  MasterStopOutputs out;
  const std::string term = filetest::terminal_of([&] { mgmwsf(3, false, true, out, e_); });
  EXPECT_FALSE(out.mastermuststop);
  EXPECT_FALSE(sl.doingkmstslbyslave[2]);
  EXPECT_THAT(term, HasSubstr("Appending servant log from KMSTSL=3 to master log file"));
  mgrslo(3, 1, 0, 4, e_);
  EXPECT_EQ(d.mstsol(2, 1, 3), servant_fixture::solution_value(3, 2, 1));
  EXPECT_EQ(d.mstsol(4, 2, 3), servant_fixture::solution_value(3, 4, 2));
  EXPECT_EQ(d.mstsol(1, 1, 1), -1.0f);
  EXPECT_EQ(a.maxresidrat1wholesim, 5.0f);
  EXPECT_EQ(a.maxresidrat2wholesim, servant_fixture::ratio(3, 2));
  EXPECT_EQ(a.maxresidrat3wholesim, servant_fixture::ratio(3, 3));
  std::string ucx(512, ' ');
  getucxfilename(3, 1, ucx, e_);
  EXPECT_EQ(trim(ucx), "master-1-3.uc7");
  EXPECT_EQ(read_file("master-1-3.uc7"), "UCX of servant 3\n");

  // The servant's LOG inside the master's, between the two marker lines.
  const std::string log = master_log();
  const std::size_t begin =
      log.find("&&& SERVANT LOG && Begin servant log file for multi-step calculation number 3.");
  const std::size_t end = log.find("&&& SERVANT LOG && End of servant log file for multi-step calculation number 3.");
  ASSERT_NE(begin, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  const std::string inner = log.substr(begin, end - begin);
  EXPECT_THAT(inner, HasSubstr(" [Job: PSP1=0 MCMF=master.cmf KSNT=1 1 SIDN=0.000000 0.500000 1.000000]"));
  EXPECT_THAT(inner, HasSubstr(" [Sets: 3 2 map 2 3 read y]"));
  EXPECT_THAT(inner, HasSubstr(" [SLC information file opened.]"));
  EXPECT_THAT(inner, HasSubstr(" (The program has completed without error.)"));

  // The end-of-run file summary removes the folder, unless debug switch 124
  // keeps it.
  reset_result_units();
  mgdebg().at(124) = 1;
  filetest::terminal_of([&] { mgcmf(MgcmfArgs{}, e_); });
  EXPECT_TRUE(fs::exists("sim1-ms3/servant-output"));
  mgdebg().at(124) = 0;
  filetest::terminal_of([&] { mgcmf(MgcmfArgs{}, e_); });
  EXPECT_FALSE(fs::exists("sim1-ms3"));
}

TEST_F(ServantLaunch, AServantsFatalErrorStopsTheMasterAndTheOtherServant) {
  master(2, {{2, "fatal"}, {3, "wait"}});
  HV_EXPECT_EXIT_CAPTURED(
      {
        launch();
        MasterStopOutputs out;
        mgmwsf(3, true, true, out, e_);
      },
      1, "fatal");
  const std::string out = read_captured("fatal").out;
  EXPECT_THAT(out, HasSubstr("%% Servant running KMSTSL=2 has had fatal error"));
  EXPECT_THAT(out, HasSubstr("Master telling servant 3 to stop ASAP"));
  EXPECT_THAT(out, HasSubstr("E-Stopping because a servant has stopped with fatal error"));
  const std::string log = read_file((dir_ / "master.log").string());
  EXPECT_THAT(log, HasSubstr("E-Test servant stops on purpose"));
  EXPECT_FALSE(alive(dir_ / "sim1-ms3" / "test-servant.pid")) << "the master leaves no servant running";
}

TEST_F(ServantLaunch, OutOfRangeNeedsAutomaticAccuracy) {
  master(1, {{3, "outrange"}});
  HV_EXPECT_EXIT_CAPTURED(
      {
        launch();
        MasterStopOutputs o;
        mgmwsf(3, false, false, o, e_);
      },
      4, "noautac");
  EXPECT_THAT(read_captured("noautac").out, HasSubstr("E-Expect AUTAC0 true here"));
  fs::current_path(dir_);

  launch();
  MasterStopOutputs out;
  const std::string term = filetest::terminal_of([&] { mgmwsf(3, true, false, out, e_); });
  EXPECT_TRUE(out.mastermuststop);
  EXPECT_EQ(trim(out.stopreason), "outrange");
  EXPECT_EQ(trim(out.masterjumpsto), "8260");
  EXPECT_FALSE(out.contsi);
  EXPECT_FALSE(out.rtsiok);
  EXPECT_FALSE(mslave().doingkmstslbyslave[2]);
  EXPECT_THAT(term, HasSubstr("has encountered \n      Coefficient out of range, so must stop."));
}

TEST_F(ServantLaunch, AServantThatEndsWithoutFinishingOrNeverRuns) {
  struct Case {
    const char* behaviour;
    const char* lines;
    const char* stop;
  };
  const Case cases[] = {
      {"crash", "the servant running multi-step calculation 3\n    has terminated abnormally.",
       "E-Servant job has terminated abnormally"},
      {"norun", "the servant to run KMSTSL=3 did not\n     actually run.", "E-Servant job did not actually run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.behaviour);
    master(1, {{3, c.behaviour}});
    HV_EXPECT_EXIT_CAPTURED(
        {
          launch();
          MasterStopOutputs out;
          mgmwsf(3, true, false, out, e_);
        },
        4, c.behaviour);
    const std::string out = read_captured(c.behaviour).out;
    EXPECT_THAT(out, HasSubstr(c.lines));
    EXPECT_THAT(out, HasSubstr("[A run-time error in the program may be the cause.]"));
    EXPECT_THAT(out, HasSubstr(c.stop));
    EXPECT_FALSE(alive(dir_ / "sim1-ms3" / "test-servant.pid"));
    fs::current_path(dir_);
  }
}

TEST_F(ServantLaunch, AFolderThatIsALinkIsRefused) {
  master(1, {{3, "finish"}});
  fs::remove_all("sim1-ms3");
  fs::create_directory("elsewhere");
  fs::create_directory_symlink("elsewhere", "sim1-ms3");
  HV_EXPECT_EXIT_CAPTURED(launch(), 1, "link");
  fs::current_path(dir_);
  EXPECT_THAT(read_captured("link").out, HasSubstr("E-Servant work folder cannot be used"));
  EXPECT_TRUE(fs::is_empty("elsewhere"));
}

}  // namespace
}  // namespace hv
