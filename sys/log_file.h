// The opening of a run's log file: the check against the record of the
// run's files, the lock that keeps a second run out of it, the temporary
// log taken over when the log is named like it, and the log named on the
// command line of a run with a Command file, opened once the Command
// file's names are known (until then the temporary log is written in the
// mode asked for; a stop before then copies the temporary log into the
// named log when that is safe, else keeps it and names it).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace hv {

struct LogFileState {
  bool pending = false;  // a command-line log waits for the Command file's names
  char mode = 'b';       // its mode: b (also the terminal) or l (log only)
  bool refused = false;  // its name was refused
  bool silent = false;   // -los: nothing of the run on standard output
};
LogFileState& log_file_state();

// The name of the temporary log while it is the log; empty otherwise.
std::string temporary_log_name();
// Whether the last part of `name` is that of a numbered temporary log
// (hvx...log).
bool is_temporary_log_name(std::string_view name);

// When `name` is the temporary log, it becomes the log in `mode` (kept at
// the end) and true comes back; else false and nothing changes.
bool take_over_temporary_log(std::string_view name, char mode);

// When `name` is the temporary log's file, the temporary log (the run's
// own file) moves to the next free numbered name, so that the output the
// user named can take that name; true when it moved. Nothing changes when
// no name is free or the file cannot be renamed.
bool move_temporary_log_from(std::string_view name);

// Why the log `name` may not be opened: it is a file the run reads or
// another output of the run (the line naming both is written), or another
// run holds it (a line naming it is written). Empty when it may.
std::string log_refusal(std::string_view name);

// How a log is opened by `open_run_log`.
struct LogOpening {
  std::string_view caller;           // the routine a held log stops the run from
  char mode = 'b';                   // b (also the terminal) or l (log only)
  bool from_temporary = false;       // the temporary log's lines are copied in
  std::string_view prognv;           // the program, for the heading of a new log
  // The opening when the caller asks for the name itself (it fills the
  // name); empty: `opflpn` with status "nwk".
  std::function<void(std::int32_t unit, std::string& name, bool& openok)> opening;
};

// The one opening of a run's log, used by the log statement, the
// command-line options and the options menu once the name is checked: the
// file opened on `unit` under `LogFileOpening`; then locked (another run
// holding it stops the run from `how.caller`), recorded as a file the run
// writes, the temporary log copied in and deleted
// (`how.from_temporary`) or else the heading written, and made the log in
// `how.mode`. False, nothing changed, when the file could not be opened:
// the caller ends that case (`stop_if_log_held` first).
bool open_run_log(std::int32_t unit, std::string& name, const LogOpening& how, std::string& errmes);

// Locks the log open on `unit`; another run holding it stops this run
// from routine `caller` with a line naming the log.
void lock_log(std::string_view caller, std::int32_t unit, std::string_view name, std::string& errmes);

// The stop of a run whose log another run holds.
inline constexpr char kLogHeld[] = "E-Log file in use by another run";

// After an opening of the log `name` (under `LogFileOpening`) that failed:
// when another run holds the log, stops this run from routine `caller`
// with a line naming the log (first, with `drop_temporary_log`, as
// `drop_shown_temporary_log`).
void stop_if_log_held(std::string_view caller, std::string_view name, std::string& errmes,
                      bool drop_temporary_log = false);

// A temporary log that is still the log in mode b, every line of it shown
// on the terminal, is deleted: a run held off by another run's log leaves
// no file behind.
void drop_shown_temporary_log();

// Defers the command-line log (-log, -lon, -los with -cmf): the temporary
// log is written in `mode` until `open_deferred_log`.
void defer_command_line_log(char mode);

// Opens the deferred log, if any: refused as `log_refusal` says (a user
// error), else opened, the temporary log copied into it (or taken over).
void open_deferred_log(std::string& errmes);

// At a stop before the deferred log was opened: the temporary log copied
// into it when the name clashes with nothing known, else the temporary
// log kept and its name shown on the terminal (on standard error when the
// terminal is silenced, with the stop message).
void deferred_log_at_stop(std::string& errmes);

}  // namespace hv
