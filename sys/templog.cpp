// The temporary log: opening with its heading, copying into the chosen log
// file, and ending it.
#include "sys/templog.h"

#include <cerrno>

#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "sys/clock.h"
#include "sys/close.h"
#include "sys/creation.h"
#include "sys/echo_switches.h"
#include "sys/fileio.h"
#include "sys/filenames.h"
#include "sys/open.h"
#include "sys/output_check.h"
#include "sys/switch_getters.h"
#include "sys/switches.h"
#include "sys/tempnames.h"
#include "sys/unit_io.h"
#include "sys/units.h"

namespace hv {
namespace {

constexpr int kMaxOpenAttempts = 200;

bool lasting_refusal(int ios) { return ios == EACCES || ios == EPERM || ios == EROFS || ios == ENOTDIR; }

void stop_with(const char* routine, std::string& errmes, std::string_view message, std::int32_t error_class) {
  tf_set_message(errmes, message);
  error_stop(routine, errmes, error_class);
}

}  // namespace

void hvtlog(std::string_view prognv, std::string& errmes) {
  static constexpr char kName[] = "HVTLOG";
  CallName cn(kName);
  std::int32_t unit = 0;
  hvunit("new", unit, errmes);
  std::string suffix(30, ' ');
  std::int32_t lsuf = 0;
  hvsuf("log", suffix, lsuf, errmes);
  const std::string suf(tf_trim(suffix));

  hvsefo(false, errmes);
  std::string name(30, ' ');
  std::string previous;
  bool openok = false;
  for (int attempt = 1; attempt <= kMaxOpenAttempts && !openok; ++attempt) {
    std::string next(30, ' ');
    hvtmn2(suf, name, next, errmes);
    name = next;
    // The last name of the series comes back when every other is taken:
    // a file of that name is never emptied, the run stops instead.
    if (attempt > 1 && name == previous) break;
    previous = name;
    std::int32_t acrecl = 0;
    open_state().end_on_lasting_refusal = true;
    {
      // Made exclusively: a name taken meanwhile (a concurrent run, a link)
      // is passed over for the next.
      const OwnFileOpening own;
      opseq(unit, tf_trim(name), "nwk", "formatted", 0, acrecl, openok, errmes);
    }
    open_state().end_on_lasting_refusal = false;
    // A refusal that no other name cures (permission, read-only file
    // system) ends the search at once; a name in use is passed over.
    const Oseq& oseq = open_state().oseq;
    if (!openok && oseq.openiostatset && !oseq.inqerr && lasting_refusal(oseq.openiostat)) {
      hvsefo(true, errmes);
      hv_to_out('t', 0, "\\\\n %% Cannot create the temporary log file '", std::string(tf_trim(name)),
                "'\\\\n   in the current folder: ", fio::error_text(oseq.openiostat), ".");
      stop_with(kName, errmes, "E-Unable to open temporary log file", user_err_id);
      return;
    }
  }
  if (!openok) {
    stop_with(kName, errmes, "E-Unable to open temporary log file", user_err_id);
    return;
  }
  hvsefo(true, errmes);
  hvslog(true, unit, 'b', errmes);
  note_run_write(name);
  write_log_heading(unit, prognv, errmes);
}

void write_log_heading(std::int32_t unit, std::string_view prognv, std::string& errmes) {
  std::string tmdate(40, ' ');
  hvtdc(tmdate, errmes);
  std::string release(70, ' ');
  relinf(release, errmes);
  hv_to_out('f', unit, "\\\\n This HOLVARD log file was created ", std::string(tf_trim(tmdate)),
            " by the program\\\\n  ", std::string(tf_trim(prognv)), "\\\\n ",
            "which accesses some of the routines in the HOLVARD software release\\\\n  ",
            std::string(tf_trim(release)), "\\\\n");
}

void hvplog(std::int32_t logun, std::string& errmes) {
  static constexpr char kName[] = "HVPLOG";
  CallName cn(kName);
  bool issil = false;
  hvsil(issil, errmes);
  char logch = 'n';
  std::int32_t tlogun = 0;
  hvlog(logch, tlogun, errmes);
  if (logch != (issil ? 'l' : 'b')) {
    stop_with(kName, errmes, "E-Unexpected TLOGCH", prog_err_id);
    return;
  }

  int ios = fio::write_record(tlogun, kTempLogMarker);
  if (ios != 0) {
    error_stop(kName, errmes, write_err_id, ios, tlogun);
    return;
  }
  hvrew(tlogun, errmes);

  // Every line but the last goes across: the last is the marker just
  // written, so a line of output that reads like the marker is copied too,
  // and lines of any length arrive whole.
  std::string held;
  bool have_held = false;
  for (;;) {
    std::string line;
    ios = fio::read_record(tlogun, line);
    if (ios > 0) {
      tf_set_message(errmes, "E--READ ERROR");
      error_stop(kName, errmes, read_err_id, ios, tlogun);
      return;
    }
    if (ios < 0) {
      if (have_held && held == kTempLogMarker) break;
      tf_set_message(errmes, "E--END OF FILE DURING READ");
      error_stop(kName, errmes, end_in_read_err_id, std::nullopt, tlogun);
      return;
    }
    if (have_held) {
      std::string_view out = tf_trim(held);
      if (out.empty()) out = " ";
      const int wios = unit_io::write_line(logun, out);
      if (wios != 0) {
        error_stop(kName, errmes, write_err_id, wios, logun);
        return;
      }
    }
    held = std::move(line);
    have_held = true;
  }
  clseq(tlogun, "delete", errmes);
}

void hvtlg(bool& tlogop, bool kptlog, std::string& errmes) {
  static constexpr char kName[] = "HVTLG";
  CallName cn(kName);
  if (tlogop) {
    char logch = 'n';
    std::int32_t logun = 0;
    hvlog(logch, logun, errmes);
    if (logch != 'b') {
      stop_with(kName, errmes, "E-Unexpected TLOGCH", prog_err_id);
      return;
    }
    if (!kptlog) {
      clseq(logun, "delete", errmes);
      hvslog(false, logun, 'b', errmes);
    }
    tlogop = false;
  }
  hvlfrp(errmes);
}

}  // namespace hv
