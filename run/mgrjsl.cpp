// The servant's job-file reader.
#include "run/mgrjsl.h"

#include <array>

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "run/mslave.h"
#include "sys/close.h"
#include "sys/echo_switches.h"
#include "sys/open.h"
#include "sys/switches.h"
#include "sys/units.h"

namespace hv {

void mgrjsl_cmffile(std::string& errmes) {
  CallName cn("MGRJSL");
  std::string eha(5, ' ');
  hveha(eha, errmes);
  bool efo = false;
  hvefo(efo, errmes);
  hvseha("off", errmes);
  hvsefo(false, errmes);

  std::int32_t un = 0;
  std::string desc = "SLVJOB";
  hvuni2("new", un, desc, errmes);
  bool openok = false;
  opflpn(un, mslave().thisslavejobinfofile, "old", "header", openok, errmes);
  if (!openok) {
    tf_set_message(errmes, "E-Unable to open Slave Job file");
    error_stop("MGRJSL", errmes, user_err_id);
    return;
  }
  std::array<std::string, 1> name{std::string(512, ' ')};
  std::string lname(70, ' ');
  getcvc(un, "MCMF", name, 1, 1, 1, 512, lname, errmes);
  mslave().mastercmffile = tf_fit(name[0], 512);
  clseq(un, "keep", errmes);
  hvunit("end", un, errmes);

  hvseha(eha, errmes);
  hvsefo(efo, errmes);
}

}  // namespace hv
