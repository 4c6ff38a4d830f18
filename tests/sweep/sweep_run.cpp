// The sweep's runner: scratch folders, the child's limits, the wait with a
// time limit, and the classification of each run.
#include "sweep_run.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include "sweep_models.h"

extern char** environ;

namespace hv::sweep {

namespace {

namespace fs = std::filesystem;

void write_file(const fs::path& p, const Bytes& b) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  if (!out.flush()) throw std::runtime_error("sweep: cannot write " + p.string());
}

// The file's bytes, or nothing with `ok` false when it cannot be read.
Bytes read_file(const fs::path& p, bool& ok, std::size_t tail = 0) {
  std::ifstream in(p, std::ios::binary | std::ios::ate);
  ok = static_cast<bool>(in);
  if (!ok) return {};
  const auto size = static_cast<std::size_t>(in.tellg());
  const std::size_t from = tail > 0 && size > tail ? size - tail : 0;
  in.seekg(static_cast<std::streamoff>(from));
  Bytes b(size - from);
  in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()));
  return b;
}

const char* signal_name(int s) {
  switch (s) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGKILL: return "SIGKILL";
    case SIGXCPU: return "SIGXCPU";
    case SIGXFSZ: return "SIGXFSZ";
    case SIGTERM: return "SIGTERM";
    default: return nullptr;
  }
}

// The environment of every run: the caller's, with the scratch folder as
// TEMP, CI set, one thread for OpenMP and OpenBLAS (the runs share the
// cores), and the sanitizers' settings.
std::vector<std::string> run_environment(const fs::path& temp, const Settings& s) {
  std::vector<std::string> env;
  const char* const ours[] = {"TEMP=", "TMPDIR=", "TMP=", "CI=", "OMP_NUM_THREADS=", "OPENBLAS_NUM_THREADS=",
                              "OMP_WAIT_POLICY=", "ASAN_OPTIONS=", "UBSAN_OPTIONS="};
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string v = *e;
    bool replaced = false;
    for (const char* o : ours) replaced = replaced || v.rfind(o, 0) == 0;
    if (!replaced) env.push_back(v);
  }
  env.push_back("TEMP=" + temp.string());
  env.push_back("TMPDIR=" + temp.string());
  env.push_back("TMP=" + temp.string());
  env.push_back("CI=true");
  env.push_back("OMP_NUM_THREADS=1");
  env.push_back("OPENBLAS_NUM_THREADS=1");
  env.push_back("OMP_WAIT_POLICY=passive");
  env.push_back("ASAN_OPTIONS=detect_leaks=0:hard_rss_limit_mb=" + std::to_string(s.memory_mib));
  env.push_back("UBSAN_OPTIONS=print_stacktrace=1");
  return env;
}

struct Child {
  pid_t pid = -1;
};

// Starts the program in `folder` through the launcher (which sets the
// limits and writes how the program ended to "sweep.status"); everything
// the child does between fork and exec is async-signal-safe (the arrays
// are made before the fork).
Child start(const fs::path& folder, const SweepModel& m, const Settings& s, const std::vector<std::string>& env) {
  const rlim_t as = s.sanitize ? 0 : static_cast<rlim_t>(s.memory_mib) * 1024 * 1024;
  std::vector<std::string> args = {(fs::path(s.build) / "hv_sweep_launch").string(), "sweep.status",
                                   std::to_string(as), std::to_string(static_cast<long>(s.timeout) + 5),
                                   std::to_string(1L << 30), "./" + m.as};
  args.insert(args.end(), m.args.begin(), m.args.end());
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> e = env;
  for (std::string& x : e) envp.push_back(x.data());
  envp.push_back(nullptr);
  const std::string dir = folder.string();
  const std::string out = (folder / "run.out").string();
  Child c;
  c.pid = fork();
  if (c.pid < 0) throw std::runtime_error(std::string("sweep: fork: ") + std::strerror(errno));
  if (c.pid == 0) {
    setpgid(0, 0);
    if (chdir(dir.c_str()) != 0) _exit(126);
    const int in = open("/dev/null", O_RDONLY);
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || o < 0) _exit(126);
    dup2(in, 0);
    dup2(o, 1);
    dup2(o, 2);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  setpgid(c.pid, c.pid);
  return c;
}

