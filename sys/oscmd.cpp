// Operating-system services and the process environment: file copy and
// deletion, folders, companion programs started with an argument vector,
// waiting, existence tests, environment variables, the command line as one
// text and the start-banner lines. No command interpreter is ever used: a
// file name can never become a command.
#include "sys/oscmd.h"

#include <fcntl.h>
#include <omp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "sys/close.h"
#include "sys/echo_switches.h"
#include "sys/open.h"
#include "sys/units.h"

extern char** environ;

namespace hv {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kEnvBuffer = kEnvValueBuffer;

// A name without trailing blanks, at least one character.
std::string trimmed_name(std::string_view name) {
  std::string_view t = tf_trim(name);
  return t.empty() ? std::string(" ") : std::string(t);
}

std::error_code injected(FsOp op, const std::string& path) {
  const OsState& st = os_state();
  return st.fault ? st.fault(op, path) : std::error_code{};
}

void warn(std::string_view what, std::string_view name, const std::error_code& ec) {
  hv_to_out('t', 0, std::string("%%WARNING. Unable to ") + std::string(what) + " \"" + std::string(name) + "\": " +
                        ec.message() + ".");
}

// NUL characters of a platform text become blanks.
std::string nul_to_blank(std::string s) {
  for (char& c : s) {
    if (c == '\0') c = ' ';
  }
  return s;
}

// A name the system gave into a blank-padded field: padded to the field,
// or the field made as long as the name, never cut.
void whole_into(std::string& field, const std::string& name) {
  if (name.size() > field.size()) field.assign(name.size(), ' ');
  tf_assign(field, name);
}

// Deletion through the file layer: open the file as an old formatted file
// (without the echo of file openings) and close it with status delete. A
// failed open is no error: the caller's existence test decides.
void delete_through_file_layer(const std::string& name) {
  std::string msg(70, ' ');
  bool efo = false;
  hvefo(efo, msg);
  hvsefo(false, msg);
  std::int32_t unit = 0;
  std::string desc = "DELFIL";
  hvuni2("new", unit, desc, msg);
  bool openok = false;
  opflpn(unit, name, "old", "formatted", openok, msg);
  if (openok) clseq(unit, "delete", msg);
  std::string end_msg(70, ' ');
  hvuni2("end", unit, desc, end_msg);
  hvsefo(efo, end_msg);
}

}  // namespace

OsState& os_state() {
  static OsState st;
  return st;
}

void reset_os_state() {
  OsState& st = os_state();
  std::map<std::int64_t, OsState::Job> jobs = std::move(st.jobs);
  st = OsState{};
  st.jobs = std::move(jobs);
}

void set_program_arguments(int argc, const char* const* argv) {
  auto& args = os_state().arguments;
  args.clear();
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
}

const std::vector<std::string>& program_arguments() { return os_state().arguments; }

// ---- companion programs -------------------------------------------------------

namespace {

bool spawn(const std::vector<std::string>& argv, pid_t& pid, const JobStreams& streams = {}) {
  if (argv.empty() || argv[0].empty()) return false;
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  struct ActionsGuard {
    posix_spawn_file_actions_t* a;
    ~ActionsGuard() { posix_spawn_file_actions_destroy(a); }
  } guard{&actions};
  if (!streams.input.empty() &&
      posix_spawn_file_actions_addopen(&actions, 0, streams.input.c_str(), O_RDONLY, 0) != 0) {
    return false;
  }
  if (!streams.error.empty() &&
      posix_spawn_file_actions_addopen(&actions, 2, streams.error.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644) !=
          0) {
    return false;
  }
  std::vector<char*> cargv;
  cargv.reserve(argv.size() + 1);
  for (const std::string& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
  cargv.push_back(nullptr);
  // A program named with a folder is taken as it stands; a bare name is
  // looked up on PATH, never handed to a shell.
  const bool has_folder = argv[0].find('/') != std::string::npos;
  const int rc = has_folder ? posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), environ)
                            : posix_spawnp(&pid, cargv[0], &actions, nullptr, cargv.data(), environ);
  return rc == 0;
}

}  // namespace

