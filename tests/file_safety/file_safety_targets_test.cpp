// Program-level cases of the targets an output may not replace: a file
// the user could not open for writing (read-only, or another user's) and a
// file another run holds locked as its log, for the writers that open
// their output once (the Display, CVL and new Command files) and those
// that open it again (OUTFILE, an xfile written by xwrite). A refused
// target stays as it was (bytes, mode, inode) and the run ends with exit 1
// naming it; a target the user may write (mode 0200) is replaced and keeps
// its mode. The runs that need another user run as "nobody" in a child;
// where the machine does not allow it they are skipped with a note.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "harparse.h"
#include "safety_support.h"

namespace hv::safety_targets {
namespace {

namespace fs = std::filesystem;
using safety::Ended;
using safety::Snapshot;

constexpr int kNobody = 65534;
const std::regex kTempLog(R"(hvx[x0-9]{2}\.log)");

// A writer and the name it is given; `whole` tells a finished output.
struct Writer {
  const char* name;
  std::string target;
  std::function<void(std::string& cmf, std::vector<std::string>& words)> name_it;
  std::function<bool(const fs::path&)> whole;
};

bool whole_har(const fs::path& p, const std::string& header) {
  const vxparse::File f = vxparse::ParseFile(p.string());
  return f.ok && f.Find(header) != nullptr;
}

bool holds(const fs::path& p, const std::string& text) { return safety::read_file(p).find(text) != std::string::npos; }

const std::vector<Writer>& writers() {
  static const std::vector<Writer> all = {
      {"display", "t.dis", [](std::string& cmf, auto&) { cmf += "xdisplay IRIO4D ;\ndisplay file = t.dis ;\n"; },
       [](const fs::path& p) { return holds(p, "IRIO4D"); }},
      {"cvl", "t.cvl", [](std::string& cmf, auto&) { cmf += "CVL file = t ;\n"; },
       [](const fs::path& p) { return vxparse::ParseFile(p.string()).ok; }},
      {"newcmf", "t.cmf", [](std::string&, auto& words) { words.push_back("-newcmf=t.cmf"); },
       [](const fs::path& p) { return holds(p, "auxiliary files"); }},
      {"outfile", "t.har", [](std::string& cmf, auto&) { cmf += "file OUTFILE = t.har ;\n"; },
       [](const fs::path& p) { return whole_har(p, "IR4D"); }},
      {"xwrite", "t.har",
       [](std::string& cmf, auto&) {
         cmf += "xfile (new) XOUT \"t.har\" ;\nxwrite IRIO4D to file XOUT header \"IRXW\" ;\n";
       },
       [](const fs::path& p) { return whole_har(p, "IRXW"); }},
  };
  return all;
}

// The run's folder with its Command file for the writer; the OUTFILE of
// a writer that names none is the usual one.
fs::path prepare(const std::string& group, const std::string& name, const Writer& w, std::vector<std::string>& args) {
  const fs::path dir = safety::run_folder(group, name);
  std::string cmf;
  std::vector<std::string> words;
  w.name_it(cmf, words);
  std::string text = "auxiliary files = trevo12 ;\nfile INFILE = trevo12in.har ;\n";
  if (cmf.find("file OUTFILE") == std::string::npos) text += "file OUTFILE = trevo12out.har ;\n";
  safety::write_file(dir / "run.cmf", text + cmf);
  args = {"-cmf", "run.cmf"};
  args.insert(args.end(), words.begin(), words.end());
  return dir;
}

// Nothing but the temporary log of a stop is made, and nothing changed or
// gone, the target included.
void expect_only_temp_log(const Snapshot& before, const Snapshot& after, const std::string& shown) {
  for (const auto& [name, what] : safety::differences(before, after)) {
    const bool allowed = what == "made" && std::regex_match(name, kTempLog);
    EXPECT_TRUE(allowed) << name << " " << what << "\n" << shown;
  }
}

// Can a child become "nobody" and reach the run folders?
bool other_user_can_run(const fs::path& dir) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(1);
    ::_exit(::access(dir.c_str(), R_OK | W_OK | X_OK) == 0 && ::access((dir / "trevo12").c_str(), X_OK) == 0 ? 0 : 1);
  }
  int st = 0;
  ::waitpid(pid, &st, 0);
  return WIFEXITED(st) && WEXITSTATUS(st) == 0;
}