// Waits for the launcher, stopping it and the program (its process group)
// at the time limit, and reads how the program ended. The launcher is
// reaped only after its process group has been stopped, so the group's
// number cannot have passed to another process.
void wait_for(const Child& c, const fs::path& folder, const Settings& s, Outcome& o) {
  using clock = std::chrono::steady_clock;
  const auto t0 = clock::now();
  auto nap = std::chrono::microseconds(200);
  for (;;) {
    siginfo_t info{};
    const int r = waitid(P_PID, static_cast<id_t>(c.pid), &info, WEXITED | WNOHANG | WNOWAIT);
    if (r == 0 && info.si_pid == c.pid) break;
    if (r < 0 && errno != EINTR) throw std::runtime_error(std::string("sweep: waitid: ") + std::strerror(errno));
    if (!o.hang && std::chrono::duration<double>(clock::now() - t0).count() > s.timeout) {
      o.hang = true;
      kill(-c.pid, SIGKILL);
    }
    std::this_thread::sleep_for(nap);
    if (nap < std::chrono::milliseconds(10)) nap *= 2;
  }
  o.seconds = std::chrono::duration<double>(clock::now() - t0).count();
  kill(-c.pid, SIGKILL);  // whatever the run left running
  int status = 0;
  while (waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (o.hang) return;
  std::ifstream in(folder / "sweep.status");
  std::string how;
  long value = 0, rss = 0;
  if (!(in >> how >> value >> rss) || (how != "exit" && how != "signal") || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0)
    throw std::runtime_error("sweep: the launcher failed in " + folder.string());
  o.max_rss_kib = rss;
  if (how == "exit") o.exit_code = static_cast<int>(value);
  else o.signal = static_cast<int>(value);
}

std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\n')) s.pop_back();
  std::size_t k = 0;
  while (k < s.size() && s[k] == ' ') ++k;
  return s.substr(k);
}

// A stack frame "function(arguments) path:line:column" as the function's
// name without its arguments and the source path from the checkout on.
std::string short_frame(const std::string& f) {
  const std::size_t sp = f.rfind(' ');
  std::string fn = sp == std::string::npos ? f : f.substr(0, sp);
  std::string where = sp == std::string::npos ? "" : f.substr(sp + 1);
  std::string name;
  int depth = 0;
  for (std::size_t k = 0; k < fn.size(); ++k) {
    if (fn.compare(k, 21, "(anonymous namespace)") == 0 && depth == 0) {
      name += "(anonymous namespace)";
      k += 20;
    } else if (fn[k] == '(') {
      ++depth;
    } else if (fn[k] == ')') {
      --depth;
    } else if (depth == 0) {
      name += fn[k];
    }
  }
  if (const std::size_t d = where.rfind("../"); d != std::string::npos) where = where.substr(d + 3);
  return name + " " + where;
}

// The sanitizer report, the stop, and the line that tells how the run
// ended, from the end of its output.
void read_output(const fs::path& folder, const std::string& damaged_name, Outcome& o) {
  bool ok = false;
  const Bytes tail = read_file(folder / "run.out", ok, 1 << 18);
  const std::string text(tail.begin(), tail.end());
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  std::string sanitizer, eline, last, routine, frame;
  std::size_t eline_at = 0;
  bool after_routine = false;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const std::string& l = lines[k];
    if (l.find("ERROR: AddressSanitizer") != std::string::npos ||
        l.find("ERROR: LeakSanitizer") != std::string::npos || l.find("runtime error:") != std::string::npos ||
        l.find("ERROR: UndefinedBehaviorSanitizer") != std::string::npos) {
      o.sanitizer = true;
      if (sanitizer.empty()) sanitizer = trimmed(l);
    }
    if (l.find("SUMMARY: ") != std::string::npos && o.sanitizer) sanitizer = trimmed(l);
    // The first frame of the report in the project's own code.
    if (o.sanitizer && frame.empty() && l.find("    #") == 0 && l.find(" in ") != std::string::npos &&
        l.find("/usr/") == std::string::npos && l.find("sanitizer") == std::string::npos)
      frame = trimmed(l.substr(l.find(" in ") + 4));
    if (const std::size_t p = l.find("Program received signal "); p != std::string::npos && o.caught.empty()) {
      o.caught = trimmed(l.substr(p + 24));
      if (!o.caught.empty() && o.caught.back() == '.') o.caught.pop_back();
      eline = trimmed(l);
    }
    // The stop: the routine's line, then its message.
    if (const std::size_t p = l.find("(ERROR RETURN FROM ROUTINE:"); p != std::string::npos) {
      routine = trimmed(l.substr(p + 27));
      if (!routine.empty() && routine.back() == ')') routine.pop_back();
      after_routine = true;
      continue;
    }
    if (l.find("E-") != std::string::npos || l.find("E - ") != std::string::npos) {
      o.e_line = true;
      eline_at = k;
      if (o.caught.empty()) eline = after_routine ? routine + ": " + trimmed(l) : trimmed(l);
    }
    if (!trimmed(l).empty()) after_routine = false;
    if (!trimmed(l).empty()) last = trimmed(l);
  }
  // The stop names the file when the "E-" line or one of the lines just
  // before it does.
  if (o.e_line && !damaged_name.empty())
    for (std::size_t k = eline_at >= 15 ? eline_at - 15 : 0; k <= eline_at; ++k)
      if (lines[k].find(damaged_name) != std::string::npos) o.names_file = true;
  if (!frame.empty()) sanitizer += " (first frame of ours: " + short_frame(frame) + ")";
  o.message = !sanitizer.empty() ? sanitizer : !eline.empty() ? eline : last;
  if (o.message.size() > 400) o.message.resize(400);
}