std::optional<int> run_program(const std::vector<std::string>& argv) {
  pid_t pid = 0;
  if (!spawn(argv, pid)) return std::nullopt;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return std::nullopt;
}

void hvsyst(const std::vector<std::string>& argv, std::string& errmes) {
  (void)errmes;
  if (!run_program(argv) && !argv.empty()) {
    hv_to_out('t', 0, "%%WARNING. Unable to start program \"" + argv[0] + "\".");
  }
}

// ---- files and folders ------------------------------------------------------------

void hvcpfl(std::string_view infile, std::string_view outfile, std::string& errmes) {
  static constexpr char kName[] = "HVCPFL";
  CallName cn(kName);
  (void)errmes;
  const std::string from = trimmed_name(infile), to = trimmed_name(outfile);
  ic_filename(from);
  std::error_code ec = injected(FsOp::copy, from);
  if (!ec) fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) warn("copy file \"" + from + "\" to", to, ec);
}

void hvmkdir(std::string_view directoryname, std::string& errmes) {
  static constexpr char kName[] = "HVMKDIR";
  CallName cn(kName);
  (void)errmes;
  const std::string dir = trimmed_name(directoryname);
  std::error_code ec = injected(FsOp::make_folder, dir);
  if (!ec) fs::create_directories(dir, ec);
  if (!ec && !fs::is_directory(dir, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) warn("make folder", dir, ec);
}

void hvrmdir(std::string_view directoryname, std::string& errmes) {
  (void)errmes;
  const std::string dir = trimmed_name(directoryname);
  std::error_code ec = injected(FsOp::remove_folder, dir);
  if (!ec) {
    if (!fs::is_directory(fs::symlink_status(dir, ec))) {
      ec = std::make_error_code(std::errc::not_a_directory);
    } else {
      fs::remove(dir, ec);
    }
  }
  if (ec) warn("remove folder", dir, ec);
}

void hvtd1fl(std::string_view thisfilename, std::string_view methodtouse, std::string& errmes) {
  static constexpr char kName[] = "HVTD1FL";
  CallName cn(kName);
  const std::string name = trimmed_name(thisfilename);
  if (tf_equal(methodtouse, "opsys")) {
    std::error_code ec = injected(FsOp::remove_file, name);
    if (!ec) {
      fs::file_status st = fs::symlink_status(name, ec);
      if (!ec && fs::is_directory(st)) {
        ec = std::make_error_code(std::errc::is_a_directory);
      } else if (!ec) {
        fs::remove(name, ec);
      } else if (ec == std::errc::no_such_file_or_directory) {
        ec.clear();  // nothing to delete
      }
    }
    if (ec) warn("delete file", name, ec);
    return;
  }
  if (tf_equal(methodtouse, "filelayer")) {
    delete_through_file_layer(name);
    return;
  }
  tf_set_message(errmes, "E-Unexpected MethodToUse HVTDC " + std::string(methodtouse));
  error_stop(kName, errmes, prog_err_id);
}

void hvd1fl(std::string_view thisfilename, bool fataliffail, std::string& errmes) {
  static constexpr char kName[] = "HVD1FL";
  CallName cn(kName);
  for (int attempt = 1; attempt <= 6; ++attempt) {
    hvtd1fl(thisfilename, attempt % 2 == 1 ? "opsys" : "filelayer", errmes);
    hvsleep(12);
    bool exists = true;
    hvflexst(thisfilename, exists, errmes);
    if (!exists) return;
    if (attempt < 6) hvsleep(28);
  }
  if (!fataliffail) return;
  hv_to_out('t', 0, "\\\\n Unable to delete file \"" + std::string(tf_trim(thisfilename)) + "\"");
  tf_set_message(errmes, "E-Unable to delete file");
  error_stop(kName, errmes, user_err_id);
}

void hvdflifex(std::string_view thisfilename, bool fataliffail, std::string& errmes) {
  static constexpr char kName[] = "HVDFLIFEX";
  CallName cn(kName);
  bool exists = false;
  hvflexst(thisfilename, exists, errmes);
  if (exists) hvd1fl(thisfilename, fataliffail, errmes);
}

void hvdfld(std::string_view thisdirectory, std::string& errmes) {
  static constexpr char kName[] = "HVDFLD";
  CallName cn(kName);
  (void)errmes;
  const std::string dir = trimmed_name(thisdirectory);
  std::error_code ec = injected(FsOp::list_folder, dir);
  std::vector<fs::path> files;
  if (!ec) {
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code sec;
      if (!it->is_directory(sec)) files.push_back(it->path());
    }
  }
  if (ec) {
    warn("delete the files of folder", dir, ec);
    return;
  }
  for (const fs::path& p : files) {
    std::error_code fec = injected(FsOp::remove_file, p.string());
    if (!fec) fs::remove(p, fec);
    if (fec) warn("delete file", p.string(), fec);
  }
}

