// The factorise phase after the analysis, on generated matrices: solves
// through the factors in both directions; repeated entries, a rank
// deficient block and a zero diagonal in a triangular block; the
// workspace grown in place from its smallest length against a run with
// ample room; switch 109; the argument stops; the job 81 give-up and the
// simulated failures; and the lines of the report switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "tests/lu/lu_analyse_support.h"
#include "tests/lu/lu_factor_support.h"
#include "tests/lu/lu_matgen.h"
#include "sim/hvlu_analyse.h"
#include "tests/lu/lu_test_support.h"
#include "sim/mgmnz.h"
#include "sim/su24a.h"
#include "sim/su24b.h"
#include "sys/clock.h"

namespace hv::lugen {
namespace {

class LuFactorTest : public lutest::LuWorkspaceTest {
 protected:
  void SetUp() override {
    lutest::LuWorkspaceTest::SetUp();
    reset_su24mod();
    hvlu::reset_m_su25flo();
    hvbas1().totalcpuforreallocatessu24 = 0.0f;
  }
  void TearDown() override {
    reset_su24mod();
    hvlu::reset_m_su25flo();
    reset_clock_state();
    lutest::LuWorkspaceTest::TearDown();
  }

  // A fresh analysis (nothing reused) of m.
  static Analysis fresh_analysis(const Matrix& m) {
    reset_su24mod();
    hvlu::reset_m_su25flo();
    Analysis an = analyse(m);
    EXPECT_GE(an.info[0], 0);
    return an;
  }

  static std::int64_t ample(const Matrix& m) {
    const auto n = static_cast<std::int64_t>(m.n);
    return 2 * static_cast<std::int64_t>(m.nnz()) + std::min<std::int64_t>(n * n + 50 * n, 40000000);
  }

  static void expect_solves(const Matrix& m, const Factorised& f) {
    EXPECT_LE(solve_backward_error(m, f, false), 1e-5);
    EXPECT_LE(solve_backward_error(m, f, true), 1e-5);
  }

