// The memory of a simulation: element totals, their report lines, the
// work positions of variables and updated coefficients, and the stops on
// inconsistent tables.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "model/coef_tables.h"
#include "model/model_state_test_support.h"
#include "model/mqmgcom1.h"
#include "model/render_test_support.h"
#include "model/set_tables.h"
#include "model/sim_memory.h"
#include "model/var_tables.h"
#include "sys/switch_getters.h"
#include "sys/switches.h"

namespace hv {
namespace {

using IV = std::vector<std::int32_t>;

// Sets A (3), B (4), D (181), R (65536).
enum : std::int32_t { A = 1, B, D, R };

// Coefficients: 1 real over (A, B) and 2 integer over A, both needed in
// the simulation, 3 string-valued needed too, 4 real over D and 5 real
// over A updated. Variables x (c, over A and B), y (b, over B), z (o, over
// A) and w (B, over A).
class SimMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    model_state::start_switched_run(e_);
    model_state::reset_model_tables();
    mgdebg() = Mgdebg();
    hvsprn("MGPROG", e_);
    Mqmgcom1& m = mqmgcom1();
    allst("p", 4, e_);
    m.numst = 4;
    m.ssz = {3, 4, 181, 65536};
    allcs(8, e_);
    allvc(8, e_);
    coef('r', 'y', 'n', {A, B});
    coef('i', 'y', 'n', {A});
    coef('s', 'y', 'n', {A});
    coef('r', 'n', 'y', {D});
    coef('r', 'n', 'y', {A});
    variable('c', {A, B});
    variable('b', {B});
    variable('o', {A});
    variable('B', {A});
  }

 public:
  std::int32_t coef(char tp, char smch, char updated, const IV& sets, char vodurar = 'n') {
    Mqmgcom1& m = mqmgcom1();
    const auto c = static_cast<std::size_t>(m.numcs++);
    m.csnam[c] = tf_fit("C" + std::to_string(c + 1), 12);
    m.cstp[c] = tp;
    m.cschlen[c] = 2;
    m.cssmch[c] = smch;
    m.csiufm[c] = updated;
    m.csvodurar[c] = vodurar;
    m.dwkpos[c] = -5;
    m.csnind[c] = static_cast<std::int32_t>(sets.size());
    m.csstnp[c] = static_cast<std::int32_t>(m.csstn.size()) + 1;
    for (std::int32_t s : sets) m.csstn.push_back(s);
    return m.numcs;
  }
  void variable(char status, const IV& sets) {
    Mqmgcom1& m = mqmgcom1();
    const auto v = static_cast<std::size_t>(m.numvc++);
    m.vcnam[v] = tf_fit("v" + std::to_string(v + 1), 15);
    m.vcstat[v] = status;
    m.vcwkst[v] = -5;
    m.vcnind[v] = static_cast<std::int32_t>(sets.size());
    m.vcstnp[v] = static_cast<std::int32_t>(m.vcstn.size()) + 1;
    for (std::int32_t s : sets) m.vcstn.push_back(s);
  }
  std::string e_ = std::string(70, ' ');
};

TEST_F(SimMemory, TotalsReportLinesAndWorkPositions) {
  mgdebg().at(97) = 1;
  SimMemorySizes sz;
  std::string terminal, report;
  {
    rendertest::Destinations d;
    hvsrpt(true, rendertest::kFileUnit, e_);
    mgapr3("mg", true, true, true, false, 10, sz, e_);
    terminal = d.terminal();
    report = d.file();
    hvsrpt(false, 0, e_);
  }
  EXPECT_EQ(terminal, "  DRCMEM=12, DICMEM=3\n  DUCMEMI8=184, XSMRESI8=19\n  TMEM=218\n");
  EXPECT_EQ(report, "TPRCM = 12\nTPICM = 3\nTPUCM = 184\nXSMRES = 19\nTMEM = 218\n");
  EXPECT_EQ(sz.ucmem, 184);
  EXPECT_EQ(sz.smres, 19);
  EXPECT_EQ(sz.cbcomp, 16);
  EXPECT_EQ(sz.rowsplusb, 14);
  EXPECT_EQ(sz.largestuc, 181);
  const Mqmgcom1& m = mqmgcom1();
  EXPECT_EQ(IV(m.vcwkst.begin(), m.vcwkst.begin() + 5), (IV{1, 13, 0, 17, 20}));
  // 181 values fill 3 records of 180.
  EXPECT_EQ(std::vector<std::int64_t>(m.dwkpos.begin(), m.dwkpos.begin() + 5),
            (std::vector<std::int64_t>{0, 0, 0, 1, 4}));
}

TEST_F(SimMemory, WhatIsLeftUndoneWithoutSimulationOrRunTimeSizes) {
  mgdebg().at(97) = 1;
  SimMemorySizes sz{1, 1, 1, 1, 1};
  EXPECT_EQ(filetest::terminal_of([&] { mgapr3("mg", true, true, false, false, 10, sz, e_); }), "");
  EXPECT_EQ(sz.ucmem + sz.smres + sz.cbcomp + sz.rowsplusb + sz.largestuc, 0);
  mgdebg().at(97) = 0;
  // A generated program whose coefficient sizes are not settled at run
  // time: totals, but no positions, whether or not the pass was done.
  mgapr3("mg", false, false, true, false, 10, sz, e_);
  EXPECT_EQ(sz.ucmem, 184);
  EXPECT_EQ(sz.cbcomp, 0);
  EXPECT_EQ(mqmgcom1().vcwkst[0], -5);
  EXPECT_EQ(mqmgcom1().dwkpos[3], -5);
}

// Each case: a change that makes the tables or the call inconsistent, the
// caller word, and the internal stop it meets.
TEST_F(SimMemory, InconsistenciesAreInternalErrors) {
  struct Case {
    const char* tag;
    std::function<void(SimMemory&)> change;
    const char* caller;
    bool didpre, ucshm;
    const char* stop;
  };
  const Case cases[] = {
      {"type", [](SimMemory& t) { t.coef('x', 'y', 'n', {A}); }, "mg", true, false, "E-Unexpected CSTP: x"},
      {"ucshm", [](SimMemory&) {}, "mg", true, true, "E-Expect UCSHM to be false"},
      {"prname", [](SimMemory&) {}, "dx", true, false, "E-Unexpected PRNAME MGPROG"},
      {"didpre", [](SimMemory&) {}, "mg", false, false, "E-Expect DIDPRE to be true here"},
      {"vodurar-updated", [](SimMemory& t) { t.coef('r', 'n', 'y', {A}, 'y'); }, "mg", true, false,
       "E-Expect TPUCMI8=XUCMEM"},
      // 65536 x 65536 results have no 4-byte work positions.
      {"positions",
       [](SimMemory& t) {
         std::string e(70, ' ');
         hvsprn("DORPAX", e);
         t.variable('B', {R, R});
       },
       "dx", true, false, "E-Work arrays too large at variable v5"},
  };
  for (const Case& c : cases) {
    SetUp();
    c.change(*this);
    SimMemorySizes sz;
    HV_EXPECT_EXIT_CAPTURED(mgapr3(c.caller, c.didpre, true, true, c.ucshm, 10, sz, e_), 4, c.tag);
    EXPECT_NE(testing_child::read_captured(c.tag).out.find(c.stop), std::string::npos) << c.tag;
  }
}

}  // namespace
}  // namespace hv
