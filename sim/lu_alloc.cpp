// The sparse LU's allocator: byte accounting, the refusal hook, the
// blocks kept for reuse, and the stops for sizes beyond the 4-byte limit
// and for failed allocations.
#include "sim/lu_alloc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "core/stop.h"

#if defined(__SANITIZE_ADDRESS__)
#define HV_LU_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HV_LU_ASAN 1
#endif
#endif
#ifdef HV_LU_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace hv::lu {

namespace {

// Kept blocks: at most this many, of at most this many bytes together; a
// release beyond either bound gives the oldest back to the system.
constexpr std::size_t kKeptBlocks = 32;
constexpr std::size_t kKeptRoom = std::size_t{256} << 20;

// The room of a kept-memory block of `bytes`: rounded up to an eighth of
// its leading power of two (at least 64 bytes), so that requests that
// differ by a few entries (n and n+2 of them) share one size class.
std::size_t room_for(std::size_t bytes) {
  std::size_t lead = 64;
  while (lead * 2 <= bytes) lead *= 2;
  const std::size_t step = std::max<std::size_t>(lead / 8, 64);
  return (bytes + step - 1) / step * step;
}

// Under the address sanitizer a kept block is unaddressable, and so is
// the part of a block in use beyond its request.
void mark_unused(void* p, std::size_t bytes) {
#ifdef HV_LU_ASAN
  ASAN_POISON_MEMORY_REGION(p, bytes);
#else
  (void)p;
  (void)bytes;
#endif
}
void mark_used(void* p, std::size_t bytes) {
#ifdef HV_LU_ASAN
  ASAN_UNPOISON_MEMORY_REGION(p, bytes);
#else
  (void)p;
  (void)bytes;
#endif
}

void free_kept(const LuKeptBlock& b) {
  mark_used(b.p, b.room);
  std::free(b.p);
}

// A kept block of `room` bytes, newest first; nullptr when there is none.
void* take_kept(LuAllocState& st, std::size_t room) {
  for (auto it = st.kept.rbegin(); it != st.kept.rend(); ++it) {
    if (it->room != room) continue;
    void* p = it->p;
    st.kept_room -= room;
    st.kept.erase(std::next(it).base());
    ++st.reused;
    return p;
  }
  return nullptr;
}

void* system_allocate(std::size_t bytes, bool cleared) {
  return cleared ? std::calloc(bytes, 1) : std::malloc(bytes);
}

}  // namespace

LuAllocState& lu_alloc_state() {
  // Never destroyed: arrays held in other modules' records may be given
  // back while the program ends, after this record would be gone, and the
  // kept blocks stay reachable to the end.
  static LuAllocState* const st = new LuAllocState;
  return *st;
}

void reset_lu_alloc_peak() {
  LuAllocState& st = lu_alloc_state();
  st.peak_bytes = st.bytes_held;
}

void release_kept_lu_memory() {
  LuAllocState& st = lu_alloc_state();
  for (const LuKeptBlock& b : st.kept) free_kept(b);
  st.kept.clear();
  st.kept_room = 0;
}

void* lu_raw_allocate(std::size_t bytes, bool cleared, LuMemory memory) {
  LuAllocState& st = lu_alloc_state();
  ++st.requests;
  st.largest_request = std::max<std::int64_t>(st.largest_request, static_cast<std::int64_t>(bytes));
  if (st.refuse && st.refuse(bytes)) return nullptr;
  const std::size_t room = memory == LuMemory::kept ? room_for(bytes) : bytes;
  void* p = memory == LuMemory::kept ? take_kept(st, room) : nullptr;
  if (p != nullptr) {
    mark_used(p, bytes);
    if (cleared) std::memset(p, 0, bytes);
  } else {
    p = system_allocate(room, cleared);
    if (p == nullptr && !st.kept.empty()) {
      // Memory is short: the kept blocks go back first.
      release_kept_lu_memory();
      p = system_allocate(room, cleared);
    }
    if (p == nullptr) return nullptr;
    if (room > bytes) mark_unused(static_cast<char*>(p) + bytes, room - bytes);
  }
  st.bytes_held += static_cast<std::int64_t>(bytes);
  st.peak_bytes = std::max(st.peak_bytes, st.bytes_held);
  return p;
}

void lu_raw_release(void* p, std::size_t bytes, LuMemory memory) {
  LuAllocState& st = lu_alloc_state();
  st.bytes_held -= static_cast<std::int64_t>(bytes);
  if (memory == LuMemory::fresh) {
    std::free(p);
    return;
  }
  const std::size_t room = room_for(bytes);
  if (room > kKeptRoom) {
    free_kept({p, room});
    return;
  }
  mark_unused(p, room);
  st.kept.push_back({p, room});
  st.kept_room += room;
  while (st.kept.size() > kKeptBlocks || st.kept_room > kKeptRoom) {
    free_kept(st.kept.front());
    st.kept_room -= st.kept.front().room;
    st.kept.erase(st.kept.begin());
  }
}

void check_workspace_entries(std::int64_t n, std::string_view routine) {
  if (n > kMaxEntries) stop_on_overflow(routine, "E-Sparse workspace too large");
}

void stop_on_overflow(std::string_view routine, std::string_view message) {
  error_stop(routine, message, user_err_id);
  std::abort();
}

void stop_on_alloc_failure(std::string_view routine, int status) {
  error_stop(routine, "Allocation would exceed memory limit", alloc_err_id, status);
  std::abort();
}

}  // namespace hv::lu
