// The units of the extra-statement check (`mqunits`): the element-name
// scratch file `eltun` (direct access, one 52-character record per element:
// the 12-character name, then the 40-character long name) and the
// token-record unit `recun` (0: records stay in memory). The information
// file's unit INFUN lives in the stop record (`stop_state().infun`), since
// the stop path writes the internal-error banner to it; `infun()` reaches it.
#pragma once

#include <cstdint>

#include "core/stop.h"

namespace hv {

struct Mqunits {
  std::int32_t eltun = 0;
  std::int32_t recun = 0;
};

Mqunits& mqunits();

inline std::int32_t& infun() { return stop_state().infun; }

// Test aid: all three units 0.
void reset_mqunits();

}  // namespace hv
