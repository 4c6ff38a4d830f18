// The end of a run by an interruption (SIGINT, SIGTERM, SIGHUP, SIGPIPE)
// or a fatal signal. The records of the run's files (the outputs written
// beside their names, the files an error stop removes, the log) are turned
// into plain names beforehand, whenever one of them changes
// (`interruption_files_changed`); the handler then does only what is safe
// in it: it removes the fresh outputs (none is put in place) and the run's
// own scratch and work files that are still the files made (and the
// folder of its own files with what is in it), names a log
// kept under a temporary name on standard error, and ends the process by
// the signal itself. The handler runs on the run's own thread: a signal
// that reaches another (a thread of the numerical library) is sent on to
// it. `InterruptionHold` keeps the signals back while a file is made and
// recorded, so that no interruption falls between the two. The record is
// `InterruptionState`.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

namespace hv {

struct InterruptionNames;  // the names prepared for the handler

struct InterruptionState {
  std::atomic<const InterruptionNames*> current{nullptr};  // what the handler reads
  std::unique_ptr<const InterruptionNames> owned;           // its storage
  bool installed = false;
  pid_t main_thread = 0;  // the run's thread: the only one that cleans up
  std::string own_folder;  // a folder the run made and removes with its files
};
InterruptionState& interruption_state();

// Sets the handlers of the interruptions.
void install_interruption_handlers();

// Prepares the names anew from the records of the run's files; nothing
// before the handlers are installed.
void interruption_files_changed();

// The folder the run made for its own files (full name; empty: none any
// more): an interruption removes the files in it and the folder.
void interruption_own_folder(std::string_view name);

// What the handler does for any signal but its end: the files removed and
// the kept log named, as kept by an interruption or, `interrupted` false,
// by a fatal signal. Safe in a signal handler.
void clean_up_for_signal(bool interrupted = true);

// The interruptions are held back in its scope (and delivered at its end).
class InterruptionHold {
 public:
  InterruptionHold();
  ~InterruptionHold();
  InterruptionHold(const InterruptionHold&) = delete;
  InterruptionHold& operator=(const InterruptionHold&) = delete;

 private:
  sigset_t saved_;
};

}  // namespace hv
