// Tests of the memory kept for work arrays taken and given back call after
// call: reuse for the same size class, clearing, the byte counts, and the
// bound on what is kept.
#include "sim/lu_alloc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace hv::lu {
namespace {

class LuKeptMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override { release_kept_lu_memory(); }
  void TearDown() override { release_kept_lu_memory(); }
};

TEST_F(LuKeptMemoryTest, ReleasedWorkArrayServesTheNextOfItsSize) {
  const std::int64_t held = lu_alloc_state().bytes_held;
  const std::int64_t reused = lu_alloc_state().reused;
  LuArray<std::int32_t> a;
  ASSERT_EQ(a.allocate(100000, false, LuMemory::kept), 0);
  const std::int32_t* first = a.data();
  for (std::int32_t k = 1; k <= 100000; ++k) a(k) = k;
  EXPECT_EQ(a.release(), 0);
  // Given back, counted as released, yet kept.
  EXPECT_EQ(lu_alloc_state().bytes_held, held);
  EXPECT_EQ(lu_alloc_state().kept.size(), 1u);

  // Two entries more fall in the same size class; a cleared request is
  // cleared although the memory was written.
  LuArray<std::int32_t> b;
  ASSERT_EQ(b.allocate(100002, true, LuMemory::kept), 0);
  EXPECT_EQ(b.data(), first);
  EXPECT_EQ(lu_alloc_state().reused, reused + 1);
  EXPECT_EQ(lu_alloc_state().bytes_held, held + 100002 * 4);
  bool zero = true;
  for (std::int32_t k = 1; k <= 100002; ++k) zero = zero && b(k) == 0;
  EXPECT_TRUE(zero);
  EXPECT_TRUE(lu_alloc_state().kept.empty());

  // A much larger request, and any fresh array, takes its own memory.
  LuArray<std::int32_t> c, d;
  ASSERT_EQ(c.allocate(400000, false, LuMemory::kept), 0);
  b.release();
  ASSERT_EQ(d.allocate(100000), 0);
  EXPECT_NE(d.data(), first);
  EXPECT_EQ(lu_alloc_state().reused, reused + 1);
  c.release();
  d.release();
  EXPECT_EQ(lu_alloc_state().bytes_held, held);
  // Only the kept arrays stay: b's and c's.
  EXPECT_EQ(lu_alloc_state().kept.size(), 2u);
}

TEST_F(LuKeptMemoryTest, RefusalAndBound) {
  // A refused request is refused whatever is kept.
  LuArray<double> a;
  ASSERT_EQ(a.allocate(5000, false, LuMemory::kept), 0);
  a.release();
  lu_alloc_state().refuse = [](std::size_t b) { return b >= 40000; };
  EXPECT_EQ(a.allocate(5000, true, LuMemory::kept), kAllocFailStatus);
  lu_alloc_state().refuse = nullptr;
  EXPECT_EQ(lu_alloc_state().kept.size(), 1u);

  // Many arrays given back at once: the oldest go back to the system.
  std::vector<LuArray<std::int32_t>> many(50);
  std::int32_t len = 1000;
  for (auto& m : many) {
    ASSERT_EQ(m.allocate(len, false, LuMemory::kept), 0);
    len += 1000;
  }
  for (auto& m : many) m.release();
  EXPECT_LE(lu_alloc_state().kept.size(), 32u);
  std::size_t room = 0;
  for (const LuKeptBlock& b : lu_alloc_state().kept) room += b.room;
  EXPECT_EQ(room, lu_alloc_state().kept_room);
  // The newest stay: the last array's size is served from them.
  const std::int64_t reused = lu_alloc_state().reused;
  ASSERT_EQ(many.back().allocate(len - 1000, false, LuMemory::kept), 0);
  EXPECT_EQ(lu_alloc_state().reused, reused + 1);
  many.back().release();
  release_kept_lu_memory();
  EXPECT_TRUE(lu_alloc_state().kept.empty());
  EXPECT_EQ(lu_alloc_state().kept_room, 0u);
}

}  // namespace
}  // namespace hv::lu
