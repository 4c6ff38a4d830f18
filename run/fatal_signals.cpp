// The handler of fatal signals. It uses only calls that are safe in a
// signal handler (write, backtrace_symbols_fd, the removals of
// `clean_up_for_signal`, _exit); backtrace() itself
// is primed once at installation, so that it does not load its unwinder
// inside the handler.
#include "run/fatal_signals.h"

#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include "sys/interruption.h"
#include "sys/platform.h"

#include <cstring>
#include <initializer_list>

namespace hv {

namespace {

void write_text(const char* text) {
  const ssize_t rc = ::write(STDERR_FILENO, text, std::strlen(text));
  (void)rc;
}

void on_fatal_signal(int sig) {
  const char* name = sig == SIGSEGV ? "SIGSEGV" : sig == SIGBUS ? "SIGBUS" : sig == SIGFPE ? "SIGFPE"
                     : sig == SIGILL ? "SIGILL" : sig == SIGABRT ? "SIGABRT" : "signal";
  write_text("\nProgram received signal ");
  write_text(name);
  write_text(".\nBacktrace for this error:\n");
  void* frames[64];
  const int n = ::backtrace(frames, 64);
  ::backtrace_symbols_fd(frames, n, STDERR_FILENO);
  // The fresh outputs and the run's own files go, as at an interruption.
  clean_up_for_signal(false);
  ::_exit(4);
}

}  // namespace

void install_fatal_signal_handlers() {
  void* prime[1];
  (void)::backtrace(prime, 1);
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_fatal_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND;
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::sigaction(sig, &sa, nullptr);
  ignore_file_size_signal();
}

}  // namespace hv
