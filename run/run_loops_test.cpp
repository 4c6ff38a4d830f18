// The choice of pass by the run loops, through their test seam: each pass
// the loops choose writes one line (subinterval, calculation, kstep,
// passes begun / planned, "P" preliminary, "X" extrapolation) after the
// message that opens it; the loops' own decisions (numbered passes,
// subintervals, a servant's skips, a master's stop files and "8260") run
// as in a run of a program that simulates, which trevo12 cannot reach.
#include "run/run_loops.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "cmf/data_files.h"
#include "cmf/run_settings.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "help/manual_refs.h"
#include "model/engine_counts.h"
#include "model/pass_state.h"
#include "run/main_program.h"
#include "run/mslave.h"
#include "run/run_end.h"
#include "run/run_loops_test_support.h"
#include "run/servant_launch.h"
#include "run/servant_names.h"
#include "run/setup_sequence.h"
#include "sim/accuracy_faces.h"
#include "sim/accuracy_figures.h"
#include "sim/shock_partition.h"
#include "sim/wkwens.h"
#include "sys/filetest_support.h"
#include "sys/oscmd.h"
#include "sys/switches.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

// The lines of the loops' own choices, without the blank lines.
std::string choices(const std::string& terminal) {
  std::istringstream in(terminal);
  std::string out, line;
  for (std::string line; std::getline(in, line);) {
    for (const char* key : {"--->", "+++>", "pass ", "servant", "Servant", "skip", "Euler", "engine "}) {
      if (line.find(key) != std::string::npos) {
        out += line + "\n";
        break;
      }
    }
  }
  return out;
}

// This program as servant 2 on `job`, its job file as a master's launcher
// writes it, doing calculation `kmstsl`.
void as_servant(const ServantJob& job, std::int32_t kmstsl, std::string& e) {
  masterslavefilenames("MGPROG", tf_fit("sim1.sl4", 512), e);
  fs::create_directories("sim1-ms2");
  write_servant_job_file(2, job, e);
  MslaveState& sl = mslave();
  sl.thisslavejobinfofile = sl.slavejobinfofile[1];
  sl.isslave = true;
  sl.thisslavekmstsl = kmstsl;
}

class RunLoopsChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    fresh();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(HV_BINARY_DIR) / "test-run-loops" / info->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  // The records of a run as after its set-up, the seam in place.
  void fresh() {
    fresh_run_loop_records();
    main_program().opt.rcpu = false;
    main_program().ondf.method = "euler ";
    RunLoopsHooks& h = run_loops_hooks();
    h.one_pass = [] {
      std::string e(70, ' ');
      write_pass_message(e);
      const RunLoops& r = run_loops();
      hv_to_out('t', 0, "pass s", std::to_string(r.ksint), " c", std::to_string(r.kmstsl), " k",
                std::to_string(r.kstep), " ", std::to_string(r.kstepa), "/", std::to_string(r.npassa),
                dxinc1().prelim ? " P" : "", r.isextp ? " X" : "");
      return PassEnd::pass;
    };
    h.launch = [](const ServantJob& j) { hv_to_out('t', 0, "engine launch s", std::to_string(j.ksint)); };
    h.engine = [](std::string_view routine) { hv_to_out('t', 0, "engine ", std::string(routine)); };
  }
  void TearDown() override {
    run_loops_hooks() = RunLoopsHooks();
    fs::current_path(old_);
  }
  // A program that simulates with `nmstsl` calculations of `mstsl` steps.
  static void simulating(std::int32_t nmstsl, std::array<std::int32_t, 3> mstsl, const char* method) {
    setup_state().plan.pgdoeq = true;
    dxinc1().pgdsim = true;
    MgondfArgs& a = main_program().ondf;
    a.nmstsl = nmstsl;
    a.mstsl = mstsl;
    a.method = tf_fit(method, 6);
    a.extrap = nmstsl != 1;
  }
  std::string loops() {
    return choices(filetest::terminal_of([&] {
      run_loops().repmastservelapsed = false;
      settle_loop_counts(e_);
      run_the_loops(e_);
    }));
  }
  fs::path dir_, old_;
  std::string e_ = std::string(70, ' ');
};

