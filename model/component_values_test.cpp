// One component's value whichever way its array is held: by its own rank,
// with indices 7 and up combined into a 7th dimension, as a flat run
// behind a pointer of rank 8 to 11, and inside the interpreter; the kinds
// of value, and the checked fetch from a flat run.
#include <gtest/gtest.h>

#include <numeric>

#include "core/testing_child.h"
#include "model/component_values.h"
#include "model/value_tables_test_support.h"

namespace hv {
namespace {

using value_tables::IV;

// Sizes 2, 3, 2, 2, ... : the flat position of (a1, ..., an), worked out
// here term by term.
std::int64_t flat(const IV& a, const IV& sizes) {
  std::int64_t pos = 1, stride = 1;
  for (std::size_t k = 0; k < a.size(); ++k) {
    pos += (a[k] - 1) * stride;
    stride *= sizes[k];
  }
  return pos;
}

class ComponentValues : public value_tables::ValueTables {
 protected:
  void SetUp() override {
    ValueTables::SetUp();
    for (std::int32_t k = 1; k <= 13; ++k) {
      const std::int32_t size = k == 2 ? 3 : k == 8 ? 3 : 2;
      std::string name = "S";
      name += std::to_string(k);
      sets_.push_back(add_set(name, value_tables::SV(static_cast<std::size_t>(size), "e")));
      sizes_.push_back(size);
    }
  }
  // A real coefficient over the first n sets whose value at each element
  // is its flat position.
  std::int32_t real_coef(std::int32_t n) {
    const IV args(sets_.begin(), sets_.begin() + n);
    std::string name = "R";
    name += std::to_string(n);
    const std::int32_t c = add_coef(name, 'r', args);
    std::int64_t count = 1;
    for (std::int32_t k = 0; k < n; ++k) count *= sizes_[static_cast<std::size_t>(k)];
    std::vector<float>& v = value_tables::arrays().reals[c];
    v.resize(static_cast<std::size_t>(count));
    std::iota(v.begin(), v.end(), 1.0f);
    return c;
  }
  float value_at(std::int32_t c, const IV& a) {
    IV arg(15, 1);
    std::copy(a.begin(), a.end(), arg.begin());
    bool isreal = false, isdouble = true;
    float rv = -1.0f;
    double dv = -1.0;
    std::int32_t iv = -1;
    mgget1vri(c, "cs", arg, isreal, isdouble, rv, dv, iv, e_);
    EXPECT_TRUE(isreal);
    EXPECT_FALSE(isdouble);
    EXPECT_EQ(dv, -1.0);
    EXPECT_EQ(iv, -1);
    return rv;
  }
  // The last element and one in the middle of the first n sets.
  std::vector<IV> probes(std::int32_t n) const {
    IV last(sizes_.begin(), sizes_.begin() + n), mid(static_cast<std::size_t>(n), 1);
    for (std::int32_t k = 0; k < n; k += 2) mid[static_cast<std::size_t>(k)] = 2;
    return {last, mid};
  }
  IV sets_, sizes_;
};

TEST_F(ComponentValues, EveryHoldingGivesTheElementAtItsPosition) {
  // Ranks 0 to 7: the array of the coefficient's own rank.
  for (std::int32_t n = 0; n <= 7; ++n) {
    SCOPED_TRACE(n);
    const std::int32_t c = real_coef(n);
    for (const IV& a : probes(n)) EXPECT_EQ(value_at(c, a), static_cast<float>(flat(a, sizes_)));
  }
  // A scalar whatever the positions say.
  const std::int32_t scalar = real_coef(0);
  EXPECT_EQ(value_at(scalar, {2, 3, 2}), 1.0f);

  // Pointer ranks 8 to 11: flat runs behind the member of that rank.
  mqmgcom1().maxdimptrmgprog = 11;
  for (std::int32_t n = 8; n <= 11; ++n) {
    SCOPED_TRACE(n);
    const std::int32_t c = real_coef(n);
    for (const IV& a : probes(n)) EXPECT_EQ(value_at(c, a), static_cast<float>(flat(a, sizes_)));
  }
  const std::int32_t twelve = real_coef(12);
  HV_EXPECT_EXIT_CAPTURED(value_at(twelve, IV(12, 1)), 4, "rank12");
  EXPECT_NE(captured("rank12").find("E-Not yet implemented for NIND>11"), std::string::npos);

  // Held in 7 dimensions: 9 indices, the 7th dimension combining 7 to 9.
  mqmgcom1().maxdimptrmgprog = 7;
  const std::int32_t nine = real_coef(9);
  const IV a{2, 3, 1, 2, 1, 2, 2, 3, 2};
  const std::int64_t c7 = 1 + (a[6] - 1) + (a[7] - 1) * sizes_[6] + (a[8] - 1) * sizes_[6] * sizes_[7];
  EXPECT_EQ(value_at(nine, a), static_cast<float>(flat({a[0], a[1], a[2], a[3], a[4], a[5], static_cast<std::int32_t>(c7)},
                                                         {2, 3, 2, 2, 2, 2, 12})));
  const std::int32_t thirteen = real_coef(13);
  HV_EXPECT_EXIT_CAPTURED(value_at(thirteen, IV(13, 1)), 4, "compress13");
  EXPECT_NE(captured("compress13").find("E-Not implemented (compress case) for NIND>12"), std::string::npos);

  // The routine for 8 indices asked about the 9-index coefficient says so
  // and still combines indices 7 and 8.
  testing::internal::CaptureStdout();
  EXPECT_EQ(mgca78("cs", nine, 2, 3, e_), 1 + 1 + 2 * sizes_[6]);
  EXPECT_NE(testing::internal::GetCapturedStdout().find(
                "** MGCA78. Expect NIND=8 but found NIND=9. Please tell HOLVARD developers. **"),
            std::string::npos);

  // Inside the interpreter every array is one flat run behind member 1.
  mgbas1().isdorpax = true;
  const std::int32_t three = real_coef(3);
  EXPECT_EQ(value_at(three, {2, 2, 2}), static_cast<float>(flat({2, 2, 2}, sizes_)));
}

TEST_F(ComponentValues, KindsOfValue) {
  const std::int32_t s1 = sets_[0];
  const std::int32_t i = add_coef("K", 'i', {s1});
  value_tables::arrays().ints[i] = {7, 8};
  const std::int32_t d = add_coef("D", 'r', {s1, sets_[1]});
  value_tables::arrays().doubles[d] = {1, 2, 3, 4, 5, 6.25};
  const std::int32_t str0 = add_coef("T0", 's', {}, 3);
  const std::int32_t str1 = add_coef("T1", 's', {s1}, 3);
  const std::int32_t str2 = add_coef("T2", 's', {s1, s1}, 3);
  const std::int32_t v = add_variable("xv", {s1});
  value_tables::arrays().vreals[v] = {0.5f, 1.5f};
  make_string_store();
  IV arg(15, 1);
  arg[0] = 2;
  arg[1] = 3;
  bool isreal = true, isdouble = true;
  float rv = -1.0f;
  double dv = -1.0;
  std::int32_t iv = -1;

  mgget1vri(i, "cs", arg, isreal, isdouble, rv, dv, iv, e_);
  EXPECT_FALSE(isreal || isdouble);
  EXPECT_EQ(iv, 8);
  EXPECT_EQ(rv, -1.0f);

  mgbas1().usedoublec = true;
  mgget1vri(d, "cs", arg, isreal, isdouble, rv, dv, iv, e_);
  EXPECT_TRUE(isdouble);
  EXPECT_FALSE(isreal);
  EXPECT_EQ(dv, 6.25);
  EXPECT_EQ(rv, -1.0f);

  mgget1vri(v, "vc", arg, isreal, isdouble, rv, dv, iv, e_);
  EXPECT_TRUE(isreal);
  EXPECT_EQ(rv, 1.5f);

  // A string coefficient with no or one index: no kind, nothing written;
  // with two its pointer rank 1 cannot serve.
  for (std::int32_t c : {str0, str1}) {
    rv = -1.0f;
    dv = -1.0;
    iv = -1;
    mgget1vri(c, "cs", arg, isreal, isdouble, rv, dv, iv, e_);
    EXPECT_FALSE(isreal || isdouble);
    EXPECT_EQ(rv, -1.0f);
    EXPECT_EQ(dv, -1.0);
    EXPECT_EQ(iv, -1);
  }
  HV_EXPECT_EXIT_CAPTURED(mgget1vri(str2, "cs", arg, isreal, isdouble, rv, dv, iv, e_), 4, "string2");
  EXPECT_NE(captured("string2").find("E-Not yet implemented for NIND>11"), std::string::npos);
  HV_EXPECT_EXIT_CAPTURED(mgget1vri(i, "uc", arg, isreal, isdouble, rv, dv, iv, e_), 4, "kind");
  EXPECT_NE(captured("kind").find("E-Unexpected CSVCTP: uc"), std::string::npos);
}

TEST_F(ComponentValues, FlatRunFetchIsChecked) {
  const std::vector<float> run{1.5f, 2.5f, 3.5f};
  const std::vector<double> none;
  const IV nints;
  const std::int64_t dims[15] = {3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  float sv = -1.0f;
  double dv = -1.0;
  std::int32_t iv = -1;
  const auto fetch = [&](std::int64_t pos, bool usesingle, bool useint) {
    get1vriap(usesingle, 3, run, false, 0, none, useint, 0, nints, 1, dims, pos, sv, dv, iv, e_);
  };
  fetch(3, true, false);
  EXPECT_EQ(sv, 3.5f);
  EXPECT_EQ(dv, 0.0);
  EXPECT_EQ(iv, 0);
  struct Stop {
    const char* tag;
    std::int64_t pos;
    bool usesingle, useint;
    const char* text;
  };
  for (const Stop& s : {Stop{"zero", 0, true, false, "E-ArrPosition error"},
                        Stop{"beyond", 4, true, false, "E-ArrPosition error"},
                        Stop{"two", 1, true, true, "NHERE=2"}, Stop{"none", 1, false, false, "NHERE=0"}}) {
    HV_EXPECT_EXIT_CAPTURED(fetch(s.pos, s.usesingle, s.useint), 4, s.tag);
    EXPECT_NE(captured(s.tag).find(s.text), std::string::npos) << s.tag;
  }
  EXPECT_NE(captured("two").find("E-Problem with logicals"), std::string::npos);

  // By element positions: (2, 1) of a 3 x 1 run is its 2nd value.
  const IV sizes{3, 1}, pos{2, 1};
  get1vria(true, 3, run, false, 0, none, false, 0, nints, 2, sizes, pos, sv, dv, iv, e_);
  EXPECT_EQ(sv, 2.5f);
  const IV many(16, 1);
  HV_EXPECT_EXIT_CAPTURED(get1vria(true, 3, run, false, 0, none, false, 0, nints, 16, many, many, sv, dv, iv, e_), 4,
                          "sizearrays");
  EXPECT_NE(captured("sizearrays").find("E-SizeArrays problem"), std::string::npos);
}

}  // namespace
}  // namespace hv
