// The WRITE and DISPLAY statements of the Command file: still to come.
#include "extra/write_storage.h"

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {

void mgpe3t(std::string_view /*caller*/, std::string_view /*kind*/, std::int32_t /*exsun*/, bool& /*exsuse*/,
            Hvcm& /*cm*/, std::int32_t /*cmdnum*/, std::int32_t /*cmchen*/, bool /*extras*/, std::string& errmes) {
  CallName cn("MGPE3T");
  tf_set_message(errmes, "E-MGPE3T not built yet");
  error_stop("MGPE3T", errmes, prog_err_id);
}

}  // namespace hv
