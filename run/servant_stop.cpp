// The one-line signal files between a master and its servants.
#include "run/servant_stop.h"

#include <filesystem>
#include <string>
#include <system_error>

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

// Reports a file that cannot be opened or renamed through `created` alone and leaves it to the
// caller whether that is fatal; only a failed write stops the run from in here.
void write_signal_file(std::string_view filename, std::string_view line, bool& created, std::string_view caller,
                       std::string_view errmes) {
  created = false;
  const std::string name(tf_trim(filename));
  if (name.empty()) return;
  const std::string temp = name + ".tmp";
  // Messages from the unit and open calls go into local strings, so the caller's own message,
  // which may hold the first error of the run, is not overwritten.
  std::string msg(llerrmes, ' ');
  std::int32_t unit = 0;
  std::string desc = "SIGNAL";
  hvuni2("new", unit, desc, msg);
  bool openok = false;
  opflpn(unit, temp, "new", "formatted", openok, msg);
  if (openok) {
    const int ios = fio::write_record(unit, line);
    if (ios != 0) {
      std::string m(llerrmes, ' ');
      tf_set_message(m, errmes);
      error_stop(caller, m, write_err_id, ios, unit);
    }
    std::string cmsg(llerrmes, ' ');
    clseq(unit, "keep", cmsg);
    std::error_code ec;
    std::filesystem::rename(temp, name, ec);
    if (ec) {
      // Removes the temporary file so that none is left behind; `created` is still false from the
      // start.
      std::filesystem::remove(temp, ec);
    } else {
      created = true;
    }
  }
  std::string emsg(llerrmes, ' ');
  // Reached whether or not the open worked, so the unit number goes back in both cases.
  hvunit("end", unit, emsg);
}

// The Finished file of a servant, made whole under a temporary name.
void writeslavefinishedfile(std::string& errmes) {
  bool created = false;
  write_signal_file(mslave().thisslavefinishedfile, "Finished", created, "WriteSlaveFinishFile", errmes);
  // When the run is already ending on an error, such as "E2-First failure", a missing Finished
  // file raises no second stop, and the first status stands.
  if (!created && !starts_with(errmes, "E")) {
    std::string m(llerrmes, ' ');
    tf_set_message(m, "E-Could not open Servant Finished file");
    error_stop("WriteSlaveFinishFile", m, user_err_id);
  }
}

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
  // `mgmsse` tells the two cases apart by this line: the word "outrange", or a first letter E for
  // a fatal error. A fatal message must therefore begin with E, or the master stops on an
  // unexpected word.
  const std::string line = reason == "fatal" ? std::string(tf_trim(message)) : std::string(reason);
  bool created = false;
  // `created` is not looked at, because this runs while the servant is already stopping.
  write_signal_file(mslave().thisslave_masterstopfile, line, created, "MGCMSF", message);
}

void writeslaverunningfile(std::string& errmes) {
  CallName cn("WriteSlaveRunningFile");
  bool created = false;
  write_signal_file(mslave().thisslaverunningfile, "Running", created, "WriteSlaveRunningFile", errmes);
  if (!created) {
    tf_set_message(errmes, "E-Could not open Servant Running file");
    error_stop("WriteSlaveRunningFile", errmes, user_err_id);
  }
}

void mgcssf(std::int32_t k, std::string& errmes) {
  CallName cn("MGCSSF");
  // A calculation outside 1 to 3 has no servant folder, so the call does nothing.
  if (k < 1 || k > 3) return;
  bool created = false;
  write_signal_file(mslave().slavestopfile[static_cast<std::size_t>(k - 1)], "slave-stop", created, "MGCSSF",
                    errmes);
}

void register_servant_stop_hooks() {
  StopHooks& h = stop_hooks();
  h.servant_fatal = [](std::string_view message) { mgcmsf("fatal", message); };
  h.servant_finished = [](std::string& errmes) {
    // The stop path is shared by all runs, and only a servant has a Finished file to write.
    if (mslave().isslave) writeslavefinishedfile(errmes);
  };
}

}  // namespace hv
