// Tests of the shares of a step's shocks, the Newton shock and the shares
// of a subinterval.
#include "sim/shock_partition.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "cmf/run_settings.h"
#include "core/state.h"
#include "core/testing_child.h"
#include "har/har_test_support.h"
#include "model/engine_arrays.h"
#include "model/engine_counts.h"
#include "sim/mgcpsi.h"
#include "sim/newton_shock.h"
#include "sim/shock_work_test_support.h"
#include "sys/filetest_support.h"

namespace hv {
namespace {

using ::testing::HasSubstr;

// Checks the step shares against values worked out by hand, against the rule that they compound to
// the whole shock, and against the expected stops. The fixture puts the shared run state back to
// defaults before each test; its helpers build a position and run `mgpshk` on a single shock.
// Tests then change only the settings they are about. The last two tests use the same fixture for
// the Newton shock and for the shares of a subinterval read from a work file.
class ShockPartition : public filetest::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    testing_child::start_run_state();
    reset_run_settings();
    mgdebg() = Mgdebg();
    for (int p : {10, 12, 15, 17}) hvrun().pos(p) = 'n';
    // Settings and debug switches are shared by the whole process, so a method or switch left by
    // one test would otherwise change the formulas in the next.
    step_shock_settings() = StepShockSettings();
    e_.assign(70, ' ');
  }

  // The share of one shock of type `type` for the step at `p`.
  float share(char type, float v, const StepPosition& p) {
    // `mgpshk` works in place, so the share is read back from the same one-element vector.
    std::vector<float> s{v};
    const std::vector<std::int32_t> cnt{1};
    const std::vector<char> tp{type};
    const std::vector<std::string> nm{"p"};
    mgpshk(p, 1, cnt, tp, nm, 1, s, e_);
    return s[0];
  }

  static StepPosition at(std::int32_t k, std::int32_t n, std::int32_t s = 1, std::int32_t ni = 1) {
    StepPosition p;
    // Pass and step are set alike, so the look-ahead runs exactly when k and s are both 1. The
    // step count also goes into `mstsl`, which the look-ahead uses in place of `nstep`.
    p.kstep = p.kstepa = k;
    p.nstep = n;
    p.ksint = s;
    p.nsint = ni;
    p.mstsl = {n, 0, 0};
    return p;
  }

  std::string e_;
};

TEST_F(ShockPartition, SharesOfSingleSteps) {
  // 10 over 5 steps in each of 2 subintervals is 1 everywhere, whatever the step.
  for (std::int32_t s = 1; s <= 2; ++s)
    for (std::int32_t k = 1; k <= 5; ++k) EXPECT_FLOAT_EQ(share('c', 10.0f, at(k, 5, s, 2)), 1.0f);
  EXPECT_FLOAT_EQ(share('p', 10.0f, at(1, 2)), 5.0f);
  // The level stands at 105 after the first step, so the remaining 5 points are 5 / 105 of it, the
  // same as 1000 / 210.
  EXPECT_FLOAT_EQ(share('p', 10.0f, at(2, 2)), static_cast<float>(100.0 * 10.0 / 210.0));
  // Compound growth under switch 43.
  mgdebg().at(43) = 1;
  // 1.1 times 1.1 is 1.21. The tolerance is there because this branch computes in single
  // precision.
  EXPECT_NEAR(share('p', 21.0f, at(1, 2)), 10.0f, 1e-4f);
  EXPECT_NEAR(share('p', 21.0f, at(2, 2)), 10.0f, 1e-4f);
  mgdebg().at(43) = 0;
  // Type "n" keeps its values on every step.
  for (std::int32_t k = 1; k <= 3; ++k) EXPECT_EQ(share('n', 7.5f, at(k, 3)), 7.5f);
  // -100 per cent over 4 Euler steps: the level reaches zero only at the end.
  EXPECT_FLOAT_EQ(share('p', -100.0f, at(1, 4)), -25.0f);
  // Three steps of 25 points leave a level of 25, and the last 25 points are all of it. The blank
  // default method is not Gragg, so no fifth pass is looked at.
  EXPECT_FLOAT_EQ(share('p', -100.0f, at(4, 4)), -100.0f);
}

