// The end-of-run file summary: which result and work files stay, the lines
// on the terminal, the solution settings on the report file, the error mode
// and the consistency stops.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cmf/result_units.h"
#include "cmf/run_summary.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/testing_child.h"
#include "model/mgbas1.h"
#include "run/mslave.h"
#include "sys/filetest_support.h"
#include "sys/close.h"
#include "sys/open.h"

namespace hv {
namespace {

using filetest::FileTest;
using filetest::new_unit;
using filetest::slurp;
using filetest::terminal_of;

// `p` moves past the inserted text after each hit, so a `to` that contains `from` is not matched
// again and the loop ends. `from` must not be empty, since an empty string is found at each
// position.
std::string replace_all(std::string s, const std::string& from, const std::string& to) {
  for (std::size_t p = 0; (p = s.find(from, p)) != std::string::npos; p += to.size()) s.replace(p, from.size(), to);
  return s;
}

// The summary works on process-wide state reached through accessors such as `mglg1()` and
// `hvrun()`, so the fixture resets it around each test. A test opens its files, sets flags and
// arguments, calls `mgcmf`, then checks the folder, the flags and the captured terminal text.
class RunSummary : public FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    reset_result_units();
    reset_mgbas1();
    mgdebg() = Mgdebg();
    mslave() = MslaveState();
    hvbas1().cmdfil = "sim.cmf";
    hvbas1().currentdirectory = dir_.string();
    hvbas1().currentdirectoryknown = true;
    hvbas1().programslfilewritetype = "  ";
  }
  void TearDown() override {
    // The report test sets this switch to 'y' and points slot 5 at its own unit. Switching it off
    // keeps later tests from using that unit.
    hvrun().pos(23) = 'n';
    FileTest::TearDown();
  }

 public:
  // A new file `name` in the scratch folder, open on a unit of its own.
  std::int32_t opened(const std::string& name) {
    // Public because the captureless lambdas in ConsistencyStops call it through a `RunSummary&`;
    // protected access from the derived test class would not compile there.
    const std::int32_t u = new_unit();
    bool ok = false;
    std::string e(70, ' ');
    opflpn(u, path(name), "new", "formatted", ok, e);
    // A non-fatal check, as the fatal ASSERT macros need a function returning void. After a failed
    // open the unit number is still returned.
    EXPECT_TRUE(ok) << name;
    return u;
  }

 protected:
  bool there(const std::string& name) const { return std::filesystem::exists(dir_ / name); }
  // A run that kept its Equations, Solution and XAC files and left an RDT
  // file, an empty assertion-failure file and work files open.
  void normal_run(MgcmfArgs& a) {
    Mglg1& lg = mglg1();
    Mgun1& un = mgun1();
    WorkUnits& wu = work_units();
    un.eqsun = opened("sim.eq4");
    // The open flag and the keep flag go together: in a normal run an open Equations file without
    // its keep flag is a consistency stop. The same holds for the Solution and XAC pairs below.
    lg.eqsop = lg.kpeqs = true;
    un.slnun = opened("sim.sl4");
    lg.slnop = lg.kpsln = true;
    un.slxun = opened("sim.xac");
    lg.slxop = lg.kpslx = true;
    wu.dspun = opened("sim.dis");
    lg.dspop = true;
    a.rdtun = opened("sim.rdt");
    a.rdtop = true;
    // No header is counted as written to this file, so the summary deletes it; a test that wants
    // it kept raises `numheadassertfailwritten`.
    mgbas1().assertfailunit = opened("sim-assert-arith-fail.har");
    mgbas1().assertfailopen = true;
    wu.cwkun = opened("sim.cwk");
    lg.cwkop = true;
    wu.swkun = opened("sim.swk");
    lg.swkop = true;
    wu.iwkun = opened("sim.iwk");
    lg.iwkop = true;
    wu.ewkun = opened("sim.ewk");
    lg.ewkop = true;
    a.pgdsim = true;
    a.iscmdf = true;
    a.method = "gragg ";
    a.dolev = true;
    a.nsint = 2;
    // The count matches the three entries of `mstsl` on the next line; change both together.
    a.nmstsl = 3;
    a.mstsl = {2, 4, 6};
    a.numcp = 0;
    a.autacc = false;
  }
};

