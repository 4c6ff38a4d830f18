// The small random-number generator of the run (xorshift128+ with the shifts
// 23, 17 and 26, made non-negative): seeded once from the clock at the start
// of the run, it gives the 19-digit random texts of temporary file names.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

namespace nd_random_number {

// The generator's state `s`: s(1) and s(2).
struct State {
  std::int64_t s1 = 0;
  std::int64_t s2 = 0;
};

State& state();

// The seeding step from a clock count `c` and an address `a`.
void seed_from(std::int64_t c, std::int64_t a);

}  // namespace nd_random_number

// Seeds the generator from the system clock's count and the address of a
// freshly allocated 8-byte block.
void seed_random();

// The next random number written with exactly 19 digits (leading zeros).
std::string random_str_ch19();

}  // namespace hv
