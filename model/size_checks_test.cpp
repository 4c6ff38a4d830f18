// Coefficient totals, string-store places and the mapping-value store as
// the preliminary and VoduRar passes size them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/testing_child.h"
#include "cmf/data_files.h"
#include "core/textfield.h"
#include "model/coef_tables.h"
#include "model/mapping_tables.h"
#include "model/mgbas1.h"
#include "model/model_state_test_support.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/set_tables.h"
#include "model/size_checks.h"
#include "model/statement_groups.h"
#include "model/string_store.h"
#include "model/subset_map_store.h"

namespace hv {
namespace {

using IV = std::vector<std::int32_t>;

std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// Sets A (3), B (4), P (2) and Q (50000); one subset; the mapping tables
// and their values store as set-up leaves them.
class SizeChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    model_state::start_switched_run(e_);
    model_state::reset_model_tables();
    reset_coef_element_totals();
    reset_string_stores();
    psimmod1() = Psimmod1();
    mgrun1().fstpas = false;
    Mqmgcom1& m = mqmgcom1();
    allst("p", 4, e_);
    m.numst = 4;
    m.ssz = {3, 4, 2, 50000};
    allss("p", 1, e_);
    m.numss = 1;
    dxinc6().nssmp = 7;
    allcs(8, e_);
    allig(4, e_);
    mgallmf("p", 3, e_);
    mgallmfval("p", 1, e_);
    mgbas1().ismgprog = true;
  }
  std::int32_t coef(const IV& sets, char tp, char vodurar = 'n', std::int32_t chlen = 0) {
    Mqmgcom1& m = mqmgcom1();
    const auto c = static_cast<std::size_t>(m.numcs++);
    m.csnam[c] = tf_fit("C" + std::to_string(c + 1), 12);
    m.cstp[c] = tp;
    m.cschlen[c] = chlen;
    m.csvodurar[c] = vodurar;
    m.csnind[c] = static_cast<std::int32_t>(sets.size());
    m.csstnp[c] = static_cast<std::int32_t>(m.csstn.size()) + 1;
    for (std::int32_t s : sets) m.csstn.push_back(s);
    return m.numcs;
  }
  // A set mapping over `domain` needed by `who`, and its statement group.
  void mapping(std::int32_t domain, char who, char vodurar) {
    Mqmgcom1& m = mqmgcom1();
    const auto mf = static_cast<std::size_t>(m.nummf++);
    m.mfdomain[mf] = domain;
    m.mfcodomain[mf] = 1;
    m.mfneededformgordx[mf] = who;
    const auto g = static_cast<std::size_t>(m.numig++);
    m.igtp[g] = "mf";
    m.igtbn[g] = m.nummf;
    m.igvodurar[g] = vodurar;
  }
  std::string e_ = std::string(70, ' ');
};

TEST_F(SizeChecks, TotalsByTypeAndStringPlacesInCoefficientOrder) {
  Mqmgcom1& m = mqmgcom1();
  const std::int32_t r = coef({1, 2}, 'r');
  coef({1}, 'i');
  const std::int32_t s1 = coef({1}, 's', 'n', 4);
  coef({2}, 'r', 'y');
  const std::int32_t s2 = coef({3}, 's', 'n', 6);
  const std::int32_t sv = coef({3}, 's', 'y', 5);
  bool didpre = false;
  mgapr1(true, didpre, e_);
  EXPECT_TRUE(didpre);
  const CoefElementTotals& t = coef_element_totals();
  EXPECT_EQ(t.tprcm, 12);
  EXPECT_EQ(t.tprcmdouble, 12.0);
  EXPECT_EQ(t.tpicm, 3);
  EXPECT_EQ(t.tpicmdouble, 3.0);
  EXPECT_EQ(m.cschwkst[at(s1)], 1);
  EXPECT_EQ(m.cschwkst[at(s2)], 13);
  EXPECT_EQ(string_stores().main.tp, 24);
  EXPECT_EQ(m.csdim[at7(m.mmncs, r, 2)], 4);
  // The last subset map is closed.
  EXPECT_EQ(m.ssmpst[1], 8);
  // No mappings: one value, -1, and nothing left for the first pass.
  EXPECT_EQ(m.mfvaluesarray, IV{-1});
  EXPECT_EQ(m.topmfvaluesarray, 0);
  EXPECT_TRUE(m.mfalldonefstpas);

  // The VoduRar coefficients in a VoduRar pass; the ordinary totals stay.
  mgapr1(false, didpre, e_);
  EXPECT_EQ(t.tprcmps, 4);
  EXPECT_EQ(t.tpicmps, 0);
  EXPECT_EQ(string_stores().ps.tp, 10);
  EXPECT_EQ(m.cschwkst[at(sv)], 1);
  EXPECT_EQ(t.tprcm, 12);
  EXPECT_EQ(string_stores().main.tp, 24);
}

