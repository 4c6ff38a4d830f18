// Block pools of the HVLU lists (module `mem_pool`): fixed-size blocks of
// 2^(ipow-1) entries in 31 size classes, carved from large chunks and
// recycled last in, first out; nothing goes back to the system until
// `destroy_pools` (integer blocks) or `rdestroy_pools` (real blocks).
// `recycle_pools` takes every block back at once but keeps the chunks, to
// be carved again in the same order by the next elimination. A block handed out
// belongs to its caller, which remembers its class and gives it back to the
// same class. A failed chunk allocation ends the run through the error
// stop (allocation class).
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace hv::hvlu {

inline constexpr int kPoolClasses = 31;

// Entries of a block of class ipow (1..31).
inline constexpr std::int64_t pow2(int ipow) { return std::int64_t{1} << (ipow - 1); }
// Blocks carved from one chunk of class ipow.
inline constexpr std::int64_t nalloc(int ipow) {
  const std::int64_t k = 2000000 / pow2(ipow);
  return k < 1 ? 1 : (k > 2000 ? 2000 : k);
}
// The class of a block with room for more than x entries: e+1 for the
// binary exponent e of x (x = f*2^e, 0.5 <= f < 1; e = 0 for x = 0).
inline int pool_class(std::int64_t x) {
  return x > 0 ? static_cast<int>(std::bit_width(static_cast<std::uint64_t>(x))) + 1 : 1;
}

template <class T>
struct PoolClass {
  PoolClass() = default;
  PoolClass(const PoolClass&) = delete;
  PoolClass& operator=(const PoolClass&) = delete;
  // Chunks still held when the program ends (the analyses keep them from
  // one to the next) go back with it.
  ~PoolClass() {
    for (T* c : chunks) std::free(c);
  }

  std::vector<T*> chunks;  // storage of each chunk, in the order carved
  std::vector<T*> ffree;   // free blocks; the last one is handed out next
  // The newest chunk's blocks not yet handed out: they follow the free
  // list, in chunk order, so a chunk is carved as it is used.
  T* uncarved = nullptr;
  std::int64_t nuncarved = 0;
  // Chunks [0, ncarving) have been carved from since the last recycle;
  // the rest are kept for reuse.
  std::size_t ncarving = 0;
};

struct MemPools {
  std::array<PoolClass<std::int32_t>, kPoolClasses> imem_pool;
  std::array<PoolClass<float>, kPoolClasses> rmem_pool;
};

// Room for a module record that is set up before the program starts, so
// that a use needs no check that it has been, and is never torn down: what
// it holds when the program ends stays reachable (the system takes it
// back).
template <class T>
union Unreleased {
  T v;
  constexpr Unreleased() : v() {}
  ~Unreleased() {}
};

// Defined here, as the blocks are taken and given back in the lists'
// inner loops. Chunks still held when the program ends stay reachable, not
// lost with their lists.
inline constinit Unreleased<MemPools> mem_pools_record;
inline MemPools& mem_pools() { return mem_pools_record.v; }

// The next chunk of a class to carve (kept, or a new one).
template <class T>
void extend_pool(PoolClass<T>& pc, int ipow);
extern template void extend_pool(PoolClass<std::int32_t>& pc, int ipow);
extern template void extend_pool(PoolClass<float>& pc, int ipow);

template <class T>
T* get_from(PoolClass<T>& pc, int ipow) {
  if (!pc.ffree.empty()) {
    T* b = pc.ffree.back();
    pc.ffree.pop_back();
    return b;
  }
  if (pc.nuncarved == 0) extend_pool(pc, ipow);
  T* b = pc.uncarved;
  pc.uncarved += pow2(ipow);
  --pc.nuncarved;
  return b;
}

// A free block of class ipow; its contents are not cleared.
inline std::int32_t* get_block(int ipow) {
  return get_from(mem_pools().imem_pool[static_cast<std::size_t>(ipow - 1)], ipow);
}
inline void return_block(std::int32_t* block, int ipow) {
  mem_pools().imem_pool[static_cast<std::size_t>(ipow - 1)].ffree.push_back(block);
}
void destroy_pools();
inline float* get_block_r(int rpow) {
  return get_from(mem_pools().rmem_pool[static_cast<std::size_t>(rpow - 1)], rpow);
}
inline void return_block_r(float* block, int rpow) {
  mem_pools().rmem_pool[static_cast<std::size_t>(rpow - 1)].ffree.push_back(block);
}
void rdestroy_pools();
// Every block of both kinds free again, the chunks kept.
void recycle_pools();
// Bytes of the chunks held by both kinds.
std::int64_t pool_bytes();

}  // namespace hv::hvlu