// Run as "nobody": a target of mode 0444 (its own) and one of mode 0644
// that root owns are refused before anything is made, with the opener's
// lines and the system's reason; a target of mode 0200 (its own) is
// replaced by the whole output, which keeps the mode 0200.
TEST(FileSafetyTargets, ReadOnlyAndOtherOwnersTargetsRunAsAnotherUser) {
  struct Target {
    const char* kind;
    mode_t mode;
    bool own;  // owned by the user who runs
    bool refused;
  } targets[] = {{"read_only", 0444, true, true}, {"write_only", 0200, true, false}, {"others", 0644, false, true}};
  for (const Writer& w : writers()) {
    for (const Target& t : targets) {
      const std::string name = std::string(w.name) + "." + t.kind;
      SCOPED_TRACE(name);
      std::vector<std::string> args;
      const fs::path dir = prepare("targets_user", name, w, args);
      for (const fs::path& d : {dir, dir / "temp"}) ::chmod(d.c_str(), 0777);
      if (!other_user_can_run(dir)) {
        std::cout << "[ SKIPPED  ] targets_user/" << name << ": a child cannot run as another user here\n";
        return;
      }
      const fs::path target = dir / w.target;
      safety::write_file(target, "an earlier output\n");
      if (t.own) {
        ASSERT_EQ(::chown(target.c_str(), kNobody, kNobody), 0);
      }
      ASSERT_EQ(::chmod(target.c_str(), t.mode), 0);
      const Snapshot before = safety::snapshot(dir);
      const Ended r = safety::run_program_as(kNobody, dir, args);
      const Snapshot after = safety::snapshot(dir);
      const std::string shown = r.out.substr(0, 8000);
      ASSERT_NE(r.status, 126) << "the child could not become another user";
      if (t.refused) {
        EXPECT_EQ(r.status, 1) << shown;
        EXPECT_NE(shown.find("perhaps the file is owned by another"), std::string::npos) << shown;
        EXPECT_NE(shown.find("Permission denied"), std::string::npos) << shown;
        EXPECT_NE(safety::stop_context(r.out, 40).find(w.target), std::string::npos) << shown;
        expect_only_temp_log(before, after, shown);
        continue;
      }
      EXPECT_EQ(r.status, 0) << shown;
      struct stat sb {};
      ASSERT_EQ(::lstat(target.c_str(), &sb), 0);
      EXPECT_TRUE(S_ISREG(sb.st_mode));
      EXPECT_EQ(sb.st_mode & 07777, t.mode);
      EXPECT_TRUE(w.whole(target)) << shown;
      for (const auto& [n, what] : safety::differences(before, after)) {
        const bool allowed = n == w.target || n == "trevo12out.har";
        EXPECT_TRUE(allowed) << n << " " << what << "\n" << shown;
      }
    }
  }
}

// A child that holds `file` locked as a run holds its log, until `stop`.
struct LockHolder {
  pid_t pid = -1;
  explicit LockHolder(const fs::path& file) {
    int ready[2];
    if (::pipe(ready) != 0) std::abort();
    pid = ::fork();
    if (pid == 0) {
      ::close(ready[0]);
      const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
      if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) ::_exit(1);
      if (::write(ready[1], "y", 1) != 1) ::_exit(1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    const bool locked = ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
    EXPECT_TRUE(locked) << "the child did not take the lock";
  }
  ~LockHolder() {
    ::kill(pid, SIGKILL);
    int st = 0;
    ::waitpid(pid, &st, 0);
  }
};

// While another process holds `shared.log` as its log, an OUTFILE and a
// Display file of that name are refused (exit 1, naming the file and that
// another run holds it) and the log stays as it was.
TEST(FileSafetyTargets, ALogHeldByARunningRunIsNoOutput) {
  for (const Writer& w : writers()) {
    const std::string kind = w.name;
    if (kind != "outfile" && kind != "display") continue;
    SCOPED_TRACE(kind);
    Writer named = w;
    named.target = "shared.log";
    named.name_it = [kind](std::string& cmf, std::vector<std::string>&) {
      cmf += kind == "outfile" ? "file OUTFILE = shared.log ;\n" : "xdisplay IRIO4D ;\ndisplay file = shared.log ;\n";
    };
    std::vector<std::string> args;
    const fs::path dir = prepare("targets_lock", kind, named, args);
    safety::write_file(dir / "shared.log", " Another run's log\n");
    const LockHolder holder(dir / "shared.log");
    const Snapshot before = safety::snapshot(dir);
    const Ended r = safety::run_program(dir, args);
    const Snapshot after = safety::snapshot(dir);
    const std::string shown = r.out.substr(0, 8000);
    EXPECT_EQ(r.status, 1) << shown;
    EXPECT_NE(shown.find("in use by another run"), std::string::npos) << shown;
    EXPECT_NE(safety::stop_context(r.out, 40).find("shared.log"), std::string::npos) << shown;
    expect_only_temp_log(before, after, shown);
  }
}

}  // namespace
}  // namespace hv::safety_targets
