// The sizes of the simulation's arrays (`SimSizes`), fixed by the sizing
// after the preliminary pass (run/after_prelim.h) and kept for the rest of
// the run: the one-simulation driver and the LU of a pass work to them, and
// the end of the run reports the nonzero-workspace figures (`wknz2`:
// smallest sizes that succeed; `mgnzbg`: largest sizes used).
#pragma once

#include <cstdint>

namespace hv {

struct SimSizes {
  std::int32_t xmnrow = 0, xmncol = 0, xmcomp = 0, xbncol = 0, xsmres = 0, xrcow = 0;
  double xmnrowdouble = 0.0, xmncoldouble = 0.0, xmcompdouble = 0.0;
  std::int64_t tpucm = 0;
  std::int32_t mmcomp = 1;
  std::int64_t ducmemudx = 1;
  std::int32_t minnz = 0, minnz1 = 0, minnz2 = 0;
  std::int32_t mmnzbig = 1, mmnz1big = 1, mmnz2big = 1;
  bool nwmnz3 = false;  // the third Newton nonzero flag
  bool has_newton_variable = false;
};
SimSizes& sim_sizes();
void reset_sim_sizes();

}  // namespace hv