// The shares of all steps of all subintervals compound to the whole shock.
TEST_F(ShockPartition, SharesCompoundToTheWholeShock) {
  enum Mode { plain, automatic, steplengths };
  for (const char* method : {"euler ", "gragg "})
    for (Mode mode : {plain, automatic, steplengths})
      for (float v : {10.0f, -35.0f, 150.0f})
        for (std::int32_t ni = 1; ni <= 3; ++ni)
          for (std::int32_t n = 1; n <= 20; ++n) {
            step_shock_settings().meth0 = method;
            // Each mode leads to another branch of the partition, yet all describe the same equal
            // steps, so one expected result serves for all three.
            step_shock_settings().cpvrsl = mode == steplengths;
            double level = 1.0, change = 0.0;
            for (std::int32_t s = 1; s <= ni; ++s)
              for (std::int32_t k = 1; k <= n; ++k) {
                StepPosition p = at(k, n, s, ni);
                p.autacc = mode == automatic;
                // The part done before subinterval s: 0, 1/3 and 2/3 for three subintervals.
                p.sidone = static_cast<double>(s - 1) / ni;
                p.silen = 1.0 / ni;
                // Measured inside the subinterval, not over the whole simulation as `sidone` is.
                step_shock_settings().cpsdon = static_cast<double>(k - 1) / n;
                step_shock_settings().cpslen = 1.0 / n;
                // Each share is relative to the level reached so far, so percentage shares
                // multiply while change shares add up.
                level *= 1.0 + share('p', v, p) / 100.0;
                change += share('c', v, p);
              }
            const std::string tag = std::string(method) + " mode " + std::to_string(mode) + " v " +
                                    std::to_string(v) + " n " + std::to_string(n) + " i " + std::to_string(ni);
            EXPECT_NEAR(level, 1.0 + v / 100.0, 2e-5 * (1.0 + std::fabs(v) / 100.0)) << tag;
            // One rounded single-precision share is added per step, so the allowed error grows
            // with n.
            EXPECT_NEAR(change, v, 2e-5 * std::fabs(v) * n) << tag;
          }
}

TEST_F(ShockPartition, GraggNearZeroWarnsUnderSwitch223) {
  step_shock_settings().meth0 = "gragg ";
  mgdebg().at(223) = 1;
  // About 0.001 per cent of the level is left, so the last-step shock estimate is near 500000,
  // over the limit of 200000. The shock is still above -100, so the exact-zero check does not run
  // first.
  std::string out = filetest::terminal_of([&] { share('p', -99.999f, at(1, 20)); });
  EXPECT_EQ(tf_trim(e_), "W-Gragg not suitable this shock");
  EXPECT_THAT(out, HasSubstr("would result in that variable being very close to zero"));
  EXPECT_THAT(out, HasSubstr("prior to the last Gragg step in subinterval number 1."));
  EXPECT_THAT(out, HasSubstr("[\"method = midpoint ;\"]"));
  // Later passes do not look again.
  e_.assign(70, ' ');
  // On pass 2 the look-ahead is skipped, so the message stays blank.
  share('p', -99.999f, at(2, 20));
  EXPECT_EQ(tf_trim(e_), "");
}

TEST_F(ShockPartition, Stops) {
  HAR_EXPECT_STOP(share('x', 1.0f, at(1, 2)), 1, "E-Cannot shock this type of variable");
  {
    StepPosition p = at(1, 2, 2, 2);  // not the first subinterval: no look-ahead
    p.autacc = true;
    // With the whole shock counted as done, the level is 100 - 100 = 0 at the first step, which
    // the automatic accuracy branch refuses to divide by.
    p.sidone = 1.0;
    HAR_EXPECT_STOP(share('p', -100.0f, p), 1, "Levels value is zero before this substep.");
    HAR_EXPECT_STOP(share('p', -100.0f, p), 1, "E-Partition shock error");
  }
  step_shock_settings().cpvrsl = true;
  run_settings().cpdoac = true;
  HAR_EXPECT_STOP(share('c', 1.0f, at(1, 2)), 4, "E-CPVRSL and CPCASE not consistent");
  // Both settings go back, or the following cases would run into this same stop.
  step_shock_settings().cpvrsl = false;
  run_settings().cpdoac = false;
  {
    std::vector<float> s{1.0f, 2.0f};
    // The counts add up to 3 while 2 shocks are announced.
    const std::vector<std::int32_t> cnt{1, 2};
    const std::vector<char> tp{'c', 'c'};
    const std::vector<std::string> nm{"a", "b"};
    HAR_EXPECT_STOP(mgpshk(at(1, 2), 2, cnt, tp, nm, 2, s, e_), 4, "E--TYPE: 1  POSITION: 150");
  }
  step_shock_settings().meth0 = "gragg ";
  // The same shock as in the warning test, but with switch 223 off it stops.
  HAR_EXPECT_STOP(share('p', -99.999f, at(1, 20)), 1, "E-Gragg not suitable this shock");
  // -100 per cent with 4 Gragg steps: zero before pass 5.
  HAR_EXPECT_STOP(share('p', -100.0f, at(1, 4)), 1, "after 4 passes of the 5-pass simulation.");
  HAR_EXPECT_STOP(share('p', -100.0f, at(1, 4)), 1, "midpoint method rather than Gragg's method.");
  HAR_EXPECT_STOP(share('p', -100.0f, at(1, 4)), 1, "hvd3.12.2");
  HAR_EXPECT_STOP(share('p', -100.0f, at(1, 4)), 1, "E-Will not be able to partition shock");
}

