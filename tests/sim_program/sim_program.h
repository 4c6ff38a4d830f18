// The test program's run: its options and the whole run, which ends the
// process as the model program does.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace hv::simprog {

struct Options {
  std::array<double, 3> shocks{20.0, 20.0, 6.0};  // s(food) %, s(manu) %, d(mine) change
  bool lhrhdn = false;   // the left-hand side handed over ready
  std::int32_t redo = 0;  // the subinterval done twice (0: none)
  bool oldpwk = false;   // read the PWK file there is, write none
  std::string closure = "standard";
  std::string solution;  // the Solution file to write; empty: none
};

[[noreturn]] void run(const Options& o);

}  // namespace hv::simprog
