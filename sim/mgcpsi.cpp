// The shock values for a part of the simulation: not yet available in this
// build; a call ends the run with an internal error naming the routine.
#include "sim/mgcpsi.h"

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {

void mgcpsi(std::int32_t /*swkun*/, std::span<float> /*shock*/, std::int32_t& /*tshock*/, double /*sidone*/,
            double /*silen*/, std::string& errmes) {
  CallName cn("MGCPSI");
  tf_set_message(errmes, "E-MGCPSI is not available in this program");
  error_stop("MGCPSI", errmes, prog_err_id);
}

}  // namespace hv
