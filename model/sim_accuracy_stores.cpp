// The accuracy-check stores of the simulation.
#include "model/sim_accuracy_stores.h"

namespace hv {

SimAccuracyStores& sim_accuracy_stores() {
  static SimAccuracyStores s;
  return s;
}

}  // namespace hv
