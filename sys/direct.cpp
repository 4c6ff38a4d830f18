// Direct-access files: opdpfn and opdir.
#include "sys/direct.h"

#include "core/output.h"
#include "core/stop.h"
#include "core/termination.h"
#include "core/textfield.h"
#include "sys/echo_switches.h"
#include "sys/fileio.h"
#include "sys/filenames.h"
#include "sys/inquire.h"
#include "sys/open.h"
#include "sys/oscmd.h"

namespace hv {

namespace {

// Opens direct-access files in two layers. opdpfn checks the words, calls opdir, then echoes
// success or explains failure; opdir works out the record length, clears the way for a new file,
// opens it and registers it for the end of the run. A failed open comes back as a false flag with
// text on the terminal, whereas a bad status or form word goes to error_stop.
bool status_ok(std::string_view s) { return eq_ic(s, "old") || eq_ic(s, "new"); }
bool form_ok(std::string_view f) { return eq_ic(f, "formatted") || eq_ic(f, "unformatted"); }

}  // namespace

std::int32_t direct_record_length(bool formatted, std::int32_t numc, std::int32_t numi, std::int32_t numr) {
  // Integers and reals take 4 bytes each: numc 8, numi 2, numr 3 give 8 + 4 * 5 = 28. For a
  // formatted file the two counts are ignored.
  return formatted ? numc : numc + 4 * (numi + numr);
}

void opdpfn(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view ftype,
            std::int32_t numc, std::int32_t numi, std::int32_t numr, bool& openok, std::string& errmes) {
  // opdir makes the same check, but doing it here first puts this routine's name and text in the
  // message. openok keeps its incoming value on this path.
  if (!status_ok(status) || !form_ok(ftype)) {
    tf_set_message(errmes, "E-UNEXPECTED STATUS OR TYPE");
    error_stop("OPDPFN", "E-UNEXPECTED STATUS OR TYPE", user_err_id);
    return;
  }
  openok = false;
  opdir(unit, fname, status, ftype, numc, numi, numr, openok, errmes);
  if (openok) {
    bool efo = false;
    hvefo(efo, errmes);
    if (efo) hviefn(0, unit, eq_ic(status, "new") ? "Opened new file" : "Opened existing file", errmes);
    return;
  }
  // A private message field for nlfnam, so that finding the name's length leaves the caller's
  // errmes alone.
  std::string own(70, ' ');
  const std::string shown = tf_fit(fname, static_cast<std::size_t>(nlfnam(fname, 0, own)));
  hv_to_out('t', 0, "\\\\n **UNABLE TO OPEN FILE \\\\b'", shown, "'.");
  hv_to_out('t', 0,
            "\\\\n This may be because this file does not exist, or\\\\n  because this is not a legal file name, or"
            "\\\\n   for one of several other reasons.");
}

void opdir(std::int32_t unit, std::string_view fname, std::string_view status, std::string_view form,
           std::int32_t numc, std::int32_t numi, std::int32_t numr, bool& result, std::string& errmes) {
  if (!status_ok(status) || !form_ok(form)) {
    tf_set_message(errmes, "E-Unexpected STATUS or FORM");
    error_stop("OPDIR", "E-Unexpected STATUS or FORM", user_err_id);
    return;
  }
  result = false;
  const bool formatted = eq_ic(form, "formatted");
  const std::int32_t recl = direct_record_length(formatted, numc, numi, numr);
  std::string own(70, ' ');
  const std::string name = tf_fit(fname, static_cast<std::size_t>(nlfnam(fname, 0, own)));

  fio::OpenSpec spec;
  spec.unit = unit;
  spec.name = name;
  spec.access = fio::Access::direct;
  spec.form = formatted ? fio::Form::formatted : fio::Form::unformatted;
  spec.recl = recl;
  int ios = 0;
  if (eq_ic(status, "old")) {
    ic_filename(name);
    spec.status = fio::Status::old;
    // An existing file is opened for reading, so a later write_direct on the unit fails.
    spec.action = fio::Action::read;
    ios = fio::open(spec);
  } else if (open_state().own_file) {
    // A file of the run's own: made exclusively, nothing replaced.
    spec.status = fio::Status::fresh;
    ios = fio::open(spec);
  } else {
    // The probe finds out whether the file exists, and closing it with remove deletes it and frees
    // the unit for the real open. A failed probe is not reported; the fresh open below then
    // decides the outcome.
    fio::OpenSpec probe;
    probe.unit = unit;
    probe.name = name;
    probe.status = fio::Status::old;
    if (fio::open(probe) == 0) {
      fio::close(unit, fio::Disposal::remove);
      hv_to_out('t', 0, "\\\\n  (Existing file \\\\b'", name, "'\\\\b has been deleted.)");
    }
    spec.status = fio::Status::fresh;
    ios = fio::open(spec);
  }
  if (ios == 0) {
    // Registered after a successful open, so a failed one leaves no handle behind for the unit.
    add_file_handle(unit, "", "keep", name);
    result = true;
    return;
  }
  opnofh(name, static_cast<std::int32_t>(name.size()), status);
  hv_to_out('t', 0, "     (IOSTAT value is ", std::to_string(ios), ".)");
}

}  // namespace hv
