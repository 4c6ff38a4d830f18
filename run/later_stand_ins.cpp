// Stand-ins of routines reached only with equations or extra statements.
#include "run/later_stand_ins.h"

#include <cstdlib>

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {
namespace {

[[noreturn]] void not_built(const char* name, std::string& errmes) {
  CallName cn(name);
  tf_set_message(errmes, std::string("E-") + name + " not built yet");
  error_stop(name, errmes, prog_err_id);
  std::abort();
}

}  // namespace

void hvwiacs(std::string_view, std::string& errmes) { not_built("HVWIACS", errmes); }

}  // namespace hv
