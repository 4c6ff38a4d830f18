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

// A copy is taken as it is and narrowed when it is first compared or
// copied out, so a copy replaced before any use costs only the copy.
class PackedInts {
 public:
  // A copy of the values kept already leaves them as they are (packed or
  // not), so a copy taken again unchanged costs only the compare.
  void assign(const std::int32_t* v, std::size_t n) {
    if (n == n_ && holds(v)) return;
    n_ = n;
    state_ = State::fresh;
    wide_.assign(v, v + n);
  }

  std::size_t size() const { return n_; }

  // Whether v[0..n-1] holds the values kept.
  bool equals(const std::int32_t* v, std::size_t n) {
    if (n != n_) return false;
    pack();
    return holds(v);
  }

  // The values kept, into out[0..size()-1].
  void copy_to(std::int32_t* out) {
    pack();
    if (state_ != State::narrow) {
      std::copy(wide_.begin(), wide_.end(), out);
      return;
    }
    const std::uint32_t lo = base();
    const std::uint16_t* const s = small_.data();
    for (std::size_t k = 0; k < n_; ++k) out[k] = static_cast<std::int32_t>(s[k] + lo);
  }

 private:
  enum class State { fresh, wide, narrow };  // fresh: in wide_, not yet looked at

  std::uint32_t base() const { return static_cast<std::uint32_t>(lo_); }

  // Whether v[0..n_-1] holds the values kept, in whichever form they are.
  bool holds(const std::int32_t* v) const {
    if (state_ != State::narrow) return std::equal(v, v + n_, wide_.data());
    // The offset of a value is taken modulo 2^32, so it matches its 16-bit
    // offset only when the value is the one kept. Checked a stretch at a
    // time, so that a difference ends the compare soon.
    const std::uint32_t lo = base();
    const std::uint16_t* const s = small_.data();
    constexpr std::size_t kStretch = 2048;
    for (std::size_t k0 = 0; k0 < n_; k0 += kStretch) {
      const std::size_t k1 = std::min(n_, k0 + kStretch);
      std::uint32_t diff = 0;
      for (std::size_t k = k0; k < k1; ++k) diff |= (static_cast<std::uint32_t>(v[k]) - lo) ^ s[k];
      if (diff != 0) return false;
    }
    return true;
  }

  void pack() {
    if (state_ != State::fresh) return;
    state_ = State::wide;
    if (n_ == 0) return;
    const std::int32_t* const v = wide_.data();
    std::int32_t lo = v[0], hi = v[0];
    for (std::size_t k = 1; k < n_; ++k) {
      lo = std::min(lo, v[k]);
      hi = std::max(hi, v[k]);
    }
    if (static_cast<std::int64_t>(hi) - lo >= (std::int64_t{1} << 16)) return;
    lo_ = lo;
    // Written in full below before it is read: its room (and size) is
    // kept from the last narrow copy, so only a change of size clears.
    small_.resize(n_);
    const std::uint32_t ulo = base();
    std::uint16_t* const s = small_.data();
    for (std::size_t k = 0; k < n_; ++k) s[k] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(v[k]) - ulo);
    wide_.clear();
    state_ = State::narrow;
  }

  std::size_t n_ = 0;
  std::int32_t lo_ = 0;
  State state_ = State::wide;
  std::vector<std::uint16_t> small_;  // read only while narrow
  std::vector<std::int32_t> wide_;
};

}  // namespace hv
