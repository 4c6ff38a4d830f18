// Run-control switch stores and the getters and setters of the log mode.
#include "sys/switches.h"

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {

RunControl& hvrun() {
  static RunControl rc;
  return rc;
}

void hvlog(char& logch, std::int32_t& logun, std::string& errmes) {
  RunControl& rc = hvrun();
  const char c = rc.pos(19);
  if (c == 'b' || c == 'l') {
    logch = c;
    logun = rc.slot(3);
    return;
  }
  if (c == 'n') {
    logch = 'n';
    return;
  }
  // Repair, then report unless the caller is already handling an error.
  rc.pos(19) = 'n';
  logch = 'n';
  if (starts_with(errmes, "E")) return;
  tf_set_message(errmes, "E-Unexpected LOG info in HVRCON(19:19)");
  error_stop("HVLOG", errmes, prog_err_id);
}

void hvslog(bool on, std::int32_t logun, char mode, std::string& errmes) {
  static constexpr char kName[] = "HVSLOG";
  CallName cn(kName);
  RunControl& rc = hvrun();
  if (!on) {
    rc.pos(19) = 'n';
    return;
  }
  rc.slot(3) = logun;
  if (mode != 'l' && mode != 'b') {
    tf_set_message(errmes, "E-Unexpected OUTCH");
    error_stop("HVSLOG", errmes, prog_err_id);
    return;
  }
  rc.pos(19) = mode;
}

}  // namespace hv
