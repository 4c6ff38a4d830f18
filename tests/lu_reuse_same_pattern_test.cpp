// A second analysis of an unchanged pattern takes KEEP and the entries'
// layout over from the first instead of sorting and checking them again.
// Whatever it takes over must be what the whole analysis gives: the lines,
// KEEP, IRN, JCN, INFO, LINDEPJ, then the factors and solves, bit for bit,
// on every generated family; with a saved pivot that fails, an exact zero
// and a changed pattern, the analysis must still end as the whole one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tests/lu/lu_analyse_support.h"
#include "tests/lu/lu_factor_support.h"
#include "tests/lu/lu_matgen.h"
#include "sim/hvlu_analyse.h"
#include "tests/lu/lu_test_support.h"
#include "sim/mgmnz.h"
#include "sim/su24a.h"

namespace hv::lugen {
namespace {

class LuReuseSamePatternTest : public lutest::LuWorkspaceTest {
 protected:
  void SetUp() override {
    lutest::LuWorkspaceTest::SetUp();
    reset_su24mod();
    hvlu::reset_m_su25flo();
  }
  void TearDown() override {
    reset_su24mod();
    hvlu::reset_m_su25flo();
    lutest::LuWorkspaceTest::TearDown();
  }
};

// The second step of a run: what the analysis, the factorisation and two
// solves leave.
struct Step {
  Analysis an;
  Factorised f;
  std::vector<float> coef;
  std::vector<std::int32_t> row;
  double berr = 0.0, berr_t = 0.0;
  std::int32_t path = -1;
};

// Analyses the steps in turn, each with the pivots of the one before, and
// keeps what the last leaves; `whole` forgets what the one before the
// last left for the same pattern, so the last goes the whole way.
Step last_step(const std::vector<const Matrix*>& steps, bool whole) {
  reset_su24mod();
  hvlu::reset_m_su25flo();
  for (std::size_t t = 0; t + 1 < steps.size(); ++t) analyse(*steps[t]);
  if (whole) su24mod().last.valid = false;
  const Matrix& second = *steps.back();
  Step s;
  s.an = analyse(second);
  s.path = su24mod().last.path;
  if (s.an.info[0] < 0) return s;
  const std::int64_t la = 3 * static_cast<std::int64_t>(second.nnz()) + 8 * second.n;
  s.f = factorise_in(second, s.an, la);
  const Mgmnz& z = mgmnz();
  s.coef.assign(z.eqcoef.data(), z.eqcoef.data() + z.eqcoef.size());
  s.row.assign(z.eqrow.data(), z.eqrow.data() + z.eqrow.size());
  if (s.f.info[0] >= 0) {
    s.berr = solve_backward_error(second, s.f, false);
    s.berr_t = solve_backward_error(second, s.f, true);
  }
  return s;
}

Step second_step(const Matrix& first, const Matrix& second, bool whole) { return last_step({&first, &second}, whole); }

void expect_same(const Step& a, const Step& b, const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(a.an.lines, b.an.lines);
  EXPECT_EQ(a.an.keep, b.an.keep);
  EXPECT_EQ(a.an.irn, b.an.irn);
  EXPECT_EQ(a.an.jcn, b.an.jcn);
  EXPECT_EQ(a.an.a, b.an.a);
  EXPECT_EQ(a.an.info, b.an.info);
  EXPECT_EQ(a.an.rinfo, b.an.rinfo);
  EXPECT_EQ(a.an.lindepj, b.an.lindepj);
  EXPECT_EQ(a.f.keep, b.f.keep);
  EXPECT_EQ(a.f.info, b.f.info);
  EXPECT_EQ(a.f.lines, b.f.lines);
  // Bit for bit: the same floats in the same places.
  EXPECT_EQ(a.coef, b.coef);
  EXPECT_EQ(a.row, b.row);
  // Singular systems give NaN on both sides.
  EXPECT_EQ(std::memcmp(&a.berr, &b.berr, sizeof(double)), 0) << a.berr << " " << b.berr;
  EXPECT_EQ(std::memcmp(&a.berr_t, &b.berr_t, sizeof(double)), 0) << a.berr_t << " " << b.berr_t;
}

Matrix scaled(const Matrix& m) {
  Matrix p = m;
  for (std::size_t k = 0; k < p.vals.size(); ++k) p.vals[k] *= 1.0f + 1e-3f * static_cast<float>(k % 5);
  return p;
}

TEST_F(LuReuseSamePatternTest, TakenOverLayoutEqualsTheWholeAnalysisOnEveryFamily) {
  for (const Family f : all_families()) {
    const Matrix m = generate(f, 700, 41);
    const Matrix m2 = scaled(m);
    const Step fast = second_step(m, m2, false);
    const Step whole = second_step(m, m2, true);
    EXPECT_EQ(whole.path, 0);
    if (whole.an.info[0] >= 0 && !whole.an.lines.empty() && whole.an.lines.back() == "  ReUse of pivots successful") {
      EXPECT_EQ(fast.path, 2) << family_name(f);
      if (f != Family::nearly_singular) {
        EXPECT_LT(fast.berr, 1e-5) << family_name(f);
      }
    }
    expect_same(fast, whole, family_name(f));
  }
}

TEST_F(LuReuseSamePatternTest, RepeatedAndOutOfRangeEntriesAreTakenOverToo) {
  Matrix m = generate(Family::economic, 1200, 42);
  // A repeat of the first entries, and one entry outside the matrix.
  for (std::size_t k = 0; k < 40; ++k) {
    m.rows.push_back(m.rows[k * 7]);
    m.cols.push_back(m.cols[k * 7]);
    m.vals.push_back(0.25f);
  }
  // One pair given four times: its sum is formed in the order given.
  for (const float v : {0.5f, -0.75f}) {
    m.rows.push_back(m.rows[14]);
    m.cols.push_back(m.cols[14]);
    m.vals.push_back(v);
  }
  m.rows.push_back(m.n + 3);
  m.cols.push_back(1);
  m.vals.push_back(1.0f);
  const Matrix m2 = scaled(m);
  const Step fast = second_step(m, m2, false);
  const Step whole = second_step(m, m2, true);
  EXPECT_EQ(fast.path, 2);
  EXPECT_LT(fast.an.jcn[0], 0);  // the flag for summing repeats
  expect_same(fast, whole, "repeats");
}

TEST_F(LuReuseSamePatternTest, BlocksThatEndOtherwiseGoTheWholeWay) {
  const Matrix m = generate(Family::economic, 2000, 43);
  reset_su24mod();
  hvlu::reset_m_su25flo();
  const Analysis r1 = analyse(m);
  // The first pivot of the block analysed first made small: its saved
  // pivots fail and the block chooses new ones.
  std::int32_t jb = 0, first = 1, p = 1;
  for (std::int32_t b = 1; b <= r1.nb(); ++b) {
    if (r1.flag(b) >= 1) {
      jb = b;
      first = p;
    }
    p += r1.order(b);
  }
  ASSERT_GT(jb, 0);
  std::int32_t row = 0;
  for (std::int32_t i = 1; i <= m.n; ++i)
    if (r1.k(i) == first) row = i;
  const std::int32_t col = r1.k(m.n + first);
  Matrix weak = m;
  for (std::size_t k = 0; k < weak.nnz(); ++k)
    if (weak.rows[k] == row && weak.cols[k] == col) weak.vals[k] *= 1e-5f;
  // Values that become exactly zero, which can change the fill.
  Matrix zeros = scaled(m);
  for (std::size_t k = 0; k < zeros.nnz(); k += 9) zeros.vals[k] = 0.0f;
  // An entry added: the pattern is not the one saved.
  Matrix grown = scaled(m);
  grown.rows.push_back(r1.k(1) == 1 ? 2 : 1);
  grown.cols.push_back(r1.k(m.n + 1));
  grown.vals.push_back(0.5f);
  // Repeated and out-of-range entries in both steps, with the failing
  // pivot: the first step's column sort serves the second.
  auto with_extras = [&](Matrix x) {
    x.rows.push_back(x.rows[0]);
    x.cols.push_back(x.cols[0]);
    x.vals.push_back(0.25f);
    x.rows.push_back(m.n + 1);
    x.cols.push_back(1);
    x.vals.push_back(1.0f);
    return x;
  };
  const Matrix m_extra = with_extras(m), weak_extra = with_extras(weak);
  struct Case {
    const char* name;
    const Matrix& first;
    const Matrix& second;
    std::int32_t path;  // -1: either
  };
  for (const Case& c : {Case{"failing pivot", m, weak, 1}, Case{"exact zeros", m, zeros, -1},
                        Case{"grown", m, grown, 0}, Case{"failing pivot, extra entries", m_extra, weak_extra, 1}}) {
    const Step fast = second_step(c.first, c.second, false);
    const Step whole = second_step(c.first, c.second, true);
    if (c.path >= 0) {
      EXPECT_EQ(fast.path, c.path) << c.name;
    }
    expect_same(fast, whole, c.name);
  }
  // After the block chose new pivots, the next step of that pattern takes
  // the layout over again.
  reset_su24mod();
  hvlu::reset_m_su25flo();
  analyse(m);
  analyse(weak);
  EXPECT_EQ(su24mod().last.path, 1);
  const Analysis r3 = analyse(scaled(weak));
  EXPECT_EQ(su24mod().last.path, 2);
  EXPECT_EQ(r3.lines.back(), "  ReUse of pivots successful");
}

TEST_F(LuReuseSamePatternTest, StepsThatChooseNewPivotsInTurnEndAsTheWholeAnalysis) {
  // Values moved by up to 2 % from step to step: the saved pivots of a
  // band fail on most steps, and each such step assembles KEEP from the
  // layout of the one before, whose rows stood in another order.
  std::vector<Matrix> steps{generate(Family::banded, 600, 45)};
  for (std::uint32_t t = 1; t < 5; ++t) {
    Matrix x = steps.back();
    for (std::size_t k = 0; k < x.vals.size(); ++k) {
      const std::uint32_t h = (static_cast<std::uint32_t>(k) * 2654435761u) ^ (t * 40503u);
      x.vals[k] *= 1.0f + 0.02f * (static_cast<float>(h % 2001u) / 1000.0f - 1.0f);
    }
    steps.push_back(std::move(x));
  }
  std::int32_t chose_again = 0;
  for (std::size_t last = 2; last <= steps.size(); ++last) {
    std::vector<const Matrix*> run;
    for (std::size_t t = 0; t < last; ++t) run.push_back(&steps[t]);
    const Step fast = last_step(run, false);
    const Step whole = last_step(run, true);
    if (fast.path == 1 && last > 2) ++chose_again;
    expect_same(fast, whole, "step " + std::to_string(last));
  }
  EXPECT_GT(chose_again, 0);
}

TEST_F(LuReuseSamePatternTest, ColumnsOfEveryLengthGatherTheirValuesAsTheWholeAnalysis) {
  // One cyclic block whose entries come column by column, the columns of
  // 1 to 20 entries after the diagonal: the values of the same pattern
  // are gathered in runs as long as the columns, short and long ones,
  // some ending at the last entries.
  const std::int32_t n = 90;
  Matrix m;
  m.n = n;
  for (std::int32_t j = 1; j <= n; ++j) {
    const std::int32_t len = 1 + (j * 7) % 20;
    auto add = [&](std::int32_t i, float v) {
      m.rows.push_back(i);
      m.cols.push_back(j);
      m.vals.push_back(v);
    };
    add(j, 30.0f + static_cast<float>(j % 7));
    for (std::int32_t d = 1; d <= len; ++d) add((j - 1 + d) % n + 1, 1.0f / static_cast<float>(d + j % 3));
  }
  // Every value new and the diagonal weak: the saved pivots fail and the
  // block chooses new ones by values from every place of every run.
  Matrix weak = m;
  for (std::size_t k = 0; k < weak.nnz(); ++k) {
    const std::uint32_t h = static_cast<std::uint32_t>(k + 1) * 2654435761u;
    weak.vals[k] = weak.rows[k] == weak.cols[k] ? 1e-3f : 1.0f + static_cast<float>(h >> 20) / 64.0f;
  }
  const Matrix moved = scaled(m);
  for (const auto& [name, second] : {std::pair<const char*, const Matrix*>{"same pivots", &moved},
                                     std::pair<const char*, const Matrix*>{"new pivots", &weak}}) {
    const Step fast = second_step(m, *second, false);
    const Step whole = second_step(m, *second, true);
    EXPECT_NE(fast.path, 0) << name;
    expect_same(fast, whole, name);
  }
}

// The entries of a matrix sorted by column and row, repeated pairs summed.
Matrix in_column_order(const Matrix& given) {
  std::map<std::pair<std::int32_t, std::int32_t>, float> byc;
  for (std::size_t k = 0; k < given.nnz(); ++k) byc[{given.cols[k], given.rows[k]}] += given.vals[k];
  Matrix m;
  m.n = given.n;
  for (const auto& [cr, v] : byc) {
    m.rows.push_back(cr.second);
    m.cols.push_back(cr.first);
    m.vals.push_back(v);
  }
  return m;
}

TEST_F(LuReuseSamePatternTest, EntriesInColumnOrderGiveTheLayoutOfEntriesOutOfOrder) {
  // Entries sorted by column and row are their own kept entries, so their
  // places go straight into JCN. The same entries and one more outside
  // the matrix, last, sort to the same kept entries the general way: KEEP
  // and the first NE places of IRN and JCN come out alike, and so does
  // the factorisation's KEEP, on a step on the saved pivots and one where they fail, fresh
  // and on the same pattern.
  for (const Family f : {Family::banded, Family::arrow, Family::economic}) {
    const Matrix m = in_column_order(generate(f, 400, 46));
    const std::size_t ne = m.nnz();
    auto outside = [](Matrix x) {
      x.rows.push_back(x.n + 2);
      x.cols.push_back(1);
      x.vals.push_back(1.0f);
      return x;
    };
    Matrix weak = scaled(m);
    for (std::size_t k = 0; k < ne; ++k)
      if (weak.rows[k] == weak.cols[k] && k % 3 == 0) weak.vals[k] *= 1e-4f;
    for (const auto& [name, second] : {std::pair<const char*, Matrix>{"saved pivots", scaled(m)},
                                       std::pair<const char*, Matrix>{"new pivots", weak}}) {
      for (const bool whole : {false, true}) {
        SCOPED_TRACE(family_name(f) + ", " + name + (whole ? ", whole" : ""));
        const Step sorted = second_step(m, second, whole);
        const Step other = second_step(outside(m), outside(second), whole);
        ASSERT_GE(sorted.an.info[0], 0);
        EXPECT_EQ(sorted.an.keep, other.an.keep);
        EXPECT_TRUE(std::equal(sorted.an.irn.begin(), sorted.an.irn.begin() + ne, other.an.irn.begin()));
        EXPECT_TRUE(std::equal(sorted.an.jcn.begin(), sorted.an.jcn.begin() + ne, other.an.jcn.begin()));
        EXPECT_EQ(other.an.jcn[ne], static_cast<std::int32_t>(ne) + 1);
        EXPECT_EQ(sorted.f.keep, other.f.keep);
      }
    }
  }
}

TEST_F(LuReuseSamePatternTest, ReuseSwitchedOffGoesTheWholeWay) {
  const Matrix m = generate(Family::arrow, 800, 44);
  reset_su24mod();
  hvlu::reset_m_su25flo();
  analyse(m);
  hvlu::m_su25flo().attempt_reuse = false;
  const Analysis r2 = analyse(scaled(m));
  EXPECT_EQ(su24mod().last.path, 0);
  EXPECT_TRUE(r2.lines.empty());
}

TEST_F(LuReuseSamePatternTest, AnEntryMovedInEntriesInColumnOrderGoesTheWholeWay) {
  // Entries in column order, the number of entries kept: an entry moved
  // to another column, its row unchanged, is a new pattern (in column
  // order or not), and so is a row moved within its column or the last
  // entry of a column taken as the first of the next.
  const Matrix m = in_column_order(generate(Family::banded, 300, 47));
  const Matrix next = scaled(m);
  std::size_t k = 0;
  while (m.rows[k] == m.cols[k]) ++k;
  auto has = [&](std::int32_t i, std::int32_t j) {
    for (std::size_t t = 0; t < m.nnz(); ++t)
      if (m.rows[t] == i && m.cols[t] == j) return true;
    return false;
  };
  std::int32_t to = m.cols[k] % m.n + 1;
  while (has(m.rows[k], to)) to = to % m.n + 1;
  Matrix col_moved = next;
  col_moved.cols[k] = to;
  std::int32_t row_to = m.rows[k] % m.n + 1;
  while (has(row_to, m.cols[k])) row_to = row_to % m.n + 1;
  Matrix row_moved = next;
  row_moved.rows[k] = row_to;
  // The last entry of a column taken as the first of the next one: the
  // rows as they were and the columns still in order.
  std::size_t b = 0;
  while (b + 1 < m.nnz() && (m.cols[b + 1] != m.cols[b] + 1 || m.rows[b] == m.cols[b] || has(m.rows[b], m.cols[b + 1])))
    ++b;
  ASSERT_LT(b + 1, m.nnz());
  Matrix boundary_moved = next;
  boundary_moved.cols[b] = m.cols[b + 1];
  for (const auto& [name, second] :
       {std::pair<const char*, Matrix>{"column moved", col_moved},
        std::pair<const char*, Matrix>{"column moved, in column order", in_column_order(col_moved)},
        std::pair<const char*, Matrix>{"row moved", row_moved},
        std::pair<const char*, Matrix>{"column boundary moved", boundary_moved}}) {
    const Step fast = second_step(m, second, false);
    const Step whole = second_step(m, second, true);
    EXPECT_EQ(fast.path, 0) << name;
    expect_same(fast, whole, name);
  }
  EXPECT_EQ(second_step(m, next, false).path, 2);
}

TEST_F(LuReuseSamePatternTest, StepsThatEndAsBeforeAfterNewPivotsInTurnEndAsTheWholeAnalysis) {
  // Values moved by 2 % from step to step, so that the saved pivots of a
  // band fail on steps running, then a step that keeps the last pivots:
  // its KEEP, IRN and JCN are those of the whole analysis, taken over or
  // assembled again.
  std::vector<Matrix> steps{in_column_order(generate(Family::banded, 600, 45))};
  for (std::uint32_t t = 1; t < 4; ++t) {
    Matrix x = steps.back();
    for (std::size_t k = 0; k < x.vals.size(); ++k) {
      const std::uint32_t h = (static_cast<std::uint32_t>(k) * 2654435761u) ^ (t * 40503u);
      x.vals[k] *= 1.0f + 0.02f * (static_cast<float>(h % 2001u) / 1000.0f - 1.0f);
    }
    steps.push_back(std::move(x));
  }
  steps.push_back(scaled(steps.back()));
  steps.push_back(scaled(steps.back()));
  std::vector<std::int32_t> paths;
  for (std::size_t last = 2; last <= steps.size(); ++last) {
    std::vector<const Matrix*> run;
    for (std::size_t t = 0; t < last; ++t) run.push_back(&steps[t]);
    const Step fast = last_step(run, false);
    const Step whole = last_step(run, true);
    paths.push_back(fast.path);
    expect_same(fast, whole, "step " + std::to_string(last));
  }
  EXPECT_EQ(paths, (std::vector<std::int32_t>{1, 1, 1, 2, 2}));
}

}  // namespace
}  // namespace hv::lugen
