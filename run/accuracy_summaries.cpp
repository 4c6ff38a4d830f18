// The accuracy summaries of a simulation.
#include "run/accuracy_summaries.h"

#include <cstdlib>

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {

void hvwiacs(std::string_view, std::int32_t, std::int32_t, std::string& errmes) {
  CallName cn("HVWIACS");
  tf_set_message(errmes, "E-HVWIACS not built yet");
  error_stop("HVWIACS", errmes, prog_err_id);
  std::abort();
}

}  // namespace hv
