// A servant's LOG file appended to its master's.
#include "run/mgaslf.h"

#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "run/mslave.h"
#include "sys/open.h"
#include "sys/switches.h"

namespace hv {

// `k` counts from 1 and must name an entry of `slavelogfile`, which is indexed at k - 1.
void mgaslf(std::int32_t k, std::string& errmes) {
  CallName cn("MGASLF");
  const MslaveState& sl = mslave();
  if (!sl.ismaster) {
    tf_set_message(errmes, "E-Non-master should not call this routine");
    error_stop("MGASLF", errmes, prog_err_id);
    return;
  }
  char logch = 'n';
  std::int32_t logun = 0;
  hvlog(logch, logun, errmes);
  // Leaving here keeps the begin and end lines from appearing when there is no log to append to.
  if (logch == 'n') return;
  const std::string kk = std::to_string(k);
  hv_to_out('t', 0, "Appending servant log from KMSTSL=", kk, " to master log file");
  hv_to_out('t', 0, "\\\\n &&& SERVANT LOG && Begin servant log file for multi-step calculation number ", kk,
            ".\\\\n");
  // The servant's text goes directly to the log unit obtained from `hvlog`, while the lines around
  // it go through `hv_to_out`.
  hvaptf(logun, sl.slavelogfile[static_cast<std::size_t>(k - 1)], errmes);
  hv_to_out('t', 0, "\\\\n &&& SERVANT LOG && End of servant log file for multi-step calculation number ", kk,
            ".\\\\n");
}

}  // namespace hv
