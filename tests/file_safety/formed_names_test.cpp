// Program-level tests of the names trevo12 forms: in folders with long
// names (a run folder whose full names pass the 512 characters of a name's
// field, a TEMP folder of 522 bytes, and a run folder beyond the system's
// path limit, which the run refuses before it makes any file), every name
// formed from the folder is taken whole, in the run's work, its banner and
// its messages; and an output named like the fresh file another output
// would be written in keeps its own name.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "harparse.h"
#include "safety_support.h"

namespace hv::safety {
namespace {

namespace fs = std::filesystem;

constexpr char kDone[] = "(The program has completed without error.)";

// Folders of 100-byte names under `top`, as many as make the full name of
// the last one `length` bytes or a little more.
fs::path deep_folder(const fs::path& top, std::size_t length) {
  fs::path d = top;
  int k = 0;
  while (d.string().size() + 1 < length) {
    const std::size_t room = length - d.string().size() - 1;
    d /= std::string(std::min<std::size_t>(room, 100), static_cast<char>('a' + k++ % 26));
  }
  return d;
}

// The model's files and a TEMP folder in `deep`.
void furnish(const fs::path& model, const fs::path& deep) {
  fs::create_directories(deep / "temp");
  for (const char* f : {"trevo12", "trevo12.axs", "trevo12.axt", "trevo12in.har"}) fs::copy_file(model / f, deep / f);
  fs::permissions(deep / "trevo12", fs::perms::owner_all, fs::perm_options::add);
  write_file(deep / "run.cmf", "auxiliary files = trevo12 ;\nfile INFILE = trevo12in.har ;\n"
                               "file OUTFILE = trevo12out.har ;\n");
}

// A run folder of 600 bytes, and one of 517 whose TEMP folder ("temp" in it)
// is 522 bytes, with an input read through a converted copy there: both
// end with 0 and their output, show every name whole, and leave nothing
// but the output.
TEST(FileSafetyLongFolders, RunFolderAndTempPastTheField) {
  struct Case {
    const char* name;
    std::size_t length;
    bool converted;
  };
  for (const Case& c : {Case{"run_folder_600", 600, false}, Case{"temp_522", 517, true}}) {
    SCOPED_TRACE(c.name);
    const fs::path top = run_folder("long_folders", c.name);
    const fs::path deep = deep_folder(top, c.length);
    ASSERT_EQ(deep.string().size(), c.length);
    furnish(top, deep);
    if (c.converted) {
      write_file(deep / "in.lah", compact_framing(read_file(deep / "trevo12in.har")));
      write_file(deep / "run.cmf", "auxiliary files = trevo12 ;\nfile INFILE = in.lah ;\n"
                                   "file OUTFILE = trevo12out.har ;\n");
      ASSERT_EQ((deep / "temp").string().size(), 522u);
    }
    const Snapshot before = snapshot(top);
    const Ended r = run_program(deep, {"-cmf", "run.cmf"});
    const Snapshot after = snapshot(top);
    EXPECT_EQ(r.status, 0) << r.out.substr(0, 4000);
    EXPECT_NE(r.out.find(kDone), std::string::npos);
    // The banner, the opener's line and the closing summary name the folder whole.
    EXPECT_NE(r.out.find("Current directory is: " + deep.string() + "\n"), std::string::npos) << r.out.substr(0, 3000);
    EXPECT_NE(r.out.find("'" + deep.string() + "/trevo12out.har'.)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Command file \"" + deep.string() + "/run.cmf\""), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("(E-"), std::string::npos) << r.out;
    const vxparse::File f = vxparse::ParseFile((deep / "trevo12out.har").string());
    EXPECT_TRUE(f.ok && f.Find("IR4D") != nullptr) << f.error;
    const std::string out = fs::relative(deep / "trevo12out.har", top).string();
    for (const auto& [name, what] : differences(before, after))
      if (name != out) ADD_FAILURE() << name.substr(name.size() > 80 ? name.size() - 80 : 0) << " " << what;
  }
}

// The names in the current folder and its "temp" folder.
std::set<std::string> names_here() {
  std::set<std::string> s;
  for (const char* d : {".", "temp"})
    for (const auto& e : fs::directory_iterator(d)) s.insert(std::string(d) + "/" + e.path().filename().string());
  return s;
}

// Runs ./trevo12 in the folder reached from `top` by the relative `steps`
// (so that its full name may be longer than the system opens), with TEMP
// "temp" and no standard input. "%pid" in a word becomes the run's process
// number, which the program keeps from the child that is made for it.
Ended run_at(const std::string& top, const std::vector<std::string>& steps, std::vector<std::string> words) {
  int p[2];
  if (::pipe(p) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(p[1], 1);
    ::dup2(p[1], 2);
    ::close(p[0]);
    const int in = ::open("/dev/null", O_RDONLY);
    ::dup2(in, 0);
    if (::chdir(top.c_str()) != 0) ::_exit(127);
    for (const std::string& s : steps)
      if (::chdir(s.c_str()) != 0) ::_exit(127);
    ::setenv("TEMP", "temp", 1);
    const std::string me = std::to_string(::getpid());
    for (std::string& w : words)
      for (std::size_t at; (at = w.find("%pid")) != std::string::npos;) w.replace(at, 4, me);
    words.insert(words.begin(), "./trevo12");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(p[1]);
  Ended r;
  char buf[4096];
  for (ssize_t n; (n = ::read(p[0], buf, sizeof buf)) > 0;) r.out.append(buf, static_cast<std::size_t>(n));
  ::close(p[0]);
  int st = 0;
  ::waitpid(pid, &st, 0);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  return r;
}

// A run folder beyond the system's path limit (4,096 bytes), reached by
// steps: the run stops with 1 before it makes any file, naming the folder.
TEST(FileSafetyLongFolders, RunFolderBeyondThePathLimit) {
  const fs::path top = run_folder("long_folders", "beyond_path_limit");
  const std::string was = fs::current_path().string();
  std::vector<std::string> steps;
  for (std::size_t length = top.string().size(); length <= 4200; length += 201)
    steps.push_back(std::string(200, static_cast<char>('a' + steps.size() % 26)));
  const auto enter = [&] {
    fs::current_path(top);
    for (const std::string& s : steps) fs::current_path(s);
  };
  fs::current_path(top);
  for (const std::string& s : steps) {
    fs::create_directory(s);
    fs::current_path(s);
  }
  furnish(top, ".");
  const std::set<std::string> before = names_here();
  fs::current_path(was);

  const Ended r = run_at(top.string(), steps, {"-cmf", "run.cmf"});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("E-Run folder name too long"), std::string::npos) << r.out;
  std::string deep = top.string();
  for (const std::string& s : steps) deep += "/" + s;
  EXPECT_NE(r.out.find("'" + deep + "'"), std::string::npos) << r.out.substr(0, 600);

  enter();
  EXPECT_EQ(names_here(), before);
  // The folders go from the deepest up: their full names are too long to
  // remove them by.
  for (std::size_t k = steps.size(); k-- > 0;) {
    for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
    fs::current_path("..");
    fs::remove(steps[k]);
  }
  fs::current_path(was);
}

// An output named like the fresh file that OUTFILE o.har would first be
// written in (".hv<pid>-1-o.har", the process number given by a parameter):
// each output is written whole under its own name.
TEST(FileSafetyFreshNames, OutputNamedLikeAFreshName) {
  const fs::path dir = run_folder("fresh_names", "named_like_a_fresh_name");
  write_file(dir / "run.cmf", "auxiliary files = trevo12 ;\nfile INFILE = trevo12in.har ;\nfile OUTFILE = o.har ;\n"
                              "xdisplay IRIO4D ;\ndisplay file = <p1> ;\n");
  const Snapshot before = snapshot(dir);
  const Ended r = run_at(dir.string(), {}, {"-cmf", "run.cmf", "-p1=.hv%pid-1-o.har"});
  const Snapshot after = snapshot(dir);
  EXPECT_EQ(r.status, 0) << r.out.substr(0, 4000);
  const vxparse::File f = vxparse::ParseFile((dir / "o.har").string());
  EXPECT_TRUE(f.ok && f.Find("IR4D") != nullptr) << f.error;
  std::vector<std::string> made;
  for (const auto& [name, what] : differences(before, after)) made.push_back(name + " " + what);
  ASSERT_EQ(made.size(), 2u) << ::testing::PrintToString(made);
  EXPECT_EQ(made[1], "o.har made");
  const std::string display = made[0].substr(0, made[0].size() - 5);
  EXPECT_TRUE(display.starts_with(".hv") && display.ends_with("-1-o.har")) << display;
  EXPECT_NE(read_file(dir / display).find("IRIO4D"), std::string::npos);
}

// An output whose name has a part longer than the system takes (OUTFILE,
// or the Display file of a run that displays) is refused before anything
// is made: the run stops with the opener's lines and the system's reason,
// and nothing of the folder changes but the temporary log it names.
TEST(FileSafetyFreshNames, ANamePartLongerThanTheSystemTakesIsRefused) {
  const std::string long_name = std::string(253, 'q') + ".har";
  struct Case {
    const char* name;
    std::string statements;
  };
  const Case cases[] = {
      {"outfile", "file OUTFILE = \"" + long_name + "\" ;\n"},
      {"display", "file OUTFILE = o.har ;\nxdisplay IRIO4D ;\ndisplay file = \"" + long_name + "\" ;\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = run_folder("fresh_names", std::string("name_part_") + c.name);
    std::string cmf = "auxiliary files = trevo12 ;\nfile INFILE = trevo12in.har ;\nlog file = run.log ;\n";
    cmf += c.statements;
    write_file(dir / "run.cmf", cmf);
    const Snapshot before = snapshot(dir);
    const Ended r = run_at(dir.string(), {}, {"-cmf", "run.cmf"});
    const Snapshot after = snapshot(dir);
    EXPECT_EQ(r.status, 1) << r.out.substr(0, 4000);
    EXPECT_NE(r.out.find("File name too long"), std::string::npos) << r.out.substr(0, 8000);
    for (const auto& [name, what] : differences(before, after)) {
      EXPECT_EQ(name, "run.log") << name << " " << what;
    }
  }
}

}  // namespace
}  // namespace hv::safety
