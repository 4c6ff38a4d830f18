// The set-up of a run. Not built yet: it stops as an internal error.
#include "run/setup_sequence.h"

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {

void mgsetup(std::string& errmes) {
  static constexpr char kName[] = "MGSETUP";
  CallName cn(kName);
  tf_set_message(errmes, "E-MGSETUP not built yet");
  error_stop(kName, errmes, prog_err_id);
}

}  // namespace hv
