// The servant's stop test.
#include "run/mgslst.h"

#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "run/mslave.h"
#include "sys/oscmd.h"

namespace hv {

// Looks for the servant's stop file under the name held in mslave(): if it exists the caller's
// flag becomes true and the file is removed, otherwise the flag stays false. A run that is not a
// servant stops with a program error.
void mgslst(bool& slavemuststop, std::string& errmes) {
  CallName cn("MGSLST");
  slavemuststop = false;
  const MslaveState& sl = mslave();
  if (!sl.isslave) {
    tf_set_message(errmes, "E-Non-servant should not call this routine");
    error_stop("MGSLST", errmes, prog_err_id);
    return;
  }
  bool exists = false;
  hvflexst(sl.thisslave_slavestopfile, exists, errmes);
  if (!exists) return;
  slavemuststop = true;
  // Removal comes after the flag is set, so one request is reported once.
  hvd1fl(sl.thisslave_slavestopfile, false, errmes);
  hv_to_out('t', 0, " [Servant running KMSTSL=", std::to_string(sl.thisslavekmstsl),
            " has been told to stop by the master program.]");
}

}  // namespace hv
