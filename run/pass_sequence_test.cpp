// Two settings that a pass makes for the simulation: the Newton errors and
// their report, and the variables shown with complementarities.
#include "run/pass_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "cmf/run_settings.h"
#include "core/testing_child.h"
#include "model/engine_arrays.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "run/main_program.h"
#include "run/run_loops.h"
#include "run/setup_sequence.h"

namespace hv {
namespace {

using Reports = decltype(RunSettings::newtrptlog);

class PassSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    reset_run_loops();
    reset_main_program();
    reset_engine_counts();
    reset_run_settings();
    setup_state() = SetupState();
    // Variables: p (condensed, endogenous), $del_Newton (condensed,
    // shocked), b (backsolved), x (condensed, exogenous and not shocked).
    Mqmgcom1& m = mqmgcom1();
    m.numvc = 4;
    m.vcstat = {'c', 'c', 'b', 'c'};
    m.smnd.assign(4, '?');
    Dxinc1& d1 = dxinc1();
    d1.numcvc = 3;
    d1.shcomp = {0, 1, 0};
    dxinc1().endcmp = {2, 0, 0};
    std::string e(70, ' ');
    all_newterr(5, e);
    std::fill(dxinc5().newterr.v.begin(), dxinc5().newterr.v.end(), 7.0f);
  }
  static std::string smnd() { return std::string(mqmgcom1().smnd.begin(), mqmgcom1().smnd.end()); }
};

TEST_F(PassSettings, NewtonErrorsAndTheirReport) {
  struct Case {
    const char* name;
    std::function<void(RunLoops&, Reports&)> set;
    bool report;
    char shown;
  };
  const Case cases[] = {
      {"initial report, pass 1 of calculation 1", [](RunLoops&, auto&) {}, true, 'y'},
      {"initial report, a later pass", [](RunLoops& r, auto&) { r.kstepa = 2; }, false, 'n'},
      {"initial report, calculation 2", [](RunLoops& r, auto&) { r.kmstsl = 2; }, false, 'n'},
      {"initial report, subinterval 2", [](RunLoops& r, auto&) { r.ksint = 2; }, false, 'n'},
      {"subinterval report, subinterval 2",
       [](RunLoops& r, auto& n) {
         r.ksint = 2;
         n.rnwterrsubint = true;
       },
       true, 'y'},
      {"end report, last pass",
       [](RunLoops& r, auto& n) {
         r.kstepa = r.npassa = 3;
         n.rnwterrend = true;
       },
       true, 'y'},
      {"end report, before the last pass",
       [](RunLoops& r, auto& n) {
         r.kstepa = 2;
         r.npassa = 3;
         n.rnwterrend = true;
       },
       false, 'n'},
      {"every report",
       [](RunLoops& r, auto& n) {
         r.kstepa = 2;
         r.ksint = 3;
         n.rnwterrall = true;
       },
       true, 'y'},
      {"no report, Newton's method",
       [](RunLoops& r, auto&) {
         r.kstepa = 2;
         main_program().ondf.usenwt = true;
       },
       false, 'y'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    setup_state().delnewtl = true;
    setup_state().delnewti = 2;
    RunLoops& r = run_loops();
    r.kstepa = r.kmstsl = r.ksint = 1;
    r.npassa = 4;
    Reports& n = run_settings().newtrptlog;
    n = Reports();
    n.rnwterrinit = true;
    c.set(r, n);
    newton_errors_of_pass();
    EXPECT_EQ(r.newton_report, c.report);
    EXPECT_EQ(smnd(), std::string("?") + c.shown + "??");
    EXPECT_TRUE(std::all_of(dxinc5().newterr.v.begin(), dxinc5().newterr.v.end(), [](float x) { return x == 0.0f; }));
  }
  // The preliminary pass keeps the errors; a model without the Newton
  // variable changes nothing.
  SetUp();
  setup_state().delnewtl = true;
  setup_state().delnewti = 2;
  dxinc1().prelim = true;
  newton_errors_of_pass();
  EXPECT_EQ(dxinc5().newterr(1), 7.0f);
  EXPECT_EQ(smnd(), "?n??");
  SetUp();
  run_loops().newton_report = true;
  newton_errors_of_pass();
  EXPECT_EQ(dxinc5().newterr(1), 7.0f);
  EXPECT_EQ(smnd(), "????");
  EXPECT_TRUE(run_loops().newton_report);
}

TEST_F(PassSettings, ComplementarityShowFlags) {
  struct Case {
    const char* name;
    std::function<void(RunLoops&, RunSettings&)> set;
    bool shown;
  };
  const Case cases[] = {
      {"first pass of the run", [](RunLoops&, RunSettings&) {}, false},
      {"pass 1 of a later subinterval", [](RunLoops& r, RunSettings&) { r.fstpas = false; }, true},
      {"first pass, accurate run", [](RunLoops&, RunSettings& s) { s.cpdoac = true; }, true},
      {"first pass, accurate run skipped", [](RunLoops&, RunSettings& s) { s.cpdoac = s.cpskac = true; }, false},
      {"pass 2", [](RunLoops& r, RunSettings&) { r.fstpas = false; r.kstepa = 2; }, false},
      {"calculation 2", [](RunLoops& r, RunSettings&) { r.fstpas = false; r.kmstsl = 2; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    setup_state().pgdocp = true;
    RunLoops& r = run_loops();
    r.kstepa = r.kmstsl = 1;
    r.fstpas = true;
    r.todo_decided = true;
    c.set(r, run_settings());
    complementarity_show_flags();
    EXPECT_EQ(smnd(), c.shown ? "yynn" : "????");
    EXPECT_EQ(r.nsmvc, c.shown ? 3 : 0);
    EXPECT_EQ(r.todo_decided, !c.shown);
  }
  // Without complementarities nothing is shown here.
  SetUp();
  run_loops().kstepa = run_loops().kmstsl = 1;
  complementarity_show_flags();
  EXPECT_EQ(smnd(), "????");
}

}  // namespace
}  // namespace hv
