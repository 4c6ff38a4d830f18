// The one allocator of the sparse LU. Every array of the LU workspace and
// every work array of the ordering routines is taken here, so that the
// bytes held at any moment (and their peak) are known and a test can refuse
// requests to drive the failure paths. `LuArray` is a one-dimensional array
// indexed from 1, allocated and released explicitly like the arrays of the
// routines that use it; it is never copied. The work arrays that a
// routine takes and gives back on every call may ask for memory that is
// kept when they are given back, for the next call's array of that size:
// its pages are then in place rather than faulted in from the system anew.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace hv::lu {

// Status of a failed allocation (also of one made while the array is still
// allocated), as reported to the allocation error class.
inline constexpr std::int32_t kAllocFailStatus = 5014;
// Largest entry count of any workspace array: counts and positions are
// 4-byte integers.
inline constexpr std::int64_t kMaxEntries = 2147483647;

// Where an array's memory comes from: `fresh` from the system on every
// request and back to it on release; `kept`: a released block is kept (up
// to a bound) for a later request of the same room, newest first.
enum class LuMemory { fresh, kept };

// A block kept for reuse: its room (bytes) in the size class of its
// requests.
struct LuKeptBlock {
  void* p = nullptr;
  std::size_t room = 0;
};

struct LuAllocState {
  // Test hook: true refuses a request of that many bytes.
  std::function<bool(std::size_t bytes)> refuse;
  // Bytes of the arrays in use; kept blocks are not counted.
  std::int64_t bytes_held = 0;
  std::int64_t peak_bytes = 0;
  std::int64_t requests = 0;
  std::int64_t largest_request = 0;  // bytes
  std::vector<LuKeptBlock> kept;  // oldest first
  std::size_t kept_room = 0;      // bytes in `kept`
  std::int64_t reused = 0;        // requests served from `kept`
};

LuAllocState& lu_alloc_state();
// Starts a new peak measurement at the bytes now held.
void reset_lu_alloc_peak();
// Gives every kept block back to the system.
void release_kept_lu_memory();

// nullptr when refused or when memory is short; the block is zeroed
// unless `cleared` is false. A `kept` request and its release must agree.
void* lu_raw_allocate(std::size_t bytes, bool cleared = true, LuMemory memory = LuMemory::fresh);
void lu_raw_release(void* p, std::size_t bytes, LuMemory memory = LuMemory::fresh);

template <class T>
class LuArray {
 public:
  LuArray() = default;
  LuArray(const LuArray&) = delete;
  LuArray& operator=(const LuArray&) = delete;
  LuArray(LuArray&& o) noexcept
      : p_(std::exchange(o.p_, nullptr)), n_(std::exchange(o.n_, 0)), memory_(o.memory_) {}
  LuArray& operator=(LuArray&& o) noexcept {
    if (this != &o) {
      release();
      p_ = std::exchange(o.p_, nullptr);
      n_ = std::exchange(o.n_, 0);
      memory_ = o.memory_;
    }
    return *this;
  }
  ~LuArray() { release(); }

  bool allocated() const { return p_ != nullptr; }
  std::int32_t size() const { return static_cast<std::int32_t>(n_); }

  // 0, or kAllocFailStatus when the array is still allocated, the count is
  // outside 0 .. kMaxEntries, or the memory cannot be had. The array starts
  // zeroed unless `cleared` is false (for arrays written before they are
  // read).
  int allocate(std::int64_t n, bool cleared = true, LuMemory memory = LuMemory::fresh) {
    if (allocated() || n < 0 || n > kMaxEntries) return kAllocFailStatus;
    // An empty array still gets one element's room, so that its data
    // pointer is a real one.
    void* p = lu_raw_allocate(held(n), cleared, memory);
    if (p == nullptr) return kAllocFailStatus;
    p_ = static_cast<T*>(p);
    n_ = n;
    memory_ = memory;
    return 0;
  }
  // 0, or 1 when the array is not allocated.
  int release() {
    if (!allocated()) return 1;
    lu_raw_release(p_, held(n_), memory_);
    p_ = nullptr;
    n_ = 0;
    return 0;
  }

  T& operator()(std::int64_t i) { return p_[i - 1]; }
  const T& operator()(std::int64_t i) const { return p_[i - 1]; }
  T* data() { return p_; }
  const T* data() const { return p_; }
  // Bytes held from the allocator.
  std::size_t bytes() const { return allocated() ? held(n_) : 0; }
  static std::size_t held(std::int64_t n) { return static_cast<std::size_t>(n > 0 ? n : 1) * sizeof(T); }

 private:
  T* p_ = nullptr;
  std::int64_t n_ = 0;
  LuMemory memory_ = LuMemory::fresh;
};

// Stops the run through the fatal-error stop when `n` is above the 4-byte
// limit: "E-Sparse workspace too large" (user error) under the routine.
void check_workspace_entries(std::int64_t n, std::string_view routine);

// Allocates or stops the run: an entry count above the 4-byte limit stops
// with `overflow_message`; a failed allocation with "Allocation would exceed
// memory limit" (allocation class).
template <class T>
void allocate_or_stop(LuArray<T>& a, std::int64_t n, std::string_view routine,
                      std::string_view overflow_message = "E-Sparse workspace too large");
void stop_on_overflow(std::string_view routine, std::string_view message);
void stop_on_alloc_failure(std::string_view routine, int status);

// As `allocate_or_stop`, for an array that its user writes before it reads
// any entry: it is not zeroed first. With `LuMemory::kept`, for a work
// array taken and given back on every call of its routine.
template <class T>
void allocate_unset_or_stop(LuArray<T>& a, std::int64_t n, std::string_view routine,
                            LuMemory memory = LuMemory::fresh) {
  if (n > kMaxEntries) stop_on_overflow(routine, "E-Sparse workspace too large");
  const int st = a.allocate(n, false, memory);
  if (st != 0) stop_on_alloc_failure(routine, st);
}

template <class T>
void allocate_or_stop(LuArray<T>& a, std::int64_t n, std::string_view routine, std::string_view overflow_message) {
  if (n > kMaxEntries) stop_on_overflow(routine, overflow_message);
  const int st = a.allocate(n);
  if (st != 0) stop_on_alloc_failure(routine, st);
}

// A zeroed work array taken and given back on every call of its routine,
// its memory kept in between (`LuMemory::kept`).
template <class T>
void allocate_kept_or_stop(LuArray<T>& a, std::int64_t n, std::string_view routine) {
  if (n > kMaxEntries) stop_on_overflow(routine, "E-Sparse workspace too large");
  const int st = a.allocate(n, true, LuMemory::kept);
  if (st != 0) stop_on_alloc_failure(routine, st);
}

}  // namespace hv::lu
