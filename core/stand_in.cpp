// The stop of a routine not yet carried by this build.
#include "core/stand_in.h"

#include <cstdlib>

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {

void stand_in_stop(const char* name, std::string& errmes) {
  CallName cn(name);
  tf_set_message(errmes, std::string("E-") + name + " not built yet");
  error_stop(name, errmes, prog_err_id);
  std::abort();
}

}  // namespace hv
