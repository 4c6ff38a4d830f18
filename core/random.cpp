// The run's random-number generator: seeding from the clock and the
// 19-digit random texts.
#include "core/random.h"

#include <chrono>
#include <cstdint>
#include <new>

#include "core/stop.h"

namespace hv {

namespace {

// Logical right shift of the 64-bit pattern.
std::uint64_t lsr(std::int64_t x, int k) { return static_cast<std::uint64_t>(x) >> k; }
std::uint64_t lsl(std::int64_t x, int k) { return static_cast<std::uint64_t>(x) << k; }

// |x| of a signed 8-byte integer; the most negative value stays unchanged.
std::int64_t abs8(std::uint64_t bits) {
  const auto x = static_cast<std::int64_t>(bits);
  return x < 0 && x != INT64_MIN ? -x : x;
}

}  // namespace

namespace nd_random_number {

State& state() {
  static State s;
  return s;
}

void seed_from(std::int64_t c, std::int64_t a) {
  const std::uint64_t m = lsl(a, 55) ^ lsl(a, 32);
  const std::uint64_t t = static_cast<std::uint64_t>(c) ^ lsr(c, 26) ^ m ^ (m >> 17);
  State& st = state();
  st.s2 = abs8(t);
  st.s1 = static_cast<std::int64_t>(static_cast<std::uint64_t>(c) ^
                                    static_cast<std::uint64_t>(
                                        abs8(static_cast<std::uint64_t>(st.s2) + static_cast<std::uint64_t>(c))));
}

}  // namespace nd_random_number

void seed_random() {
  const std::int64_t c = std::chrono::steady_clock::now().time_since_epoch().count();
  // The address of a freshly allocated 8-byte block.
  auto* block = new (std::nothrow) std::int64_t(0);
  if (block == nullptr) {
    error_stop("SEED_RANDOM", "E-Unable to allocate", alloc_err_id, 1);
    return;
  }
  const auto a = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(block));
  nd_random_number::seed_from(c, a);
  delete block;
}

std::string random_str_ch19() {
  nd_random_number::State& st = nd_random_number::state();
  std::int64_t x = st.s1;
  const std::int64_t y = st.s2;
  st.s1 = y;
  x = static_cast<std::int64_t>(static_cast<std::uint64_t>(x) ^ lsl(x, 23));
  const std::uint64_t t = static_cast<std::uint64_t>(x) ^ static_cast<std::uint64_t>(y) ^ lsr(y, 26) ^ lsr(x, 17);
  st.s2 = abs8(t);
  const std::int64_t r = abs8(static_cast<std::uint64_t>(st.s2) + static_cast<std::uint64_t>(y));
  // 19 digits with leading zeros; the most negative value (its magnitude
  // has 19 digits too) is written by its magnitude.
  std::uint64_t mag = r < 0 ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(r)
                            : static_cast<std::uint64_t>(r);
  std::string out(19, '0');
  for (int k = 18; k >= 0 && mag != 0; --k) {
    out[static_cast<std::size_t>(k)] = static_cast<char>('0' + mag % 10);
    mag /= 10;
  }
  return out;
}

}  // namespace hv
