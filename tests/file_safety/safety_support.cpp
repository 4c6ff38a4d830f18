// The aids of the file-safety tests: run folders, runs of the built program
// in children, folder snapshots and their differences, stop lines.
#include "safety_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "auxfiles_support.h"
#include "fixture_model.h"
#include "sys/filetest_support.h"

// Runs the built program in forked children and compares what a folder holds before and after a
// run. The run functions build Child records through start and hand them to collect, which drains
// the pipes, applies the time limit and reaps the children. run_folder lays out a fresh folder
// from a model written once per process, and snapshot with differences tells what a run did to it.
// A Launch must be complete before the fork, and collect must follow start, because only collect
// closes the pipe's read end and waits for the process.
extern char** environ;

namespace hv::safety {

namespace fs = std::filesystem;

// argv and envp point into the strings of words and env, so both lists are filled completely
// before the first pointer is taken. A later push_back could move the strings and leave the
// pointers dangling.
Launch::Launch(const fs::path& dir, const std::vector<std::string>& args) : folder(dir.string()) {
  words.push_back("./trevo12");
  words.insert(words.end(), args.begin(), args.end());
  // An inherited TEMP is dropped so that the one added below is the only one. rfind from position
  // 0 tests the prefix alone: "TEMP=/x" is dropped, "MYTEMP=/x" is kept.
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string(*e).rfind("TEMP=", 0) != 0) env.emplace_back(*e);
  env.push_back("TEMP=" + (dir / "temp").string());
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
}

namespace {

void walk(const fs::path& dir, const std::string& prefix, const std::vector<std::string>& skip, Snapshot& s) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // An empty prefix marks the first level, so skipping "trevo12" leaves out that name at the top
    // but still records "temp/trevo12".
    if (prefix.empty() && std::find(skip.begin(), skip.end(), name) != skip.end()) continue;
    const std::string rel = prefix + name;
    struct stat sb {};
    // lstat describes a link itself, so a link to a folder becomes 'l' and is not walked. A name
    // that vanishes after the listing is left out.
    if (::lstat(it->path().c_str(), &sb) != 0) continue;
    Entry e;
    e.inode = sb.st_ino;
    e.mode = sb.st_mode;
    if (S_ISREG(sb.st_mode)) {
      e.type = 'f';
      e.bytes = read_file(it->path());
    } else if (S_ISLNK(sb.st_mode)) {
      e.type = 'l';
      e.bytes = fs::read_symlink(it->path(), ec).string();
    } else if (S_ISDIR(sb.st_mode)) {
      e.type = 'd';
    } else if (S_ISFIFO(sb.st_mode)) {
      e.type = 'p';
    } else if (S_ISCHR(sb.st_mode) || S_ISBLK(sb.st_mode)) {
      e.type = S_ISCHR(sb.st_mode) ? 'c' : 'b';
      e.rdev = sb.st_rdev;
    } else if (S_ISSOCK(sb.st_mode)) {
      e.type = 's';
    }
    s[rel] = e;
    if (e.type == 'd') walk(it->path(), rel + "/", skip, s);
  }
}

// The model of the runs, its folder written once per test program, named
// after the first test that asks for it (tests run at once in processes of
// their own each have their own).
const fs::path& model_folder() {
  // The static is filled by the first call, which must come from inside a running test, since
  // current_test_info is null outside one.
  static const fs::path dir = [] {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterized test names hold slashes; "A/B.c/0" becomes "A_B.c_0", a single folder level.
    std::replace(name.begin(), name.end(), '/', '_');
    const fs::path d = fs::path(HV_BINARY_DIR) / "test-file-safety" / "models" / name;
    fixture::Model m = fixture::trevo12();
    m.head.flags[fixture::ALLEXS] = true;
    for (fixture::Coefficient& c : m.coefficients) c.as = 'a';
    for (fixture::File& f : m.files) f.stat = 'n';
    auxtest::trevo12_folder(d, m);
    return d;
  }();
  return dir;
}

