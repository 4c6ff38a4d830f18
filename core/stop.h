// How a run ends: the fatal-error stop (`error_stop`), the end of every run
// (`hvstop`), the warning counter (`hvwrn`), the internal-error banner
// (`hvpger`) and the report of a routine called where it must not be
// (`hvncal`); with the error classes and the exit-status rule.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/dict_str_int.h"

namespace hv {

// ---- error classes ----------------------------------------------------------
inline constexpr std::int32_t prog_err_id = 15300;           // internal program error
inline constexpr std::int32_t user_err_id = 15500;           // user input or data
inline constexpr std::int32_t inp_non_recov_err_id = 17000;  // unexpected input
inline constexpr std::int32_t int_write_err_id = 23200;      // internal write
inline constexpr std::int32_t end_in_read_err_id = 23500;    // end of file in a read
inline constexpr std::int32_t write_err_id = 23600;
inline constexpr std::int32_t read_err_id = 23700;
inline constexpr std::int32_t alloc_err_id = 24200;
inline constexpr std::int32_t dealloc_err_id = 24300;

// ---- exit statuses ----------------------------------------------------------
inline constexpr int kExitOk = 0;
inline constexpr int kExitError = 1;          // stop message begins "E"
inline constexpr int kExitError2 = 2;         // stop message begins "E2"
inline constexpr int kExitInternalError = 4;  // an internal error was reported

// The exit status of a run: 4 after an internal error, else 2 for a message
// beginning "E2", else 1 for one beginning "E", else 0.
int exit_status_for(std::string_view stop_message, bool internal_error);

// Settings of the internal-error banner (neutral placeholders).
struct SupportContact {
  std::string suppliers = "the suppliers of this program";
  std::string email = "support@example.org";
};

// State of the stop path and the warning counts (module `termination`).
struct StopState {
  // `warning_count`: the "WARNINGS" dictionary, created by the first hvwrn.
  std::optional<dict_str_int> warning_count;

  SupportContact contact;

  // The stop path: set when error_stop or hvstop begins; a second error_stop
  // met inside it reports once and ends with the first stop's status.
  bool in_stop = false;
  bool in_hvstop = false;
  std::string stop_message;  // the message of the first stop, as it stands
  bool files_walked = false; // the registered files have been closed
  bool in_nested = false;    // a second error is being reported

  // The run's start on the monotonic clock (set by the start-up through
  // mark_run_start); without it the elapsed time comes from the start date.
  std::optional<std::chrono::steady_clock::time_point> run_start;

  // Information-file unit (`infun` of `mqunits`); 0 when none.
  std::int32_t infun = 0;
};

StopState& stop_state();

// What a servant run adds to a stop; the run folder, which knows the master
// and servant state, sets them when the program starts. Empty hooks: the
// program has no servants.
struct StopHooks {
  // A fatal error of a servant: its master stop file gets the message.
  std::function<void(std::string_view message)> servant_fatal;
  // The end of every run: a servant writes its Finished file.
  std::function<void(std::string& errmes)> servant_finished;
  // Every stop, before the closing lines: the log named on the command
  // line and not yet opened.
  std::function<void(std::string& errmes)> pending_log;
  // The end of every run: the folders the run made for itself go.
  std::function<void()> remove_own_folders;
};
StopHooks& stop_hooks();

// Ends the run because of an error. The class may add its report; files of
// the termination list are kept or deleted; the two error-return lines are
// printed; then `hvstop`. Returns only for `inp_non_recov_err_id` while input
// recovery is on. The caller's `errmes` is not changed.
void error_stop(std::string_view caller, std::string_view errmes, std::int32_t error_type,
                std::optional<std::int32_t> iostatus = std::nullopt,
                std::optional<std::int32_t> unit_nr = std::nullopt);

// Sets `errmes` to `text` and ends the run from routine `caller` with the
// class `cls`; never returns (a stop that `error_stop` hands back aborts).
[[noreturn]] void stop_as(std::string_view caller, std::string& errmes, std::string_view text, std::int32_t cls);

// Ends every run: closing lines, warning summary, run-control files, report
// status block, a servant's Finished file, and the exit status. `errmes` is
// the stop message (70 characters for the main program), changed in place.
[[noreturn]] void hvstop(std::string& errmes);

// Counts warnings: action "in" adds `counter`, "st" sets it; kind `wtype`
// (default "general"). Another action prints a line and stops (status 4).
void hvwrn(std::string_view action, std::int32_t counter,
           std::optional<std::string_view> wtype = std::nullopt);

// The two error-return lines of error_stop (mode "t").
void print_original_err_format(std::string_view caller, std::string_view errmes);

// The internal-error banner, mode "u" on `unit` (terminal and log for 0);
// records that an internal error occurred.
void hvpger(std::int32_t unit, std::string& errmes);

// Reports a routine called in a setting where it must not be; errmes gets
// "E-Routine should not be called" and the error-return trail.
void hvncal(std::string_view subr, std::string& errmes);

// The banner's lines, without the leading blank of terminal lines.
std::string internal_error_banner();

// The closing lines' warning summary (step 10 of the end of a run).
void print_warning_summary(std::string_view stop_message);

// Takes the run's start point on the monotonic clock.
void mark_run_start();

// Flushes every unit and ends the process with the status.
[[noreturn]] void end_process(int status);

// A harness that runs many inputs in one process (the fuzz targets) sets a
// hook that end_process calls, after the flush, in place of leaving the
// process; the hook must not return (it throws back to the harness). The
// programs never set it.
using EndProcessHook = void (*)(int status);
void set_end_process_hook(EndProcessHook hook);

// Test aid: a fresh stop state (counts, flags).
void reset_stop_state();

}  // namespace hv
