// The run's range-test settings and warning counts: limits and counts of
// the failing values reported for initial, updated and extrapolated values
// with the automatic-accuracy choice (`mgrcw1`), the Command file's choices
// for testing initial and updated values (`mgrcw2`: `inrtst` "y" test,
// "n" no test, "w" warn only; `udrtst` "u" updated, "e" extrapolated,
// "b" both, "n" neither, "w" warn only), and whether the simulation in
// progress uses automatic accuracy (`cplog4`). The range tests count into
// them; the end-of-run summary reads them.
#pragma once

#include <cstdint>

namespace hv {

struct Mgrcw1 {
  bool autacc = false;
  std::int32_t mxinrw = 5, ninrw = 0;
  std::int32_t mxudrw = 5, nudrw = 0;
  std::int32_t mxexrw = 5, nexrw = 0;
};
Mgrcw1& mgrcw1();

struct Mgrcw2 {
  char inrtst = 'y', udrtst = 'b';
};
Mgrcw2& mgrcw2();

struct Cplog4 {
  bool autac0 = false;
};
Cplog4& cplog4();

// Test aid: the three records as at the start of the process.
void reset_range_warnings();

}  // namespace hv
