// Sizing and allocation after the preliminary pass (`mg_after_prelim`):
// once the sets are built, the sizes of the coefficients and of the
// engine's arrays are tested and reported, the engine's arrays are
// allocated to the sizes of the run (1 where the run does not need them),
// the coefficients are allocated unless a data job holds them only while
// needed, the store of string values is grown, and, when an existing
// Equations file is reused, that file is checked against the auxiliary
// files and the nonzero workspaces are allocated. After VoduRar pass 2 only
// the VoduRar store of string values is grown.
//
// `SimSizes` keeps the sizes found here for the rest of the run, with the
// nonzero-workspace figures of the run that the end of the run reports
// (`wknz2`: smallest sizes that succeed; `mgnzbg`: largest sizes used).
#pragma once

#include <cstdint>
#include <string>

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

void mg_after_prelim(std::string& errmes);

}  // namespace hv