TEST_F(RunSummary, NormalRunKeepsResultsAndReportsSettings) {
  const std::int32_t rpt = opened("sim.rpt");
  // The switch and the unit in slot 5 together send the solution settings to the report file.
  hvrun().pos(23) = 'y';
  hvrun().slot(5) = rpt;
  MgcmfArgs a;
  normal_run(a);
  std::string e(70, ' ');
  const std::string out = terminal_of([&] { mgcmf(a, e); });
  // An 'E' in the first column of the message field marks an error, so any other character there
  // means the summary ended normally.
  EXPECT_NE(e[0], 'E') << e;
  for (const char* kept : {"sim.eq4", "sim.sl4", "sim.xac", "sim.dis"}) EXPECT_TRUE(there(kept)) << kept;
  for (const char* gone : {"sim.rdt", "sim-assert-arith-fail.har", "sim.cwk", "sim.swk", "sim.iwk", "sim.ewk"})
    EXPECT_FALSE(there(gone)) << gone;
  const Mglg1& lg = mglg1();
  // The open flags must drop together with the files, or later code would take closed units for
  // open ones.
  EXPECT_FALSE(lg.eqsop || lg.slnop || lg.slxop || lg.dspop || lg.cwkop || lg.swkop || lg.iwkop || lg.ewkop);
  EXPECT_FALSE(mgbas1().assertfailopen);
  const std::string d = dir_.string();
  EXPECT_NE(out.find("New Equations file is"), std::string::npos) << out;
  EXPECT_NE(out.find("Solution file is"), std::string::npos) << out;
  EXPECT_NE(out.find("Extrapolation accuracy file is"), std::string::npos) << out;
  EXPECT_NE(out.find("Display file is"), std::string::npos) << out;
  EXPECT_NE(out.find(" (Inputs have been taken from the Command file \"" + d + "/sim.cmf\")"), std::string::npos)
      << out;
  EXPECT_EQ(out.find("This Command file was produced"), std::string::npos);
  std::string e2(70, ' ');
  // `mgcmf` leaves the report unit open. It is closed before the file is read back, so that the
  // whole text is on disk.
  clseq(rpt, "keep", e2);
  // The scratch folder's path differs between machines, so it becomes `<DIR>` before the exact
  // comparison with the golden file.
  const std::string report = replace_all(slurp(path("sim.rpt")), d, "<DIR>");
  EXPECT_EQ(report, slurp(std::string(HV_SOURCE_DIR) + "/tests/golden/resultfiles/summary_report.txt"));
}

TEST_F(RunSummary, WithoutReportFileNoSettingsAndRewrittenCommandFile) {
  MgcmfArgs a;
  normal_run(a);
  mgbas1().numheadassertfailwritten = 1;
  mgbas1().newcmffilewritten = true;
  mgbas1().origcmfname = "orig.cmf";
  std::string e(70, ' ');
  const std::string out = terminal_of([&] { mgcmf(a, e); });
  EXPECT_TRUE(there("sim-assert-arith-fail.har"));  // something was written to it
  EXPECT_NE(out.find("Solution file is"), std::string::npos);
  EXPECT_NE(out.find(" [This Command file was produced by inserting command-line parameter values    into the "
                     "original Command file \"orig.cmf\".]"),
            std::string::npos)
      << out;
}

TEST_F(RunSummary, DebugSwitchesKeepWorkFilesAndDeleteEquations) {
  MgcmfArgs a;
  normal_run(a);
  a.iscmdf = false;
  // With these two switches set, sim.swk and sim.iwk stay, while sim.eq4 is deleted even though
  // its keep flag is true. The other work files, sim.cwk and sim.ewk, still go.
  mgdebg().at(124) = 1;
  mgdebg().at(9) = 1;
  mgslc1().slcun = opened("sim.slc");
  mgslc1().slcop = true;  // not to be kept: closed like a work file
  std::string e(70, ' ');
  const std::string out = terminal_of([&] { mgcmf(a, e); });
  for (const char* kept : {"sim.swk", "sim.iwk", "sim.slc"}) EXPECT_TRUE(there(kept)) << kept;
  for (const char* gone : {"sim.cwk", "sim.ewk", "sim.rdt", "sim.eq4"}) EXPECT_FALSE(there(gone)) << gone;
  EXPECT_NE(out.find("Deleted new Equations file"), std::string::npos) << out;
  EXPECT_EQ(out.find("Inputs have been taken"), std::string::npos);
}

TEST_F(RunSummary, SolutionFileUntouchedWithoutSimulationOrUpdate) {
  MgcmfArgs a;
  normal_run(a);
  a.pgdsim = false;
  std::string e(70, ' ');
  terminal_of([&] { mgcmf(a, e); });
  // The flag still being true shows that the summary did not close the Solution file.
  EXPECT_TRUE(mglg1().slnop);
}

