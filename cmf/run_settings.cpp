// The run's instance of the run settings.
#include "cmf/run_settings.h"

namespace hv {

RunSettings& run_settings() {
  static RunSettings r;
  return r;
}

void reset_run_settings() { run_settings() = RunSettings(); }

}  // namespace hv
