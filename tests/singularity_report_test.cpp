// The report on a structurally singular left-hand side of the fixture
// model: closures whose endogenous columns leave rank deficiency 2 and 1
// are analysed, the unmatched rows and columns the analysis lists are
// checked against the pattern (the rest matches perfectly, and no listed
// row or column could have been matched in addition), and the report is
// compared with its golden text; called with full rank, only the rank line
// and the references appear.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "fixture_sim_model.h"
#include "sim_lhs_names.h"
#include "help/manual_refs.h"
#include "sim/singularity_report.h"
#include "sim/su24a.h"
#include "sim/su24i.h"
#include "sys/filetest_support.h"

namespace hv {
namespace {

using V = std::vector<std::int32_t>;
using simfix::SimModel;

constexpr std::int32_t kN = 8;

// Pattern of the left-hand side over the endogenous full columns given.
struct Lhs {
  std::vector<V> col_rows;  // rows of each left-hand-side column
};

Lhs cut(const V& full_cols) {
  Lhs l;
  l.col_rows.resize(full_cols.size());
  for (const SimModel::Entry& x : SimModel().matrix())
    for (std::size_t j = 0; j < full_cols.size(); ++j)
      if (x.col == full_cols[j]) l.col_rows[j].push_back(x.row);
  return l;
}

// Size of a maximum matching of the columns not in `skip_cols` with the
// rows not in `skip_rows`.
std::int32_t matching(const Lhs& l, const V& skip_rows, const V& skip_cols) {
  std::vector<std::int32_t> row_of_col(kN + 1, 0), col_of_row(kN + 1, 0);
  auto skipped = [](const V& v, std::int32_t x) { return std::find(v.begin(), v.end(), x) != v.end(); };
  std::int32_t size = 0;
  for (std::int32_t c = 1; c <= kN; ++c) {
    if (skipped(skip_cols, c)) continue;
    std::vector<char> seen(kN + 1, 0);
    std::function<bool(std::int32_t)> augment = [&](std::int32_t col) {
      for (std::int32_t r : l.col_rows[static_cast<std::size_t>(col - 1)]) {
        if (skipped(skip_rows, r) || seen[static_cast<std::size_t>(r)]) continue;
        seen[static_cast<std::size_t>(r)] = 1;
        if (col_of_row[static_cast<std::size_t>(r)] == 0 || augment(col_of_row[static_cast<std::size_t>(r)])) {
          col_of_row[static_cast<std::size_t>(r)] = col;
          return true;
        }
      }
      return false;
    };
    if (augment(c)) ++size;
  }
  return size;
}

class SingularityReport : public filetest::FileTest {
 protected:
  LhsNames names() { return names_.of(m_, 8); }

  // Analyses the left-hand side; KEEP and the structural rank come back.
  V analyse(const Lhs& l, std::int32_t& strank) {
    std::vector<float> a;
    V irn, jcn;
    for (std::size_t j = 0; j < l.col_rows.size(); ++j)
      for (std::int32_t r : l.col_rows[j]) {
        a.push_back(1.0f);
        irn.push_back(r);
        jcn.push_back(static_cast<std::int32_t>(j) + 1);
      }
    const auto ne = static_cast<std::int32_t>(a.size());
    a.resize(2 * a.size());
    irn.resize(a.size());
    V keep(10 * kN + 7, 0);
    Su24Cntl cntl{};
    Su24Icntl icntl{};
    su24i(cntl, icntl);
    Su24Info info{};
    float rinfo = 0.0f;
    lu::LuArray<std::int32_t> lindepj;
    reset_su24mod();
    su24a_clean(kN, kN, ne, 1, static_cast<std::int32_t>(a.size()), a.data(), irn.data(), jcn.data(), keep, cntl,
                icntl, info, rinfo, lindepj);
    EXPECT_EQ(info[0], -4);
    strank = info[9];
    return keep;
  }

  std::string report(std::int32_t strank, const V& keep, const V& endcmp) {
    const LhsNames n = names();
    const SingularityTables t{n, 8, m_.ncp, endcmp, 0, {}};
    return filetest::terminal_of([&] { print_singularity_report(strank, kN, keep, t); });
  }

