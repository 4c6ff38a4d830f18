// The run's master and servant state record.
#include "run/mslave.h"

#include "run/servant_stop.h"

namespace hv {

MslaveState& mslave() {
  static MslaveState state;
  return state;
}

namespace {
// Every program that can be a servant reads this record, so the servant's
// part of a stop is in place from the start.
const bool kServantStopHooks = (register_servant_stop_hooks(), true);
}  // namespace

}  // namespace hv
