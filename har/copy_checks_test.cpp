// Tests of the copy argument checks: the contiguous leading dimensions and
// the order and texts of the range checks of a copy.
#include "har/copy_checks.h"

#include <gtest/gtest.h>

#include <vector>

#include "har/har_test_support.h"

namespace hv {
namespace {

using V = std::vector<std::int64_t>;
using M = std::vector<std::int32_t>;

TEST(CopyChecks, ContiguousLeadingDimensions) {
  struct Case {
    std::int32_t acdim;
    V num, dim, st;
    M map;
    std::int32_t want;
  } cases[] = {
      {3, {4, 5, 6}, {4, 5, 6}, {1, 1, 1}, {0, 0, 0}, 3},
      {3, {4, 5, 6}, {4, 5, 6}, {2, 1, 1}, {0, 0, 0}, 0},   // first dimension starts at 2
      {3, {4, 5, 6}, {4, 5, 6}, {1, 1, 1}, {0, 1, 0}, 1},   // stops at the mapped one
      {3, {4, 2, 6}, {4, 5, 6}, {1, 1, 1}, {0, 0, 0}, 1},   // part of dimension 2
      {0, {1}, {1}, {1}, {0}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(determine_mem_cont_dim(c.acdim, c.num, c.dim, c.map, c.st), c.want) << c.acdim;
  }
}

TEST(CopyChecks, AcceptedArguments) {
  // A zero count passes the room check whatever the target's size.
  test_copy_input(2, false, M{0, 0}, V{1, 1}, V{3, 4}, V{3, 0}, V{}, 1, 0);
  // No dimensions: one value, needing the target position itself.
  test_copy_input(0, false, M{}, V{}, V{}, V{}, V{}, 3, 3);
  // "gaps": a single position of a dimension may sit in a larger target.
  test_copy_input(2, true, M{0, 0}, V{1, 2}, V{3, 4}, V{3, 1}, V{3, 9}, 1, 27);
  test_write_input(V{1, 2}, V{3, 3}, V{3, 4}, M{0, 0}, 2);
  SUCCEED();
}

TEST(CopyChecks, RefusedArgumentsInCheckOrder) {
  testing_child::start_run_state();
  struct Case {
    std::int32_t acdim;
    bool gaps;
    M map;
    V st, dim, num, dimout;
    std::int64_t stout, size;
    const char* message;
  } cases[] = {
      // The mapping check runs over every dimension before the range check.
      {2, false, {0, 1}, {5, 2}, {3, 4}, {1, 1}, {}, 1, 10, "no mapping allowed with CStPos/=1"},
      {2, false, {0, 0}, {2, 1}, {3, 4}, {3, 1}, {}, 1, 10, "Out of Range input Carray"},
      {1, false, {0}, {1}, {3}, {-1}, {}, 1, 10, "Out of Range input Carray"},  // a negative count
      {1, false, {0}, {0}, {3}, {2}, {}, 1, 10, "Out of Range input Carray"},   // a start before 1
      {2, true, {0, 0}, {1, 1}, {3, 4}, {3, 4}, {3, 3}, 1, 100, "Out of range COutarray"},
      {2, true, {0, 0}, {1, 1}, {3, 4}, {2, 4}, {4, 4}, 1, 100, "OutArray larger than CInArray in 'gaps'"},
      // "gaps" needs the product of the target extents from stposoutarray on.
      {2, true, {0, 0}, {1, 1}, {3, 4}, {3, 4}, {3, 4}, 2, 12, "OutArray to small for Ccopy"},
      {2, false, {0, 0}, {1, 1}, {3, 4}, {2, 2}, {}, 3, 5, "OutArray to small for Ccopy"},
      {0, false, {}, {}, {}, {}, {}, 4, 3, "OutArray to small for Ccopy"},
  };
  for (const Case& c : cases) {
    HAR_EXPECT_STOP(test_copy_input(c.acdim, c.gaps, c.map, c.st, c.dim, c.num, c.dimout, c.stout, c.size), 4,
                    c.message);
  }
  HAR_EXPECT_STOP(test_write_input(V{1}, V{4}, V{3}, M{0}, 1), 4, "ROUTINE:copy_Header_r_r");
}

}  // namespace
}  // namespace hv
