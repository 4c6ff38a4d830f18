// One array of the engine's stores: its values, whether it is allocated,
// and the extents it was last given. Arrays of up to three dimensions are
// stored column by column (first index fastest) and indexed from 1; a
// character array keeps `clen` characters per entry, one entry after
// another (`entry`; the other accessors serve arrays of one character). Requests for memory go through `limited_vector`, so that tests
// can refuse them (model/alloc_limit.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/stop.h"
#include "model/alloc_limit.h"

namespace hv {

template <class T>
struct EngineArray {
  limited_vector<T> v;
  bool allocated = false;
  std::int64_t n1 = 0, n2 = 0, n3 = 0;  // extents (0 for a bound below 1)
  std::int32_t clen = 1;                // characters per entry (character arrays)

  explicit EngineArray(std::int32_t chars_per_entry = 1) : clen(chars_per_entry) {}

  // Number of entries (not characters).
  std::int64_t entries() const { return n1 * n2 * n3; }
  std::span<T> all() { return {v.data(), v.size()}; }
  std::span<const T> all() const { return {v.data(), v.size()}; }
  T& operator()(std::int64_t i) { return v[static_cast<std::size_t>(i - 1)]; }
  const T& operator()(std::int64_t i) const { return v[static_cast<std::size_t>(i - 1)]; }
  T& operator()(std::int64_t i, std::int64_t j) { return v[off(i, j, 1)]; }
  const T& operator()(std::int64_t i, std::int64_t j) const { return v[off(i, j, 1)]; }
  T& operator()(std::int64_t i, std::int64_t j, std::int64_t k) { return v[off(i, j, k)]; }
  const T& operator()(std::int64_t i, std::int64_t j, std::int64_t k) const { return v[off(i, j, k)]; }
  // Entry i of a character array of `clen` characters per entry.
  std::span<T> entry(std::int64_t i) { return {v.data() + (i - 1) * clen, static_cast<std::size_t>(clen)}; }
  std::span<const T> entry(std::int64_t i) const {
    return {v.data() + (i - 1) * clen, static_cast<std::size_t>(clen)};
  }
  // The entries of column (j, k), for the arrays of more than one dimension.
  // A column outside the array is empty.
  std::span<T> column(std::int64_t j, std::int64_t k = 1) {
    if (!inside(j, k)) return {};
    return {v.data() + off(1, j, k), static_cast<std::size_t>(n1)};
  }
  std::span<const T> column(std::int64_t j, std::int64_t k = 1) const {
    if (!inside(j, k)) return {};
    return {v.data() + off(1, j, k), static_cast<std::size_t>(n1)};
  }

 private:
  bool inside(std::int64_t j, std::int64_t k) const { return n1 > 0 && j >= 1 && j <= n2 && k >= 1 && k <= n3; }
  std::size_t off(std::int64_t i, std::int64_t j, std::int64_t k) const {
    return static_cast<std::size_t>(((k - 1) * n2 + (j - 1)) * n1 + (i - 1));
  }
};

template <class T>
bool engine_obtain(EngineArray<T>& a, std::int64_t n1, std::int64_t n2 = 1, std::int64_t n3 = 1, T fill = T{}) {
  if (a.allocated) return false;
  const std::int64_t e1 = n1 < 1 ? 0 : n1, e2 = n2 < 1 ? 0 : n2, e3 = n3 < 1 ? 0 : n3;
  std::int64_t count = 0;
  if (__builtin_mul_overflow(e1, e2, &count) || __builtin_mul_overflow(count, e3, &count) ||
      __builtin_mul_overflow(count, static_cast<std::int64_t>(a.clen), &count) ||
      static_cast<std::uint64_t>(count) > a.v.max_size()) {
    return false;
  }
  try {
    a.v.assign(static_cast<std::size_t>(count), fill);
  } catch (const std::bad_alloc&) {
    a.v = {};
    return false;
  } catch (const std::length_error&) {
    a.v = {};
    return false;
  }
  a.n1 = e1;
  a.n2 = e2;
  a.n3 = e3;
  a.allocated = true;
  return true;
}

template <class T>
bool engine_free(EngineArray<T>& a) {
  if (!a.allocated) return false;
  a.v = {};
  a.allocated = false;
  a.n1 = a.n2 = a.n3 = 0;
  return true;
}

inline constexpr std::int32_t kEngineAllocStatus = 5014;
inline constexpr std::int32_t kEngineDeallocStatus = 1;

template <class T>
void engine_allocate(std::string_view routine, EngineArray<T>& a, std::int64_t n1, std::int64_t n2, std::int64_t n3,
                     T fill, const std::string& errmes) {
  if (!engine_obtain(a, n1, n2, n3, fill)) error_stop(routine, errmes, alloc_err_id, kEngineAllocStatus);
}

template <class T>
void engine_release(std::string_view routine, EngineArray<T>& a, const std::string& errmes) {
  if (!engine_free(a)) error_stop(routine, errmes, dealloc_err_id, kEngineDeallocStatus);
}

}  // namespace hv