TEST_F(ShockPartition, NewtonShock) {
  const std::vector<std::string> nm{"a", "$DEL_newton", "b"};
  const std::vector<std::int32_t> cnt{2, 1, 1};
  // With counts 2, 1, 1 the shock of `$DEL_newton` is the third value. "add" sets it to 1 and
  // keeps the others; "only" also clears the others to zero.
  std::vector<float> s{3.0f, 4.0f, 5.0f, 6.0f};
  mgnwsh("add", 3, nm, cnt, 4, s, e_);
  EXPECT_THAT(s, ::testing::ElementsAre(3.0f, 4.0f, 1.0f, 6.0f));
  s = {3.0f, 4.0f, 5.0f, 6.0f};
  mgnwsh("only", 3, nm, cnt, 4, s, e_);
  EXPECT_THAT(s, ::testing::ElementsAre(0.0f, 0.0f, 1.0f, 0.0f));
  // The Newton variable is present but has no shocked component, so there is no place for its
  // shock.
  const std::vector<std::int32_t> none{2, 0, 1};
  HAR_EXPECT_STOP(mgnwsh("add", 3, nm, none, 3, s, e_), 4, "E-NBEF problem");
  const std::vector<std::string> other{"a", "b", "c"};
  HAR_EXPECT_STOP(mgnwsh("add", 3, other, cnt, 4, s, e_), 4, "E-Newton variable not found");
  HAR_EXPECT_STOP(mgnwsh("set", 3, nm, cnt, 4, s, e_), 4, "E-Unexpected ACTION");
}

// The share of a subinterval: percentage shocks from the level reached.
TEST_F(ShockPartition, SubintervalShares) {
  Dxinc1& d1 = dxinc1();
  d1.numcvc = 3;
  d1.shcomp = {1, 2, 1};
  d1.cvctp = {'p', 'c', 'n'};
  dxinc5().mmshk = 10;
  shockwork::ShockFile f;
  f.orex = f.ornd = f.shck = {{1, 2, 1}, {}};
  f.shoc = {10.0f, 4.0f, -2.0f, 7.0f};
  const std::int32_t u = shockwork::write_shock_file(path("s.swk"), f);
  std::vector<float> s(10);
  std::int32_t t = 0;
  mgcpsi(u, s, t, 0.5, 0.25, e_);
  ASSERT_EQ(t, 4);
  // Half of 10 per cent is done, so the level is 105; the quarter applied now is 2.5 points of
  // that, about 2.38 per cent.
  EXPECT_FLOAT_EQ(s[0], static_cast<float>(100.0 * 0.25 * 10.0 / 105.0));
  // Change shocks take a quarter of their value whatever was done before: 4 gives 1, and -2 gives
  // -0.5.
  EXPECT_FLOAT_EQ(s[1], 1.0f);
  EXPECT_FLOAT_EQ(s[2], -0.5f);
  EXPECT_FLOAT_EQ(s[3], 7.0f);
  // Now the counts add up to 5 while the file holds 4 shocks.
  d1.shcomp = {1, 2, 2};
  HAR_EXPECT_STOP(mgcpsi(u, s, t, 0.5, 0.25, e_), 4, "E--TYPE: 1  POSITION: 150");
  d1.shcomp = {1, 2, 1};
  d1.cvctp = {'p', 'c', 'q'};
  HAR_EXPECT_STOP(mgcpsi(u, s, t, 0.5, 0.25, e_), 1, "E-Cannot shock this type of variable");
  d1.cvctp = {'p', 'c', 'n'};
  // Half of -200 per cent brings the level to exactly zero at the start of the subinterval. The
  // changed value needs a file of its own, since the first was written with 10.
  f.shoc[0] = -200.0f;
  const std::int32_t z = shockwork::write_shock_file(path("z.swk"), f);
  HAR_EXPECT_STOP(mgcpsi(z, s, t, 0.5, 0.25, e_), 1, "Levels value is zero before this subinterval.");
}

}  // namespace
}  // namespace hv
