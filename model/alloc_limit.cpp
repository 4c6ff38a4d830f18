// The process-wide ceilings of the refusable arrays.
#include "model/alloc_limit.h"

#include <sys/resource.h>

#include <algorithm>

#include "sys/oscmd.h"

namespace hv {

AllocLimit& alloc_limit() {
  static AllocLimit r;
  return r;
}

namespace {

// A process limit in bytes; the largest figure when there is none.
std::uint64_t process_limit(int resource) {
  struct rlimit rl {};
  if (::getrlimit(resource, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(rl.rlim_cur);
}

}  // namespace

std::uint64_t memory_ceiling() {
  AllocLimit& a = alloc_limit();
  if (a.max_bytes == 0) {
    MemStatus mem;
    mem_stat(mem);
    std::uint64_t machine = mem.total_physical + mem.total_swap;
    // Without the machine's figures only the process limits count.
    if (machine == 0) machine = std::numeric_limits<std::uint64_t>::max();
    a.max_bytes = std::min({machine, process_limit(RLIMIT_AS), process_limit(RLIMIT_DATA)});
  }
  return a.max_bytes;
}

bool request_fits(std::uint64_t count, std::uint64_t bytes_each) {
  if (count > alloc_limit().max_entries) return false;
  if (count == 0 || bytes_each == 0) return true;
  const std::uint64_t ceiling = memory_ceiling();
  return count <= ceiling / bytes_each;
}

}  // namespace hv
