// The machine-constant tables and their out-of-range stop.
#include "sim/fx05.h"

#include <cstdio>
#include <string>

#include "core/plain_stop.h"

namespace hv {

namespace {

// Looks up machine constants by number in two switch tables, one for each precision. A number
// outside 1 to 5 reaches the shared stop, which prints one line naming the calling table and does
// not return, so neither lookup needs a fallback value.
[[noreturn]] void out_of_range(std::int32_t inum, const char* name) {
  // I3: right-aligned in three places, asterisks when it does not fit.
  std::string num = std::to_string(inum);
  // The sign counts towards the width: 6 gets two leading blanks, while -1000 becomes asterisks.
  num = num.size() > 3 ? std::string("***") : std::string(3 - num.size(), ' ') + num;
  std::fflush(stdout);
  std::printf(" INUM =%s OUT OF RANGE IN %s. EXECUTION TERMINATED.\n", num.c_str(), name);
  std::fflush(stdout);
  plain_stop();
}

}  // namespace

float fx05a(std::int32_t inum) {
  switch (inum) {
    case 1: return 1.1921E-07f;
    case 2: return 5.96047E-08f;
    case 3: return 1.4013E-45f;
    case 4: return 1.1755E-38f;
    case 5: return 3.40281E+38f;
    default: out_of_range(inum, "FX05A");
  }
}

double fx05ad(std::int32_t inum) {
  switch (inum) {
    case 1: return 2.22044604925032E-16;
    case 2: return 1.11022302462517E-16;
    case 3: return 4.9E-324;
    case 4: return 2.22507385850721E-308;
    case 5: return 1.79769313486231E+308;
    default: out_of_range(inum, "FX05AD");
  }
}

}  // namespace hv
