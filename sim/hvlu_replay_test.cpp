// Replay of a block analysis with kept pivots: on small blocks built to
// show each case, the analysis with the replay on gives what the lists
// give with it off, down to the module's flags and the printed lines; the
// replay is taken when the saved pivots serve for certain, and left to
// the lists when a fill product turns exactly zero, when a stale entry may
// decide the stability test, or when the record does not fit the call.
#include "sim/hvlu_replay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "sim/hvlu_analyse.h"
#include "tests/lu/lu_test_support.h"

namespace hv::hvlu {
namespace {

using ReplayBlock = lutest::ColumnBlock;

// Everything an analysis gives back or leaves in the module.
struct ReplayOutcome {
  std::vector<std::int32_t> ip, iq, info, ipiv, jpiv, lindepj;
  std::int32_t np = 0, nselect = 0, nto_sing = 0, singular_j = 0;
  float rinfo = 0.0f, reuse_u = 0.0f;
  bool attempt_reuse = false;
  std::string lines;
  bool operator==(const ReplayOutcome&) const = default;
};

ReplayOutcome analyse_replay_block(const ReplayBlock& b, bool reuse) {
  ReplayOutcome o;
  lu::LuArray<std::int32_t> lindepj;
  MSu25flo& s = m_su25flo();
  s.attempt_reuse = reuse;
  lutest::BlockAnalysis a;
  o.lines = filetest::terminal_of([&] { a = lutest::analyse_column_block(b, 1, lindepj); });
  o.ip = a.ip;
  o.iq = a.iq;
  o.info = a.info;
  o.np = a.np;
  o.rinfo = a.rinfo;
  const PivotSave& ps = s.pivs[0];
  o.ipiv.assign(ps.ipiv.data(), ps.ipiv.data() + ps.ipiv.size());
  o.jpiv.assign(ps.jpiv.data(), ps.jpiv.data() + ps.jpiv.size());
  o.nselect = ps.nselect;
  o.nto_sing = s.nto_sing;
  o.singular_j = s.singular_j;
  o.reuse_u = s.lu_reuse_u;
  o.attempt_reuse = s.attempt_reuse;
  if (lindepj.allocated()) o.lindepj.assign(lindepj.data(), lindepj.data() + lindepj.size());
  return o;
}

class HvluReplayTest : public lutest::LuWorkspaceTest {
 protected:
  void SetUp() override {
    lutest::LuWorkspaceTest::SetUp();
    reset_m_su25flo();
    reset_replay();
  }
  void TearDown() override {
    reset_m_su25flo();
    reset_replay();
    lutest::LuWorkspaceTest::TearDown();
  }