void hvflexst(std::string_view filename, bool& fileexists, std::string& errmes) {
  static constexpr char kName[] = "HVFLEXST";
  bool know = false;
  hvfileexists(filename, know, fileexists, errmes);
  if (!know) {
    hv_to_out('t', 0,
              "\\\\n  Non-portable routine HVFileExists does not know how to test for file\\\\n existence in this "
              "implementation.\\\\n");
    tf_set_message(errmes, "E-HVFileExists not implemented");
    error_stop(kName, errmes, prog_err_id);
  }
}

// ---- environment ------------------------------------------------------------------

void hvgetenv(std::string_view envtoget, std::string& env, std::int32_t& lenv, std::string& errmes) {
  static constexpr char kName[] = "HVGETENV";
  const std::string name = trimmed_name(envtoget);
  const OsState& st = os_state();
  std::optional<std::string> value;
  if (st.getenv) {
    value = st.getenv(name);
  } else if (const char* v = std::getenv(name.c_str())) {
    value = std::string(v);
  }
  std::string buf = value.value_or("");
  if (buf.size() > kEnvBuffer) buf.resize(kEnvBuffer);
  const std::string_view val = tf_trim(buf);
  if (env.empty()) env.assign(kEnvBuffer, ' ');
  if (!val.empty()) {
    tf_assign(env, "\"" + std::string(val) + "\"");
  } else {
    tf_assign(env, "\"\"");
  }
  std::size_t a = std::max<std::size_t>(tf_len_trim(env), 1);
  if (env.substr(0, a) == "\"\"") {
    tf_assign(env, "");
    a = 1;
  } else if (a > kEnvBuffer) {
    tf_set_message(errmes, "E-ENV2 too short");
    error_stop(kName, errmes, prog_err_id);
    return;
  }
  const std::string inner = a >= 2 ? env.substr(1, a - 2) : std::string();
  tf_assign(env, inner);
  lenv = static_cast<std::int32_t>(a) - 2;
}

void gethvdir(std::string& env, std::int32_t& lenv, std::string& errmes) {
  static constexpr char kName[] = "GETHVDIR";
  CallName cn(kName);
  if (env.size() < 512) {
    tf_set_message(errmes, "E-ENV too short");
    error_stop(kName, errmes, prog_err_id);
    return;
  }
  Hvbas1Variables& v = hvbas1();
  if (v.envvaluehvdirknown) {
    tf_assign(env, v.envvaluehvdirasstring);
    lenv = std::max<std::int32_t>(static_cast<std::int32_t>(tf_len_trim(env)), 1);
    return;
  }
  hvgetenv("HVDIR", env, lenv, errmes);
  const std::int32_t n = std::max<std::int32_t>(lenv, 0);
  if (n > 0) {
    v.envvaluehvdirasstring = tf_fit(env.substr(0, std::min<std::size_t>(n, 512)), 512);
  } else {
    // On this system a blank HVDIR has no default folder: the blank value is
    // remembered and the length stays -1.
    v.envvaluehvdirasstring = std::string(512, ' ');
  }
  v.envvaluehvdirknown = true;
}

