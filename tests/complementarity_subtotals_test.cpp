// The subtotals of a simulation with complementarities, through the run
// loops of the main program: the approximate run (subinterval 1) and the
// accurate run (subinterval 2) are chosen by the loops as in a run, each
// pass standing in for the simulation records how many subtotals it is
// given and whether the files of the subtotal solutions (PNS, ENS) are
// open. The accurate run always calculates the subtotals; the approximate
// run calculates them when "complementarity subtotals = approximate ;" (the
// default) says so, and none with "= accurate ;".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cmf/data_files.h"
#include "cmf/result_units.h"
#include "cmf/run_settings.h"
#include "core/output.h"
#include "core/state.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "model/engine_counts.h"
#include "model/pass_state.h"
#include "run/main_program.h"
#include "run/mslave.h"
#include "run/run_loops.h"
#include "run/run_loops_test_support.h"
#include "run/setup_sequence.h"
#include "sim/complementarity.h"
#include "sys/filetest_support.h"
#include "sys/oscmd.h"
#include "sys/switches.h"

namespace hv {
namespace {

namespace fs = std::filesystem;

// One pass as the loops gave it to the simulation.
struct Pass {
  std::int32_t ksint, kstep;
  bool approximate;
  std::int32_t nsubto;
  bool pnsop, ensop;
  bool operator==(const Pass&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Pass& p) {
  return o << "{s" << p.ksint << " k" << p.kstep << (p.approximate ? " approx" : " accurate") << " nsubto "
           << p.nsubto << " pns " << p.pnsop << " ens " << p.ensop << "}";
}

// A run that simulates one 2-step Euler calculation with two subtotals
// (three subtotal statements: the approximate solution is not one of
// them here), in two subintervals: the approximate run, then the accurate
// one. `on_approx`: "complementarity subtotals = approximate ;".
std::vector<Pass> complementarity_run(bool on_approx, std::string& terminal) {
  fresh_run_loop_records();
  reset_mgcppr();
  mgdebg().debg[181] = 1;  // switch 182: no report of the approximate run's progress
  dxinc1().pgdsim = true;

  SetupState& st = setup_state();
  st.plan.pgdoeq = true;
  st.pgdocp = true;
  st.nsubtoac = 2;
  dxinc5().nsubto = 2;
  MainProgram& mp = main_program();
  mp.opt.rcpu = false;
  mp.cmfargs.dolev = true;
  MgondfArgs& a = mp.ondf;
  a.nmstsl = 1;
  a.mstsl = {2, 0, 0};
  a.method = tf_fit("euler", 6);
  a.extrap = false;
  a.nsint = 2;
  RunSettings& rs = run_settings();
  rs.cpsubtotonapprox = on_approx;
  // The subtotal solutions' files, opened by the set-up.
  mglg1().pnsop = mglg1().ensop = true;

  std::vector<Pass> passes;
  RunLoopsHooks& h = run_loops_hooks();
  h.one_pass = [&passes] {
    const RunLoops& r = run_loops();
    passes.push_back(Pass{r.ksint, r.kstep, run_settings().cpdoap, dxinc5().nsubto, mglg1().pnsop, mglg1().ensop});
    return PassEnd::pass;
  };
  h.engine = [](std::string_view) {};
  std::string e(70, ' ');
  terminal = filetest::terminal_of([&] {
    run_loops().repmastservelapsed = false;
    settle_loop_counts(e);
    run_the_loops(e);
  });
  run_loops_hooks() = RunLoopsHooks();
  return passes;
}

class ComplementaritySubtotals : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(HV_BINARY_DIR) / "test-complementarity-subtotals";
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override { fs::current_path(old_); }
  fs::path dir_, old_;
};

TEST_F(ComplementaritySubtotals, CountedOnTheApproximateRunOnlyWhenAskedFor) {
  struct Case {
    const char* name;
    bool on_approx;
    std::vector<Pass> want;
  };
  const Case cases[] = {
      {"subtotals on the approximate run",
       true,
       {{1, 0, true, 2, true, true}, {1, 1, true, 2, true, true}, {1, 2, true, 2, true, true},
        {2, 1, false, 2, true, true}, {2, 2, false, 2, true, true}}},
      {"subtotals on the accurate run",
       false,
       {{1, 0, true, 0, false, false}, {1, 1, true, 0, false, false}, {1, 2, true, 0, false, false},
        {2, 1, false, 2, true, true}, {2, 2, false, 2, true, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string terminal;
    const std::vector<Pass> passes = complementarity_run(c.on_approx, terminal);
    EXPECT_EQ(passes, c.want) << terminal;
    EXPECT_NE(terminal.find("===> Beginning approximate complementarity run (2-step Euler)."), std::string::npos)
        << terminal;
  }
}

}  // namespace
}  // namespace hv
