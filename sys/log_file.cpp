// The opening of a run's log file: its check against the record of the
// run's files, its lock, the temporary log taken over, and the deferred
// command-line log.
#include "sys/log_file.h"

#include <cerrno>

#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "sys/basic_options.h"
#include "sys/clock.h"
#include "sys/close.h"
#include "sys/creation.h"
#include "sys/fileio.h"
#include "sys/filenames.h"
#include "sys/fresh_outputs.h"
#include "sys/interruption.h"
#include "sys/open.h"
#include "sys/output_check.h"
#include "sys/platform.h"
#include "sys/switch_getters.h"
#include "sys/switches.h"
#include "sys/templog.h"
#include "sys/unit_io.h"
#include "sys/units.h"

namespace hv {

namespace {

constexpr char kLogOpen[] = "HVPBOP";

bool is_error(std::string_view errmes) { return !errmes.empty() && errmes[0] == 'E'; }

std::FILE* stream_of(std::int32_t unit) {
  const auto& units = fio::state().units;
  const auto it = units.find(unit);
  return it == units.end() ? nullptr : it->second.fp;
}

std::string held_line(std::string_view name) {
  return " %% The log file '" + std::string(tf_trim(name)) + "' is in use by another run.";
}

// The temporary log's unit while it is the log; 0 otherwise.
std::int32_t temporary_log_unit() {
  char logch = 'n';
  std::int32_t logun = 0;
  std::string e(70, ' ');
  hvlog(logch, logun, e);
  if (logch == 'n' || logun == 0) return 0;
  fio::UnitInquiry ui;
  if (fio::inquire_unit(logun, ui) != 0 || !ui.opened) return 0;
  return is_temporary_log_name(ui.name) ? logun : 0;
}

// Opens `name` as the log in `mode` after the temporary log: its lines
// copied in, the temporary log deleted. False (nothing changed) when the
// file cannot be opened.
bool open_after_temporary_log(std::string_view name, char mode, std::string& errmes) {
  std::int32_t unit = 0;
  std::string desc = "LOGUN ";
  hvuni2("new", unit, desc, errmes);
  std::string n(tf_trim(name));
  if (!open_run_log(unit, n, {kLogOpen, mode, temporary_log_unit() != 0, {}, {}}, errmes)) {
    hvunit("end", unit, errmes);
    return false;
  }
  basic_options_units().logun = unit;
  return true;
}

}  // namespace

LogFileState& log_file_state() {
  static LogFileState state;
  return state;
}

bool is_temporary_log_name(std::string_view name) {
  const std::string_view base = name.substr(name.rfind('/') + 1);
  return base.starts_with("hvx") && base.ends_with(".log");
}

std::string temporary_log_name() {
  const std::int32_t unit = temporary_log_unit();
  if (unit == 0) return {};
  fio::UnitInquiry ui;
  fio::inquire_unit(unit, ui);
  return ui.name;
}

bool take_over_temporary_log(std::string_view name, char mode) {
  const std::int32_t unit = temporary_log_unit();
  if (unit == 0 || !one_file(name, temporary_log_name())) return false;
  std::string e(70, ' ');
  hvslog(true, unit, mode, e);
  note_run_write(name);
  basic_options_units().logun = unit;
  return true;
}

bool move_temporary_log_from(std::string_view name) {
  const std::int32_t unit = temporary_log_unit();
  if (unit == 0) return false;
  const std::string was = temporary_log_name();
  if (!one_file(name, was)) return false;
  std::string suffix(30, ' ');
  std::int32_t lsuf = 0;
  std::string e(70, ' ');
  hvsuf("log", suffix, lsuf, e);
  const std::string to = own_file_name("", tf_trim(suffix));
  if (to.empty()) return false;
  const std::string now = fio::full_name(to);
  if (rename_unless_taken(was, now) != 0) return false;
  auto& units = fio::state().units;
  const auto it = units.find(unit);
  if (it != units.end()) {
    it->second.name = now;
    if (!it->second.path.empty()) it->second.path = now;
  }
  note_renamed(was, now);
  interruption_files_changed();
  return true;
}

std::string log_refusal(std::string_view name) {
  const std::string clash = output_refusal(name, {.kind = OutputKind::early});
  if (!clash.empty()) return clash;
  if (file_lock_held(tf_trim(name))) {
    hv_to_out('t', 0, held_line(name));
    return kLogHeld;
  }
  return {};
}

bool open_run_log(std::int32_t unit, std::string& name, const LogOpening& how, std::string& errmes) {
  bool openok = false;
  {
    const LogFileOpening log;
    if (how.opening) {
      how.opening(unit, name, openok);
    } else {
      opflpn(unit, tf_trim(name), "nwk", "formatted", openok, errmes);
    }
  }
  if (!openok) return false;
  lock_log(how.caller, unit, name, errmes);
  note_run_write(name);
  if (how.from_temporary) {
    // The temporary log is copied in the mode that matches the terminal.
    const std::int32_t tlogun = temporary_log_unit();
    bool issil = false;
    hvsil(issil, errmes);
    if (tlogun != 0) hvslog(true, tlogun, issil ? 'l' : 'b', errmes);
    hvplog(unit, errmes);
    hvslog(true, unit, how.mode, errmes);
  } else {
    hvslog(true, unit, how.mode, errmes);
    write_log_heading(unit, how.prognv, errmes);
  }
  return true;
}

void lock_log(std::string_view caller, std::int32_t unit, std::string_view name, std::string& errmes) {
  if (lock_stream(stream_of(unit))) return;
  hv_to_out('t', 0, held_line(name));
  tf_set_message(errmes, kLogHeld);
  error_stop(caller, errmes, user_err_id);
}

void stop_if_log_held(std::string_view caller, std::string_view name, std::string& errmes,
                      bool drop_temporary_log) {
  const Oseq& oseq = open_state().oseq;
  if (!oseq.openiostatset || oseq.openiostat != EWOULDBLOCK) return;
  hv_to_out('t', 0, held_line(name));
  if (drop_temporary_log) drop_shown_temporary_log();
  tf_set_message(errmes, kLogHeld);
  error_stop(caller, errmes, user_err_id);
}

void drop_shown_temporary_log() {
  std::string e(70, ' ');
  char logch = 'n';
  std::int32_t logun = 0;
  hvlog(logch, logun, e);
  bool issil = false;
  hvsil(issil, e);
  if (logch != 'b' || issil || logun == 0 || logun != temporary_log_unit()) return;
  clseq(logun, "delete", e);
  hvslog(false, logun, 'b', e);
}

void defer_command_line_log(char mode) {
  LogFileState& s = log_file_state();
  s.pending = true;
  s.refused = false;
  s.mode = mode;
  const std::int32_t tlogun = temporary_log_unit();
  std::string e(70, ' ');
  hvsil(s.silent, e);
  if (tlogun != 0) hvslog(true, tlogun, mode, e);
  stop_hooks().pending_log = [](std::string& errmes) { deferred_log_at_stop(errmes); };
}

void open_deferred_log(std::string& errmes) {
  CallName cn(kLogOpen);
  LogFileState& s = log_file_state();
  if (!s.pending) return;
  const std::string name(tf_trim(hvbas1().logfil));
  if (take_over_temporary_log(name, s.mode)) {
    s.pending = false;
    return;
  }
  // A refusal must be seen: the log-only and silent modes end for it; a run
  // asked to be silent (-los) shows it on standard error.
  const auto shown = [&] {
    if (s.silent) unit_io::terminal_to_error(true);
    hvssil(false, errmes);
    const std::int32_t tlogun = temporary_log_unit();
    if (tlogun != 0) hvslog(true, tlogun, 'b', errmes);
  };
  // Was the terminal silenced or left out (log only) until now.
  bool issil = false;
  hvsil(issil, errmes);
  bool hidden = issil || s.mode == 'l';
  // All of the temporary log was shown on the terminal: a run held off by
  // another run's log leaves no file behind.
  const bool all_shown = !hidden;
  // A name that cannot take a log (a folder, a pipe) is refused by the
  // opening itself, whose lines must be seen.
  if (!output_refusal(name, {.kind = OutputKind::early, .quiet = true}).empty() || file_lock_held(name) ||
      !fio::output_kind_refusal(name).empty()) {
    shown();
    hidden = false;
  }
  const std::string refusal = log_refusal(name);
  // Refused or tried once: a stop keeps the temporary log and names it,
  // and does not try the opening again.
  s.refused = true;
  if (!refusal.empty()) {
    if (refusal == kLogHeld && all_shown) drop_shown_temporary_log();
    tf_set_message(errmes, refusal);
    error_stop(kLogOpen, errmes, user_err_id);
    return;
  }
  hv_to_out('t', 0, "\\\\n (Opening log file '", name, "')");
  if (open_after_temporary_log(name, s.mode, errmes)) {
    s.pending = false;
    s.refused = false;
    return;
  }
  // Not made: the stop names the log, also where the opening's lines
  // reached the temporary log alone.
  shown();
  if (hidden) hv_to_out('t', 0, "\\\\n (Opening log file '", name, "')");
  stop_if_log_held(kLogOpen, name, errmes, all_shown);
  hv_to_out('t', 0, "(Not sending output to a log file)");
  if (!is_error(errmes)) tf_set_message(errmes, "E-Unable to open log file");
  error_stop(kLogOpen, errmes, user_err_id);
}

void deferred_log_at_stop(std::string& errmes) {
  LogFileState& s = log_file_state();
  if (!s.pending) return;
  s.pending = false;
  const std::string name(tf_trim(hvbas1().logfil));
  const std::string kept = temporary_log_name();
  if (kept.empty()) return;
  std::string own(70, ' ');
  bool opened = false;
  if (!s.refused && take_over_temporary_log(name, s.mode)) return;
  // The Command file's names may not be known yet: only a name that
  // nothing has takes the log, so that no file the run would have read is
  // replaced by it.
  const bool free = fio::path_kind(name) == fio::PathKind::missing && !fio::is_link(name);
  if (!s.refused && free && log_refusal(name).empty()) opened = open_after_temporary_log(name, s.mode, own);
  if (opened) return;
  bool issil = false;
  hvsil(issil, own);
  const std::string line = " %% The log file '" + name + "' was not opened: the output is kept in the temporary log '" +
                           kept + "'.";
  // The stop's message reaches the terminal, which a log-only mode kept it
  // from, or standard error when the terminal is silenced. A run asked to
  // be silent (-los) names the kept log on standard error, also when a
  // refusal was shown on the terminal.
  const std::int32_t shown = issil ? unit_io::kErrorUnit : unit_io::kTerminalUnit;
  if (is_error(errmes) && !s.refused && (issil || s.mode == 'l')) unit_io::write_line(shown, " (" + std::string(tf_trim(errmes)) + ")");
  if (issil || s.silent) {
    unit_io::write_line(unit_io::kErrorUnit, line);
    hv_to_out('f', temporary_log_unit(), line);
    return;
  }
  hvslog(true, temporary_log_unit(), 'b', own);
  hv_to_out('t', 0, line);
}

}  // namespace hv