void hvcml(std::string& cmdlin, std::string& errmes) {
  (void)errmes;
  if (cmdlin.empty()) cmdlin.assign(1024, ' ');
  std::string text = " ";
  for (const std::string& arg0 : program_arguments()) {
    const std::string arg = tf_fit(arg0, 512);
    if (arg.substr(0, 7) == "--trace") continue;
    const std::size_t t = std::max<std::size_t>(tf_len_trim(arg), 1);
    const std::string word = arg.substr(0, t);
    if (word.find(' ') != std::string::npos) {
      text += " \"" + word + "\"";
    } else {
      text += " " + word;
    }
    if (text.size() > cmdlin.size()) break;
  }
  tf_assign(cmdlin, text);
}

// ---- banner lines --------------------------------------------------------------------

void hvpncd(std::string& errmes) {
  static constexpr char kName[] = "HVPNCD";
  CallName cn(kName);
  (void)errmes;
  Hvbas1Variables& v = hvbas1();
  v.currentdirectoryknown = false;
  v.programfullpathnameknown = false;
  v.currentdirectory = std::string(512, ' ');
  v.programfullpathname = std::string(512, ' ');
  std::string dir(512, ' ');
  bool found = false;
  hvgetcurrentdirectory(dir, found);
  if (found) {
    v.currentdirectoryknown = true;
    v.currentdirectory = dir;
    hv_to_out('t', 0, "\\\\n Current directory is: " + std::string(tf_trim(dir)) + "\\\\n");
  } else {
    hv_to_out('t', 0, "\\\\n Cannot find current directory.\\\\n");
  }
  std::string path(512, ' ');
  bool full = false, rel = false;
  hvgetprogrampathname(path, full, rel);
  if (!full) {
    hv_to_out('t', 0, "\\\\n Cannot find full pathname of running EXE.");
    return;
  }
  v.programfullpathnameknown = true;
  v.programfullpathname = path;
  hv_to_out('t', 0, "\\\\n Full path name of running EXE is: " + std::string(tf_trim(path)));
}

void hveopsys(std::string& errmes) {
  (void)errmes;
  hv_to_out('t', 0, " Operating System is " + std::string(tf_trim(hvosversionwmic())));
}

void hv_echo_omp_info(std::string& errmes) {
  static constexpr char kName[] = "hv_echo_omp_info";
  CallName cn(kName);
  (void)errmes;
  hv_to_out('t', 0, " BLAS library: OpenBlas");
  const OsState& st = os_state();
  const std::int32_t threads = st.max_threads ? st.max_threads() : omp_get_max_threads();
  hv_to_out('t', 0, " OPENMP number of threads: " + std::to_string(threads));
}

void hv_echo_svn_rev() { hv_to_out('t', 0, " HOLVARD source corresponds to revision 662."); }

// ---- hvjobs --------------------------------------------------------------------------

std::int32_t hvsleep_seconds(std::int32_t waitmilliseconds) {
  const float secs = static_cast<float>(waitmilliseconds) / 1000.0f;
  const std::int32_t n = static_cast<std::int32_t>(std::lround(secs));
  return n <= 0 ? 1 : n;
}

void hvsleep(std::int32_t waitmilliseconds) {
  const std::int32_t n = hvsleep_seconds(waitmilliseconds);
  const OsState& st = os_state();
  if (st.sleep_seconds) {
    st.sleep_seconds(n);
  } else {
    std::this_thread::sleep_for(std::chrono::seconds(n));
  }
}

void hvfileexists(std::string_view thisfile, bool& knowresult, bool& fileexists, std::string& errmes) {
  (void)errmes;
  knowresult = true;
  struct stat sb {};
  const std::string name = trimmed_name(thisfile);
  fileexists = ::stat(name.c_str(), &sb) == 0 && !S_ISDIR(sb.st_mode);
}

