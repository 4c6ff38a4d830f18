// Units shared by the compiler-side parsers and the expression renderer
// (`mqunits`): the element-name scratch file `eltun` (direct access, one
// record per set element, the 12-character short name first) and the
// token-record unit `recun` (0 for records in memory). The information-file
// unit `INFUN` is the stop path's own (`stop_state().infun`, core/stop.h),
// so that the stop path can report into it; `infun()` reaches it.
#pragma once

#include <cstdint>

namespace hv {

struct Mqunits {
  std::int32_t eltun = 0;
  std::int32_t recun = 0;
};

Mqunits& mqunits();

// The information-file unit; 0 when none.
std::int32_t& infun();

// Test aid: the units as at the start of the process (`infun` included).
void reset_mqunits();

}  // namespace hv
