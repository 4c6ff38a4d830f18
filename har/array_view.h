// A non-owning view of a one-dimensional array addressed by 1-based
// position: first element, extent and stride (a stride of 0 counts as 1).
// The memory types of Header Array data: 4-byte reals, 8-byte reals, 4-byte
// integers, 8-byte integers, 4-byte logicals, single characters, `str`.
#pragma once

#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

namespace hv {

// A 4-byte logical: 0 is false, any other value true.
using hv_logical = std::int32_t;

template <class T>
struct array_view {
  T* base = nullptr;
  std::int64_t extent = 0;
  std::int64_t stride = 1;

  array_view() = default;
  array_view(T* b, std::int64_t n, std::int64_t s = 1) : base(b), extent(n), stride(s == 0 ? 1 : s) {}
  array_view(std::span<T> s) : base(s.data()), extent(static_cast<std::int64_t>(s.size())) {}
  array_view(std::vector<T>& v) : base(v.data()), extent(static_cast<std::int64_t>(v.size())) {}
  // A read-only view of a vector.
  template <class U>
    requires std::is_same_v<const U, T>
  array_view(const std::vector<U>& v) : base(v.data()), extent(static_cast<std::int64_t>(v.size())) {}
  // A read-only view of a writable one.
  template <class U>
    requires std::is_same_v<const U, T>
  array_view(const array_view<U>& o) : base(o.base), extent(o.extent), stride(o.stride) {}

  bool empty() const { return base == nullptr; }
  // Element at 1-based position k.
  T& operator()(std::int64_t k) const { return base[(k - 1) * stride]; }
  // Pointer to element k (for runs at stride 1).
  T* at(std::int64_t k) const { return base + (k - 1) * stride; }
  // Whether positions first .. first + n - 1 lie inside the extent.
  bool covers(std::int64_t first, std::int64_t n) const {
    return n <= 0 || (first >= 1 && first - 1 + n <= extent);
  }
};

}  // namespace hv
