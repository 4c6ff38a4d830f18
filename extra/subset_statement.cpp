// The SUBSET statement of the Command file: still to come.
#include "extra/subset_statement.h"

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {

void mqsss(bool& /*eof*/, std::int32_t& /*tbn*/, SubsetStatementOut& /*out*/, Hvcm& /*cm*/, std::int32_t /*cmdnum*/,
           std::int32_t /*cmchen*/, bool /*extras*/, std::string& errmes) {
  CallName cn("MQSSS");
  tf_set_message(errmes, "E-MQSSS not built yet");
  error_stop("MQSSS", errmes, prog_err_id);
}

}  // namespace hv
