// Kept copies of the integer arrays an analysis is given and gives back:
// a steady analysis compares the arrays it is given with the copies and
// copies the results out again.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hv {

class PackedInts {
 public:
  void assign(const std::int32_t* v, std::size_t n) { values_.assign(v, v + n); }

  std::size_t size() const { return values_.size(); }

  // Whether v[0..n-1] holds the values kept.
  bool equals(const std::int32_t* v, std::size_t n) const {
    return n == values_.size() && std::equal(values_.begin(), values_.end(), v);
  }

  // The values kept, into out[0..size()-1].
  void copy_to(std::int32_t* out) const { std::copy(values_.begin(), values_.end(), out); }

 private:
  std::vector<std::int32_t> values_;
};

}  // namespace hv