TEST_F(SizeChecks, MappingValueRoomByProgramKind) {
  Mqmgcom1& m = mqmgcom1();
  mapping(1, kMappingForModelProgram, 'n');  // 3
  mapping(2, kMappingForInterpreter, 'n');   // 4
  mapping(3, kMappingForModelProgram, 'y');  // 2, VoduRar
  m.mfskippos[1] = 5;
  bool didpre = false;
  mgapr1(true, didpre, e_);
  EXPECT_EQ(m.mfvaluesarray, IV(3, -1));
  EXPECT_EQ(m.mfskippos, IV(3, -1));
  EXPECT_FALSE(m.mfalldonefstpas);

  // The first VoduRar pass adds the VoduRar mappings, keeping the values.
  m.mfvaluesarray[0] = 7;
  m.topmfvaluesarray = 1;
  mgapr1(false, didpre, e_);
  EXPECT_EQ(m.mfvaluesarray, (IV{7, -1, -1})) << "not in the first VoduRar pass";
  psimmod1().vodurarpass1 = true;
  mgapr1(false, didpre, e_);
  EXPECT_EQ(m.mfvaluesarray, (IV{7, -1, -1, -1, -1}));

  // The interpreter's own mappings; one value when the index values
  // became sums.
  psimmod1().vodurarpass1 = false;
  mgbas1().ismgprog = false;
  mgbas1().isdorpax = true;
  mgapr1(true, didpre, e_);
  EXPECT_EQ(m.mfvaluesarray, IV(4, -1));
  m.haveconvertediinstosums = true;
  mgapr1(true, didpre, e_);
  EXPECT_EQ(m.mfvaluesarray, IV{-1});
}

TEST_F(SizeChecks, InterpreterWarnsOfLargeStoresAndGoesOn) {
  mgbas1().ismgprog = false;
  mgbas1().isdorpax = true;
  coef({4, 4}, 'r');  // 2,500,000,000 reals
  coef({1}, 'r');
  const std::string out = filetest::terminal_of([&] {
    bool didpre = false;
    mgapr1(true, didpre, e_);
  });
  // The explanation, the manual reference and the warning line, after
  // each coefficient while the total stays over.
  const auto lines = testing_child::split_lines(out);
  ASSERT_GT(lines.size(), 3u) << out;
  EXPECT_EQ(lines[1], "  %% Size of RCMEM exceeds 2147483647. This is not allowed with DORPAX.");
  EXPECT_NE(lines[3].find("[TopicID:hvd9.4.1.2]"), std::string::npos) << out;
  EXPECT_EQ(lines.back(), " %%WARNING. Important array large for DORPAX");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), lines[1]), 2) << out;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), lines.back()), 2) << out;
  EXPECT_EQ(coef_element_totals().tprcm, 2500000003LL);

  // Integer totals wrap in 4 bytes; they win when both are over.
  coef({4, 4}, 'i');
  const std::string both = filetest::terminal_of([&] {
    bool didpre = false;
    mgapr1(true, didpre, e_);
  });
  EXPECT_NE(both.find("Size of ICMEM exceeds"), std::string::npos) << both;
  EXPECT_EQ(coef_element_totals().tpicm, static_cast<std::int32_t>(2500000000u));
  EXPECT_EQ(coef_element_totals().tpicmdouble, 2500000000.0);
}

TEST_F(SizeChecks, StopsOnUnknownTypeAndMissingValueStore) {
  coef({1}, 'x');
  bool didpre = false;
  HV_EXPECT_EXIT_CAPTURED(mgapr1(true, didpre, e_), 4, "type");
  EXPECT_NE(testing_child::read_captured("type").out.find("E-Unexpected CSTP: x"), std::string::npos);
  mqmgcom1().cstp[0] = 'r';
  mgapr1(true, didpre, e_);
  mqmgcom1().mfvaluesarray.clear();
  mqmgcom1().mfval_held = false;
  HV_EXPECT_EXIT_CAPTURED(mgapr1(true, didpre, e_), 1, "store");
  EXPECT_NE(testing_child::read_captured("store").out.find("MGAPR1"), std::string::npos);
}

}  // namespace
}  // namespace hv
