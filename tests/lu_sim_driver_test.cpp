// The simulation-step driver on generated systems: refined solutions meet
// a componentwise backward error of 1e-6 over several steps and right-hand
// sides both ways, the pivots are reused from the second step, and a
// structurally or numerically singular system ends the run with the
// error-return lines, its stop text and status 1.
#include "tests/lu/lu_sim_driver.h"
#include "tests/lu/lu_step_support.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/testing_child.h"
#include "sim/hvlu_analyse.h"
#include "tests/lu/lu_test_support.h"
#include "sim/su24a.h"

namespace hv::lugen {
namespace {

class LuSimDriverTest : public LuStepTest {
 protected:
  void SetUp() override {
    LuStepTest::SetUp();
    // The many tiny parallel loops of the transposed solves only wait on
    // busy cores; the thread count is checked beside those loops.
    omp_set_num_threads(1);
  }
};

bool has_line(const std::vector<std::string>& lines, const std::string& l) {
  return std::find(lines.begin(), lines.end(), l) != lines.end();
}

TEST_F(LuSimDriverTest, StepsSolveAccuratelyAndReusePivots) {
  for (Family fam : {Family::economic, Family::arrow, Family::banded}) {
    for (bool trans : {false, true}) {
      reset_su24mod();
      hvlu::reset_m_su25flo();
      Matrix m = generate(fam, 300, 17);
      clean(m);
      const SimRun run = run_simulation(m, 3, 3, trans);
      ASSERT_EQ(run.backward_errors.size(), 9u);
      for (double e : run.backward_errors) EXPECT_LE(e, 1e-6) << family_name(fam) << trans;
      EXPECT_FALSE(has_line(run.step_lines[0], "  ReUse of pivots successful")) << family_name(fam);
      EXPECT_TRUE(has_line(run.step_lines[1], "  ReUse of pivots successful")) << family_name(fam);
      // Later steps try the pivots again; values that moved may keep only
      // part of them.
      EXPECT_TRUE(has_line(run.step_lines[2], "  ReUse of pivots successful") ||
                  has_line(run.step_lines[2], "  Only part of previous pivots have been reused"))
          << family_name(fam);
    }
  }
}

Matrix of(std::int32_t n, const std::vector<std::array<float, 3>>& e) {
  Matrix m;
  m.n = n;
  for (const auto& t : e) {
    m.rows.push_back(static_cast<std::int32_t>(t[0]));
    m.cols.push_back(static_cast<std::int32_t>(t[1]));
    m.vals.push_back(t[2]);
  }
  return m;
}

TEST_F(LuSimDriverTest, SingularSystemsStop) {
  struct Case {
    const char* tag;
    Matrix m;
    const char* heading;
    const char* stop;
  };
  const Case cases[] = {
      {"structural", of(3, {{1, 1, 1.0f}, {2, 1, 2.0f}, {3, 2, 1.0f}, {3, 3, 4.0f}}),
       "   %% Left-hand-side matrix is STRUCTURALLY singular.", "E-LHS structurally singular"},
      {"numerical",
       of(3, {{1, 1, 1.0f}, {1, 2, 2.0f}, {1, 3, 3.0f}, {2, 1, 1.0f}, {2, 2, 2.0f}, {2, 3, 3.0f}, {3, 2, 1.0f},
              {3, 3, 4.0f}}),
       "   %% Left-hand-side matrix is NUMERICALLY singular.", "E-LHS numerically singular"},
  };
  for (const Case& c : cases) {
    auto go = [&] { run_simulation(c.m, 1, 1, false, false); };
    HV_EXPECT_EXIT_CAPTURED(go(), 1, c.tag);
    const std::vector<std::string> out = testing_child::read_captured(c.tag).out_lines();
    EXPECT_TRUE(has_line(out, c.heading)) << c.tag << testing_child::read_captured(c.tag).out;
    bool named = false;
    for (const std::string& l : out) named = named || l.find(c.stop) != std::string::npos;
    EXPECT_TRUE(named) << c.tag;
  }
}

}  // namespace
}  // namespace hv::lugen