  // Positions 1..len of both workspace arrays.
  struct Snapshot {
    std::vector<float> coef;
    std::vector<std::int32_t> row;
  };
  static Snapshot snapshot(std::int32_t len) {
    const Mgmnz& z = mgmnz();
    Snapshot s;
    s.coef.assign(z.eqcoef.data(), z.eqcoef.data() + len);
    s.row.assign(z.eqrow.data(), z.eqrow.data() + len);
    return s;
  }
};

// Matrices of every family (repeated entries added to some) solve both
// ways to a backward error within single precision.
TEST_F(LuFactorTest, EveryFamilySolvesBothWays) {
  for (const Family fam : all_families()) {
    if (fam == Family::singular) continue;
    for (const bool dups : {false, true}) {
      SCOPED_TRACE(family_name(fam) + (dups ? " with repeated entries" : ""));
      Matrix m = generate(fam, 400, 31);
      if (dups) add_duplicates(m, 60, 5);
      const Analysis an = fresh_analysis(m);
      const Factorised f = factorise_in(m, an, ample(m));
      if (fam == Family::nearly_singular && f.info[0] == 2) continue;
      ASSERT_EQ(f.info[0], 0);
      EXPECT_EQ(f.info[4], m.n);
      EXPECT_TRUE(f.lines.empty());
      expect_solves(m, f);
      const Mgsu24b1& st = mgsu24b1();
      if (fam == Family::triangular || fam == Family::chain) {
        EXPECT_EQ(st.maxnzludiagblocknumber, -1);
        EXPECT_EQ(st.totnzludiag, 0);
      } else {
        EXPECT_GT(st.maxnzludiagblocknumber, 0);
        EXPECT_GE(st.totnzludiag, st.maxnzludiag);
      }
    }
  }
}

// Large systems, started from the smallest workspace so that the
// workspace grows on the way. The economic system's core ends in a dense
// part of about n/25 squared, which sets its size here.
TEST_F(LuFactorTest, LargeSystemsGrowAndSolve) {
  const std::vector<std::pair<Family, std::int32_t>> cases = {
      {Family::economic, 20000}, {Family::chain, 100000}, {Family::banded, 100000}};
  for (const auto& [fam, n] : cases) {
    SCOPED_TRACE(family_name(fam));
    const Matrix m = generate(fam, n, 41);
    const Analysis an = fresh_analysis(m);
    const Factorised f = factorise_in(m, an, 2 * static_cast<std::int64_t>(m.nnz()));
    ASSERT_EQ(f.info[0], 0);
    EXPECT_EQ(f.info[4], n);
    expect_solves(m, f);
  }
}

// Columns 2 and 4 of a strongly connected 5 x 5 core are equal: the
// block's rank is 4.
TEST_F(LuFactorTest, RankDeficientBlockWarns) {
  Matrix m;
  m.n = 6;
  const float v[5][5] = {{4, 1, 0, 1, 2}, {1, 5, 1, 5, 0}, {0, 2, 6, 2, 1}, {2, 1, 0, 1, 7}, {1, 3, 1, 3, 1}};
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j)
      if (v[i][j] != 0) {
        m.rows.push_back(i + 1);
        m.cols.push_back(j + 1);
        m.vals.push_back(v[i][j]);
      }
  m.rows.push_back(6);
  m.cols.push_back(6);
  m.vals.push_back(3.0f);
  const Analysis an = fresh_analysis(m);
  const Factorised f = factorise_in(m, an, ample(m));
  EXPECT_EQ(f.info[0], 2);
  EXPECT_EQ(f.info[4], 5);
}

// An upper triangular matrix whose diagonal entry 3 is an explicit zero:
// the triangular block is factorised as a general one.
TEST_F(LuFactorTest, ZeroDiagonalOfTriangularBlockGoesToTheFactorisation) {
  Matrix m;
  m.n = 5;
  for (std::int32_t j = 1; j <= 5; ++j)
    for (std::int32_t i = 1; i <= j; ++i) {
      m.rows.push_back(i);
      m.cols.push_back(j);
      m.vals.push_back(i == j ? (j == 3 ? 0.0f : 2.0f) : 1.0f);
    }
  const Analysis an = fresh_analysis(m);
  ASSERT_EQ(an.nb(), 1);
  ASSERT_EQ(an.flag(1), -1);
  const Factorised f = factorise_in(m, an, ample(m));
  EXPECT_EQ(f.info[0], 2);
  EXPECT_EQ(f.info[4], 4);
  EXPECT_EQ(f.k(6 * 5 + 1 + 3), 5);  // MBLOCK of the block: its order
  EXPECT_EQ(mgsu24b1().maxnzludiagblocknumber, 1);
}

// From the smallest workspace (2 NE) the blocks return 11 again and again
// and the arrays grow in place; the factors and KEEP are those of a run
// with ample room, bit for bit.
TEST_F(LuFactorTest, GrowthInPlaceGivesTheFactorsOfAmpleRoom) {
  for (const bool exact : {false, true}) {
    SCOPED_TRACE(exact ? "switch 128: exact growths" : "growth at the run's rate");
    // Random patterns fill in many times over; exact growths come at
    // nearly every column, so that run is the smaller one.
    const Matrix m = generate(Family::random, exact ? 300 : 2000, 17);
    const Analysis an = fresh_analysis(m);
    mgdebg().at(128) = 0;
    mgdebg().at(178) = 0;
    const Factorised big = factorise_in(m, an, ample(m));
    ASSERT_EQ(big.info[0], 0);
    const Snapshot want = snapshot(big.info[3]);
    mgdebg().at(128) = exact ? 1 : 0;
    mgdebg().at(178) = 1;
    const std::int32_t before = mgmnz().numnwalnz;
    const float cpu_before = hvbas1().totalcpuforreallocatessu24;
    const Factorised f = factorise_in(m, an, 2 * static_cast<std::int64_t>(m.nnz()));
    ASSERT_EQ(f.info[0], 0);
    EXPECT_EQ(f.info, big.info);
    EXPECT_EQ(f.rinfo, big.rinfo);
    EXPECT_EQ(f.keep, big.keep);
    const Snapshot got = snapshot(f.info[3]);
    EXPECT_TRUE(got.coef == want.coef);
    EXPECT_TRUE(got.row == want.row);
    const std::int32_t grown = mgmnz().numnwalnz - before;
    EXPECT_GE(grown, exact ? 50 : 2);
    ASSERT_EQ(f.lines.size(), 2u);
    // Growths of the room check before a block are not counted here.
    std::smatch g;
    ASSERT_TRUE(std::regex_match(f.lines[0], g,
                                 std::regex("  There were (\\d+) reallocations of MMNZ etc in SU24BG via routine "
                                            "MGSVRAMNZ\\.")));
    EXPECT_GE(std::stoi(g[1]), exact ? 50 : 2);
    EXPECT_LE(std::stoi(g[1]), grown);
    EXPECT_TRUE(std::regex_match(f.lines[1], std::regex("   CPU time for these reallocations was [0-9.]+ seconds\\.")));
    EXPECT_GE(hvbas1().totalcpuforreallocatessu24, cpu_before);
    expect_solves(m, f);
  }
}

// Switch 109: the block short of room returns -3 and INFO(4) the length
// that fits; with that length the factorisation needs no growth.
TEST_F(LuFactorTest, Switch109ReportsTheLengthNeeded) {
  const Matrix m = generate(Family::economic, 2000, 23);
  const Analysis an = fresh_analysis(m);
  mgdebg().at(109) = 1;
  const std::int64_t ne = static_cast<std::int64_t>(m.nnz());
  const Factorised f = factorise_in(m, an, 2 * ne + 2000);
  ASSERT_EQ(f.info[0], -3);
  EXPECT_GT(f.info[3], 2 * ne + 2000);
  mgdebg().at(109) = 0;
  const std::int32_t before = mgmnz().numnwalnz;
  const Factorised g = factorise_in(m, an, f.info[3]);
  EXPECT_EQ(g.info[0], 0);
  EXPECT_EQ(mgmnz().numnwalnz, before);
  expect_solves(m, g);
}

// ---- argument stops, job 81 and the simulated failures -----------------

TEST_F(LuFactorTest, ArgumentStops) {
  struct Case {
    const char* tag;
    std::int32_t m, n, ne, job, la;
    const char* line;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"m0", 0, 3, 3, 1, 20, nullptr, "E-Expect M and N > 0"},
      {"n0", 3, 0, 3, 1, 20, nullptr, "E-Expect M and N > 0"},
      {"ne0", 3, 3, 0, 1, 20, nullptr, "E-Expect NE > 0"},
      {"la", 3, 3, 5, 1, 9, " LA=9, NE=5", "E-Expect LA >= 2*NE"},
      {"job", 3, 3, 3, 4, 20, " JOB=4", "E-Unexpected JOB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    auto call = [&c] {
          fill_main(c.la, c.la, 10);
          std::vector<std::int32_t> keep(200, 0), jcn(10, 1), iw(40);
          std::vector<float> w(10);
          Su24Cntl cntl;
          Su24Icntl icntl;
          su24i(cntl, icntl);
          Su24Info info{};
          float rinfo = 0;
          std::int32_t job = c.job;
          std::string errmes(70, ' ');
          su24bg(c.m, c.n, c.ne, job, jcn.data(), keep, cntl, icntl, w.data(), iw.data(), info, rinfo, mmdebg,
                 mgdebg().debg.data(), errmes);
    };
    HV_EXPECT_EXIT_CAPTURED(call(), 4, c.tag);
    const auto lines = testing_child::read_captured(c.tag).out_lines();
    const std::string out = testing_child::read_captured(c.tag).out;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_NE(out.find("SU24BG"), std::string::npos);
    if (c.line != nullptr) {
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines[0], c.line);
    }
  }
}

