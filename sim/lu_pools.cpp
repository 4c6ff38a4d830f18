// Block pools of the HVLU lists: chunks carved into blocks on demand, free
// lists per class, release of every chunk at once.
#include "sim/lu_pools.h"

#include <cstdlib>

#include "core/stop.h"
#include "sim/lu_alloc.h"

namespace hv::hvlu {

template <class T>
void extend_pool(PoolClass<T>& pc, int ipow) {
  const std::int64_t nb = nalloc(ipow);
  if (pc.ncarving < pc.chunks.size()) {
    pc.uncarved = pc.chunks[pc.ncarving++];
    pc.nuncarved = nb;
    return;
  }
  const std::int64_t len = pow2(ipow);
  const auto bytes = static_cast<std::size_t>(nb * len) * sizeof(T);
  // Blocks are written before they are read: the storage is not cleared.
  void* p = lu::lu_raw_allocate(bytes, false);
  // A chunk that cannot be had ends the run with the limit it ran into,
  // not the report of an allocation status.
  if (p == nullptr) {
    error_stop("MEM_POOL", "E-Allocation would exceed memory limit", user_err_id);
    std::abort();
  }
  T* storage = static_cast<T*>(p);
  pc.chunks.push_back(storage);
  pc.ncarving = pc.chunks.size();
  // The first block of the chunk is handed out first.
  pc.uncarved = storage;
  pc.nuncarved = nb;
}

template void extend_pool(PoolClass<std::int32_t>& pc, int ipow);
template void extend_pool(PoolClass<float>& pc, int ipow);

namespace {

template <class T, std::size_t N>
void destroy(std::array<PoolClass<T>, N>& pools) {
  for (int c = 1; c <= kPoolClasses; ++c) {
    PoolClass<T>& pc = pools[static_cast<std::size_t>(c - 1)];
    const auto bytes = static_cast<std::size_t>(nalloc(c) * pow2(c)) * sizeof(T);
    for (T* chunk : pc.chunks) lu::lu_raw_release(chunk, bytes);
    pc.chunks.clear();
    pc.ffree.clear();
    pc.uncarved = nullptr;
    pc.nuncarved = 0;
    pc.ncarving = 0;
  }
}

template <class T, std::size_t N>
void recycle(std::array<PoolClass<T>, N>& pools) {
  for (PoolClass<T>& pc : pools) {
    pc.ffree.clear();
    pc.uncarved = nullptr;
    pc.nuncarved = 0;
    pc.ncarving = 0;
  }
}

template <class T, std::size_t N>
std::int64_t held(const std::array<PoolClass<T>, N>& pools) {
  std::int64_t bytes = 0;
  for (int c = 1; c <= kPoolClasses; ++c)
    bytes += static_cast<std::int64_t>(pools[static_cast<std::size_t>(c - 1)].chunks.size()) * nalloc(c) * pow2(c) *
             static_cast<std::int64_t>(sizeof(T));
  return bytes;
}

}  // namespace

void destroy_pools() { destroy(mem_pools().imem_pool); }

void rdestroy_pools() { destroy(mem_pools().rmem_pool); }

void recycle_pools() {
  recycle(mem_pools().imem_pool);
  recycle(mem_pools().rmem_pool);
}

std::int64_t pool_bytes() { return held(mem_pools().imem_pool) + held(mem_pools().rmem_pool); }

}  // namespace hv::hvlu