// One case, start to end, in `folder`.
Outcome run_one(const Case& c, const ModelFiles& files, const Settings& s, const fs::path& folder) {
  const SweepModel& m = sweep_models()[c.model];
  fs::remove_all(folder);
  fs::create_directories(folder / "temp");
  const fs::path program = folder / m.as;
  // A hard link, so that the many folders hold no copies of the program
  // (some hundreds of megabytes under the sanitizers); a copy where the
  // build is on another file system. The program sees `program` as the
  // path it runs from.
  std::error_code ec;
  fs::create_hard_link(fs::path(s.build) / m.program, program, ec);
  if (ec) fs::copy_file(fs::path(s.build) / m.program, program);
  struct stat before {};
  stat(program.c_str(), &before);
  const std::string damaged_name = c.word.file == 't' ? m.axt : c.word.file == 's' ? m.axs : "";
  std::vector<std::pair<std::string, Bytes>> inputs = files.files;
  for (auto& [name, bytes] : inputs) {
    if (name == damaged_name) bytes = damaged(bytes, c);
    write_file(folder / name, bytes);
  }
  Outcome o;
  wait_for(start(folder, m, s, run_environment(folder / "temp", s)), folder, s, o);
  for (const auto& [name, bytes] : inputs) {
    bool ok = false;
    const Bytes now = read_file(folder / name, ok);
    if (!ok || now != bytes) o.inputs_changed = true;
  }
  struct stat after {};
  if (stat(program.c_str(), &after) != 0 || after.st_ino != before.st_ino || after.st_size != before.st_size ||
      after.st_mtim.tv_sec != before.st_mtim.tv_sec || after.st_mtim.tv_nsec != before.st_mtim.tv_nsec)
    o.inputs_changed = true;
  read_output(folder, damaged_name, o);
  if (!s.keep_all && !(s.keep && o.finding())) fs::remove_all(folder);
  return o;
}

}  // namespace

bool Outcome::finding() const {
  return hang || signal != 0 || !caught.empty() || sanitizer || inputs_changed || (exit_code != 0 && exit_code != 1);
}

std::string Outcome::kind() const {
  if (hang) return "hang";
  if (signal != 0) {
    const char* n = signal_name(signal);
    return "signal " + (n != nullptr ? std::string(n) : std::to_string(signal));
  }
  if (!caught.empty()) return "caught " + caught;
  return "exit " + std::to_string(exit_code);
}

std::vector<Outcome> run_cases(const std::vector<Case>& cases, const std::vector<ModelFiles>& files,
                               const Settings& s, const std::function<void(std::size_t)>& progress) {
  std::vector<Outcome> out(cases.size());
  std::atomic<std::size_t> next{0}, done{0};
  std::mutex report;
  std::exception_ptr failed;
  const auto worker = [&]() {
    try {
      for (std::size_t k = next++; k < cases.size(); k = next++) {
        const fs::path folder = fs::path(s.work) / (s.folder_prefix + std::to_string(k + 1));
        out[k] = run_one(cases[k], files[cases[k].model], s, folder);
        const std::size_t d = ++done;
        std::lock_guard<std::mutex> lock(report);
        if (progress) progress(d);
      }
    } catch (...) {
      std::lock_guard<std::mutex> lock(report);
      if (!failed) failed = std::current_exception();
      next = cases.size();
    }
  };
  std::vector<std::thread> pool;
  for (int j = 0; j < std::max(s.jobs, 1); ++j) pool.emplace_back(worker);
  for (std::thread& t : pool) t.join();
  if (failed) std::rethrow_exception(failed);
  return out;
}

}  // namespace hv::sweep
