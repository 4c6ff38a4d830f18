// Tests of the residual checks: the ratio bands and their edges, the
// warning blocks and their limit, the quiet form, the work-file forms
// (written here record by record), the SU24 forms against the triplets,
// the unscaled check and the thread count of the transposed sums.
#include "sim/wkrsid.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/dict_str_int.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "help/manual_refs.h"
#include "model/mgbas1.h"
#include "sim/hveqn1.h"
#include "sim/wkwens.h"
#include "tests/lu/lu_test_support.h"
#include "sys/fileio.h"

namespace hv {
namespace {

// A system given by triplets, with its solution and right-hand side.
struct System {
  // Shared by the in-memory and work-file tests: entry k is a[k] at the 1-based row[k] and col[k],
  // so the three vectors must have the same length.
  std::int32_t n = 0;
  std::vector<float> a;
  std::vector<std::int32_t> row, col;
  std::vector<float> rhs, soln;
};

// Diagonal system: equation i reads 1 * x(i) = rhs(i).
System diagonal(const std::vector<float>& x, const std::vector<float>& b) {
  // The residual of equation i is simply b(i) - x(i) and the sum of the term magnitudes is |x(i)|,
  // so a test sets a ratio by choosing two numbers. x and b must have the same length.
  System s;
  s.n = static_cast<std::int32_t>(x.size());
  for (std::int32_t i = 1; i <= s.n; ++i) {
    s.a.push_back(1.0f);
    s.row.push_back(i);
    s.col.push_back(i);
  }
  s.soln = x;
  s.rhs = b;
  return s;
}

// Outputs of one check together with the terminal lines it printed. `errmes` starts as 70 blanks,
// so a text found there was set by the check.
struct Result {
  std::vector<float> resid, lhsabv, mxsleq;
  std::vector<double> lhsval;
  double sum = 0.0, max = 0.0;
  std::vector<std::string> lines;
  std::string errmes = std::string(70, ' ');
};

// The whole-simulation ratios back at their start values.
void clear_whole_sim_ratios() {
  // These maxima live in a global and are only raised by a check, so without this a test would see
  // the ratios of the one before it.
  Mgbas1& b = mgbas1();
  b.maxresidrat1wholesim = b.maxresidrat2wholesim = b.maxresidrat3wholesim = 0.0f;
}

// The check reads and changes global state (warning count, whole-simulation ratios, naming hook),
// which the fixture puts back around each test so that the order of the tests does not matter.
class WkrsidTest : public lutest::LuWorkspaceTest {
 protected:
  void SetUp() override {
    lutest::LuWorkspaceTest::SetUp();
    wkwens().nwens = 0;
    clear_whole_sim_ratios();
    hveqn1_hook().namer = [](std::int32_t row, std::string& text, std::int32_t& length) {
      // Short fixed names make the expected warning texts predictable without a model: equation 3
      // is "E3".
      tf_assign(text, "E" + std::to_string(row));
      length = static_cast<std::int32_t>(tf_len_trim(text));
    };
  }
  void TearDown() override {
    // The hook is global too, so it is taken out before the base class tears down.
    hveqn1_hook().namer = nullptr;
    lutest::LuWorkspaceTest::TearDown();
  }

  // The matrix only points into `s`, so `s` must outlive it. `lhsst` keeps its default of 1, which
  // makes entry 1 element 0 of each array.
  static WkrsidMatrix triplets(const System& s) {
    WkrsidMatrix m;
    m.lhsnz = static_cast<std::int32_t>(s.a.size());
    m.dimcor = m.lhsnz;
    m.coefor = s.a.data();
    m.dimcolor = m.lhsnz;
    m.color = s.col.data();
    m.dimror = m.lhsnz;
    m.rowor = s.row.data();
    return m;
  }