// In the child: the run's streams, limit and program; never returns.
[[noreturn]] void exec_child(const Launch& l, int out_fd, int gate_fd, std::optional<std::uint64_t> fsize) {
  // The read gives 0 once every write end of the gate is closed, and that is the signal to go on.
  // A signal that interrupts the wait only restarts it.
  if (gate_fd >= 0) {
    char c = 0;
    while (::read(gate_fd, &c, 1) < 0 && errno == EINTR) {
    }
    ::close(gate_fd);
  }
  const int in = ::open("/dev/null", O_RDONLY);
  ::dup2(in, 0);
  ::dup2(out_fd, 1);
  ::dup2(out_fd, 2);
  // Groups and group id change before the user id, because a process that has given up root may no
  // longer change them.
  if (l.uid >= 0 && (::setgroups(0, nullptr) != 0 || ::setgid(static_cast<gid_t>(l.uid)) != 0 ||
                     ::setuid(static_cast<uid_t>(l.uid)) != 0))
    ::_exit(126);
  // The folder change must come before execve, as argv[0] is the relative "./trevo12".
  if (::chdir(l.folder.c_str()) != 0) ::_exit(127);
  if (fsize) {
    ::signal(SIGXFSZ, SIG_IGN);
    // Soft and hard limit are both set, and the ignored SIGXFSZ stays ignored across execve, so a
    // write past the limit returns an error to the program.
    const rlimit lim{static_cast<rlim_t>(*fsize), static_cast<rlim_t>(*fsize)};
    ::setrlimit(RLIMIT_FSIZE, &lim);
  }
  ::execve(l.argv[0], l.argv.data(), l.envp.data());
  ::_exit(127);
}

// `open` turns false at end of file on `out`, which comes when every copy of the pipe's write end
// is closed.
struct Child {
  pid_t pid = -1;
  int out = -1;
  Ended run;
  bool open = true;
};

// Collects the children's output until all have ended; a child that has not
// ended after `guard_seconds` is killed and reported with status -2.
void collect(std::vector<Child>& children, int guard_seconds) {
  // One deadline serves all children together. The 200 ms poll timeout brings the loop back to
  // this test even when no child writes anything.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(guard_seconds);
  for (;;) {
    std::vector<pollfd> fds;
    for (Child& c : children)
      if (c.open) fds.push_back({c.out, POLLIN, 0});
    if (fds.empty()) break;
    if (std::chrono::steady_clock::now() > give_up) {
      for (Child& c : children) {
        if (!c.open) continue;
        ::kill(c.pid, SIGKILL);
        // Set before reaping, so that the loop below keeps -2 instead of reporting 137 (128 + 9)
        // for the kill.
        c.run.status = -2;
      }
      break;
    }
    ::poll(fds.data(), fds.size(), 200);
    for (Child& c : children) {
      if (!c.open) continue;
      char buf[65536];
      for (;;) {
        // The read end is nonblocking: a negative result means nothing to read now and leaves the
        // child open, while 0 is its end of output.
        const ssize_t n = ::read(c.out, buf, sizeof buf);
        if (n > 0) {
          c.run.out.append(buf, static_cast<std::size_t>(n));
          continue;
        }
        if (n == 0) c.open = false;
        break;
      }
    }
  }
  for (Child& c : children) {
    ::close(c.out);
    int st = 0;
    ::waitpid(c.pid, &st, 0);
    if (c.run.status == -2) continue;
    // Death by a signal is reported as a shell does it, for example 134 for SIGABRT (6).
    c.run.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  }
}

Child start(const fs::path& dir, const std::vector<std::string>& args, int gate_fd, int gate_writer,
            std::optional<std::uint64_t> fsize, int uid = -1) {
  Launch l(dir, args);
  l.uid = uid;
  int p[2];
  // With O_CLOEXEC the program inherits neither these ends nor those of children started earlier;
  // the dup2 copies on 0 to 2 stay open.
  if (::pipe2(p, O_CLOEXEC) != 0) std::abort();
  Child c;
  c.pid = ::fork();
  if (c.pid == 0) {
    ::close(p[0]);
    // A child that kept its own copy of the gate's writer would never see the gate close.
    if (gate_writer >= 0) ::close(gate_writer);
    exec_child(l, p[1], gate_fd, fsize);
  }
  ::close(p[1]);
  c.out = p[0];
  ::fcntl(c.out, F_SETFL, ::fcntl(c.out, F_GETFL) | O_NONBLOCK);
  return c;
}

}  // namespace

void write_file(const fs::path& p, const std::string& bytes) {
  std::ofstream f(p, std::ios::binary);
  f << bytes;
}

std::string read_file(const fs::path& p) { return filetest::slurp(p.string()); }

std::string one_header_file(const std::string& name, const std::string& value) {
  return filetest::char_header(name, value);
}

