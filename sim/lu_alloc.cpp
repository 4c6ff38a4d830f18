// The sparse LU's allocator: byte accounting, the refusal hook, and the
// stops for sizes beyond the 4-byte limit and for failed allocations.
#include "sim/lu_alloc.h"

#include <algorithm>
#include <cstdlib>

#include "core/stop.h"

namespace hv::lu {

LuAllocState& lu_alloc_state() {
  static LuAllocState st;
  return st;
}

void reset_lu_alloc_peak() {
  LuAllocState& st = lu_alloc_state();
  st.peak_bytes = st.bytes_held;
}

void* lu_raw_allocate(std::size_t bytes, bool cleared) {
  LuAllocState& st = lu_alloc_state();
  ++st.requests;
  st.largest_request = std::max<std::int64_t>(st.largest_request, static_cast<std::int64_t>(bytes));
  if (st.refuse && st.refuse(bytes)) return nullptr;
  void* p = cleared ? std::calloc(bytes, 1) : std::malloc(bytes);
  if (p == nullptr) return nullptr;
  st.bytes_held += static_cast<std::int64_t>(bytes);
  st.peak_bytes = std::max(st.peak_bytes, st.bytes_held);
  return p;
}

void lu_raw_release(void* p, std::size_t bytes) {
  std::free(p);
  lu_alloc_state().bytes_held -= static_cast<std::int64_t>(bytes);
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
