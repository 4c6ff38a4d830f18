// The shocks and right-hand sides of a step on the fixture model: the shock
// work file loaded, the columns classed, the shocks of the step cut to
// their shares and the right-hand sides formed from the full matrix as the
// Equations file gives it; then the stops of the load and of the subtotal
// work file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <tuple>

#include "auxfiles_support.h"
#include "cmf/result_units.h"
#include "cmf/run_settings.h"
#include "core/state.h"
#include "eqfile_support.h"
#include "fixture_sim_model.h"
#include "har/har_test_support.h"
#include "model/engine_arrays.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "sim/condensed_calls.h"
#include "sim/rhs_columns.h"
#include "sim/shock_work_read.h"
#include "sim/shock_work_test_support.h"
#include "sim/step_equations.h"
#include "sim/step_shocks.h"

namespace hv {
namespace {

using V = std::vector<std::int32_t>;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using simfix::SimModel;

// Columns: q 1-2, s 3-4, d 5-7, z 8, x1 9, x2 10, y 11, $del_Newton 12.
// Exogenous: s, d(2), $del_Newton; all three shocked.
constexpr std::int32_t kCols = 12, kRows = 8;

class StepRhs : public auxtest::AuxFilesTest {
 public:
  using filetest::FileTest::path;
  void SetUp() override {
    AuxFilesTest::SetUp();
    reset_engine_counts();
    reset_run_settings();
    mgdebg() = Mgdebg();
    for (int p : {10, 12, 15, 17}) hvrun().pos(p) = 'n';
    step_shock_settings() = StepShockSettings();
    Dxinc1& d1 = dxinc1();
    d1.numcvc = 8;
    d1.cvcncp = m_.ncp;
    d1.cvctp = {'p', 'p', 'c', 'c', 'p', 'p', 'p', 'c'};
    for (const std::string& n : m_.vcnam) d1.cvcnam.push_back(tf_fit(n, 15));
    Dxinc5& d5 = dxinc5();
    d5.mmsbt = 2;
    d5.dmstsl = 3;
    allmnc(kCols, e_);
    allmnr(kRows, e_);
    all_mstsol(kRows, e_);
    allmli(10, e_);
    allsh(10, e_);
    Mqmgcom1& m = mqmgcom1();
    m.numvc = 9;
    m.vcstat = {'c', 'c', 'c', 'c', 'c', 'b', 'c', 'c', 'c'};  // an extra backsolved variable sits before x2
    m.smnd.assign(9, '?');
    // Full matrix, from the Equations file.
    eqfile::write(path("sim.ha"), "ha", m_.headers());
    const std::int32_t u = eqfile::open_old(path("sim.ha"), "ha");
    std::string model(8, ' '), modeli(60, ' ');
    std::int32_t versio = 0, nvar = 0, nequat = 0, totnz = 0, totnum = 0;
    std::vector<std::string> var(20, std::string(15, ' '));
    V ncomp(20);
    rdeq4(u, 20, "NUMCVC", 20, "MMNROW", 100, "MMNZ1", 100, "MMNZ", 29, "MMNCOL", 1, 1, model, versio, modeli, nvar,
          var, ncomp, nequat, totnz, a_, irn_, totnum, colptr_, e_);
    full_ = {nequat, totnum, a_, irn_, colptr_};
  }

  shockwork::ShockFile file() const {
    shockwork::ShockFile f;
    f.orex = {{0, 2, 1, 0, 0, 0, 0, 1}, {2}};
    f.ornd = {{2, 0, 2, 1, 1, 1, 1, 0}, {1, 3}};
    f.shck = f.orex;
    f.shoc = {10.0f, 20.0f, 6.0f, 0.0f};
    f.shci = {1.0f, 1.0f, 1.0f, 1.0f};
    return f;
  }

  std::int32_t load(const shockwork::ShockFile& f) {
    const std::int32_t u = shockwork::write_shock_file(path("s.swk"), f);
    float usu12 = 0.0f;
    out_ = filetest::terminal_of([&] { mgresl(u, usu12, e_); });
    usu12_ = usu12;
    return u;
  }

  // Shock x column, summed in double from the model's entries.
  std::vector<double> expected(const std::vector<std::pair<std::int32_t, double>>& shocks) const {
    std::vector<double> r(kRows, 0.0);
    for (const SimModel::Entry& en : m_.matrix())
      for (const auto& [col, s] : shocks)
        if (en.col == col) r[static_cast<std::size_t>(en.row - 1)] += s * static_cast<double>(en.value);
    return r;
  }