// Job 81 is job 1 that gives up when a block runs out of factor space;
// switch 36 lets it grow. The room check before a block grows for it as
// for job 1.
TEST_F(LuFactorTest, Job81GivesUpInsteadOfGrowing) {
  const Matrix m = generate(Family::random, 1000, 29);
  const Analysis an = fresh_analysis(m);
  const std::int64_t tight = 2 * static_cast<std::int64_t>(m.nnz());
  const Factorised f = factorise_in(m, an, tight, 81);
  EXPECT_EQ(f.job, 1);
  EXPECT_EQ(f.info[0], -7);
  EXPECT_EQ(f.lines, (std::vector<std::string>{" ", "  Since JOB=1, will redo LU from scratch rather than increasing MMNZ.",
                                               "  "}));
  mgdebg().at(36) = 1;
  const Factorised g = factorise_in(m, an, tight, 81);
  EXPECT_EQ(g.job, 1);
  EXPECT_EQ(g.info[0], 0);
  expect_solves(m, g);

  // One block holding every entry: the room check grows the workspace
  // before the block is factorised, job 81 or not, and then the factors
  // fit.
  mgdebg().at(36) = 0;
  Matrix d;
  d.n = 40;
  for (std::int32_t j = 1; j <= 40; ++j)
    for (std::int32_t i = 1; i <= 40; ++i) {
      d.rows.push_back(i);
      d.cols.push_back(j);
      d.vals.push_back(i == j ? 50.0f : static_cast<float>((i * 3 + j) % 7) - 3.0f);
    }
  const Analysis ad = fresh_analysis(d);
  const std::int32_t before = mgmnz().numnwalnz;
  const Factorised h = factorise_in(d, ad, 2 * static_cast<std::int64_t>(d.nnz()), 81);
  EXPECT_GT(mgmnz().numnwalnz, before);
  EXPECT_EQ(h.info[0], 0);
}

