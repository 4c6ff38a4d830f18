// The formula routines of trevo12 called directly on arrays of the test's
// own: formula 19 clears every element; formula 20 scatters FLOW through
// the four mappings, and with an empty product set writes nothing; a
// do-flag "n" computes nothing but leaves the evaluation context; and the
// reset before a preliminary pass.
#include "run/trevo12_statements.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "core/testing_child.h"
#include "core/textfield.h"
#include "model/aritherror.h"
#include "model/coef_tables.h"
#include "model/mqmgcom1.h"
#include "model/size_checks.h"
#include "model/subset_map_store.h"
#include "run/trevo12_numbers.h"
#include "sim/pass_reset.h"

namespace hv::trevo12 {
namespace {

template <class T, std::size_t R>
CoefArray<T, R> array(std::array<std::int64_t, R> extent, T fill) {
  CoefArray<T, R> a;
  a.allocated = true;
  a.extent = extent;
  std::int64_t n = 1;
  for (std::int64_t e : extent) n *= e;
  a.values.assign(static_cast<std::size_t>(n), fill);
  return a;
}

CoefArray<std::int32_t, 1> mapping(std::vector<std::int32_t> v) {
  CoefArray<std::int32_t, 1> a;
  a.allocated = true;
  a.extent = {static_cast<std::int64_t>(v.size())};
  a.values = std::move(v);
  return a;
}

class Trevo12Formulas : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    reset_aritherror();
  }
  std::string e_ = std::string(70, ' ');
};

TEST_F(Trevo12Formulas, FormulasComputeIrio4dFromFlowThroughTheMappings) {
  // Sets COM 2, SRC 3, IND 2, ALL 4, DST 1, SRCIND 6, COMDST 2.
  const std::vector<std::int32_t> ssz = {2, 3, 2, 4, 1, 6, 2};
  const FormulaEnv env{false, ssz, 0};
  auto irio = array<float, 4>({2, 3, 1, 2}, -1.0f);
  s00001(env, 'y', irio, e_);
  EXPECT_EQ(irio.values, std::vector<float>(12, 0.0f));

  // FLOW(i, j) = 10 i + j over SRCIND (SRC fastest) and COMDST.
  auto flow = array<float, 2>({6, 2}, 0.0f);
  for (int j = 1; j <= 2; ++j)
    for (int i = 1; i <= 6; ++i) flow.values[static_cast<std::size_t>(i - 1 + 6 * (j - 1))] = 10.0f * i + j;
  const auto si2src = mapping({1, 2, 3, 1, 2, 3}), si2ind = mapping({1, 1, 1, 2, 2, 2});
  const auto cd2com = mapping({1, 2}), cd2dst = mapping({1, 1});
  s00002(env, 'y', irio, flow, si2src, si2ind, cd2com, cd2dst, e_);
  std::vector<float> want;
  for (int com = 1; com <= 2; ++com)
    for (int src = 1; src <= 3; ++src)
      for (int ind = 1; ind <= 2; ++ind) want.push_back(10.0f * (src + 3 * (ind - 1)) + com);
  EXPECT_EQ(irio.values, want);
  const Aritherror& ae = aritherror();
  EXPECT_EQ(tf_trim(ae.currentaction), "formula for coefficient \"IRIO4D\"");
  EXPECT_EQ(tf_trim(ae.currentaction2), "at line 22 in the KDL file");
  EXPECT_EQ(ae.currentigno, kFormula2Group);
  EXPECT_EQ(ae.currentigtp, "fm");
  EXPECT_EQ(ae.currentactno1, 2);
  EXPECT_EQ(ae.currentactno2, 0);
  EXPECT_EQ(e_[0], ' ');
}

TEST_F(Trevo12Formulas, NothingIsComputedForAFlagNOrAnEmptySet) {
  std::vector<std::int32_t> ssz = {1, 1, 1, 2, 1, 1, 1};
  const auto flow = array<float, 2>({1, 1}, 7.0f);
  const auto one = mapping({1});
  auto irio = array<float, 4>({1, 1, 1, 1}, -1.0f);
  s00001(FormulaEnv{false, ssz, 0}, 'n', irio, e_);
  s00002(FormulaEnv{false, ssz, 0}, 'n', irio, flow, one, one, one, one, e_);
  EXPECT_EQ(irio.values, std::vector<float>{-1.0f});
  EXPECT_EQ(aritherror().currentigno, kFormula2Group);
  // COMDST empty: the zeros of formula 19 stay.
  ssz[kComDst - 1] = 0;
  s00001(FormulaEnv{false, ssz, 0}, 'y', irio, e_);
  s00002(FormulaEnv{false, ssz, 0}, 'y', irio, flow, one, one, one, one, e_);
  EXPECT_EQ(irio.values, std::vector<float>{0.0f});
}

TEST_F(Trevo12Formulas, ResetBeforeAPreliminaryPass) {
  reset_mqmgcom1();
  Mqmgcom1& m = mqmgcom1();
  m.mmncs = 3;
  m.numcs = 2;
  m.csnind = {2, 0, 5};
  m.csdim.assign(21, 9);
  m.numss = 2;
  m.ssmpst = {4, 7, 9};
  coef_element_totals().tprcm = 12;
  coef_element_totals().tpicm = 5;
  dxinc6().nssmp = 8;
  mgbpre(e_);
  std::vector<std::int32_t> want(21, 1);
  want[at7(3, 1, 1)] = want[at7(3, 1, 2)] = -1;
  EXPECT_EQ(m.csdim, want);
  EXPECT_EQ(m.ssmpst, (std::vector<std::int64_t>{0, 0, 9}));
  EXPECT_EQ(coef_element_totals().tprcm, 0);
  EXPECT_EQ(coef_element_totals().tpicm, 0);
  EXPECT_EQ(dxinc6().nssmp, 0);
}

}  // namespace
}  // namespace hv::trevo12