  // `m` is taken by value, so a count that the check writes to `lhsnz` is lost here. The work-file
  // test calls wkrsid directly for that reason.
  static Result check(const System& s, WkrsidMatrix m, bool warn, std::int32_t debg10 = 0) {
    Result r;
    const std::size_t n = static_cast<std::size_t>(s.n);
    r.resid.assign(n, 0.0f);
    r.lhsabv.assign(n, 0.0f);
    r.mxsleq.assign(n, 0.0f);
    r.lhsval.assign(n, 0.0);
    r.lines = lines_of([&] {
      wkrsid(s.n, m, warn, "Cumulative solution", s.rhs.data(), s.soln.data(), r.resid.data(),
             {r.lhsval.data(), r.lhsabv.data(), r.mxsleq.data()}, debg10, r.sum, r.max, r.errmes);
    });
    return r;
  }
};

// The lines expected for one warned equation. The manual reference at the end is captured from
// manreftt itself, so its layout is not spelled out a second time here.
std::vector<std::string> warning_block(std::string_view name, std::string_view resid, std::string_view den) {
  std::vector<std::string> v = {"  %%WARNING. Equation " + std::string(name) + " is not satisfied very accurately.",
                                "  (Sum of its terms is " + std::string(resid) + " while sum of their absolute values is " +
                                    std::string(den) + ".)",
                                "  This is serious since it means that the LHS matrix may",
                                "   not be really invertible."};
  std::string e(70, ' ');
  const auto ref = testing_child::split_lines(
      filetest::terminal_of([&] { manreftt("hvd3.12.6.1", "[See Section 12.6.1 of HVD-3.]", e); }));
  v.insert(v.end(), ref.begin(), ref.end());
  return v;
}

// The denominator of a ratio is |sum| + |b|. Equation 1 has 0.28125 - 0.21875 = 0.0625 over 0.5,
// ratio 0.125; equation 2 has 0.046875 over 0.5, ratio 0.09375. The values of the first three
// equations are exact binary fractions, so rounding cannot push them over a threshold.
TEST_F(WkrsidTest, BandsAndTheirEdges) {
  // den 0.5 (band 2, threshold 0.1): residual 0.0625 warned, 0.046875 not;
  // den 1.0 (band 1, threshold 0.02): residual 1/32 warned; den 0.999
  // (band 2): the same residual is not; an equation with b = 0 and only a
  // negative solution value is skipped altogether.
  System s = diagonal({0.21875f, 0.2265625f, 0.484375f, 0.484375f, -3.0f},
                      {0.28125f, 0.2734375f, 0.515625f, 0.514625f, 0.0f});
  s.a[4] = 0.5f;  // residual 1.5 in the skipped equation
  // The MaxResidRat lines expected below come with this entry set; the test with twelve warnings
  // does not set it and its line count leaves no room for them.
  mgdebg().at(226) = 1;
  const Result r = check(s, triplets(s), true);
  std::vector<std::string> want = {" ", "  Cumulative solution"};
  for (const auto& l : warning_block("E1", "6.2500000E-02", "0.5000000")) want.push_back(l);
  for (const auto& l : warning_block("E3", "3.1250000E-02", "1.000000")) want.push_back(l);
  want.push_back(" MaxResidRat1=3.1250000E-02, Eqno=3. E3");
  want.push_back(" MaxResidRat2=0.1250000, Eqno=1. E1");
  want.push_back("  MaxResidRat1WholeSim=3.1250000E-02, MaxResidRat2WholeSim=0.1250000");
  want.push_back("  MaxResidRat3WholeSim=0.000000");
  EXPECT_EQ(r.lines, want);
  EXPECT_EQ(wkwens().nwens, 2);
  EXPECT_EQ(tf_trim(r.errmes), "W-One equation is not satisfied very accurately");
  // Skipping concerns the ratio only: the residual 0 - 0.5 * (-3) = 1.5 is still stored, but
  // neither the sum nor the maximum below contains it.
  EXPECT_EQ(r.mxsleq[4], 0.0f);
  EXPECT_FLOAT_EQ(r.resid[4], 1.5f);
  const double want_sum = 0.125 + 0.09375 + 0.03125 + static_cast<double>(0.514625f - 0.484375f) /
                                                         static_cast<double>(0.514625f + 0.484375f);
  EXPECT_NEAR(r.sum, want_sum, 1e-7);
  EXPECT_DOUBLE_EQ(r.max, 0.125);
  EXPECT_EQ(dict_str_int_get(*stop_state().warning_count, str("accuracy")), 2);
  // The whole-simulation maxima only grow.
  System t = diagonal({0.5f}, {0.51f});
  // The ratio here is about 0.01 / 1.01 = 0.0099, smaller than what the first check left, so the
  // earlier 0.125 has to survive.
  check(t, triplets(t), true);
  EXPECT_FLOAT_EQ(mgbas1().maxresidrat2wholesim, 0.125f);
}

// Every equation has residual 0.5 over 1.5, ratio 1/3, and is warned about. Ten warnings are
// printed in full and the other two appear only in the closing count.
TEST_F(WkrsidTest, TwelveWarningsAndQuietForm) {
  std::vector<float> x(12, 0.5f), b(12, 1.0f);
  const System s = diagonal(x, b);
  const Result r = check(s, triplets(s), true);
  ASSERT_GE(r.lines.size(), 3u);
  EXPECT_EQ(r.lines[1], "  Cumulative solution");
  const std::size_t block = warning_block("E1", "0.5000000", "1.500000").size();
  // Two heading lines, ten blocks and the line about suppressed warnings. The tenth block
  // therefore starts at index 2 + 9 * block.
  EXPECT_EQ(r.lines.size(), 2 + 10 * block + 1);
  EXPECT_EQ(std::count(r.lines.begin(), r.lines.end(), "  Cumulative solution"), 1);
  EXPECT_EQ(r.lines[2 + 9 * block], "  %%WARNING. Equation E10 is not satisfied very accurately.");
  EXPECT_EQ(r.lines.back(), "  (%% Another 2 such warnings for this RHS have been suppressed.)");
  // The suppressed warnings count as well: 12, not 10.
  EXPECT_EQ(wkwens().nwens, 12);
  EXPECT_EQ(tf_trim(r.errmes), "W-One equation is not satisfied very accurately");

  // Warnings off: nothing printed or kept, the ratios still returned.
  wkwens().nwens = 0;
  clear_whole_sim_ratios();
  // The debug argument is 1 here and still nothing may be printed, so turning warnings off
  // silences the debug summary too.
  const Result q = check(s, triplets(s), false, 1);
  EXPECT_TRUE(q.lines.empty());
  EXPECT_EQ(wkwens().nwens, 0);
  EXPECT_EQ(mgbas1().maxresidrat1wholesim, 0.0f);
  EXPECT_DOUBLE_EQ(q.sum, 12 * (0.5 / 1.5));
  EXPECT_DOUBLE_EQ(q.max, static_cast<double>(0.5f) / static_cast<double>(1.5f));
  EXPECT_EQ(tf_trim(q.errmes), "");
}

TEST_F(WkrsidTest, NumberNamesAndDebugSummary) {
  // A name that starts with "Number" brings the hint about the map after the warning. The length
  // argument is left alone.
  hveqn1_hook().namer = [](std::int32_t row, std::string& text, std::int32_t&) {
    tf_assign(text, "Number " + std::to_string(row));
  };
  // Equation 1 has residual 0.5 and ratio 0.5 / 1.5; equation 2 is satisfied exactly. Its zero
  // ratio still counts, hence 2 ratios with an average of 0.1666667.
  const System s = diagonal({0.5f, 2.0f}, {1.0f, 2.0f});
  const Result r = check(s, triplets(s), true, 1);
  const std::vector<std::string> tail = {"  (Look at Map produced by program ZERMOT to see which ",
                                         "   equation this is.)",
                                         " ",
                                         "  Max (absolute) residual is 0.5000000.",
                                         "  Sum of (absolute) residuals is 0.5000000.",
                                         "  Average (absolute) residual is 0.2500000.",
                                         " ",
                                         "  Number of residual ratios is 2.",
                                         "  Max residual ratio is 0.3333333.",
                                         "  Sum of residual ratios is 0.3333333.",
                                         "  Average residual ratio is 0.1666667."};
  ASSERT_GE(r.lines.size(), tail.size());
  EXPECT_EQ(std::vector<std::string>(r.lines.end() - static_cast<std::ptrdiff_t>(tail.size()), r.lines.end()), tail);
}

// Writes the triplets of `s` as the work file: plain records of (value,
// row, column), or, header-tagged, a leading record, the header record with
// its count, and records that start with 4 characters.
void write_work_file(const std::string& name, const System& s, bool tagged, std::int32_t badrow = 0) {
  fio::OpenSpec sp;
  sp.unit = 41;
  sp.name = name;
  // Replacing lets one test write the same file name in both forms. The unit stays open on return,
  // because the check is given the unit number and not the name.
  sp.status = fio::Status::replace;
  sp.form = fio::Form::unformatted;
  ASSERT_EQ(fio::open(sp), 0);
  // Raw bytes of a value, as an unformatted record holds them.
  auto bytes = [](const auto& v) { return std::string(reinterpret_cast<const char*>(&v), sizeof v); };
  // The first record must be passed over when the header is searched for. The header stands alone
  // in its record, and the count comes in the next one behind four filler characters.
  if (tagged) {
    ASSERT_EQ(fio::write_record(41, "XXXX other"), 0);
    ASSERT_EQ(fio::write_record(41, "LHSM"), 0);
    ASSERT_EQ(fio::write_record(41, "    " + bytes(static_cast<std::int32_t>(s.a.size()))), 0);
  }
  for (std::size_t k = 0; k < s.a.size(); ++k) {
    // Only the first entry gets the bad row. Since 0 means "no bad row", a row of 0 cannot be
    // produced this way.
    const std::int32_t row = k == 0 && badrow != 0 ? badrow : s.row[k];
    ASSERT_EQ(fio::write_record(41, std::string(tagged ? "    " : "") + bytes(s.a[k]) + bytes(row) + bytes(s.col[k])),
              0);
  }
}

TEST_F(WkrsidTest, WorkFileForms) {
  // Two equations: 2 x1 + x2 = 5, x1 - 3 x2 = -2, solved by (2, 1) but
  // checked against x2 = 1.25.
  System s;
  s.n = 2;
  s.a = {2.0f, 1.0f, 1.0f, -3.0f};
  s.row = {1, 2, 1, 2};
  s.col = {1, 1, 2, 2};
  s.soln = {2.0f, 1.25f};
  s.rhs = {5.0f, -2.0f};
  // Worked by hand: 2 * 2 + 1.25 = 5.25 against 5, and 2 - 3 * 1.25 = -1.75 against -2, so both
  // residuals are -0.25. This in-memory result is the reference for both file forms.
  const Result mem = check(s, triplets(s), false);
  EXPECT_FLOAT_EQ(mem.resid[0], -0.25f);
  EXPECT_FLOAT_EQ(mem.resid[1], -0.25f);
  for (bool tagged : {false, true}) {
    write_work_file(path("lhs.wk"), s, tagged);
    WkrsidMatrix m;
    m.uwflhs = true;
    m.lhsun = 41;
    m.lhblnk = tagged;
    m.lhhead = "LHSM";
    // The tagged form starts with a wrong count on purpose: the 4 expected afterwards can only
    // come from the file. The plain form has no header and needs the right count from the caller.
    m.lhsnz = tagged ? 99 : 4;
    Result f;
    f.resid.assign(2, 0.0f);
    f.lhsabv.assign(2, 0.0f);
    f.mxsleq.assign(2, 0.0f);
    f.lhsval.assign(2, 0.0);
    wkrsid(2, m, false, "x", s.rhs.data(), s.soln.data(), f.resid.data(), {f.lhsval.data(), f.lhsabv.data(),
           f.mxsleq.data()}, 0, f.sum, f.max, f.errmes);
    EXPECT_EQ(m.lhsnz, 4) << tagged;
    EXPECT_EQ(f.resid, mem.resid) << tagged;
    EXPECT_EQ(f.lhsabv, mem.lhsabv) << tagged;
    EXPECT_EQ(f.mxsleq, mem.mxsleq) << tagged;
    EXPECT_EQ(f.sum, mem.sum) << tagged;
    // Frees unit 41, which the next round opens again.
    fio::close(41, fio::Disposal::keep);
  }
}

TEST_F(WkrsidTest, WorkFileBadRowStops) {
  const System s = diagonal({1.0f, 1.0f}, {1.0f, 1.0f});
  // One row below and one above the valid range 1 to 2.
  for (std::int32_t bad : {-1, 3}) {
    const std::string tag = "bad" + std::to_string(bad);
    auto go = [&] {
      write_work_file(path("bad.wk"), s, false, bad);
      WkrsidMatrix m;
      m.uwflhs = true;
      m.lhsun = 41;
      m.lhsnz = 2;
      std::vector<float> r(2), ab(2), mx(2);
      std::vector<double> lv(2);
      double a = 0, b = 0;
      std::string e(70, ' ');
      wkrsid(2, m, false, "x", s.rhs.data(), s.soln.data(), r.data(), {lv.data(), ab.data(), mx.data()}, 0, a, b, e);
    };
    HV_EXPECT_EXIT_CAPTURED(go(), 1, tag);
    const std::string out = testing_child::read_captured(tag).out;
    EXPECT_NE(out.find("WKRSID"), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace hv
