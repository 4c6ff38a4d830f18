// Program-level tests of trevo12 ended by a signal or run with a closed
// standard stream. An interrupted run (SIGINT, SIGTERM, SIGHUP, SIGPIPE)
// ends by that signal and leaves its folder as it found it but for a log
// it names: no fresh output, no own file or work file, the earlier outputs
// byte for byte; a run in the same folder after it ends soundly. The run
// is signalled at a marker, never after a fixed time: its terminal goes
// into a pipe of one page that the test stops reading at the marker, so
// that the run, which has far more to show, waits there until the signal
// comes. Groups (gtest filter): FileSafetySignals.WhileTheOutputIsWritten,
// .DuringASetsBuild, .AtTheOptionsMenu; FileSafetyStreams.* (closed
// standard streams, the log's notices under -los, a run held off a log
// another run holds).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "auxfiles_support.h"
#include "harparse.h"
#include "model_gen.h"
#include "safety_support.h"

extern char** environ;

namespace hv::safety {
namespace {

namespace fs = std::filesystem;

constexpr char kDone[] = "(The program has completed without error.)";
constexpr char kEarlier[] = "an earlier output\n";
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

std::string signal_name(int sig) {
  switch (sig) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "SIGPIPE";
  }
}

// A run of ./trevo12 in a child whose standard output and error go into a
// pipe of one page; standard input is a pipe too (`answers` written into
// it and left open), or closed when `close_stdout` asks for standard
// output closed instead.
struct Running {
  pid_t pid = -1;
  int out = -1;  // the read end of the terminal pipe
  int in = -1;   // the write end of standard input
  std::string seen;
};

Running start(const fs::path& dir, const std::vector<std::string>& args, const std::string& answers) {
  Launch call(dir, args);
  char** argv = call.argv.data();
  char** envp = call.envp.data();
  const std::string folder = dir.string();
  int out[2], in[2];
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(in, O_CLOEXEC) != 0) std::abort();
  ::fcntl(out[1], F_SETPIPE_SZ, 4096);
  Running r;
  r.pid = ::fork();
  if (r.pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    ::execve(argv[0], argv, envp);
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(in[0]);
  r.out = out[0];
  r.in = in[1];
  if (!answers.empty() && ::write(r.in, answers.data(), answers.size()) != static_cast<ssize_t>(answers.size()))
    std::abort();
  return r;
}

// Reads the run's terminal until `marker` says yes (false when the run
// ended first or nothing came for a minute).
bool read_until(Running& r, const std::function<bool(const std::string&)>& marker) {
  auto last = std::chrono::steady_clock::now();
  while (!marker(r.seen)) {
    pollfd p{r.out, POLLIN, 0};
    ::poll(&p, 1, 50);
    if (p.revents & (POLLIN | POLLHUP)) {
      char buf[512];
      const ssize_t n = ::read(r.out, buf, sizeof buf);
      if (n <= 0) return false;
      r.seen.append(buf, static_cast<std::size_t>(n));
      last = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - last > std::chrono::seconds(60)) {
      return false;
    }
  }
  return true;
}

// Sends the signal (none for 0; SIGPIPE, with `reader_goes`: the
// terminal's reader goes, as a pager that quits, and the run's next line
// meets it), then takes the rest of the terminal and the end: the signal that
// ended the run, or 1000 + its exit status.
int interrupt(Running& r, int sig, bool reader_goes = true) {
  if (sig == SIGPIPE && reader_goes) {
    ::close(r.out);
    r.out = -1;
  } else if (sig != 0) {
    ::kill(r.pid, sig);
  }
  if (r.out >= 0) {
    char buf[4096];
    for (ssize_t n; (n = ::read(r.out, buf, sizeof buf)) > 0;) r.seen.append(buf, static_cast<std::size_t>(n));
    ::close(r.out);
  }
  ::close(r.in);
  int st = 0;
  ::waitpid(r.pid, &st, 0);
  return WIFSIGNALED(st) ? WTERMSIG(st) : 1000 + WEXITSTATUS(st);
}

// A folder with the big generated model (its set COM of `elements`
// elements), extra statements allowed; run.cmf as generated, sig.cmf the
// same with the whole coefficient shown on the terminal; the earlier
// output of the run's name.
fs::path big_model_folder(const std::string& name, std::int32_t elements, modelgen::Expected& x) {
  modelgen::Limits lim;
  lim.big_set = elements;
  modelgen::Generated g = modelgen::generate(7, lim);
  g.model.head.flags[fixture::ALLEXS] = true;
  const fs::path dir = fs::path(HV_BINARY_DIR) / "test-file-safety" / "signals" / name;
  auxtest::trevo12_folder(dir, g.model);
  write_file(dir / "run.cmf", g.cmf);
  write_file(dir / "sig.cmf", g.cmf + "xwrite IRIO4D to terminal ;\n");
  write_file(dir / g.expected.file, kEarlier);
  x = g.expected;
  return dir;
}

// The interrupted run's end and folder; then a run in the same folder.
// `log`: the name the run's log has or is kept under; a hidden or
// numbered temporary log (the log of a run without one of its own) must
// be named on standard error.
void check_interrupted(const fs::path& dir, const Snapshot& before, int sig, int ended, const std::string& seen,
                       const std::string& log, const std::vector<std::string>& next_run) {
  SCOPED_TRACE(signal_name(sig));
  EXPECT_EQ(ended, sig) << seen.substr(seen.size() > 3000 ? seen.size() - 3000 : 0);
  const Snapshot after = snapshot(dir);
  for (const auto& [n, what] : differences(before, after)) {
    const bool temporary = n.starts_with("hvxx") && n.ends_with(".log");
    if (what != "made" || !(temporary || (!log.empty() && n.find(log) != std::string::npos))) {
      ADD_FAILURE() << n << " " << what;
      continue;
    }
    // The log holds what the run showed; one kept under a temporary name is
    // named on standard error.
    EXPECT_NE(after.at(n).bytes.find("This HOLVARD log file was created"), std::string::npos);
    if (n != log) {
      EXPECT_NE(seen.find("is kept in the temporary log '" + (dir / n).string() + "'"), std::string::npos) << seen;
    }
  }
  if (next_run.empty()) return;
  const Ended again = run_program(dir, next_run);
  EXPECT_EQ(again.status, 0) << again.out.substr(0, 4000);
}

TEST(FileSafetySignals, WhileTheOutputIsWritten) {
  // Each signal; and SIGTERM once more with the minimum-memory scratch
  // folder of -deb=236, which goes with its files.
  const std::vector<std::pair<int, std::vector<std::string>>> runs = {
      {SIGINT, {}}, {SIGTERM, {}}, {SIGHUP, {}}, {SIGPIPE, {}}, {SIGTERM, {"-deb=236"}}};
  for (const auto& [sig, words] : runs) {
    modelgen::Expected x;
    const fs::path dir = big_model_folder("writing_" + signal_name(sig) + (words.empty() ? "" : "_scratch_folder"), 2000, x);
    const Snapshot before = snapshot(dir);
    std::vector<std::string> args{"-cmf", "sig.cmf"};
    args.insert(args.end(), words.begin(), words.end());
    Running r = start(dir, args, "");
    // The output's fresh file is made; the values are to be shown.
    const std::string fresh = "-" + fs::path(x.file).filename().string();
    ASSERT_TRUE(read_until(r, [&](const std::string&) {
      for (const auto& e : fs::directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        if (n.starts_with(".hv") && n.ends_with(fresh)) return true;
      }
      return false;
    })) << r.seen;
    if (!words.empty()) {
      EXPECT_TRUE(fs::exists(dir / "sig-xxhvxxx")) << "no scratch folder to remove";
    }
    const int ended = interrupt(r, sig);
    check_interrupted(dir, before, sig, ended, r.seen, "run.log", {"-cmf", "run.cmf"});
    EXPECT_NE(read_file(dir / x.file), kEarlier);
  }
}

// Reads the run's terminal until the file `name` is made in `dir`; the run
// is then stopped (SIGSTOP) and true comes back when the file is still
// there, so that a signal sent now reaches the run while it holds the file.
// False: the run was killed, the file came and went before it stopped.
bool stopped_holding(Running& r, const fs::path& dir, const std::string& name) {
  const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  ::inotify_add_watch(watch, dir.c_str(), IN_CREATE);
  bool made = fs::exists(dir / name);
  auto last = std::chrono::steady_clock::now();
  while (!made && std::chrono::steady_clock::now() - last < std::chrono::seconds(60)) {
    pollfd p[2] = {{r.out, POLLIN, 0}, {watch, POLLIN, 0}};
    ::poll(p, 2, 1000);
    if (p[1].revents & POLLIN) {
      alignas(inotify_event) char events[4096];
      const ssize_t n = ::read(watch, events, sizeof events);
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(events + at);
        if (e->len > 0 && name == e->name) made = true;
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
    if (made) break;
    if (p[0].revents & (POLLIN | POLLHUP)) {
      char buf[4096];
      const ssize_t n = ::read(r.out, buf, sizeof buf);
      if (n <= 0) break;
      r.seen.append(buf, static_cast<std::size_t>(n));
      last = std::chrono::steady_clock::now();
    }
  }
  ::close(watch);
  if (made) {
    ::kill(r.pid, SIGSTOP);
    int st = 0;
    ::waitpid(r.pid, &st, WUNTRACED);
    if (fs::exists(dir / name)) return true;
  }
  ::kill(r.pid, SIGKILL);
  ::kill(r.pid, SIGCONT);
  ::close(r.out);
  ::close(r.in);
  ::waitpid(r.pid, nullptr, 0);
  return false;
}

TEST(FileSafetySignals, DuringASetsBuild) {
  for (int sig : kSignals) {
    // The element scratch file stands while the sets are built: the signal
    // comes while the run holds it (a run that had ended the build before
    // it could be stopped is tried again in a fresh folder).
    bool held = false;
    for (int attempt = 1; attempt <= 5 && !held; ++attempt) {
      modelgen::Expected x;
      const fs::path dir = big_model_folder("set_build_" + signal_name(sig), 10000, x);
      const Snapshot before = snapshot(dir);
      Running r = start(dir, {"-cmf", "sig.cmf"}, "");
      held = stopped_holding(r, dir, "hvxx1.el2");
      if (!held) continue;
      ::kill(r.pid, sig);
      ::kill(r.pid, SIGCONT);
      const int ended = interrupt(r, 0, false);
      EXPECT_EQ(read_file(dir / x.file), kEarlier);
      check_interrupted(dir, before, sig, ended, r.seen, "run.log", {"-cmf", "run.cmf"});
    }
    EXPECT_TRUE(held) << signal_name(sig) << ": the run never stopped while it held its element scratch file";
  }
}

TEST(FileSafetySignals, AtTheOptionsMenu) {
  for (int sig : kSignals) {
    const fs::path dir = run_folder("signals", "menu_" + signal_name(sig));
    for (const char* f : {"my.log", "run.sif"}) write_file(dir / f, kEarlier);
    write_file(dir / "run.cmf", "auxiliary files = trevo12 ;\nfile INFILE = trevo12in.har ;\n"
                                "file OUTFILE = out.har ;\n");
    const Snapshot before = snapshot(dir);
    // SIF and LOG chosen, both over earlier files; the menu waits again.
    Running r = start(dir, {}, "sif\nrun.sif\nlog\nb\nmy.log\n");
    ASSERT_TRUE(read_until(r, [](const std::string& s) {
      const std::size_t at = s.find("Sending output to a log file");
      return at != std::string::npos && s.find("Your selection >", at) != std::string::npos;
    })) << r.seen;
    const int ended = interrupt(r, sig, false);
    check_interrupted(dir, before, sig, ended, r.seen, "-my.log", {"-cmf", "run.cmf"});
    EXPECT_EQ(read_file(dir / "my.log"), kEarlier);
    EXPECT_EQ(read_file(dir / "run.sif"), kEarlier);
  }
}

// ---- standard streams and the log's notices ----------------------------------------

struct Streams {
  int status = -1;
  std::string out, err;
};

// Runs ./trevo12 in `dir` with the descriptors in `closed` closed, standard
// input else on the null device, standard output and error apart.
Streams run_streams(const fs::path& dir, const std::vector<std::string>& args, const std::vector<int>& closed = {}) {
  const fs::path out = dir.parent_path() / (dir.filename().string() + ".out");
  const fs::path err = dir.parent_path() / (dir.filename().string() + ".err");
  Launch call(dir, args);
  char** argv = call.argv.data();
  char** envp = call.envp.data();
  const std::string folder = dir.string(), out_name = out.string(), err_name = err.string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int o = ::open(out_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = ::open(err_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(in, 0);
    ::dup2(o, 1);
    ::dup2(e, 2);
    for (int fd : {in, o, e}) ::close(fd);
    for (int fd : closed) ::close(fd);
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    ::execve(argv[0], argv, envp);
    ::_exit(127);
  }
  int st = 0;
  ::waitpid(pid, &st, 0);
  Streams r;
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  r.out = read_file(out);
  r.err = read_file(err);
  return r;
}

fs::path streams_folder(const std::string& name, const std::string& cmf_extra = "") {
  const fs::path dir = run_folder("streams", name);
  write_file(dir / "run.cmf", "auxiliary files = trevo12 ;\nfile INFILE = trevo12in.har ;\n"
                              "file OUTFILE = out.har ;\n" + cmf_extra);
  write_file(dir / "bad.cmf", "auxiliary files = trevo12 ;\nfile INFILE = trevo12in.har ;\n"
                              "file OUTFILE = out.har ;\nno such statement ;\n");
  return dir;
}

// The names made in the folder.
std::vector<std::string> made(const Snapshot& before, const Snapshot& after) {
  std::vector<std::string> m;
  for (const auto& [n, what] : differences(before, after)) m.push_back(n + (what == "made" ? "" : " " + what));
  return m;
}

TEST(FileSafetyStreams, ClosedStandardStreams) {
  // Standard output closed, and all three: the run's own files (the
  // temporary log, the element scratch file, the RDT file) never take their
  // numbers; the run ends soundly with its output whole.
  const std::vector<std::vector<int>> closings = {{1}, {0, 1, 2}, {2}};
  for (const std::vector<int>& closed : closings) {
    modelgen::Expected x;
    const fs::path dir = big_model_folder("closed_" + std::to_string(closed.size()) + "_" + std::to_string(closed[0]), 2000, x);
    fs::remove(dir / x.file);
    const Snapshot before = snapshot(dir);
    const Streams r = run_streams(dir, {"-cmf", "run.cmf"}, closed);
    SCOPED_TRACE(dir.filename().string());
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // The output and the log the Command file names, if it names one.
    for (const std::string& n : made(before, snapshot(dir))) EXPECT_TRUE(n == x.file || n == "run.log") << n;
    const vxparse::File f = vxparse::ParseFile((dir / x.file).string());
    ASSERT_TRUE(f.ok && f.Find(x.header) != nullptr) << f.error;
    EXPECT_EQ(f.Find(x.header)->values, x.values);
    if (fs::exists(dir / "run.log")) {
      EXPECT_NE(read_file(dir / "run.log").find(kDone), std::string::npos);
    }
  }
}

TEST(FileSafetyStreams, LogNoticesUnderLosGoToStandardError) {
  // A log refused once the Command file is read (the refusal is shown),
  // and one named by -los when the Command file stops first (a file the
  // Command file names is never replaced by the log): the kept temporary
  // log is named on standard error, and every other line about the log
  // (the refusal, the stop, the closing lines naming the log) goes there
  // too: nothing reaches standard output.
  for (const char* cmf : {"run.cmf", "bad.cmf"}) {
    const fs::path dir = streams_folder(std::string("los_") + cmf);
    const std::string input = read_file(dir / "trevo12in.har");
    const Streams r = run_streams(dir, {"-cmf", cmf, "-los", "trevo12in.har"});
    SCOPED_TRACE(cmf);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("' was not opened: the output is kept in the temporary log '" + (dir / "hvxx1.log").string()),
              std::string::npos)
        << r.err;
    EXPECT_EQ(read_file(dir / "trevo12in.har"), input);
  }
}

TEST(FileSafetyStreams, TheLogNamedByAnEarlyStopIsNoInput) {
  // -log names the input, and the Command file stops before its names are
  // known: the input stays, the temporary log is kept and named.
  const fs::path dir = streams_folder("early_stop_log_is_input");
  const std::string input = read_file(dir / "trevo12in.har");
  const Snapshot before = snapshot(dir);
  const Streams r = run_streams(dir, {"-cmf", "bad.cmf", "-log", "trevo12in.har"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(read_file(dir / "trevo12in.har"), input);
  EXPECT_EQ(made(before, snapshot(dir)), std::vector<std::string>{"hvxx1.log"});
  EXPECT_NE(r.out.find("the output is kept in the temporary log '" + (dir / "hvxx1.log").string()), std::string::npos)
      << r.out;
}

TEST(FileSafetyStreams, ARunHeldOffALockedLog) {
  // Another process holds shared.log as its log. A run that showed all of
  // its temporary log on the terminal removes it, however the log was
  // named; under -lon and -los it keeps it and names it.
  struct Way {
    std::string name;
    std::vector<std::string> args;
    std::string cmf_extra;
    bool kept;
  };
  const std::vector<Way> ways = {
      {"option_log", {"-cmf", "run.cmf", "-log", "shared.log"}, "", false},
      {"statement", {"-cmf", "run.cmf"}, "log file = shared.log ;\n", false},
      {"option_lon", {"-cmf", "run.cmf", "-lon", "shared.log"}, "", true},
      {"option_los", {"-cmf", "run.cmf", "-los", "shared.log"}, "", true},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    const fs::path dir = streams_folder("held_" + w.name, w.cmf_extra);
    write_file(dir / "shared.log", kEarlier);
    const int fd = ::open((dir / "shared.log").c_str(), O_RDWR);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const Snapshot before = snapshot(dir);
    const Streams r = run_streams(dir, w.args);
    ::close(fd);
    EXPECT_EQ(r.status, 1);
    const std::string shown = r.out + r.err;
    EXPECT_NE(shown.find("The log file 'shared.log' is in use by another run."), std::string::npos) << shown;
    const std::vector<std::string> m = made(before, snapshot(dir));
    if (w.kept) {
      EXPECT_EQ(m, std::vector<std::string>{"hvxx1.log"});
      EXPECT_NE(shown.find("kept in the temporary log '" + (dir / "hvxx1.log").string()), std::string::npos) << shown;
    } else {
      EXPECT_EQ(m, std::vector<std::string>{}) << shown;
    }
    EXPECT_EQ(read_file(dir / "shared.log"), kEarlier);
  }
}

}  // namespace
}  // namespace hv::safety
