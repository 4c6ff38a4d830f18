// Block pools: the class rule and chunk sizes, the second chunk of a
// class, last-in-first-out return, destroy releasing every chunk, and
// recycle keeping them for the next carving; a chunk refused ends the run.
#include "sim/lu_pools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing_child.h"
#include "sim/lu_alloc.h"

namespace hv::hvlu {
namespace {

TEST(LuPoolsTest, ClassRuleAndChunkSizes) {
  struct Case {
    std::int64_t x;
    int cls;
  };
  for (const Case c : {Case{0, 1}, Case{1, 2}, Case{2, 3}, Case{3, 3}, Case{4, 4}, Case{7, 4}, Case{8, 5},
                       Case{(std::int64_t{1} << 30) - 1, 31}})
    EXPECT_EQ(pool_class(c.x), c.cls) << c.x;
  struct Chunk {
    int cls;
    std::int64_t blocks;
  };
  for (const Chunk c : {Chunk{1, 2000}, Chunk{10, 2000}, Chunk{11, 1953}, Chunk{12, 976}, Chunk{20, 3},
                        Chunk{21, 1}, Chunk{31, 1}})
    EXPECT_EQ(nalloc(c.cls), c.blocks) << c.cls;
  EXPECT_EQ(pow2(1), 1);
  EXPECT_EQ(pow2(31), std::int64_t{1} << 30);
}

TEST(LuPoolsTest, SecondChunkAndDestroy) {
  destroy_pools();
  const std::int64_t held = lu::lu_alloc_state().bytes_held;
  PoolClass<std::int32_t>& c1 = mem_pools().imem_pool[0];
  std::vector<std::int32_t*> got;
  for (int k = 0; k < 2000; ++k) {
    got.push_back(get_block(1));
    got.back()[0] = k;  // a class 1 block holds one entry
  }
  EXPECT_EQ(c1.chunks.size(), 1u);
  EXPECT_EQ(got[1], got[0] + 1);
  got.push_back(get_block(1));
  EXPECT_EQ(c1.chunks.size(), 2u);
  EXPECT_EQ(got[1999][0], 1999);
  destroy_pools();
  EXPECT_TRUE(c1.chunks.empty());
  EXPECT_EQ(lu::lu_alloc_state().bytes_held, held);
  get_block(7);
  EXPECT_EQ(mem_pools().imem_pool[6].chunks.size(), 1u);
  destroy_pools();
  EXPECT_EQ(lu::lu_alloc_state().bytes_held, held);
}

TEST(LuPoolsTest, RecycleKeepsTheChunksAndCarvesThemAgainInOrder) {
  destroy_pools();
  rdestroy_pools();
  const std::int64_t held = lu::lu_alloc_state().bytes_held;
  std::vector<std::int32_t*> first;
  for (int k = 0; k < 2001; ++k) first.push_back(get_block(1));  // two chunks
  float* r = get_block_r(4);
  return_block(first[5], 1);
  const std::int64_t with_chunks = lu::lu_alloc_state().bytes_held;
  EXPECT_EQ(pool_bytes(), with_chunks - held);
  recycle_pools();
  EXPECT_EQ(lu::lu_alloc_state().bytes_held, with_chunks);
  // The returned block is forgotten: carving starts again at the first
  // chunk and moves on to the second, as after a fresh start.
  for (int k = 0; k < 2001; ++k) EXPECT_EQ(get_block(1), first[static_cast<std::size_t>(k)]) << k;
  EXPECT_EQ(get_block_r(4), r);
  EXPECT_EQ(lu::lu_alloc_state().bytes_held, with_chunks);
  // Past the kept chunks a new one is taken.
  for (int k = 2001; k < 4001; ++k) get_block(1);
  EXPECT_EQ(mem_pools().imem_pool[0].chunks.size(), 3u);
  destroy_pools();
  rdestroy_pools();
  EXPECT_EQ(lu::lu_alloc_state().bytes_held, held);
  EXPECT_EQ(pool_bytes(), 0);
}

TEST(LuPoolsTest, ReturnedBlocksComeBackLastInFirstOut) {
  std::int32_t* a = get_block(3);
  std::int32_t* b = get_block(3);
  return_block(a, 3);
  EXPECT_EQ(get_block(3), a);
  return_block(b, 3);
  return_block(a, 3);
  EXPECT_EQ(get_block(3), a);
  EXPECT_EQ(get_block(3), b);
  float* r = get_block_r(5);
  return_block_r(r, 5);
  EXPECT_EQ(get_block_r(5), r);
  destroy_pools();
  rdestroy_pools();
  EXPECT_TRUE(mem_pools().rmem_pool[4].chunks.empty());
}

TEST(LuPoolsTest, ARefusedChunkStopsAtTheMemoryLimit) {
  destroy_pools();
  rdestroy_pools();
  for (const bool real : {false, true}) {
    const std::string tag = real ? "rpool" : "ipool";
    testing_child::start_run_state();
    HV_EXPECT_EXIT_CAPTURED(
        {
          lu::lu_alloc_state().refuse = [](std::size_t) { return true; };
          if (real) {
            get_block_r(3);
          } else {
            get_block(3);
          }
        },
        1, tag);
    const std::string out = testing_child::read_captured(tag).out;
    EXPECT_NE(out.find("(E-Allocation would exceed memory limit)"), std::string::npos) << out;
    EXPECT_EQ(out.find("Insufficient memory"), std::string::npos) << out;
    EXPECT_EQ(out.find("Unable to allocate"), std::string::npos) << out;
  }
}

}  // namespace
}  // namespace hv::hvlu
