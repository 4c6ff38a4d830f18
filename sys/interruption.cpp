// The end of a run by an interruption: the names prepared from the records
// of the run's files, the handler that removes and names them, and the
// hold that keeps the signals back while a file is made and recorded.
#include "sys/interruption.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/termination.h"
#include "core/textfield.h"
#include "sys/fileio.h"
#include "sys/log_file.h"
#include "sys/open.h"
#include "sys/output_check.h"
#include "sys/switches.h"

namespace hv {

// A file the handler removes while it is still the file recorded.
struct InterruptionFile {
  const char* name;
  std::uint64_t dev;
  std::uint64_t ino;
};

struct InterruptionNames {
  std::vector<std::string> storage;    // the names, never changed once published
  std::vector<InterruptionFile> files;
  std::string folder;                  // the run's own folder (empty: none)
  std::string notice;                  // written on standard error (empty: none)
  std::string crash_notice;            // the same after a fatal signal
};

namespace {

constexpr int kInterruptions[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

volatile sig_atomic_t cleaned = 0;

void interruption_set(sigset_t& set) {
  sigemptyset(&set);
  for (int sig : kInterruptions) sigaddset(&set, sig);
}

// A temporary log: the numbered hvxx<n>.log, or a log written beside the
// name it takes at the end.
bool temporary_log(const fio::Connection& c) {
  if (!c.path.empty() && c.path != c.name) return true;
  return is_temporary_log_name(c.name);
}

struct Builder {
  InterruptionNames& out;
  std::vector<std::pair<std::string, std::pair<std::uint64_t, std::uint64_t>>> wanted;

  void add(const std::string& name, std::uint64_t dev, std::uint64_t ino) {
    if (name.empty()) return;
    for (const auto& w : wanted)
      if (w.first == name) return;
    wanted.push_back({name, {dev, ino}});
  }
  void add(const std::string& name) {
    std::uint64_t dev = 0, ino = 0;
    if (fio::regular_identity(name, dev, ino)) add(name, dev, ino);
  }
  void finish() {
    out.storage.reserve(wanted.size());
    for (const auto& w : wanted) out.storage.push_back(w.first);
    for (std::size_t i = 0; i < wanted.size(); ++i)
      out.files.push_back({out.storage[i].c_str(), wanted[i].second.first, wanted[i].second.second});
  }
};

// The log's file when it is kept under a temporary name; empty otherwise.
std::string kept_temporary_log() {
  char logch = 'n';
  std::int32_t logun = 0;
  std::string e(20, ' ');
  hvlog(logch, logun, e);
  if (logch == 'n' || logun == 0) return {};
  const auto& units = fio::state().units;
  const auto it = units.find(logun);
  if (it == units.end() || !temporary_log(it->second)) return {};
  return it->second.path.empty() ? it->second.name : it->second.path;
}

void write_all(int fd, const char* text, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, text, n);
    if (w <= 0) return;
    text += w;
    n -= static_cast<std::size_t>(w);
  }
}

// The entries of `folder` go, then the folder; links in it are removed,
// never followed. Only system calls: the entries are read with getdents64
// into fixed storage, a pass at a time until one removes nothing.
void remove_own_folder(const char* folder) {
  const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  alignas(8) static char entries[8192];
  for (int pass = 0; pass < 16; ++pass) {
    bool removed = false;
    ::lseek(fd, 0, SEEK_SET);
    for (;;) {
      const long n = ::syscall(SYS_getdents64, fd, entries, sizeof entries);
      if (n <= 0) break;
      for (long at = 0; at < n;) {
        // d_ino (8), d_off (8), d_reclen (2), d_type (1), d_name.
        unsigned short reclen = 0;
        std::memcpy(&reclen, entries + at + 16, sizeof reclen);
        const char* name = entries + at + 19;
        const bool dots = name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
        if (!dots && ::unlinkat(fd, name, 0) == 0) removed = true;
        at += reclen;
      }
    }
    if (!removed) break;
  }
  ::close(fd);
  ::rmdir(folder);
}

[[noreturn]] void end_by(int sig) {
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  ::sigaction(sig, &dfl, nullptr);
  ::raise(sig);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::_exit(128 + sig);
}

void on_interruption(int sig) {
  // Only the run's thread cleans up: it alone changes the records, and a
  // hold keeps the signal back from it alone.
  const pid_t run = interruption_state().main_thread;
  if (::gettid() != run) {
    ::tgkill(::getpid(), run, sig);
    return;
  }
  clean_up_for_signal();
  end_by(sig);
}

}  // namespace

