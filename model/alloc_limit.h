// Arrays whose requests for memory can be refused on purpose: a vector type
// `limited_vector` whose allocator throws std::bad_alloc for a request of
// more entries than the process-wide ceiling `alloc_limit().max_entries`
// allows, as a request that the memory cannot meet. The ceiling is
// unlimited unless a test lowers it, so that the allocators' fall-back to a
// minimum size and their failure stops can be reached without exhausting
// the machine's memory. The arrays behave as std::vector otherwise, and the
// allocator templates of model/table_alloc.h take them unchanged.
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace hv {

struct AllocLimit {
  std::size_t max_entries = std::numeric_limits<std::size_t>::max();
};

AllocLimit& alloc_limit();

template <class T>
struct LimitedAllocator {
  using value_type = T;
  LimitedAllocator() = default;
  template <class U>
  LimitedAllocator(const LimitedAllocator<U>&) {}
  T* allocate(std::size_t n) {
    if (n > alloc_limit().max_entries) throw std::bad_alloc();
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
