// The shared units of the parsers and the renderer.
#include "model/mqunits.h"

#include "core/stop.h"

namespace hv {

Mqunits& mqunits() {
  static Mqunits r;
  return r;
}

std::int32_t& infun() { return stop_state().infun; }

void reset_mqunits() {
  mqunits() = Mqunits();
  infun() = 0;
}

}  // namespace hv