void hvdirexists(std::string_view thisdir, bool& knowresult, bool& direxists, std::string& errmes) {
  (void)errmes;
  knowresult = true;
  struct stat sb {};
  const std::string name = trimmed_name(thisdir);
  // A folder whose owner may not write to it stands for a read-only folder,
  // which does not count.
  direxists = ::stat(name.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode) && (sb.st_mode & S_IWUSR) != 0;
}

void hvgetprogrampathname(std::string& thisprogrampathname, bool& fullnamefoundok, bool& relativenamefoundok) {
  fullnamefoundok = false;
  relativenamefoundok = false;
  if (thisprogrampathname.empty()) thisprogrampathname.assign(512, ' ');
  const OsState& st = os_state();
  std::optional<std::string> path;
  if (st.program_path) {
    path = st.program_path();
  } else {
    // The buffer grows until the whole name fits.
    for (std::size_t size = 512; size <= (std::size_t{1} << 20) && !path; size *= 2) {
      std::vector<char> buf(size);
      const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
      if (n <= 0) break;
      if (static_cast<std::size_t>(n) < buf.size()) path = std::string(buf.data(), static_cast<std::size_t>(n));
    }
  }
  if (!path || path->empty()) {
    tf_assign(thisprogrampathname, "");
    return;
  }
  fullnamefoundok = true;
  whole_into(thisprogrampathname, nul_to_blank(*path));
}

void hvgetcurrentdirectory(std::string& currentdirectoryname, bool& foundok) {
  if (currentdirectoryname.empty()) currentdirectoryname.assign(512, ' ');
  const OsState& st = os_state();
  std::optional<std::string> dir;
  if (st.current_directory) {
    dir = st.current_directory();
  } else if (char* cwd = ::getcwd(nullptr, 0)) {
    // Of any length: the system's library walks up the folders when the
    // name is longer than the kernel gives in one piece.
    dir = std::string(cwd);
    std::free(cwd);
  }
  foundok = dir.has_value();
  whole_into(currentdirectoryname, dir ? nul_to_blank(*dir) : std::string());
}

std::size_t system_path_limit() {
  const long n = ::pathconf("/", _PC_PATH_MAX);
  return n > 0 ? static_cast<std::size_t>(n) : std::size_t{PATH_MAX};
}

std::string hvosversionwmic() {
  static constexpr std::size_t kCaption = 128;
  const OsState& st = os_state();
  std::ifstream in(st.os_release_file);
  std::string line;
  while (in && std::getline(in, line)) {
    if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
    std::string v = line.substr(12);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    if (!tf_trim(v).empty()) return tf_fit(v, kCaption);
  }
  std::optional<std::string> u;
  if (st.uname_caption) {
    u = st.uname_caption();
  } else {
    struct utsname un {};
    if (::uname(&un) == 0) u = std::string(un.sysname) + " " + un.release;
  }
  if (u && !tf_trim(*u).empty()) return tf_fit(*u, kCaption);
  return tf_fit("Unknwon/ Error retrieving info", kCaption);
}

void ic_filename(std::string_view fname) { (void)fname; }

