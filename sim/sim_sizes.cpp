// The record of the simulation's array sizes.
#include "sim/sim_sizes.h"

namespace hv {

SimSizes& sim_sizes() {
  static SimSizes record;
  return record;
}

void reset_sim_sizes() { sim_sizes() = SimSizes(); }

}  // namespace hv
