// The master stop file that a servant writes when it stops.
#include "run/servant_stop.h"

#include <string>

#include "core/callstack.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "run/mslave.h"
#include "sys/close.h"
#include "sys/fileio.h"
#include "sys/open.h"
#include "sys/units.h"

namespace hv {

void mgcmsf(std::string_view stopreason, std::string_view message) {
  static constexpr char kName[] = "MGCMSF";
  CallName cn(kName);
  const std::string_view reason = tf_trim(stopreason);
  if (reason != "fatal" && reason != "outrange") {
    std::string m(llerrmes, ' ');
    tf_set_message(m, "E-Unexpected StopReason: " + std::string(stopreason));
    error_stop("MGCMSF", m, prog_err_id);
    return;
  }
  std::string msg(llerrmes, ' ');
  std::int32_t unit = 0;
  std::string desc = "MSTOP ";
  hvuni2("new", unit, desc, msg);
  bool openok = false;
  opflpn(unit, mslave().thisslave_masterstopfile, "new", "formatted", openok, msg);
  if (openok) {
    const std::string line = reason == "fatal" ? std::string(tf_trim(message)) : std::string(reason);
    const int ios = fio::write_record(unit, line);
    if (ios != 0) {
      std::string m(llerrmes, ' ');
      tf_set_message(m, message);
      error_stop("MGCMSF", m, write_err_id, ios, unit);
    }
    std::string cmsg(llerrmes, ' ');
    clseq(unit, "keep", cmsg);
  }
  std::string emsg(llerrmes, ' ');
  hvunit("end", unit, emsg);
}

}  // namespace hv