InterruptionState& interruption_state() {
  static InterruptionState state;
  return state;
}

void install_interruption_handlers() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = on_interruption;
  interruption_set(sa.sa_mask);
  interruption_state().main_thread = ::gettid();
  // A signal the caller set to be ignored (nohup, a background job) stays
  // ignored.
  for (int sig : kInterruptions) {
    struct sigaction old;
    if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    ::sigaction(sig, &sa, nullptr);
  }
  interruption_state().installed = true;
  interruption_files_changed();
}

void interruption_files_changed() {
  InterruptionState& st = interruption_state();
  if (!st.installed) return;
  auto names = std::make_unique<InterruptionNames>();
  Builder b{*names, {}};
  const std::string log = kept_temporary_log();
  // Outputs written beside their names: none is put in place.
  for (const FreshOutput& fo : fresh_outputs()) {
    if (!fo.fresh.empty() && fo.fresh != log) b.add(fo.fresh);
  }
  // What an error stop removes: the files the run made and had not
  // finished, and the files to be deleted at a stop.
  for (const made_file& m : made_files()) {
    if (m.keep_when && m.keep_when()) continue;
    b.add(m.fname, m.dev, m.ino);
  }
  const auto& units = fio::state().units;
  for (const file_termination* n = termination_state().ft_start.get(); n != nullptr; n = n->next.get()) {
    if (tf_trim(n->faction) != "delete") continue;
    const auto it = units.find(n->unit_nr);
    if (it == units.end()) continue;
    const fio::Connection& c = it->second;
    const std::string& name = c.path.empty() ? c.name : c.path;
    if (c.have_id && c.regular) {
      b.add(name, c.dev, c.ino);
    } else {
      b.add(name);
    }
  }
  b.finish();
  names->folder = st.own_folder;
  if (!log.empty()) {
    names->notice = "\n %% The run was interrupted: its output is kept in the temporary log '" + log + "'.\n";
    names->crash_notice = "\n %% The run stopped on a fatal signal: its output is kept in the temporary log '" + log +
                          "'.\n";
  }
  st.current.store(names.get());
  st.owned = std::move(names);
}

void clean_up_for_signal(bool interrupted) {
  if (cleaned) return;
  cleaned = 1;
  const InterruptionNames* names = interruption_state().current.load();
  if (names == nullptr) return;
  for (const InterruptionFile& f : names->files) {
    struct stat sb;
    if (::lstat(f.name, &sb) == 0 && S_ISREG(sb.st_mode) && static_cast<std::uint64_t>(sb.st_dev) == f.dev &&
        static_cast<std::uint64_t>(sb.st_ino) == f.ino) {
      ::unlink(f.name);
    }
  }
  if (!names->folder.empty()) remove_own_folder(names->folder.c_str());
  const std::string& notice = interrupted ? names->notice : names->crash_notice;
  if (!notice.empty()) write_all(STDERR_FILENO, notice.data(), notice.size());
}

void interruption_own_folder(std::string_view name) {
  interruption_state().own_folder = std::string(name);
  interruption_files_changed();
}

InterruptionHold::InterruptionHold() {
  sigset_t set;
  interruption_set(set);
  ::pthread_sigmask(SIG_BLOCK, &set, &saved_);
}

InterruptionHold::~InterruptionHold() { ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

}  // namespace hv