namespace {

void wait_slice(std::int32_t ms) {
  const OsState& st = os_state();
  if (st.job_wait_slice) {
    st.job_wait_slice(ms);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

// Has the job ended? Reaps it when it has.
bool job_ended(std::int64_t pid, OsState::Job& job) {
  if (job.ended) return true;
  int status = 0;
  const pid_t r = ::waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
  if (r == static_cast<pid_t>(pid) || (r < 0 && errno == ECHILD)) job.ended = true;
  return job.ended;
}

void end_jobs_at_exit() { hvendjobs(); }

}  // namespace

void hvisjobdone(std::int64_t threadhandle, std::int64_t processhandle, std::int32_t waitms, std::int32_t& exitcode,
                 std::string& errmes) {
  (void)threadhandle;
  (void)errmes;
  exitcode = 0;
  auto& jobs = os_state().jobs;
  const auto it = jobs.find(processhandle);
  if (processhandle <= 0 || it == jobs.end()) return;
  constexpr std::int32_t kSlice = 10;
  for (std::int32_t waited = 0;; waited += kSlice) {
    if (job_ended(processhandle, it->second)) {
      exitcode = 1;
      return;
    }
    if (waited >= waitms) return;
    wait_slice(kSlice);
  }
}

void hvendjobs(std::int32_t gracems) {
  auto& jobs = os_state().jobs;
  bool any = false;
  for (auto& [pid, job] : jobs) {
    if (job_ended(pid, job)) continue;
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    any = true;
  }
  if (!any) return;
  constexpr std::int32_t kSlice = 10;
  for (std::int32_t waited = 0; waited < gracems; waited += kSlice) {
    bool running = false;
    for (auto& [pid, job] : jobs) running = !job_ended(pid, job) || running;
    if (!running) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(kSlice));
  }
  for (auto& [pid, job] : jobs) {
    if (job_ended(pid, job)) continue;
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    int status = 0;
    while (::waitpid(static_cast<pid_t>(pid), &status, 0) < 0 && errno == EINTR) {
    }
    job.ended = true;
  }
}

void winexecwait(std::string_view filename, std::string_view workdir, std::int32_t visibility) {
  (void)filename;
  (void)workdir;
  (void)visibility;
}

void hvlaunchjob(const std::vector<std::string>& argv, std::string_view workdir, std::int32_t visibility,
                 std::int64_t& threadhandle, std::int64_t& processhandle, const JobStreams& streams) {
  (void)workdir;
  (void)visibility;
  threadhandle = 0;
  processhandle = 0;
  pid_t pid = 0;
  if (!spawn(argv, pid, streams)) {
    if (!argv.empty()) hv_to_out('t', 0, "%%WARNING. Unable to start program \"" + argv[0] + "\".");
    return;
  }
  processhandle = pid;
  // Jobs still running when this process ends are stopped and reaped.
  static const bool registered = std::atexit(end_jobs_at_exit) == 0;
  (void)registered;
  os_state().jobs[pid] = OsState::Job{};
}

void hvgetenvwin32(std::string_view envtoget, std::string& envvalue, std::int32_t& lenenvvalue, bool& foundok) {
  if (envvalue.empty()) envvalue.assign(512, ' ');
  const std::string name = trimmed_name(envtoget);
  const OsState& st = os_state();
  std::optional<std::string> value;
  if (st.getenv) {
    value = st.getenv(name);
  } else if (const char* v = std::getenv(name.c_str())) {
    value = std::string(v);
  }
  if (!value || value->size() > envvalue.size()) {
    foundok = false;
    tf_assign(envvalue, "?");
    lenenvvalue = 1;
    return;
  }
  foundok = true;
  tf_assign(envvalue, *value);
  lenenvvalue = value->empty() ? 1 : static_cast<std::int32_t>(value->size());
}

void hvgetphysicalram(std::int32_t& physicalramreported) {
  MemStatus m;
  mem_stat(m);
  physicalramreported = static_cast<std::int32_t>(static_cast<std::uint32_t>(m.total_physical & 0xffffffffu));
}

void mem_stat(MemStatus& mem) {
  mem = MemStatus{};
  struct sysinfo si {};
  if (::sysinfo(&si) != 0) return;
  const std::uint64_t u = si.mem_unit ? si.mem_unit : 1;
  mem.total_physical = si.totalram * u;
  mem.available_physical = si.freeram * u;
  mem.total_swap = si.totalswap * u;
  mem.available_swap = si.freeswap * u;
  if (mem.total_physical > 0) {
    mem.memory_load =
        static_cast<std::uint32_t>(100 - (mem.available_physical * 100) / mem.total_physical);
  }
}

std::int32_t getnumlogicalproc() {
  const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<std::int32_t>(n) : 1;
}

}  // namespace hv
