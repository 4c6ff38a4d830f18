// Counts of the extra statements of a Command file (`mgcexs`): xfile, xset,
// xsubset (with the subsets that xset statements imply), xwrite, xdisplay
// and xtransfer, so that the model tables can be sized before those
// statements are checked. The statements are only read, never taken.
#pragma once

#include <cstdint>
#include <string>

#include "cmf/hvcm.h"
#include "core/state.h"

namespace hv {

struct ExtraCounts {
  std::int32_t nexfl = 0, nexst = 0, nexss = 0, nexwr = 0, nexds = 0, nexig = 0, nextr = 0;
};

// Without a Command file (`iscmdf` false) every count is 0. With debug
// option 81 the counts are printed.
void mgcexs(bool iscmdf, Hvcm& cm, ExtraCounts& counts, const Mgdebg& debug, std::string& errmes);

}  // namespace hv
