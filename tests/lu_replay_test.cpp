// Steady steps of the sparse LU with the replay of kept pivots on and off:
// on each generated family, with explicit zeros, NaN and infinite values
// mixed in, a run of steps whose values move from the step before (1 %,
// and once 30 %, so that kept pivots both serve and fail) gives the same
// lines, KEEP, INFO, RINFO, factors and saved pivots and reuse flags
// either way, and the replay is taken where the kept pivots serve.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "core/stop.h"
#include "tests/lu/lu_sim_driver.h"
#include "tests/lu/lu_step_support.h"
#include "sim/hvlu_analyse.h"
#include "sim/hvlu_replay.h"
#include "sim/mgmnz.h"
#include "sim/su24a.h"
#include "sys/unit_io.h"

namespace hv::lugen {
namespace {

// What one step leaves.
struct ReplayStepOutcome {
  std::string lines;
  std::vector<std::int32_t> keep, info, pivots;
  std::vector<float> factors;
  std::vector<std::int32_t> rows;
  float rinfo = 0.0f, reuse_u = 0.0f;
  std::int32_t path = 0, nto_sing = 0, singular_j = 0;
  bool ok = false, attempt_reuse = false;
  bool operator==(const ReplayStepOutcome&) const = default;
};

// moved: from the third step on, one off-diagonal entry of the middle
// column lies in another row (the same count of entries, the pattern not
// the one the kept records were made on).
enum class ReplayDefect { none, zeros, nan, inf, moved };

// Moves the first off-diagonal entry from the middle of the storage on to
// the next row not yet in its column.
void move_one_entry(Matrix& m) {
  for (std::size_t k = m.nnz() / 2; k < m.nnz(); ++k) {
    if (m.rows[k] == m.cols[k]) continue;
    std::vector<bool> in_col(static_cast<std::size_t>(m.n) + 1, false);
    for (std::size_t t = 0; t < m.nnz(); ++t)
      if (m.cols[t] == m.cols[k]) in_col[static_cast<std::size_t>(m.rows[t])] = true;
    for (std::int32_t r = 1; r <= m.n; ++r) {
      const std::int32_t i = (m.rows[k] + r - 1) % m.n + 1;
      if (!in_col[static_cast<std::size_t>(i)]) {
        m.rows[k] = i;
        return;
      }
    }
  }
}

float replay_wobble(std::size_t k, std::int32_t s) { return step_wobble(k, s, 0x2545f4914f6cdd1dULL); }

constexpr std::int32_t kReplaySteps = 6;
constexpr float kReplayMove[kReplaySteps] = {0.0f, 0.01f, 0.01f, 0.3f, 0.01f, 0.01f};

struct ReplayRun {
  std::vector<ReplayStepOutcome> steps;
  std::int64_t taken = 0, refused = 0;
};

// One step's outcome in a line, for a run whose steps may end the process.
std::uint64_t step_digest(const ReplayStepOutcome& o) {
  std::uint64_t h = 1469598103934665603ULL;
  auto bytes = [&](const void* p, std::size_t n) {
    const auto* c = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ c[i]) * 1099511628211ULL;
  };
  bytes(o.keep.data(), o.keep.size() * sizeof(std::int32_t));
  bytes(o.info.data(), o.info.size() * sizeof(std::int32_t));
  bytes(o.pivots.data(), o.pivots.size() * sizeof(std::int32_t));
  bytes(o.factors.data(), o.factors.size() * sizeof(float));
  bytes(o.rows.data(), o.rows.size() * sizeof(std::int32_t));
  bytes(&o.rinfo, sizeof o.rinfo);
  bytes(&o.reuse_u, sizeof o.reuse_u);
  const std::int32_t more[] = {o.path, o.nto_sing, o.singular_j, o.ok, o.attempt_reuse};
  bytes(more, sizeof more);
  return h;
}

// With `in_child` the lines go straight out and each step ends with its
// step_digest, so that what a step that ends the process left can be compared.
ReplayRun run_replay_steps(Family fam, std::int32_t n, ReplayDefect defect, bool replay, bool in_child = false) {
  reset_su24mod();
  hvlu::reset_m_su25flo();
  hvlu::release_analysis_work();
  hvlu::reset_replay();
  hvlu::replay_state().enabled = replay;
  reset_mgmnz();
  Matrix m = generate(fam, n, 5);
  clean(m);
  if (defect == ReplayDefect::zeros) add_explicit_zeros(m, n / 4, 9);
  m = summed(m);
  const auto ne = static_cast<std::int32_t>(m.nnz());
  Su24Cntl cntl{};
  Su24Icntl icntl{};
  set_step_controls(n, cntl, icntl);
  ReplayRun r;
  for (std::int32_t step = 1; step <= kReplaySteps; ++step) {
    for (std::size_t k = 0; k < m.nnz(); ++k) m.vals[k] *= 1.0f + kReplayMove[step - 1] * replay_wobble(k, step);
    // From the third step on, one entry of a column with a few others.
    if (step == 3 && (defect == ReplayDefect::nan || defect == ReplayDefect::inf))
      m.vals[m.nnz() / 2] =
          defect == ReplayDefect::nan ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity();
    if (step == 3 && defect == ReplayDefect::moved) move_one_entry(m);
    StepArrays a(m);
    ReplayStepOutcome o;
    auto body = [&] {
      load_workspace(m, true);
      o.ok = analyse_and_factorise(n, ne, a, cntl, icntl, true);
    };
    if (in_child) {
      body();
    } else {
      o.lines = filetest::terminal_of(body);
    }
    o.keep = a.keep;
    o.info.assign(a.info.begin(), a.info.end());
    o.rinfo = a.rinfo;
    o.path = su24mod().last.path;
    const Mgmnz& z = mgmnz();
    o.factors.assign(z.eqcoef.data(), z.eqcoef.data() + z.eqcoef.size());
    o.rows.assign(z.eqrow.data(), z.eqrow.data() + z.eqrow.size());
    const hvlu::MSu25flo& s = hvlu::m_su25flo();
    for (const hvlu::PivotSave& ps : s.pivs) {
      o.pivots.push_back(ps.nselect);
      o.pivots.insert(o.pivots.end(), ps.ipiv.data(), ps.ipiv.data() + ps.ipiv.size());
      o.pivots.insert(o.pivots.end(), ps.jpiv.data(), ps.jpiv.data() + ps.jpiv.size());
    }
    o.reuse_u = s.lu_reuse_u;
    o.attempt_reuse = s.attempt_reuse;
    o.nto_sing = s.nto_sing;
    o.singular_j = s.singular_j;
    if (in_child) {
      unit_io::flush();
      std::printf("step %d %016llx\n", step, static_cast<unsigned long long>(step_digest(o)));
      std::fflush(stdout);
    }
    r.steps.push_back(std::move(o));
  }
  r.taken = hvlu::replay_state().taken;
  r.refused = hvlu::replay_state().refused;
  return r;
}

using LuReplayTest = LuStepTest;

TEST_F(LuReplayTest, StepsWithTheReplayGiveWhatTheListsGive) {
  struct Case {
    Family fam;
    std::int32_t n;
    ReplayDefect defect;
    std::int64_t least_taken;  // replays at least
    std::int64_t most_taken;   // and at most (-1: any)
    bool some_refused;         // kept pivots that do not serve for certain at least once
  };
  const Case cases[] = {
      {Family::arrow, 200, ReplayDefect::none, 5, 5, false},
      // More rows than 16 bits number: the record keeps its rows wide.
      {Family::arrow, 70000, ReplayDefect::none, 5, 5, false},
      {Family::banded, 200, ReplayDefect::none, 4, -1, true},
      {Family::economic, 240, ReplayDefect::none, 4, -1, false},
      {Family::random, 120, ReplayDefect::none, 0, -1, false},
      {Family::chain, 160, ReplayDefect::none, 0, -1, false},
      {Family::nearly_singular, 240, ReplayDefect::none, 0, -1, false},
      {Family::singular, 200, ReplayDefect::none, 0, -1, false},
      {Family::economic, 240, ReplayDefect::zeros, 0, -1, false},
      {Family::banded, 200, ReplayDefect::zeros, 0, -1, false},
      // The step whose pattern moved goes on the lists, the later ones
      // replay its record.
      {Family::arrow, 200, ReplayDefect::moved, 4, 4, false},
      {Family::economic, 240, ReplayDefect::moved, 0, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(family_name(c.fam) + " n=" + std::to_string(c.n) + " defect " +
                 std::to_string(static_cast<int>(c.defect)));
    const ReplayRun off = run_replay_steps(c.fam, c.n, c.defect, false);
    const ReplayRun on = run_replay_steps(c.fam, c.n, c.defect, true);
    EXPECT_EQ(off.taken + off.refused, 0);
    ASSERT_EQ(on.steps.size(), off.steps.size());
    for (std::size_t s = 0; s < on.steps.size(); ++s) {
      SCOPED_TRACE("step " + std::to_string(s + 1));
      EXPECT_EQ(on.steps[s].lines, off.steps[s].lines);
      EXPECT_TRUE(on.steps[s] == off.steps[s]);
    }
    EXPECT_GE(on.taken, c.least_taken);
    if (c.most_taken >= 0) {
      EXPECT_LE(on.taken, c.most_taken);
    }
    if (c.some_refused) {
      EXPECT_GT(on.refused, 0);
    }
  }
}

// A NaN or an infinite value may end the run at its step (through the
// factorisation's error return): both ways run alike, with the same lines,
// steps and exit.
TEST_F(LuReplayTest, StepsWithANanOrAnInfinityRunAlike) {
  const struct {
    Family fam;
    ReplayDefect defect;
  } cases[] = {{Family::arrow, ReplayDefect::nan}, {Family::banded, ReplayDefect::inf}, {Family::economic, ReplayDefect::nan}};
  for (const auto& c : cases) {
    SCOPED_TRACE(family_name(c.fam));
    int status[2] = {-1, -1};
    std::string out[2];
    for (const bool on : {false, true}) {
      const std::string tag = family_name(c.fam) + (on ? ".on" : ".off");
      GTEST_FLAG_SET(death_test_style, "threadsafe");
      EXPECT_EXIT(
          {
            testing_child::redirect_streams(tag);
            run_replay_steps(c.fam, 200, c.defect, on, true);
            hv::end_process(0);
          },
          [&](int st) {
            status[on] = st;
            return true;
          },
          "");
      out[on] = testing_child::read_captured(tag).out;
    }
    EXPECT_EQ(status[1], status[0]);
    EXPECT_EQ(out[1], out[0]);
    EXPECT_NE(out[0].find("step 2 "), std::string::npos) << out[0];
  }
}

}  // namespace
}  // namespace hv::lugen
