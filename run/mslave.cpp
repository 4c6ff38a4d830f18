// The run's master and servant state record.
#include "run/mslave.h"

namespace hv {

MslaveState& mslave() {
  static MslaveState state;
  return state;
}

}  // namespace hv