  // A first analysis (search) of `first`, then one with its pivots kept
  // of `next` (after `tweak`), with the replay on and off from the same
  // start; gives the analysis with the replay on, after checking that both
  // give the same.
  ReplayOutcome first_then_kept(const ReplayBlock& first, const ReplayBlock& next, const std::function<void()>& tweak = {}) {
    ReplayOutcome got[2];
    for (const bool on : {false, true}) {
      reset_m_su25flo();
      reset_replay();
      release_analysis_work();
      reallocate_pivs(1);
      replay_state().enabled = on;
      analyse_replay_block(first, false);
      if (tweak) tweak();
      taken_ = replay_state().taken;
      refused_ = replay_state().refused;
      got[on] = analyse_replay_block(next, true);
      taken_ = replay_state().taken - taken_;
      refused_ = replay_state().refused - refused_;
    }
    EXPECT_EQ(got[1], got[0]);
    return got[1];
  }
  std::int64_t taken_ = 0, refused_ = 0;
};

// Seven columns: an arrow with its dense row 1 and column 1, and a column
// 7 that gains fill from two pivots.
ReplayBlock replay_arrow_with_fill(float scale, float c71) {
  ReplayBlock b;
  for (std::int32_t j = 1; j <= 6; ++j) {
    b.rows.push_back(j == 1 ? std::vector<std::int32_t>{1, 2, 3, 4, 5, 6} : std::vector<std::int32_t>{1, j});
    b.vals.push_back(j == 1 ? std::vector<float>{9.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}
                            : std::vector<float>{1.0f, 4.0f * scale + static_cast<float>(j)});
  }
  b.rows.push_back({2, 3, 7});
  b.vals.push_back({c71, 0.5f, 3.0f});
  b.rows[0].push_back(7);
  b.vals[0].push_back(0.25f);
  return b;
}

TEST_F(HvluReplayTest, KeptPivotsThatServeAreReplayedAsTheListsGiveThem) {
  const ReplayOutcome o = first_then_kept(replay_arrow_with_fill(1.0f, 2.0f), replay_arrow_with_fill(1.01f, 2.1f));
  EXPECT_EQ(taken_, 1);
  EXPECT_EQ(refused_, 0);
  EXPECT_EQ(o.lines, "");
  EXPECT_EQ(o.np, 7);
  EXPECT_TRUE(o.attempt_reuse);
  EXPECT_FLOAT_EQ(o.reuse_u, 0.1f);
}

TEST_F(HvluReplayTest, AnOrderHeldForItsRecordIsLeftInPlace) {
  const ReplayBlock b = replay_arrow_with_fill(1.0f, 2.0f), next = replay_arrow_with_fill(1.01f, 2.1f);
  reallocate_pivs(1);
  lu::LuArray<std::int32_t> lindepj;
  const lutest::BlockAnalysis first = lutest::analyse_column_block(b, 1, lindepj);
  ReplayState& rs = replay_state();
  const std::uint64_t made = rs.gave;
  ASSERT_NE(made, 0u);
  EXPECT_FALSE(rs.order_left);
  std::vector<std::int32_t> starts;
  for (std::int32_t at = 1; const std::vector<std::int32_t>& col : next.rows) {
    starts.push_back(at);
    at += static_cast<std::int32_t>(col.size());
  }
  const struct {
    const char* what;
    std::uint64_t held;
    bool left;
  } cases[] = {{"none held", 0, false}, {"another record's", made + 1, false}, {"its record's", made, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_su25flo().attempt_reuse = true;
    const std::int64_t taken = rs.taken;
    rs.held = c.held;
    const lutest::BlockAnalysis r = lutest::analyse_column_block(next, 1, lindepj);
    rs.held = 0;
    EXPECT_EQ(rs.taken, taken + 1);
    EXPECT_EQ(rs.gave, made);
    EXPECT_EQ(rs.order_left, c.left);
    EXPECT_EQ(r.np, first.np);
    EXPECT_EQ(r.info, first.info);
    EXPECT_EQ(r.ip, c.left ? std::vector<std::int32_t>(first.ip.size(), 0) : first.ip);
    EXPECT_EQ(r.iq, c.left ? starts : first.iq);
  }
}

TEST_F(HvluReplayTest, AZeroFillProductLeavesTheAnalysisToTheLists) {
  // Row 2 of column 7 is zero in the second call: every product of a pivot
  // on row 2 into column 7 is zero, and the lists leave that fill out.
  const ReplayOutcome o = first_then_kept(replay_arrow_with_fill(1.0f, 2.0f), replay_arrow_with_fill(1.0f, 0.0f));
  EXPECT_EQ(taken_, 0);
  EXPECT_EQ(refused_, 1);
  EXPECT_EQ(o.np, 7);
  // No record is made from a pass that left a fill out: the call after is
  // the lists' again.
  EXPECT_FALSE(replay_state().blocks[0].valid);
}

TEST_F(HvluReplayTest, AStaleEntryThatMayDecideTheStabilityTestLeavesItToTheLists) {
  // Pivot (1,1), then (2,2). Eliminating row 1 from column 2 leaves a
  // rounding residue at row 1 far above the live entry at row 2; whether
  // the lists still hold it when they test pivot 2 is their business.
  float big = 0.0f;
  for (float c = 1.0e6f; c < 1.0e6f + 64.0f; c += 1.0f) {
    const float amult = -c / 7.0f;
    if (std::fabs(c + 7.0f * amult) > 0.02f) {
      big = c;
      break;
    }
  }
  ASSERT_NE(big, 0.0f);
  const ReplayBlock b{{{1, 2}, {1, 2}}, {{7.0f, 1.0e-12f}, {big, 1.0e-3f}}};
  const ReplayOutcome o = first_then_kept(b, b);
  EXPECT_EQ(taken_, 0);
  EXPECT_EQ(refused_, 1);
  EXPECT_EQ(o.np, 2);
  EXPECT_EQ((std::vector<std::int32_t>{o.ipiv[0], o.jpiv[0], o.ipiv[1], o.jpiv[1]}),
            (std::vector<std::int32_t>{1, 1, 2, 2}));
}

TEST_F(HvluReplayTest, KeptPivotsThatFailAreLeftToTheLists) {
  // Column 7's entry on row 7 falls to almost nothing: its pivot fails and
  // the lists say so.
  ReplayBlock next = replay_arrow_with_fill(1.0f, 2.0f);
  next.vals[6][2] = 1.0e-7f;
  const ReplayOutcome o = first_then_kept(replay_arrow_with_fill(1.0f, 2.0f), next);
  EXPECT_EQ(taken_, 0);
  EXPECT_EQ(refused_, 1);
  EXPECT_NE(o.lines.find("Failed Reusing pivots in subblock"), std::string::npos) << o.lines;
}

TEST_F(HvluReplayTest, ARecordServesOnlyTheCallItWasMadeFor) {
  const ReplayBlock b = replay_arrow_with_fill(1.0f, 2.0f);
  ReplayBlock other_rows = b;
  other_rows.rows[6] = {2, 4, 7};
  struct Case {
    const char* what;
    ReplayBlock next;
    std::function<void()> tweak;
  };
  const Case cases[] = {
      {"dense-column share", b, [] { m_su25flo().lu_eps_col = 0.5f; }},
      {"dense-column count", b, [] { m_su25flo().lu_max_col_dense = 3; }},
      {"another pattern", other_rows, {}},
      {"other saved pivots", b,
       [] {
         PivotSave& ps = m_su25flo().pivs[0];
         std::swap(ps.jpiv(1), ps.jpiv(2));
       }},
      {"no record", b,
       [] {
         for (ReplayRecord& r : replay_state().blocks) r.valid = false;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    first_then_kept(b, c.next, c.tweak);
    EXPECT_EQ(taken_, 0);
    EXPECT_EQ(refused_, 0);
  }
}

TEST_F(HvluReplayTest, ASingularPassLeavesNoRecord) {
  const ReplayBlock singular{{{1, 2}, {1, 3}, {2, 3}}, {{2.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 5.0f}}};
  const ReplayOutcome o = first_then_kept(singular, singular);
  EXPECT_EQ(o.info[0], 1);
  EXPECT_FALSE(o.lindepj.empty());
  EXPECT_EQ(taken_, 0);
  EXPECT_FALSE(replay_state().blocks[0].valid);
}

// An arrow of order n whose last column goes dense after the first
// pivot, (1,1); column 1 has its other entry, `extra`, on row `row`
// instead of row n, and the last column holds every row but `row` unless
// `row_in_last`.
ReplayBlock dense_arrow(std::int32_t n, float scale, std::int32_t row, float extra, bool row_in_last) {
  ReplayBlock b;
  for (std::int32_t j = 1; j < n; ++j) {
    b.rows.push_back({j, n});
    b.vals.push_back({2.0f * scale + 0.01f * static_cast<float>(j), 0.01f});
  }
  b.rows[0][1] = row;
  b.vals[0][1] = extra;
  b.rows.emplace_back();
  b.vals.emplace_back();
  for (std::int32_t i = 1; i <= n; ++i) {
    if (i == row && !row_in_last) continue;
    b.rows.back().push_back(i);
    b.vals.back().push_back(i == n ? 50.0f : 0.01f * scale);
  }
  return b;
}

TEST_F(HvluReplayTest, ALongDenseColumnIsCheckedForFillWherePivotsReachIt) {
  // The first pivot reaches the dense column on row 50, as fill or on an
  // entry it holds; the column's other rows are met only where the pivot
  // reaches them.
  struct Case {
    const char* what;
    float extra;
    bool row_in_last;
    std::int64_t taken, refused;
  } const cases[] = {
      {"fill", 0.5f, false, 1, 0},
      {"zero fill", 0.0f, false, 0, 1},
      {"a zero update of an entry held", 0.0f, true, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReplayOutcome o = first_then_kept(dense_arrow(100, 1.0f, 50, 0.5f, c.row_in_last),
                                            dense_arrow(100, 1.01f, 50, c.extra, c.row_in_last));
    EXPECT_EQ(o.np, 99);
    EXPECT_EQ((std::vector<std::int32_t>{o.ipiv[0], o.jpiv[0]}), (std::vector<std::int32_t>{1, 1}));
    EXPECT_EQ(taken_, c.taken);
    EXPECT_EQ(refused_, c.refused);
  }
}

// n columns: column j holds its diagonal, row n (the dense row) and, by
// `links`, its next row (a pivot after it: the column stands as it came
// in), its previous row (an earlier pivot reaches it: it is eliminated and
// stored) or both; the last column holds every row, so it takes every
// pivot of either kind, and its pivot on row n sums what they give.
ReplayBlock mixed_chain(std::int32_t n, float scale, const char* links) {
  ReplayBlock b;
  const auto nl = static_cast<std::int32_t>(std::char_traits<char>::length(links));
  for (std::int32_t j = 1; j < n; ++j) {
    const char l = links[(j - 1) % nl];
    std::vector<std::int32_t> r;
    std::vector<float> v;
    const auto add = [&](std::int32_t i, float x) {
      if (i < 1 || i >= n) return;
      r.push_back(i);
      v.push_back(x);
    };
    if (l != 'n') add(j - 1, 0.5f * scale);
    add(j, 4.0f * scale + 0.01f * static_cast<float>(j));
    if (l != 'p') add(j + 1, 0.4f * scale);
    r.push_back(n);
    v.push_back(0.3f);
    b.rows.push_back(r);
    b.vals.push_back(v);
  }
  b.rows.emplace_back();
  b.vals.emplace_back();
  for (std::int32_t i = 1; i <= n; ++i) {
    b.rows.back().push_back(i);
    b.vals.back().push_back(i == n ? 90.0f : 0.2f * scale);
  }
  return b;
}

// The pivots of a dense elimination of b in the given order, in double.
std::vector<double> dense_pivots(const ReplayBlock& b, const std::vector<std::int32_t>& ipiv,
                                 const std::vector<std::int32_t>& jpiv, std::int32_t np) {
  const auto n = b.rows.size();
  std::vector<std::vector<double>> a(n + 1, std::vector<double>(n + 1, 0.0));
  for (std::size_t j = 0; j < n; ++j)
    for (std::size_t t = 0; t < b.rows[j].size(); ++t)
      a[static_cast<std::size_t>(b.rows[j][t])][j + 1] = b.vals[j][t];
  std::vector<bool> row_done(n + 1), col_done(n + 1);
  std::vector<double> piv;
  for (std::int32_t k = 0; k < np; ++k) {
    const auto r = static_cast<std::size_t>(ipiv[static_cast<std::size_t>(k)]);
    const auto c = static_cast<std::size_t>(jpiv[static_cast<std::size_t>(k)]);
    piv.push_back(a[r][c]);
    row_done[r] = col_done[c] = true;
    for (std::size_t i = 1; i <= n; ++i) {
      if (row_done[i] || a[i][c] == 0.0) continue;
      const double l = a[i][c] / a[r][c];
      for (std::size_t j = 1; j <= n; ++j)
        if (!col_done[j]) a[i][j] -= l * a[r][j];
    }
  }
  return piv;
}

TEST_F(HvluReplayTest, StoredPivotColumnsAndThoseReadAsTheyCameInUpdateAsTheListsDo) {
  for (const char* links : {"n", "p", "b", "np", "nb", "bn", "nnp", "ppn", "npb", "bpn"}) {
    SCOPED_TRACE(links);
    const ReplayBlock next = mixed_chain(24, 1.01f, links);
    const ReplayOutcome o = first_then_kept(mixed_chain(24, 1.0f, links), next);
    EXPECT_EQ(taken_, 1);
    EXPECT_EQ(refused_, 0);
    ASSERT_EQ(o.np, 24);
    // Every pivot value the replay found, the last one summing every
    // pivot's update of the dense row.
    const std::vector<double> want = dense_pivots(next, o.ipiv, o.jpiv, o.np);
    const std::vector<float>& got = replay_state().pivval;
    for (std::int32_t k = 0; k < o.np; ++k) {
      const auto u = static_cast<std::size_t>(k);
      EXPECT_NEAR(got[u], want[u], 2e-6 * std::fabs(want[u]) + 1e-5) << "pivot " << k + 1;
    }
  }
}

TEST_F(HvluReplayTest, SavedPivotsThatTakeARowOrColumnTwiceMakeNoRecord) {
  const ReplayBlock b = replay_arrow_with_fill(1.0f, 2.0f);
  std::vector<std::int32_t> irn, starts;
  for (const std::vector<std::int32_t>& col : b.rows) {
    starts.push_back(static_cast<std::int32_t>(irn.size()) + 1);
    irn.insert(irn.end(), col.begin(), col.end());
  }
  const auto n = static_cast<std::int32_t>(b.rows.size());
  const auto ne = static_cast<std::int32_t>(irn.size());
  const std::vector<std::int32_t> ip{1, 2, 3, 4, 5, 6, 7}, iq = ip;
  struct Case {
    const char* what;
    void (*tweak)(PivotSave&);
  } const cases[] = {
      {"a row twice", [](PivotSave& ps) { ps.ipiv(2) = ps.ipiv(1); }},
      {"a column twice", [](PivotSave& ps) { ps.jpiv(3) = ps.jpiv(1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset_m_su25flo();
    reset_replay();
    release_analysis_work();
    reallocate_pivs(1);
    analyse_replay_block(b, false);
    ASSERT_TRUE(replay_state().blocks[0].valid);
    PivotSave& ps = m_su25flo().pivs[0];
    c.tweak(ps);
    replay_record(n, n, ne, irn.data(), starts.data(), 1, ps.nselect, 0, ip.data(), iq.data());
    EXPECT_FALSE(replay_state().blocks[0].valid);
  }
}

}  // namespace
}  // namespace hv::hvlu