  SimModel m_;
  simfix::SimLhsNames names_;
};

// The listed rows and columns: DEF of each, ascending, and the system
// without them matches perfectly.
void expect_unmatched(const Lhs& l, const V& keep, std::int32_t def, V& rows, V& cols) {
  rows.assign(keep.begin(), keep.begin() + def);
  cols.assign(keep.begin() + kN, keep.begin() + kN + def);
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
  EXPECT_TRUE(std::is_sorted(cols.begin(), cols.end()));
  EXPECT_EQ(matching(l, rows, cols), kN - def);
  EXPECT_EQ(matching(l, {}, {}), kN - def);
}

// The reference lines of a help id, as the reference printer gives them.
std::string ref(const char* id) {
  return filetest::terminal_of([&] { manreftt(id, "", "  "); });
}

TEST_F(SingularityReport, DeficiencyTwoListsBothAndClosesWithABlankLine) {
  // Columns q, d, z, x1, x2 on a pattern of their own: each column on its
  // own row, but d("mine") on the row of d("agr") and x1 on the row of z,
  // so that rows 4 and 7 are empty.
  Lhs l;
  l.col_rows = {{1}, {2}, {3}, {3}, {5}, {6}, {6}, {8}};
  std::int32_t strank = 0;
  const V keep = analyse(l, strank);
  ASSERT_EQ(strank, 6);
  V rows, cols;
  expect_unmatched(l, keep, 2, rows, cols);
  EXPECT_EQ(rows, (V{4, 7}));
  EXPECT_TRUE(cols[0] == 3 || cols[0] == 4) << cols[0];
  EXPECT_TRUE(cols[1] == 6 || cols[1] == 7) << cols[1];
  const std::string var[] = {"", "", "", "d(\"agr\")", "d(\"mine\")", "", "z", "x1"};
  EXPECT_EQ(report(strank, keep, {2, 0, 3, 1, 1, 1, 0, 0}),
            " \n"
            "  Structural rank is 6. Hence rank deficiency is 2.\n" +
                ref("hvd3.15.1") + ref("hvd3.15.2") +
                "  If the equations were used to solve for the other\n"
                "   6 endogenous variables, then it would not be possible\n"
                "    to solve for the following 2 variables.\n" +
                ref("hvd3.15.2") + "    " + var[cols[0]] + "\n    " + var[cols[1]] +
                "\n"
                " \n"
                "  The following 2 equations would not be used.\n"
                "   E_d(\"mine\")\n"
                "   E_x2\n"
                " \n");
}

TEST_F(SingularityReport, DeficiencyOneQuotesTheVariableAndTheEquation) {
  // The closure q, d, z, x1, y: the rows of q, x1 and x2 meet only four
  // columns, and z can be dropped in favour of any of d.
  const Lhs l = cut({1, 2, 5, 6, 7, 8, 9, 11});
  std::int32_t strank = 0;
  const V keep = analyse(l, strank);
  ASSERT_EQ(strank, 7);
  V rows, cols;
  expect_unmatched(l, keep, 1, rows, cols);
  EXPECT_TRUE(rows[0] == 1 || rows[0] == 2 || rows[0] >= 6) << rows[0];
  EXPECT_TRUE(cols[0] >= 3 && cols[0] <= 6) << cols[0];
  // As this analysis chooses: d("serv") and the row of x2.
  ASSERT_EQ(cols[0], 5);
  ASSERT_EQ(rows[0], 7);
  EXPECT_EQ(report(strank, keep, {2, 0, 3, 1, 1, 0, 1, 0}),
            " \n"
            "  Structural rank is 7. Hence rank deficiency is 1.\n" +
                ref("hvd3.15.1") + ref("hvd3.15.2") +
                " \n"
                "  If the equations were used to solve for the other\n"
                "   7 endogenous variables, then it would not be possible\n"
                "   to solve for variable \"d(\"serv\")\".\n"
                "  \n"
                "  \n" +
                ref("hvd3.15.2") +
                "  Equation \"E_x2\" would not be used.\n"
                "  \n");
}

TEST_F(SingularityReport, FullRankGivesTheRankLineAndReferencesOnly) {
  EXPECT_EQ(report(kN, V(10 * kN + 7, 0), {2, 0, 3, 1, 1, 1, 0, 0}),
            " \n  Structural rank is 8. Hence rank deficiency is 0.\n" + ref("hvd3.15.1") + ref("hvd3.15.2"));
}

}  // namespace
}  // namespace hv