TEST_F(RunSummary, ErrorModeDeletesIncompleteFiles) {
  MgcmfArgs a;
  normal_run(a);
  // Cleared keep flags stand for files left unfinished. In error mode they lead to deletion, not
  // to the consistency stops of a normal run.
  mglg1().kpeqs = false;
  mglg1().kpsln = false;
  mglg1().kpslx = false;
  mgun1().saveun = opened("sim.lu");
  mglg1().savelu = true;
  // The leading 'E' on entry selects the error mode; the resize pads the text to the 70 characters
  // of the message field.
  std::string e = "E-Something went wrong";
  e.resize(70, ' ');
  const std::string out = terminal_of([&] { mgcmf(a, e); });
  for (const char* gone : {"sim.eq4", "sim.sl4", "sim.xac", "sim.lu"}) EXPECT_FALSE(there(gone)) << gone;
  EXPECT_NE(out.find(" (Incomplete new Equations file has been deleted.)\n"), std::string::npos) << out;
  EXPECT_NE(out.find(" (Incomplete new LU file has been deleted.)\n"), std::string::npos) << out;
  // Error mode words this differently from a normal run: no parentheses, and the Command file's
  // name on its own line without the folder.
  EXPECT_NE(out.find("\n \n Inputs have been taken from the Command file\n sim.cmf\n"), std::string::npos) << out;
}

TEST_F(RunSummary, MasterRemovesServantFolders) {
  MgcmfArgs a;
  const auto w1 = dir_ / "slave1";
  const auto w3 = dir_ / "slave3";
  for (const auto& w : {w1, w3}) {
    std::filesystem::create_directories(w);
    filetest::put((w / "job.har").string(), "x");
  }
  mslave().ismaster = true;
  // Index 0 belongs to calculation 1. Here a servant did calculation 1, so `slaveworkdir[0]` is
  // removed along with the file in it, while `slaveworkdir[2]` stays although it names an existing
  // folder.
  mslave().dokmstslbyslave = {true, false, false};
  mslave().slaveworkdir[0] = w1.string();
  mslave().slaveworkdir[2] = w3.string();
  std::string e(70, ' ');
  mgcmf(a, e);
  EXPECT_FALSE(std::filesystem::exists(w1));
  EXPECT_TRUE(std::filesystem::exists(w3 / "job.har"));  // no servant did calculation 3
}

// Each consistency stop of a normal run, with its text.
TEST_F(RunSummary, ConsistencyStops) {
  struct Case {
    const char* text;
    void (*set)(RunSummary&);
  };
  // Each case breaks one rule: four mark a file open without its keep flag, and the BCVOP case
  // sets a flag without opening anything.
  const Case cases[] = {
      {"E-EQS should be kept", [](RunSummary& t) { mgun1().eqsun = t.opened("a.eq4"), mglg1().eqsop = true; }},
      {"E-BCVOP should not be true if USOEBC is false", [](RunSummary&) { mglg1().bcvop = true; }},
      {"E-SLN should be kept", [](RunSummary& t) { mgun1().slnun = t.opened("a.sl4"), mglg1().slnop = true; }},
      {"E-SLX should be kept", [](RunSummary& t) { mgun1().slxun = t.opened("a.xac"), mglg1().slxop = true; }},
      {"E-SAVELU should be false", [](RunSummary& t) { mgun1().saveun = t.opened("a.lu"), mglg1().savelu = true; }},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A tag per case, "stop1" to "stop5", keeps the captured outputs apart.
    const std::string tag = "stop" + std::to_string(++n);
    // The block runs in a child process, so the flags set there do not reach the next case. If
    // `mgcmf` returns, the child ends with status 0 instead of 4 and the check fails.
    HV_EXPECT_EXIT_CAPTURED(
        {
          testing_child::start_run_state();
          for (int p : {10, 12, 15, 17}) hvrun().pos(p) = 'n';
          c.set(*this);
          MgcmfArgs a;
          a.pgdsim = true;
          std::string e(70, ' ');
          mgcmf(a, e);
          hv::end_process(0);
        },
        4, tag);  // an internal program error
    const auto cap = testing_child::read_captured(tag);
    // Both streams are searched, so the test does not depend on which one carries the stop's text.
    EXPECT_NE((cap.out + cap.err).find(c.text), std::string::npos) << c.text << "\n" << cap.out << cap.err;
  }
}

}  // namespace
}  // namespace hv