  static void expect_column(std::span<const float> got, const std::vector<double>& want, const char* tag) {
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5 * (1.0 + std::fabs(want[i]))) << tag << " row " << i + 1;
  }

  static StepPosition pos(std::int32_t nmstsl = 1, std::array<std::int32_t, 3> mstsl = {2, 0, 0}) {
    StepPosition p;
    p.nstep = mstsl[0];
    p.nmstsl = nmstsl;
    p.mstsl = mstsl;
    return p;
  }

  SimModel m_;
  std::string e_ = std::string(70, ' ');
  std::string out_;
  float usu12_ = 0.0f;
  std::vector<float> a_ = std::vector<float>(100, 0.0f);
  V irn_ = V(100, 0), colptr_ = V(30, 0);
  FullMatrix full_;
};

TEST_F(StepRhs, LoadClassifyAndBuild) {
  const std::int32_t u = load(file());
  EXPECT_THAT(out_, HasSubstr(" [Reading closure and shock information.]"));
  EXPECT_FLOAT_EQ(usu12_, 0.4f);
  Dxinc1& d1 = dxinc1();
  Dxinc5& d5 = dxinc5();
  EXPECT_EQ(d5.tshock, 4);
  EXPECT_THAT(d1.shcomp, ElementsAreArray({0, 2, 1, 0, 0, 0, 0, 1}));
  EXPECT_THAT(dxinc1().endcmp, ElementsAreArray({2, 0, 2, 1, 1, 1, 1, 0}));
  EXPECT_EQ(d5.tshlst, 1);
  EXPECT_EQ(d5.shlst(1), 2);
  EXPECT_EQ(d5.tndlst, 2);

  d5.nmstsl = 3;
  d5.mstsl[0] = 2;
  d5.mstsl[1] = 4;
  d5.mstsl[2] = 6;
  const StepPosition p = pos(3, {2, 4, 6});
  mgprs(kRows, kCols, u, 0, p, 'u', true, false, e_);
  std::string env;
  for (std::int32_t j = 1; j <= kCols; ++j) env += d5.shenv(j, 1);
  EXPECT_EQ(env, "nnssnsnnnnns");
  auto vec = [](const EngineArray<float>& a) { return std::vector<float>(a.v.begin(), a.v.begin() + kCols); };
  const float tenth2 = static_cast<float>(100.0 * 10.0 / 200.0), tenth4 = static_cast<float>(100.0 * 10.0 / 400.0);
  EXPECT_THAT(vec(d5.xshock), ElementsAreArray({0.f, 0.f, tenth2, 10.f, 0.f, 3.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f}));
  EXPECT_FLOAT_EQ(d5.xshoc2(4), 5.0f);
  EXPECT_FLOAT_EQ(d5.xshoc2(3), tenth4);
  EXPECT_FLOAT_EQ(d5.xshoc3(6), 1.0f);
  EXPECT_THAT(std::vector<std::int32_t>(d5.lhsmap.v.begin(), d5.lhsmap.v.end()),
              ElementsAreArray({1, 2, 0, 0, 3, 0, 4, 5, 6, 7, 8, 0}));
  // The backsolved variable is "n"; every condensed one has an endogenous or
  // a shocked component.
  EXPECT_EQ(std::string(mqmgcom1().smnd.begin(), mqmgcom1().smnd.end()), "yyyyynyyy");

  mgsim1(false, false, p, u, 'u', full_, e_);
  auto want = [&](std::int32_t n) {
    return expected({{3, 100.0 * 10.0 / (100.0 * n)}, {4, 100.0 * 20.0 / (100.0 * n)}, {6, 6.0 / n}, {12, 0.0}});
  };
  expect_column(d5.cumcol.column(1), want(2), "calc 1");
  expect_column(d5.mstsol.column(1, 2), want(4), "calc 2");
  expect_column(d5.mstsol.column(1, 3), want(6), "calc 3");

  // At a later step only the current calculation's column.
  std::fill(d5.mstsol.v.begin(), d5.mstsol.v.end(), 9.0f);
  StepPosition later = p;
  later.kstep = later.kstepa = 2;
  mgsim1(false, false, later, u, 'u', full_, e_);
  EXPECT_FLOAT_EQ(d5.mstsol(1, 1, 2), 9.0f);

  // Newton correction added: "$del_Newton" takes the shock 1; at the
  // first step of three calculations that is an internal error.
  StepPosition one = pos();
  d5.nmstsl = 1;
  mgsim1(false, false, one, u, 'c', full_, e_);
  EXPECT_FLOAT_EQ(d5.shock(4), 1.0f);
  d5.nmstsl = 3;
  HAR_EXPECT_STOP(mgsim1(false, false, p, u, 'c', full_, e_), 4, "E-NEWTAN should not be c here");
}

TEST_F(StepRhs, ClassifyOnlyLeavesTheRestAlone) {
  const std::int32_t u = load(file());
  Dxinc5& d5 = dxinc5();
  for (auto* a : {&d5.xshock, &d5.cumcol}) std::fill(a->v.begin(), a->v.end(), 7.0f);
  std::fill(d5.lhsmap.v.begin(), d5.lhsmap.v.end(), -1);
  mgprs(kRows, kCols, u, 0, pos(), 'u', false, false, e_);
  EXPECT_EQ(d5.shenv(3, 1), 's');
  EXPECT_EQ(d5.shenv(1, 1), 'n');
  EXPECT_TRUE(std::all_of(d5.xshock.v.begin(), d5.xshock.v.end(), [](float x) { return x == 7.0f; }));
  EXPECT_TRUE(std::all_of(d5.cumcol.v.begin(), d5.cumcol.v.end(), [](float x) { return x == 7.0f; }));
  EXPECT_TRUE(std::all_of(d5.lhsmap.v.begin(), d5.lhsmap.v.end(), [](std::int32_t x) { return x == -1; }));
  EXPECT_EQ(std::string(mqmgcom1().smnd.begin(), mqmgcom1().smnd.end()), std::string(9, '?'));
}

TEST_F(StepRhs, Subtotals) {
  const std::int32_t u = load(file());
  Dxinc5& d5 = dxinc5();
  d5.nsubto = 2;
  d5.nmstsl = 1;
  std::vector<shockwork::Subtotal> subs = {{1, "prices", {{0, 2, 0, 0, 0, 0, 0, 0}, {}}, std::nullopt},
                                           {2, "d and Newton", {{0, 0, 1, 0, 0, 0, 0, 1}, {2}}, std::nullopt}};
  const std::int32_t sb = shockwork::write_subtotal_file(path("s.sbt"), subs);
  mgprs(kRows, kCols, u, sb, pos(), 'u', true, false, e_);
  std::string env2, env3;
  for (std::int32_t j = 1; j <= kCols; ++j) {
    env2 += d5.shenv(j, 2);
    env3 += d5.shenv(j, 3);
  }
  EXPECT_EQ(env2, "nnssnxnnnnnx");
  EXPECT_EQ(env3, "nnxxnsnnnnns");
  mgsim1(false, false, pos(), u, 'u', full_, e_);
  std::vector<float> total(kRows);
  wkcirh(8, dxinc1().cvcncp, kRows, dxinc1().shcomp, d5.tshlst, d5.shlst.all(), d5.shock.all(), full_, total, e_);
  for (std::int32_t r = 1; r <= kRows; ++r) {
    EXPECT_FLOAT_EQ(d5.cumcol(r, 1), total[static_cast<std::size_t>(r - 1)]) << r;
    EXPECT_NEAR(d5.cumcol(r, 2) + d5.cumcol(r, 3), d5.cumcol(r, 1), 1e-5f) << r;
  }

  struct Bad {
    const char* tag;
    std::function<void(std::vector<shockwork::Subtotal>&)> alter;
    const char* text;
    int code;
  };
  const Bad bad[] = {
      {"number", [](auto& s) { s[1].number = 3; }, "E--TYPE: 2  POSITION: 310", 4},
      {"counts", [](auto& s) { s[0].list.counts.pop_back(); }, "E--TYPE: 2  POSITION: 460", 4},
      {"length", [](auto& s) { s[1].list_length = 2; }, "E--TYPE: 2  POSITION: 470", 4},
      {"end", [](auto& s) { s.pop_back(); }, "E--END OF FILE DURING READ", 1},
  };
  for (const Bad& b : bad) {
    std::vector<shockwork::Subtotal> s = subs;
    b.alter(s);
    const std::int32_t v = shockwork::write_subtotal_file(path(std::string(b.tag) + ".sbt"), s);
    HAR_EXPECT_STOP(mgprs(kRows, kCols, u, v, pos(), 'u', true, false, e_), b.code, b.text);
  }
}

TEST_F(StepRhs, Stops) {
  shockwork::ShockFile f = file();
  f.shoc.pop_back();
  const std::int32_t short_file = shockwork::write_shock_file(path("short.swk"), f);
  float usu12 = 0.0f;
  HAR_EXPECT_STOP(mgresl(short_file, usu12, e_), 4, "E-N1/TSHOCK problem");
  const std::int32_t u = load(file());
  HAR_EXPECT_STOP(mgprs(kRows, kCols - 1, u, 0, pos(), 'u', true, false, e_), 1, "totcol /= skip");
  HAR_EXPECT_STOP(mgprs(kRows, kCols + 1, u, 0, pos(), 'u', true, false, e_), 1, "mmncol < totcol");
  // Counts before values: the shocked columns must number the shocks read.
  mgprs(kRows, kCols, u, 0, pos(), 'u', false, false, e_);
  HAR_EXPECT_STOP(mgstrh(dxinc5().shock.all(), 3, full_, 1, 1, e_), 4, "E-Shocked columns/TSHOCK problem");
  dxinc1().shcomp[7] = 0;  // $del_Newton no longer counted, its shock still on file
  HAR_EXPECT_STOP(mgprs(kRows, kCols, u, 0, pos(), 'x', true, false, e_), 4, "E-Shocked columns/TSHOCK problem");
}

// The run's form takes its arguments from the records the run loops fill.
TEST_F(StepRhs, RunFormTakesTheRecordsOfThePass) {
  const std::int32_t u = load(file());
  Dxinc5& d5 = dxinc5();
  d5.nmstsl = 3;
  const StepPosition p = pos(3, {2, 4, 6});
  mgprs(kRows, kCols, u, 0, p, 'u', true, false, e_);
  const std::vector<float> xshock(d5.xshock.v.begin(), d5.xshock.v.end());
  const std::vector<float> xshoc3(d5.xshoc3.v.begin(), d5.xshoc3.v.end());
  const std::vector<std::int32_t> lhsmap(d5.lhsmap.v.begin(), d5.lhsmap.v.end());
  for (auto* a : {&d5.xshock, &d5.xshoc3}) std::fill(a->v.begin(), a->v.end(), 7.0f);
  std::fill(d5.lhsmap.v.begin(), d5.lhsmap.v.end(), -1);

  condensed_totals() = CondensedTotals{kCols, kRows};
  work_units().swkun = u;
  StepShockSettings& s = step_shock_settings();
  s.pos = p;
  s.newtan = 'u';
  s.fmrhsc = false;
  // Without right-hand sides of formulas only the classes are made.
  mgprs(e_);
  EXPECT_EQ(d5.xshock(3), 7.0f);
  EXPECT_EQ(d5.lhsmap(1), -1);
  s.fmrhsc = true;
  mgprs(e_);
  EXPECT_EQ(std::vector<float>(d5.xshock.v.begin(), d5.xshock.v.end()), xshock);
  EXPECT_EQ(std::vector<float>(d5.xshoc3.v.begin(), d5.xshoc3.v.end()), xshoc3);
  EXPECT_EQ(std::vector<std::int32_t>(d5.lhsmap.v.begin(), d5.lhsmap.v.end()), lhsmap);
  // A Newton-only pass of the run: the Newton shock alone.
  s.newtan = 'n';
  mgprs(e_);
  EXPECT_THAT(std::vector<float>(d5.xshock.v.begin(), d5.xshock.v.begin() + kCols),
              ElementsAreArray({0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f}));
}

// The model with a Newton column of its own.
class StepRhsNewton : public StepRhs {
 public:
  StepRhsNewton() { m_.del_newton = {0.5f, -1.25f, 2.0f, 0.0f, 3.5f, -0.75f, 1.0f, 4.0f}; }
};

TEST_F(StepRhsNewton, NewtonColumnAloneOrAdded) {
  const std::int32_t u = load(file());
  Dxinc5& d5 = dxinc5();
  d5.nmstsl = 1;
  const StepPosition p = pos();
  // "n": the right-hand side is the Newton column, whatever the shocks.
  mgsim1(false, false, p, u, 'n', full_, e_);
  expect_column(d5.cumcol.column(1), expected({{12, 1.0}}), "only");
  EXPECT_FLOAT_EQ(d5.cumcol(5, 1), 3.5f);
  // "c": the shares of the first of two steps, and the Newton column.
  mgsim1(false, false, p, u, 'c', full_, e_);
  expect_column(d5.cumcol.column(1), expected({{3, 5.0}, {4, 10.0}, {6, 3.0}, {12, 1.0}}), "added");
  // "u": the shares alone (the stored Newton shock is 0).
  mgsim1(false, false, p, u, 'u', full_, e_);
  expect_column(d5.cumcol.column(1), expected({{3, 5.0}, {4, 10.0}, {6, 3.0}}), "usual");
}

// The file side of the total column: the shocked columns that are also in
// the individual list, then the total, against bytes made here.
TEST_F(StepRhs, ShockedColumnsWrittenToAFile) {
  const std::vector<std::int32_t> shockc{0, 2, 1, 0, 0, 0, 0, 1}, shockl{2};
  const std::vector<float> shock{2.0f, 3.0f, 4.0f, 5.0f};  // s(1), s(2), d(2), $del_Newton
  // q has no shocks but an entry in the individual list: s and d must
  // still find their own entries (component 2 of each).
  const std::vector<std::int32_t> iexcom{1, 1, 1, 0, 0, 0, 0, 0}, iexlis{1, 2, 2};
  auto column = [&](std::int32_t j) {
    std::vector<SimModel::Entry> c;
    for (const SimModel::Entry& en : m_.matrix())
      if (en.col == j) c.push_back(en);
    return c;
  };
  auto chain_of = [](const std::string& values, std::size_t n) {
    return filetest::rec(filetest::le32(1) + filetest::le32(static_cast<std::uint32_t>(n)) +
                         filetest::le32(static_cast<std::uint32_t>(n)) + values);
  };
  auto f32 = [](float x) {
    std::uint32_t b = 0;
    std::memcpy(&b, &x, 4);
    return filetest::le32(b);
  };
  for (bool shinic : {false, true}) {
    SCOPED_TRACE(shinic ? "scaled in place" : "values as they are");
    std::vector<float> a = a_;
    RhsColumnWrite w;
    w.anyivc = w.tconrh = w.isup16 = true;
    w.shinic = shinic;
    w.iexcom = iexcom;
    w.tiexli = 3;
    w.iexlis = iexlis;
    const std::string file = path(shinic ? "scaled.rhs" : "plain.rhs");
    w.rhsuni = shockwork::open_new(file);
    w.mmrlr = w.mmrli = 100;
    std::vector<float> total(kRows);
    std::int32_t nshuse = -1, numrhs = -1;
    const std::string out = filetest::terminal_of([&] {
      wkcirh(8, dxinc1().cvcncp, kRows, shockc, 1, shockl, shock, w, a, irn_, colptr_, total, nshuse, numrhs, e_);
    });
    std::string e(70, ' ');
    clseq(w.rhsuni, "keep", e);
    EXPECT_EQ(nshuse, 4);
    EXPECT_EQ(numrhs, 2);
    EXPECT_THAT(out, HasSubstr(" KVAR = 2 J = 2,   KK = 1"));
    EXPECT_THAT(out, HasSubstr(" KVAR = 3 J = 2,   KK = 1"));

    std::vector<float> want_total(kRows, 0.0f);
    std::string want;
    for (const auto& [var, comp, col, s] : {std::tuple{2, 2, 4, 3.0f}, std::tuple{3, 2, 6, 4.0f}}) {
      want += filetest::rec(filetest::le32(static_cast<std::uint32_t>(var)) +
                            filetest::le32(static_cast<std::uint32_t>(comp)));
      std::string values, rows;
      for (const SimModel::Entry& en : column(col)) {
        values += f32(shinic ? en.value * s : en.value);
        rows += filetest::le32(static_cast<std::uint32_t>(en.row));
      }
      want += chain_of(values, column(col).size()) + chain_of(rows, column(col).size());
    }
    for (const auto& [col, s] : {std::pair{3, 2.0f}, std::pair{4, 3.0f}, std::pair{6, 4.0f}, std::pair{12, 5.0f}})
      for (const SimModel::Entry& en : column(col)) want_total[static_cast<std::size_t>(en.row - 1)] += en.value * s;
    want += filetest::rec(filetest::le32(0) + filetest::le32(0));
    std::string totals;
    for (float x : want_total) totals += f32(x);
    want += chain_of(totals, kRows);
    EXPECT_EQ(filetest::slurp(file), want);
    EXPECT_EQ(total, want_total);

    // Only the shocked columns are scaled, and only when asked.
    const auto s2 = static_cast<std::size_t>(colptr_[3] - 1);  // the entry of s(2)
    EXPECT_EQ(a[s2], shinic ? a_[s2] * 3.0f : a_[s2]);
    const auto q1 = static_cast<std::size_t>(colptr_[0] - 1);
    EXPECT_EQ(a[q1], a_[q1]);
  }
}

}  // namespace
}  // namespace hv
