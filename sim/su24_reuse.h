// Kept copies of the integer arrays an analysis is given and gives back,
// held in 16 bits each where they span less than 2^16 (offsets from
// their least value), else as they are: a steady analysis compares and
// copies them out on every call, so half the bytes is half the memory
// traffic.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace hv {

class PackedInts {
 public:
  void assign(const std::int32_t* v, std::size_t n) {
    n_ = n;
    lo_ = 0;
    std::int32_t hi = 0;
    if (n > 0) {
      const auto [mn, mx] = std::minmax_element(v, v + n);
      lo_ = *mn;
      hi = *mx;
    }
    narrow_ = static_cast<std::int64_t>(hi) - lo_ < (std::int64_t{1} << 16);
    if (narrow_) {
      wide_.clear();
      small_.resize(n);
      const std::uint32_t lo = base();
      std::uint16_t* const s = small_.data();
      for (std::size_t k = 0; k < n; ++k) s[k] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(v[k]) - lo);
    } else {
      small_.clear();
      wide_.assign(v, v + n);
    }
  }

  std::size_t size() const { return n_; }

  // Whether v[0..n-1] holds the values kept.
  bool equals(const std::int32_t* v, std::size_t n) const {
    if (n != n_) return false;
    if (!narrow_) return std::equal(v, v + n, wide_.data());
    // The offset of a value is taken modulo 2^32, so it matches its 16-bit
    // offset only when the value is the one kept. Checked a stretch at a
    // time, so that a difference ends the compare soon.
    const std::uint32_t lo = base();
    const std::uint16_t* const s = small_.data();
    constexpr std::size_t kStretch = 2048;
    for (std::size_t k0 = 0; k0 < n; k0 += kStretch) {
      const std::size_t k1 = std::min(n, k0 + kStretch);
      std::uint32_t diff = 0;
      for (std::size_t k = k0; k < k1; ++k) diff |= (static_cast<std::uint32_t>(v[k]) - lo) ^ s[k];
      if (diff != 0) return false;
    }
    return true;
  }

  // The values kept, into out[0..size()-1].
  void copy_to(std::int32_t* out) const {
    if (!narrow_) {
      std::copy(wide_.begin(), wide_.end(), out);
      return;
    }
    const std::uint32_t lo = base();
    const std::uint16_t* const s = small_.data();
    for (std::size_t k = 0; k < n_; ++k) out[k] = static_cast<std::int32_t>(s[k] + lo);
  }

 private:
  std::uint32_t base() const { return static_cast<std::uint32_t>(lo_); }

  std::size_t n_ = 0;
  std::int32_t lo_ = 0;
  bool narrow_ = false;
  std::vector<std::uint16_t> small_;
  std::vector<std::int32_t> wide_;
};

}  // namespace hv