TEST_F(LuFactorTest, SimulatedFailures) {
  const Matrix m = generate(Family::economic, 300, 3);
  const Analysis an = fresh_analysis(m);
  mgdebg().at(31) = 1;
  mgdebg().at(33) = 1;
  const Factorised job1 = factorise_in(m, an, ample(m));
  EXPECT_EQ(job1.info[0], 0);
  const Factorised job2 = factorise(m, an, 2);
  EXPECT_EQ(job2.info[0], -7);
  EXPECT_EQ(job2.lines, (std::vector<std::string>{" debg_loc(31). Pretending SU24BG failed (JOB=2)"}));
  const Factorised job81 = factorise_in(m, an, ample(m), 81);
  EXPECT_EQ(job81.info[0], -7);
  EXPECT_EQ(job81.job, 1);
  EXPECT_EQ(job81.lines, (std::vector<std::string>{" debg_loc(33). Pretending SU24BG failed (ReuseJob1)"}));
}

// A repeat factorisation on new values of the same pattern.
TEST_F(LuFactorTest, Job2RefactorisesOnThePattern) {
  Matrix m = generate(Family::economic, 1500, 13);
  const Analysis an = fresh_analysis(m);
  const Factorised f = factorise_in(m, an, ample(m));
  ASSERT_EQ(f.info[0], 0);
  for (std::size_t k = 0; k < m.vals.size(); ++k) m.vals[k] *= 1.0f + 0.02f * static_cast<float>(k % 3);
  Mgmnz& z = mgmnz();
  for (std::size_t k = 0; k < m.vals.size(); ++k) z.eqcoef(static_cast<std::int64_t>(k) + 1) = m.vals[k];
  Analysis same = an;
  same.keep = f.keep;
  const Factorised g = factorise(m, same, 2);
  EXPECT_EQ(g.info[0], 0);
  EXPECT_EQ(g.keep, f.keep);
  expect_solves(m, g);

  // A triangular matrix whose first diagonal value is zero in the repeat.
  const Matrix t = generate(Family::triangular, 200, 5);
  const Analysis at = fresh_analysis(t);
  ASSERT_EQ(at.flag(1), -1);
  const Factorised ft = factorise_in(t, at, ample(t));
  ASSERT_EQ(ft.info[0], 0);
  const std::int32_t diag_pos = at.k(4 * 200 + 1);  // KEEP(IPTRD+1)
  for (std::size_t k = 0; k < t.vals.size(); ++k)
    z.eqcoef(static_cast<std::int64_t>(k) + 1) = std::abs(at.jcn[k]) == diag_pos ? 0.0f : t.vals[k];
  const Factorised gt = factorise(t, at, 2);
  EXPECT_EQ(gt.info[0], -7);
}

// ---- the report switches ----------------------------------------------------

