// Arrays whose requests for memory can be refused on purpose: a vector type
// `limited_vector` whose allocator throws std::bad_alloc for a request of
// more entries than the process-wide ceiling `alloc_limit().max_entries`
// allows, as a request that the memory cannot meet. The ceiling is
// unlimited unless a test lowers it, so that the allocators' fall-back to a
// minimum size and their failure stops can be reached without exhausting
// the machine's memory. The arrays behave as std::vector otherwise, and the
// allocator templates of model/table_alloc.h take them unchanged.
//
// Beside the entry ceiling there is a ceiling of bytes: no request may ask
// for more than the memory the process could ever be given (the machine's
// physical memory and swap, within the process's own address-space and
// data limits). `request_fits` is the check of a size worked out from set
// sizes or counts before anything of that size is allocated: a product that
// overflows, or a request beyond either ceiling, is one that memory cannot
// meet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace hv {

struct AllocLimit {
  std::size_t max_entries = std::numeric_limits<std::size_t>::max();
  // Bytes: 0 until first asked, then the memory layer's figure (tests may
  // set a lower one).
  std::uint64_t max_bytes = 0;
};

AllocLimit& alloc_limit();

// The byte ceiling, worked out from the memory layer's figures on first use.
std::uint64_t memory_ceiling();

// Whether `count` entries of `bytes_each` bytes each may be asked for.
bool request_fits(std::uint64_t count, std::uint64_t bytes_each);

template <class T>
struct LimitedAllocator {
  using value_type = T;
  LimitedAllocator() = default;
  template <class U>
  LimitedAllocator(const LimitedAllocator<U>&) {}
  T* allocate(std::size_t n) {
    if (n > alloc_limit().max_entries || !request_fits(n, sizeof(T))) throw std::bad_alloc();
    return std::allocator<T>{}.allocate(n);
  }
  void deallocate(T* p, std::size_t n) { std::allocator<T>{}.deallocate(p, n); }
  template <class U>
  bool operator==(const LimitedAllocator<U>&) const {
    return true;
  }
};

template <class T>
using limited_vector = std::vector<T, LimitedAllocator<T>>;

}  // namespace hv