std::string compact_framing(const std::string& four_byte) {
  // A marker of v: the head byte (v mod 64) * 4 + k, then the k bytes of v
  // from bit 6 up; a trailing marker holds them in the reverse order.
  auto marker = [](std::uint32_t v, bool leading) {
    // With v = 100, k is 1, the head byte is 36 * 4 + 1 = 145 and the next byte 1; a trailing
    // marker has 1, then 145.
    const int k = v < 64 ? 0 : v < 16384 ? 1 : v < 4194304 ? 2 : 3;
    std::string m(1, static_cast<char>((v % 64) * 4 + static_cast<std::uint32_t>(k)));
    for (int e = 0; e < k; ++e) m += static_cast<char>((v >> (6 + 8 * e)) & 0xff);
    if (!leading) std::reverse(m.begin(), m.end());
    return m;
  };
  std::string out(1, static_cast<char>(253));
  std::size_t at = 0;
  while (at + 4 <= four_byte.size()) {
    std::uint32_t n = 0;
    for (int i = 3; i >= 0; --i) n = n * 256 + static_cast<unsigned char>(four_byte[at + static_cast<std::size_t>(i)]);
    const std::string lead = marker(n, true);
    // The trailing marker also counts the leading marker's bytes: a record of 100 bytes with a
    // 2-byte lead ends with the marker of 102.
    out += lead + four_byte.substr(at + 4, n) + marker(n + static_cast<std::uint32_t>(lead.size()), false);
    at += 8 + n;
  }
  return out;
}

Snapshot snapshot(const fs::path& dir, const std::vector<std::string>& skip) {
  Snapshot s;
  walk(dir, "", skip, s);
  return s;
}

std::map<std::string, std::string> differences(const Snapshot& before, const Snapshot& after) {
  std::map<std::string, std::string> d;
  for (const auto& [name, e] : after) {
    const auto b = before.find(name);
    if (b == before.end()) {
      // The comparison includes the inode, so a file replaced by another with the same bytes still
      // counts as changed.
      d[name] = "made";
    } else if (!(b->second == e)) {
      // A folder's own entry changes with what it holds; its names are
      // compared one by one.
      if (e.type == 'd' && b->second.type == 'd' && e.inode == b->second.inode) continue;
      d[name] = "changed";
    }
  }
  for (const auto& [name, e] : before)
    if (!after.count(name)) d[name] = "gone";
  return d;
}

fs::path run_folder(const std::string& group, const std::string& name) {
  const fs::path& model = model_folder();
  const fs::path dir = fs::path(HV_BINARY_DIR) / "test-file-safety" / group / name;
  std::error_code ec;
  // A folder left read-only by a case is made writable first.
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(dir, ec);
  fs::create_directories(dir / "temp");
  auxtest::place_program(model / "trevo12", dir / "trevo12");
  // copy_file fails on an existing target, so the folder must have been emptied before.
  for (const char* f : {"trevo12.axs", "trevo12.axt", "trevo12in.har"}) fs::copy_file(model / f, dir / f);
  return dir;
}

Ended run_program(const fs::path& dir, const std::vector<std::string>& args, std::optional<std::uint64_t> fsize,
                int guard_seconds) {
  std::vector<Child> children;
  children.push_back(start(dir, args, -1, -1, fsize));
  collect(children, guard_seconds);
  return children[0].run;
}

Ended run_program_as(int uid, const fs::path& dir, const std::vector<std::string>& args) {
  std::vector<Child> children;
  children.push_back(start(dir, args, -1, -1, std::nullopt, uid));
  collect(children, 120);
  return children[0].run;
}

std::vector<Ended> run_together(const fs::path& dir, const std::vector<std::vector<std::string>>& runs) {
  int gate[2];
  if (::pipe2(gate, O_CLOEXEC) != 0) std::abort();
  std::vector<Child> children;
  for (const auto& args : runs) children.push_back(start(dir, args, gate[0], gate[1], std::nullopt));
  ::close(gate[0]);
  // Closing the gate's only writer lets every waiting child read the end at once.
  ::close(gate[1]);
  collect(children, 120);
  std::vector<Ended> r;
  // Results stand in the order of `runs`, whichever run ended first.
  for (Child& c : children) r.push_back(c.run);
  return r;
}

std::string stop_context(const std::string& text, std::size_t before) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    const std::size_t at = l.find("E-");
    if (at == std::string::npos) continue;
    const std::size_t lead = l.find_first_not_of(' ');
    // "  E-1" and "x (E-1" pass; "1.5E-3" is refused because a digit precedes the "E-". Only the
    // first "E-" of a line is tested.
    if (at != lead && (at == 0 || l[at - 1] != '(')) continue;
    std::string ctx;
    for (std::size_t k = i >= before ? i - before : 0; k <= i; ++k) ctx += lines[k] + "\n";
    return ctx;
  }
  return {};
}

}  // namespace hv::safety