// A 3-cycle and a full block of order 4 behind two singletons, in the
// smallest workspace with exact growths; each reading of the CPU clock
// adds 0.25 seconds.
TEST_F(LuFactorTest, ReportSwitchLines) {
  Matrix m;
  m.n = 9;
  auto put = [&m](std::int32_t i, std::int32_t j, float v) {
    m.rows.push_back(i);
    m.cols.push_back(j);
    m.vals.push_back(v);
  };
  put(1, 1, 4.0f);
  put(9, 9, 4.0f);
  for (std::int32_t j = 2; j <= 4; ++j) put(j, j, 4.0f);
  put(3, 2, 1.0f);
  put(4, 3, 1.0f);
  put(2, 4, 1.0f);
  for (std::int32_t j = 5; j <= 8; ++j)
    for (std::int32_t i = 5; i <= 8; ++i) put(i, j, i == j ? 8.0f : static_cast<float>(i + j) / 4.0f);
  put(2, 9, 1.0f);
  put(1, 5, 2.0f);
  const Analysis an = fresh_analysis(m);
  double clock = 0.0;
  clock_state().cpu_seconds = [&clock] { return clock += 0.25; };
  tf_assign(hvbas1().increasemmnzratesu24, "slow");
  for (int s : {114, 117, 127, 137, 178}) mgdebg().at(s) = 1;
  const Factorised f = factorise_in(m, an, 2 * static_cast<std::int64_t>(m.nnz()));
  ASSERT_EQ(f.info[0], 0);
  // Block 3 runs out of factor space once after the room check has grown
  // the workspace to exactly NZB+2 positions.
  const std::vector<std::string> want = {
      "  [SU24BG. Calling SU25BG, JB=2, NR=3.]",
      " SU24B. Number of nonzeros in LU decomp of block 2 is 7.",
      " SU24B. Number of rows for block is 3. Number of full rows is 0.",
      " SU24B. Original block is 66.66666% full, LU is 77.77778% full.",
      " SU24B. New largest. [Block number 2, LuNz this block is 7.]",
      " SU24BG. Block 2, size 3 (non-triangular). CPU=0.25 seconds",
      "  [SU24BG. Calling SU25BG, JB=3, NR=4.]",
      " SU24B. Number of nonzeros in LU decomp of block 3 is 16.",
      " SU24B. Number of rows for block is 4. Number of full rows is 0.",
      " SU24B. Original block is 100.0000% full, LU is 100.0000% full.",
      " SU24B. New largest. [Block number 3, LuNz this block is 16.]",
      " SU24BG. Block 3, size 4 (non-triangular). CPU=0.25 seconds",
      " Largest CPU is block 2, size 3 (non-triangular). CPU=0.25 seconds",
      " 2nd largest CPU is block 3, size 4 (non-triangular). CPU=0.25 seconds",
      "  There were 1 reallocations of MMNZ etc in SU24BG via routine MGSVRAMNZ.",
      "   CPU time for these reallocations was 0.25 seconds.",
  };
  EXPECT_EQ(f.lines, want);
  EXPECT_EQ(hvbas1().totalcpuforreallocatessu24, 0.25f);
  const Mgsu24b1& st = mgsu24b1();
  EXPECT_EQ(st.totnzludiag, 23);
  EXPECT_EQ(st.maxnzludiag, 16);
  EXPECT_EQ(st.maxnzludiagblocknumber, 3);
  EXPECT_EQ(st.nzbeforelargestnzlu, 16);
  expect_solves(m, f);

  // The same with the real clock: only the figures may differ.
  reset_clock_state();
  const Factorised g = factorise_in(m, an, 2 * static_cast<std::int64_t>(m.nnz()));
  const std::regex cpu("[0-9]+\\.[0-9]+ seconds");
  std::vector<std::string> masked;
  for (const std::string& l : g.lines)
    if (l.find("CPU") == std::string::npos || l.find("Block ") != std::string::npos ||
        l.find("reallocations was") != std::string::npos)
      masked.push_back(std::regex_replace(l, cpu, "# seconds"));
  std::vector<std::string> want_masked;
  for (const std::string& l : want)
    if (l.find("largest CPU") == std::string::npos && l.find("Largest CPU") == std::string::npos)
      want_masked.push_back(std::regex_replace(l, cpu, "# seconds"));
  EXPECT_EQ(masked, want_masked);

  // A single block under switch 127 alone: only the largest is named.
  for (int s : {114, 117, 137, 178}) mgdebg().at(s) = 0;
  clock_state().cpu_seconds = [&clock] { return clock += 0.5; };
  Matrix one;
  one.n = 3;
  for (const auto& [i, j] : std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}, {2, 1}, {3, 2}, {1, 3}}) {
    one.rows.push_back(i);
    one.cols.push_back(j);
    one.vals.push_back(i == j ? 4.0f : 1.0f);
  }
  const Analysis a1 = fresh_analysis(one);
  const Factorised f1 = factorise_in(one, a1, 2 * static_cast<std::int64_t>(one.nnz()));
  EXPECT_EQ(f1.lines, (std::vector<std::string>{" Largest CPU is block 1, size 3 (non-triangular). CPU=0.50 seconds"}));
}

// A cyclic chain (column j holds rows j and j+1, the last column rows n
// and 1) is one strongly connected block of a million rows. (In the
// natural order its last column depends on all others through one path;
// the block factorisation's tests take that order.)
TEST_F(LuFactorTest, CyclicChainOfAMillionRows) {
  const std::int32_t n = 1000000;
  Matrix m;
  m.n = n;
  for (std::int32_t j = 1; j <= n; ++j) {
    m.rows.push_back(j);
    m.cols.push_back(j);
    m.vals.push_back(2.0f);
    m.rows.push_back(j == n ? 1 : j + 1);
    m.cols.push_back(j);
    m.vals.push_back(1.0f);
  }
  const Analysis an = fresh_analysis(m);
  ASSERT_EQ(an.nb(), 1);
  const Factorised f = factorise_in(m, an, 2 * static_cast<std::int64_t>(m.nnz()));
  ASSERT_EQ(f.info[0], 0);
  EXPECT_EQ(f.info[4], n);
  expect_solves(m, f);
}

}  // namespace
}  // namespace hv::lugen
