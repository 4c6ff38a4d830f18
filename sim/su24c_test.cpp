// Tests of the judgement whether an order moves by small steps, which
// steers the permuting passes of the SU24 solve and the residual check
// (the passes give the same results either way; the reference runs of
// the LU tests compare them).
#include "sim/su24c.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

namespace hv {
namespace {

std::vector<std::int32_t> identity(std::int32_t n) {
  std::vector<std::int32_t> p(static_cast<std::size_t>(n));
  std::iota(p.begin(), p.end(), 1);
  return p;
}

// A fixed scramble of 1..n (multiplying by a number prime to n).
std::vector<std::int32_t> scrambled(std::int32_t n) {
  std::vector<std::int32_t> p(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) p[static_cast<std::size_t>(i)] = static_cast<std::int32_t>((i * 7919) % n + 1);
  return p;
}

// The identity with blocks of `len` places swapped in pairs every `every`
// places: steps of 2*len at the swaps.
std::vector<std::int32_t> swapped_blocks(std::int32_t n, std::int32_t len, std::int32_t every) {
  std::vector<std::int32_t> p = identity(n);
  for (std::int32_t s = 0; s + 2 * len <= n; s += every)
    std::swap_ranges(p.begin() + s, p.begin() + s + len, p.begin() + s + len);
  return p;
}

TEST(Su24cOrder, LocalOrdersAreTold) {
  struct Case {
    std::string name;
    std::vector<std::int32_t> perm;
    bool local;
  };
  std::vector<std::int32_t> reversed = identity(5000);
  std::reverse(reversed.begin(), reversed.end());
  std::vector<std::int32_t> one_far = identity(5000);
  std::swap(one_far.front(), one_far.back());  // only the first sample sees it
  const Case cases[] = {
      {"identity", identity(5000), true},
      {"reversed", reversed, true},
      {"one far exchange", one_far, true},
      {"short steps swapped", swapped_blocks(5000, 16, 64), true},
      {"scrambled", scrambled(5000), false},
      {"long blocks swapped everywhere", swapped_blocks(5000, 200, 400), false},
      {"too short to gain", identity(1023), false},
      {"shortest judged", identity(1024), true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(su24_order_is_local(c.perm.data(), static_cast<std::int64_t>(c.perm.size())), c.local) << c.name;
}

}  // namespace
}  // namespace hv
