// The SET statement of the Command file: still to come.
#include "extra/set_statement.h"

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {

void mqsst(bool& /*eof*/, std::int32_t& /*tbn*/, SetStatementOut& /*out*/, bool /*fast_stacks*/, Hvcm& /*cm*/,
           std::int32_t /*cmdnum*/, std::int32_t /*cmchen*/, bool /*extras*/, std::string& errmes) {
  CallName cn("MQSST");
  tf_set_message(errmes, "E-MQSST not built yet");
  error_stop("MQSST", errmes, prog_err_id);
}

}  // namespace hv
