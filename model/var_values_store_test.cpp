// Storing a variable's values from a flat run: column order into dense and
// strided views, the scalar and empty cases, the exact capacity, and the
// text of every stop.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/testing_child.h"
#include "model/mgbas1.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"
#include "model/var_tables.h"
#include "model/var_values_store.h"

namespace hv {
namespace {

using FV = std::vector<float>;

// The variable's array and the view the callback hands out.
struct Var {
  FV values;
  std::array<std::int64_t, 7> lower{}, upper{}, stride{};
};
Var& var() {
  static Var v;
  return v;
}

class VarValuesStore : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    reset_mqmgcom1();
    reset_mgbas1();
    allvc(2, e_);
    mqmgcom1().numvc = 1;
    model_callbacks().vtp = [](std::int32_t, Tpcsvcrpointers& rp, Tpcsvcdpointers&, std::string&) {
      const std::int32_t nind = mqmgcom1().vcnind[0];
      ArrayView<float>& v = rp.prvalues[static_cast<std::size_t>(std::max(nind, 1) - 1)];
      v.data = var().values.data();
      v.lower = var().lower;
      v.upper = var().upper;
      v.stride = var().stride;
    };
  }
  // A dense variable with the given extents (lower bounds 0, as a
  // generated array may have them).
  void dense(const std::vector<std::int64_t>& ext) {
    mqmgcom1().vcnind[0] = static_cast<std::int32_t>(ext.size());
    Var& v = var();
    v.lower.fill(1);
    v.upper.fill(1);
    v.stride.fill(1);
    std::int64_t n = 1;
    for (std::size_t k = 0; k < ext.size(); ++k) {
      v.lower[k] = 0;
      v.upper[k] = ext[k] - 1;
      v.stride[k] = n;
      n *= ext[k];
    }
    v.values.assign(static_cast<std::size_t>(std::max<std::int64_t>(n, 1)), -1.0f);
  }
  std::string e_ = std::string(70, ' ');
};

TEST_F(VarValuesStore, ValuesGoInColumnOrder) {
  const FV in = {9, 1, 2, 3, 4, 5, 6, 7};
  // A 3 x 2 variable from position 2; the run ends one before the capacity.
  dense({3, 2});
  mg1datcv("mg", "vc", 1, 8, in, 2, 0, {}, 0, e_);
  EXPECT_EQ(var().values, (FV{1, 2, 3, 4, 5, 6}));
  // No index: exactly one value.
  dense({});
  mg1datcv("mg", "vc", 1, 8, in, 4, 0, {}, 0, e_);
  EXPECT_EQ(var().values, (FV{3}));
  // A dimension of size 0: nothing stored, no stop.
  dense({2, 0});
  mg1datcv("mg", "vc", 1, 0, in, 1, 0, {}, 0, e_);
  EXPECT_EQ(var().values, (FV{-1}));
  // A run ending exactly at the capacity.
  dense({2, 2, 2});
  mg1datcv("mg", "vc", 1, 8, in, 1, 0, {}, 0, e_);
  EXPECT_EQ(var().values, in);
}

TEST_F(VarValuesStore, StridedViewGetsTheSameOrder) {
  // A 2 x 3 section of a 4 x 3 array: every other element of each column
  // is left alone.
  dense({2, 3});
  Var& v = var();
  v.values.assign(12, -1.0f);
  v.stride[0] = 2;
  v.stride[1] = 4;
  const FV in = {1, 2, 3, 4, 5, 6};
  mg1datcv("mg", "vc", 1, 6, in, 1, 0, {}, 0, e_);
  EXPECT_EQ(v.values, (FV{1, -1, 2, -1, 3, -1, 4, -1, 5, -1, 6, -1}));
}

TEST_F(VarValuesStore, BadInputsStopAsInternalErrors) {
  struct Case {
    const char* tag;
    const char* caller;
    const char* kind;
    std::int32_t vcno, nind;
    std::int64_t dim, start;
    bool dbl;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"caller", "dx", "vc", 1, 1, 8, 1, false, "E-Unexpected CALLER: dx"},
      {"coeff", "mg", "cs", 1, 1, 8, 1, false, "E-Do not expect Coeff here"},
      {"kind", "mg", "xx", 1, 1, 8, 1, false, "E-Unexpected CSVCTP:xx"},
      {"number", "mg", "vc", 2, 1, 8, 1, false, "E - vcno out of range"},
      {"double", "mg", "vc", 1, 1, 8, 1, true, "E-Expect UseDoubleV to be false here"},
      {"rank", "mg", "vc", 1, 8, 8, 1, false, "E-Not implemented NIND>7 here"},
      {"short", "mg", "vc", 1, 1, 8, 6, false, "E-Not enough values in InRealArray"},
      {"start", "mg", "vc", 1, 1, 8, 0, false, "E-Not enough values in InRealArray"},
  };
  const FV in(8, 5.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    dense({4});
    mqmgcom1().vcnind[0] = c.nind;
    mgbas1().usedoublev = c.dbl;
    HV_EXPECT_EXIT_CAPTURED(mg1datcv(c.caller, c.kind, c.vcno, c.dim, in, c.start, 0, {}, 0, e_), 4, c.tag);
    const std::string out = testing_child::read_captured(c.tag).out;
    EXPECT_NE(out.find(c.text), std::string::npos) << out;
    EXPECT_NE(out.find("MG1DATCV"), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace hv