TEST_F(RunLoopsChoice, PassesOfEachKindOfRun) {
  struct Case {
    const char* name;
    std::function<void()> set;
    const char* want;
  };
  const Case cases[] = {
      {"cannot simulate", [] {},
       "  --->  Beginning the preliminary pass (aimed at sets and subsets).\n pass s1 c1 k0 0/1 P\n"
       "  --->  Beginning the reads, formulas (etc).\n pass s1 c1 k1 1/1\n"},
      {"gragg 2, 4, 6 and the extrapolation",
       [] { simulating(3, {2, 4, 6}, "gragg"); },
       "  --->  Beginning the preliminary pass (aimed at sets and subsets).\n pass s1 c1 k0 0/3 P\n"
       "  --->  Beginning pass number 1 of 3-pass calculation.\n pass s1 c1 k1 1/3\n"
       "  --->  Beginning pass number 2 of 3-pass calculation.\n pass s1 c1 k2 2/3\n"
       "  --->  Beginning pass number 3 of 3-pass calculation.\n pass s1 c1 k3 3/3\n engine MGCSHS\n"
       "  --->  Beginning pass number 1 of 5-pass calculation.\n pass s1 c2 k1 1/5\n"
       "  --->  Beginning pass number 2 of 5-pass calculation.\n pass s1 c2 k2 2/5\n"
       "  --->  Beginning pass number 3 of 5-pass calculation.\n pass s1 c2 k3 3/5\n"
       "  --->  Beginning pass number 4 of 5-pass calculation.\n pass s1 c2 k4 4/5\n"
       "  --->  Beginning pass number 5 of 5-pass calculation.\n pass s1 c2 k5 5/5\n engine MGCSHS\n"
       "  --->  Beginning pass number 1 of 7-pass calculation.\n pass s1 c3 k1 1/7\n"
       "  --->  Beginning pass number 2 of 7-pass calculation.\n pass s1 c3 k2 2/7\n"
       "  --->  Beginning pass number 3 of 7-pass calculation.\n pass s1 c3 k3 3/7\n"
       "  --->  Beginning pass number 4 of 7-pass calculation.\n pass s1 c3 k4 4/7\n"
       "  --->  Beginning pass number 5 of 7-pass calculation.\n pass s1 c3 k5 5/7\n"
       "  --->  Beginning pass number 6 of 7-pass calculation.\n pass s1 c3 k6 6/7\n"
       "  --->  Beginning pass number 7 of 7-pass calculation.\n pass s1 c3 k7 7/7\n engine MGCSHS\n"
       " pass s1 c4 k1 1/1 X\n"},
      {"three subintervals of one calculation of two Euler steps, one after the other",
       [] {
         simulating(1, {2, 0, 0}, "euler");
         main_program().ondf.nsint = 3;
       },
       "  +++>  Beginning subinterval number 1.\n"
       "  --->  Beginning the preliminary pass (aimed at sets and subsets).\n pass s1 c1 k0 0/2 P\n"
       "  --->  Beginning pass number 1 of 2-pass calculation, subinterval 1.\n pass s1 c1 k1 1/2\n"
       "  --->  Beginning pass number 2 of 2-pass calculation, subinterval 1.\n pass s1 c1 k2 2/2\n engine MGCSHS\n"
       " pass s1 c2 k1 1/1\n engine MGCSHS\n"
       "  +++>  Beginning subinterval number 2.\n"
       "  --->  Beginning pass number 1 of 2-pass calculation, subinterval 2.\n pass s2 c1 k1 1/2\n"
       "  --->  Beginning pass number 2 of 2-pass calculation, subinterval 2.\n pass s2 c1 k2 2/2\n engine MGCSHS\n"
       " pass s2 c2 k1 1/1\n engine MGCSHS\n"
       "  +++>  Beginning subinterval number 3.\n"
       "  --->  Beginning pass number 1 of 2-pass calculation, subinterval 3.\n pass s3 c1 k1 1/2\n"
       "  --->  Beginning pass number 2 of 2-pass calculation, subinterval 3.\n pass s3 c1 k2 2/2\n engine MGCSHS\n"
       " pass s3 c2 k1 1/1\n engine MGCSHS\n"},
      {"Newton's method names the Euler step",
       [] {
         simulating(1, {1, 0, 0}, "euler");
         main_program().ondf.usenwt = true;
         dxinc1().dopre = false;
       },
       "  --->  Beginning pass number 1 of 1-pass calculation.\n  [This is actual Euler step number 1.]\n"
       " pass s1 c1 k1 1/1\n engine MGCSHS\n pass s1 c2 k1 1/1\n engine MGCSHS\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    c.set();
    EXPECT_EQ(loops(), c.want);
  }
}

// Each pass finds where it stands in the settings of the shocks of a step.
TEST_F(RunLoopsChoice, EachPassFindsItsPositionForTheShocks) {
  simulating(2, {2, 4, 0}, "gragg");
  setup_state().meth0 = "gragg ";
  run_loops().newtan = 'c';
  run_loops_hooks().one_pass = [] {
    const StepShockSettings& s = step_shock_settings();
    const StepPosition& p = s.pos;
    hv_to_out('t', 0, "pass k", std::to_string(p.kstep), " ", std::to_string(p.kstepa), " n", std::to_string(p.nstep),
              " c", std::to_string(p.kmstsl), "/", std::to_string(p.nmstsl), " s", std::to_string(p.ksint), "/",
              std::to_string(p.nsint), " ", std::to_string(p.mstsl[1]), " ", std::string(tf_trim(s.meth0)), " ",
              std::string(1, s.newtan));
    return PassEnd::pass;
  };
  EXPECT_EQ(loops(),
            " pass k0 0 n2 c1/2 s1/1 4 gragg c\n pass k1 1 n2 c1/2 s1/1 4 gragg c\n"
            " pass k2 2 n2 c1/2 s1/1 4 gragg c\n pass k3 3 n2 c1/2 s1/1 4 gragg c\n engine MGCSHS\n"
            " pass k1 1 n4 c2/2 s1/1 4 gragg c\n pass k2 2 n4 c2/2 s1/1 4 gragg c\n"
            " pass k3 3 n4 c2/2 s1/1 4 gragg c\n pass k4 4 n4 c2/2 s1/1 4 gragg c\n"
            " pass k5 5 n4 c2/2 s1/1 4 gragg c\n engine MGCSHS\n pass k1 1 n4 c3/2 s1/1 4 gragg c\n");
}

TEST_F(RunLoopsChoice, AServantSkipsWhatIsNotItsOwn) {
  // Subinterval 2.
  as_servant(ServantJob{2, 2, 0.5, 0.5, 1.0, false}, 2, e_);
  simulating(1, {2, 0, 0}, "euler");
  main_program().ondf.nsint = 2;
  EXPECT_EQ(loops(),
            " Is a servant but will do preliminary pass\n    and then skip rest of subinterval number 1.\n"
            "  --->  Beginning the preliminary pass (aimed at sets and subsets).\n pass s1 c1 k0 0/2 P\n"
            " Is a servant, only doing subinterval number 2.\n  So are skipping rest of subinterval number 1.\n"
            "  +++>  Beginning subinterval number 2.\n"
            " pass s2 c2 k1 1/1\n engine MGCSHS\n engine MGWSLO\n");
  EXPECT_EQ(run_loops().sitot, 1.0);
}

TEST_F(RunLoopsChoice, AServantsStopFileEndsTheMastersPassAt8260) {
  masterslavefilenames("MGPROG", tf_fit("sim1.sl4", 512), e_);
  fs::create_directory("sim1-ms2");
  filetest::put("sim1-ms2/master-stop", "outrange\n");
  MslaveState& sl = mslave();
  sl.ismaster = true;
  sl.dokmstslbyslave[1] = sl.doingkmstslbyslave[1] = true;
  simulating(2, {2, 2, 0}, "euler");
  main_program().ondf.autacc = true;
  // The stop file is found before the preliminary pass, which therefore
  // does not run; the master skips calculation 2, which its servant does,
  // and takes the servant's output in the last calculation.
  EXPECT_EQ(loops(),
            "  +++>  Beginning subinterval number 1.\n"
            "  %% Servant running KMSTSL=2 has encountered \n"
            " engine launch s1\n"
            "  --->  Beginning pass number 1 of 2-pass calculation.\n pass s1 c1 k1 1/2\n"
            "  --->  Beginning pass number 2 of 2-pass calculation.\n pass s1 c1 k2 2/2\n engine MGCSHS\n"
            " engine MGRSLO\n pass s1 c3 k1 1/1 X\n");
}

// The stops of the run loops, and the extra pass of debug switch 161 that
// gets updated coefficient values from the solution: the lines the loops
// write, in order, and the exit status.
TEST_F(RunLoopsChoice, StopsAndTheExtraPassForUpdatedValues) {
  struct Case {
    const char* name;
    std::function<void(std::string& e)> set;
    int status;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"SSL with two subintervals",
       [](std::string&) {
         simulating(2, {2, 2, 0}, "euler");
         main_program().ondf.nsint = 2;
         main_program().cmfargs.tssl = 'a';
       },
       1,
       {"  %% Options SSL and SUP are not   allowed when you have more than one subinterval.",
        " (E-SSL/SUP incompatible with more than one subinterval)"}},
      {"a VoduRar job wanting neither pass 1 nor pass 3",
       [](std::string&) {
         psimmod1().vodurarjob = true;
         run_loops().dovodurarpass1 = run_loops().dovodurarpass3 = false;
       },
       kExitInternalError, {" (E-Unexpected DoVodurar values)"}},
      {"a servant past its own calculation",
       [](std::string& e) {
         as_servant(ServantJob{1, 1, 0.0, 1.0, 1.0, false}, 0, e);
         mslave().thisslavefinishedfile = tf_fit("servant-finished", 512);
         dxinc1().dopre = false;
         simulating(2, {1, 1, 0}, "euler");
       },
       kExitInternalError, {" (E-Should not get here with servant program)"}},
      {"a master told to go on elsewhere",
       [](std::string&) {
         mslave().ismaster = true;
         simulating(2, {1, 1, 0}, "euler");
         main_program().ondf.autacc = true;
         run_loops_hooks().master_watch = [](MasterStopOutputs& out) {
           out.mastermuststop = true;
           out.masterjumpsto = tf_fit("9999", 10);
         };
       },
       kExitInternalError, {" (E-Unexpected MasterJumpsTo:9999)"}},
      {"debug switch 161",
       [](std::string&) { mgdebg().at(161) = 1; },
       0,
       {"  --->  Beginning the preliminary pass (aimed at sets and subsets).", " pass s1 c1 k0 0/1 P",
        "  --->  Beginning the reads, formulas (etc).", " pass s1 c1 k1 1/1",
        "  [Doing extra pass to get updated coefficient values", "    from this solution.]",
        "  --->  Beginning the reads, formulas (etc).", " pass s1 c1 k2 2/1",
        "  (The program has completed without error.)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A child begins the test afresh in a new folder of the same name.
    fs::current_path(dir_);
    fresh();
    c.set(e_);
    const std::string tag = "case" + std::to_string(&c - cases);
    HV_EXPECT_EXIT_CAPTURED(
        {
          run_loops().repmastservelapsed = false;
          settle_loop_counts(e_);
          run_the_loops(e_);
          tf_set_message(e_, "");
          hvstop(e_);
        },
        c.status, tag);
    const std::string out = testing_child::read_captured(tag).out;
    std::size_t at = 0;
    for (const std::string& l : c.lines) {
      const std::size_t p = out.find("\n" + l + "\n", at);
      ASSERT_NE(p, std::string::npos) << l << "\n" << out;
      at = p + 1;
    }
    // The extra pass is made once.
    EXPECT_EQ(out.find("[Doing extra pass", out.find("[Doing extra pass") + 1), std::string::npos) << out;
  }
}

// A servant told to stop by its master (its stop file, tested with debug
// switch 142) skips all of the end of the run up to the check of
// structural singularity, the total CPU line too; one that finishes its
// calculation reports the CPU first.
TEST_F(RunLoopsChoice, AServantToldToStopGoesStraightToTheSingularityCheck) {
  const bool told_cases[] = {true, false};
  for (const bool told : told_cases) {
    SCOPED_TRACE(told ? "told to stop" : "not told");
    fs::current_path(dir_);
    fresh();
    as_servant(ServantJob{1, 1, 0.0, 1.0, 1.0, false}, 2, e_);
    MslaveState& sl = mslave();
    sl.thisslave_slavestopfile = tf_fit((dir_ / "servant-stop").string(), 512);
    sl.thisslavefinishedfile = tf_fit((dir_ / "servant-finished").string(), 512);
    fs::remove(dir_ / "servant-stop");
    if (told) filetest::put((dir_ / "servant-stop").string(), "slave-stop\n");
    mgdebg().at(142) = 1;
    simulating(2, {1, 1, 0}, "euler");
    main_program().opt.rcpu = true;
    run_loops().orsng = true;
    const std::string tag = told ? "told" : "finished";
    HV_EXPECT_EXIT_CAPTURED(
        {
          testing_child::stdin_from("\n\n\n\n");
          run_loops().repmastservelapsed = false;
          settle_loop_counts(e_);
          run_the_loops(e_);
          mg_run_end(e_);
        },
        1, tag);
    const std::string out = testing_child::read_captured(tag).out;
    const std::size_t cpu = out.find("\n  [Total CPU is ");
    const std::size_t lhs = out.find("\n  %% LHS Matrix was structurally singular and have\n");
    ASSERT_NE(lhs, std::string::npos) << out;
    EXPECT_NE(out.find("\n (E-LHS Structurally Singular)\n"), std::string::npos) << out;
    if (told) {
      EXPECT_NE(out.find(" [Servant running KMSTSL=2 has been told to stop by the master program.]"),
                std::string::npos)
          << out;
      EXPECT_EQ(cpu, std::string::npos) << out;
      EXPECT_EQ(out.find("engine MGWSLO"), std::string::npos) << out;
    } else {
      EXPECT_NE(out.find("engine MGWSLO"), std::string::npos) << out;
      ASSERT_NE(cpu, std::string::npos) << out;
      EXPECT_LT(cpu, lhs);
    }
  }
}

// The accuracy of extrapolated subintervals. The engine stand-in plays the
// extrapolation of each subinterval begun: it counts `n` results at each of
// the accurate figures its row gives for the variables and the data and,
// with automatic accuracy, accepts the subinterval or not as the accuracy
// routines would, moving the subinterval fractions; a numbered pass may
// raise not-satisfied warnings.
class RunLoopsAccuracy : public RunLoopsChoice {
 protected:
  struct Subinterval {
    std::int32_t vfig, dfig;  // figures of every variable result, data result
    bool accept = true;
    std::int32_t warnings = 0;
  };
  // Three Euler calculations of 1, 2 and 3 steps and the extrapolation, in
  // `nsint` subintervals; `doud` the run updates data.
  void prepare(std::int32_t nsint, bool autacc, bool doud) {
    fresh();
    simulating(3, {1, 2, 3}, "euler");
    MgondfArgs& a = main_program().ondf;
    a.nsint = nsint;
    a.autacc = autacc;
    setup_state().plan.doud = doud;
    wkwens() = Wkwens();
    reset_accuracy_figures();
    run_loops_hooks().engine = [](std::string_view) {};
    run_loops_hooks().one_pass = [this] {
      RunLoops& r = run_loops();
      const Subinterval& s = plan_.at(static_cast<std::size_t>(r.ksinta - 1));
      if (r.kmstsl == 1 && r.kstep == 1) wkwens().nwens += s.warnings;
      if (!r.isextp) return PassEnd::pass;
      for (int i = 0; i < 10; ++i) {
        add_accurate_figures(FigureKind::variable, s.vfig);
        add_accurate_figures(FigureKind::data, s.dfig);
      }
      if (main_program().ondf.autacc) {
        if (!s.accept) {
          r.contsi = false;
          r.silen /= 2.0;
        } else {
          r.sidone += r.silen;
        }
        r.sitot = r.sidone + r.silen;
      }
      return PassEnd::pass;
    };
  }
  void loops_only() {
    run_loops().repmastservelapsed = false;
    settle_loop_counts(e_);
    run_the_loops(e_);
  }
  std::string run() {
    return filetest::terminal_of([&] { loops_only(); });
  }
  static std::string begun(std::int32_t ksint) {
    return " \n  +++>  Beginning subinterval number " + std::to_string(ksint) + ".\n";
  }
  static std::string faces(std::int32_t v, std::int32_t d) {
    std::string out = " \n  Variable accuracy \"face\" number is " + std::to_string(v) + " (out of 10).\n";
    if (d >= 0) out += "  Data accuracy \"face\" number is " + std::to_string(d) + " (out of 10).\n";
    return out + " \n  \n";
  }
  std::vector<Subinterval> plan_;
};

TEST_F(RunLoopsAccuracy, FacesFollowEachSubintervalAndTheWholeSimulation) {
  struct Case {
    const char* name;
    bool doud;
    std::vector<Subinterval> plan;
    std::string want;
  };
  const Case cases[] = {
      // Figures 5 then 6 for the variables, 6 then 4 for the data: the
      // whole simulation scores 55 and 50.
      {"updated data", true, {{5, 6}, {6, 4}},
       begun(1) + faces(6, 10) + begun(2) + faces(10, 5) + faces(8, 6)},
      {"no updated data", false, {{5, 6}, {6, 4}}, begun(1) + faces(6, -1) + begun(2) + faces(10, -1) + faces(8, -1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prepare(2, false, c.doud);
    plan_ = c.plan;
    EXPECT_EQ(run(), c.want);
    EXPECT_FALSE(run_loops().programaccuracytoolow);
  }
}

TEST_F(RunLoopsAccuracy, LowAccuracyStopsBeforeTheLastSubintervalAndFinishesAtIt) {
  const std::string low =
      " \n  %%WARNING. Accuracy is too low - see the\n     latest \"face\" number(s) and the\n   accuracy summaries "
      "just above.\n Since this is the last subinterval, will continue to the end\n   to complete all files, but will "
      "then end with a fatal error.\n  \n";
  // Subinterval 1 of 2 at 3 figures: the run stops there.
  prepare(2, false, true);
  plan_ = {{3, 6}, {6, 6}};
  HV_EXPECT_EXIT_CAPTURED(loops_only(), 1, "first");
  const std::string out = testing_child::read_captured("first").out;
  const std::string want = begun(1) + faces(3, 10) +
                           " \n  %% Stopping because accuracy is too low.\n   Check the latest \"face\" number(s) and "
                           "the\n   accuracy summaries just above.\n";
  EXPECT_EQ(out.substr(0, want.size()), want);
  EXPECT_NE(out.find("E-Accuracy too low"), std::string::npos) << out;
  EXPECT_EQ(out.find("subinterval number 2"), std::string::npos) << out;

  // At subinterval 2 of 2 it goes on to the end of the run, though the
  // whole simulation's face (4.5 figures) is not low.
  prepare(2, false, true);
  plan_ = {{6, 6}, {3, 6}};
  EXPECT_EQ(run(), begun(1) + faces(10, 10) + begun(2) + faces(3, 10) + low + faces(5, 10));
  EXPECT_TRUE(run_loops().programaccuracytoolow);
}

TEST_F(RunLoopsAccuracy, ARedoneSubintervalCountsNeitherItsFiguresNorItsWarnings) {
  // Automatic accuracy: subinterval 1 is redone at half length (no faces
  // for the one not accepted), then kept; subinterval 2 covers the other
  // half.
  prepare(1, true, true);
  plan_ = {{0, 0, false, 3}, {6, 5, true, 2}, {6, 5, true, 1}};
  EXPECT_EQ(run(), begun(1) + begun(1) + faces(10, 6) + begun(2) + faces(10, 6) + faces(10, 6));
  const RunLoops& r = run_loops();
  EXPECT_EQ(r.ksinta, 3);
  EXPECT_EQ(r.nsint, 2);
  EXPECT_EQ(wkwens().nwens, 6);
  EXPECT_EQ(wkwens().nwensalloksubint, 3);
  EXPECT_EQ(accuracy_figures().vnpfig, (AccuracyFigures::Histogram{0, 0, 0, 0, 0, 0, 20}));
  EXPECT_FALSE(r.programaccuracytoolow);

  // The end of the run sums the warnings up with the kept count.
  prepare(1, true, true);
  main_program().opt.wrnens = true;
  HV_EXPECT_EXIT_CAPTURED(
      {
        loops_only();
        mg_run_end(e_);
      },
      0, "end");
  const std::string out = testing_child::read_captured("end").out;
  std::string e(70, ' ');
  const std::string want =
      " \n  %%WARNING. There have been 3 warnings about\n    equations not being satisfied very accurately in\n"
      "    subintervals which were not redone.\n \n  There were also 3 such warnings in subintervals which\n"
      "   were redone. You can ignore warnings in these\n   redone subintervals since redone subintervals do not "
      "affect the solution.\n  %\\\n \n  The more of these not satisfied warnings there are,\n    the more likely it is "
      "that the solution is not valid,\n   indeed that one or more of the LHS matrices is not really invertible.\n" +
      filetest::terminal_of([&] { manreftt("hvd3.12.6.1", "[See Section 12.6.1 of HVD-3.]", e); }) +
      " \n  (The program has completed without error.)\n";
  EXPECT_NE(out.find(want), std::string::npos) << out;
}

}  // namespace
}  // namespace hv
