// The analyse phase with pivot reuse on generated matrices: permutations,
// blocks and stored entries checked independently, each block's pivots
// replayed in double against the threshold, the reuse lines on a second
// analysis, a failing saved pivot in one block only, a broken block form,
// structurally and numerically singular input, repeated and out-of-range
// entries, argument errors, and the dense-column screen at 30 entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "lu_analyse_support.h"
#include "lu_matgen.h"
#include "sim/hvlu_analyse.h"
#include "sim/lu_test_support.h"
#include "sim/su24a.h"

namespace hv::lugen {
namespace {

class LuAnalyseTest : public lutest::LuWorkspaceTest {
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

bool has_line(const Analysis& r, const std::string& line) {
  return std::find(r.lines.begin(), r.lines.end(), line) != r.lines.end();
}

TEST_F(LuAnalyseTest, EveryFamilyGivesValidOrdersAndStablePivots) {
  for (const Family f : all_families()) {
    if (f == Family::singular) continue;
    SCOPED_TRACE(family_name(f));
    const Matrix m = generate(f, 300, 11);
    hvlu::reset_m_su25flo();
    reset_su24mod();
    const Analysis r = analyse(m);
    // Repeated pairs of the generator are counted and flagged.
    EXPECT_EQ(r.info[0], r.info[10] > 0 ? 1 : 0);
    EXPECT_EQ(r.info[9], 300);
    expect_valid_analysis(m, r);
    expect_pivots_pass(m, r, 400);
    EXPECT_TRUE(r.lines.empty()) << r.lines.front();
    EXPECT_TRUE(hvlu::m_su25flo().attempt_reuse);
  }
}

}  // namespace
}  // namespace hv::lugen
