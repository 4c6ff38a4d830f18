// Test aid for paths that end the process: the statement runs in a child
// (gtest death test, threadsafe style) whose standard output and standard
// error go to files named after the test and a tag; the parent then reads
// them back to check the texts beside the exit status. A child's standard
// input can be fed from a pipe. Scratch folders in the system's temporary
// folder that such a child makes are removed by its parent.
#pragma once

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "sys/creation.h"
#include "sys/oscmd.h"
#include "sys/switches.h"

namespace hv::testing_child {

// The scratch folders made in this process so far.
struct ScratchState {
  int serial = 0;
};

inline ScratchState& scratch_state() {
  static ScratchState s;
  return s;
}

// True in the child a threadsafe death test starts: it runs the test from
// its set-up again and exits before the tear-down.
inline bool in_death_test_child() { return !GTEST_FLAG_GET(internal_run_death_test).empty(); }

// A fresh folder /tmp/<stem><pid>_<n>; in a death-test child
// /tmp/<stem><parent's pid>c<n>, which the parent's remove_scratch_folder
// takes away with its own (the child ends before its tear-down). The
// names stay short, as the openers' echo lines show them.
inline std::filesystem::path scratch_folder(const std::string& stem) {
  const bool child = in_death_test_child();
  const std::filesystem::path dir =
      std::filesystem::path("/tmp") / (stem + std::to_string(child ? ::getppid() : ::getpid()) + (child ? "c" : "_") +
                                       std::to_string(++scratch_state().serial));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// Removes `dir`, made by scratch_folder(stem), and the folders of `stem` the
// death-test children of this process made.
inline void remove_scratch_folder(const std::filesystem::path& dir, const std::string& stem) {
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  if (in_death_test_child()) return;
  const std::string children = stem + std::to_string(::getpid()) + "c";
  std::vector<std::filesystem::path> found;
  for (const auto& e : std::filesystem::directory_iterator(dir.parent_path(), ec)) {
    const std::string name = e.path().filename().string();
    if (name.size() > children.size() && name.compare(0, children.size(), children) == 0 &&
        name.find_first_not_of("0123456789", children.size()) == std::string::npos)
      found.push_back(e.path());
  }
  for (const std::filesystem::path& p : found) std::filesystem::remove_all(p, ec);
}

inline std::string capture_path(const std::string& tag, const char* which) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path dir = std::filesystem::path(HV_BINARY_DIR) / "test-capture";
  std::filesystem::create_directories(dir);
  return (dir / (std::string(info->test_suite_name()) + "." + info->name() + "." + tag + "." + which)).string();
}

// In the child: standard output and standard error into the capture files.
inline void redirect_streams(const std::string& tag) {
  std::fflush(stdout);
  std::fflush(stderr);
  if (std::freopen(capture_path(tag, "out").c_str(), "w", stdout) == nullptr) std::abort();
  if (std::freopen(capture_path(tag, "err").c_str(), "w", stderr) == nullptr) std::abort();
}

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

struct Captured {
  std::string out;
  std::string err;
  std::vector<std::string> out_lines() const { return split_lines(out); }
};

inline Captured read_captured(const std::string& tag) {
  return Captured{read_file(capture_path(tag, "out")), read_file(capture_path(tag, "err"))};
}

// In a child: standard input becomes a pipe holding `text`.
inline void stdin_from(const std::string& text) {
  int fds[2];
  if (::pipe(fds) != 0) std::abort();
  if (::write(fds[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::abort();
  ::close(fds[1]);
  if (::dup2(fds[0], 0) < 0) std::abort();
  ::close(fds[0]);
  std::clearerr(stdin);
}

// The switches and counters of a run as the start-up leaves them, as far as
// the end of a run reads them: no log, no report, no stored-input file,
// duplicate-header policy d, not stopping, recovery off.
inline void start_run_state() {
  RunControl& rc = hvrun();
  rc.reset();
  rc.pos(1) = 'n';
  rc.pos(2) = ' ';
  rc.pos(8) = 'n';
  rc.pos(9) = 'n';
  rc.pos(11) = 'n';
  rc.pos(16) = 'd';
  rc.pos(18) = 'n';
  rc.pos(19) = 'n';
  rc.pos(20) = 'n';
  rc.pos(21) = 'n';
  rc.pos(22) = 'n';
  rc.pos(23) = 'n';
  rc.pos(25) = 'n';
  rc.slot(6) = -1000;
  rc.slot(7) = -1000;
  std::string msg(70, ' ');
  hvscmp(msg);
  reset_stop_state();
  hvwrn("st", 0);
  Hvbas1Variables& bas = hvbas1();
  bas.arithmeticproblemfatal = true;
  bas.numberarithmeticproblemsfound = 0;
  bas.intarithproblem = false;
  bas.hvinternalerroroccurred = false;
  // TEMP and HVDIR are looked up afresh: an earlier test's folder may be gone.
  bas.envvaluetempknown = false;
  bas.envvaluehvdirknown = false;
  // A run starts with no floating-point flag raised: what an earlier test
  // in the same process left must not count as this run's problem.
  std::feclearexcept(FE_ALL_EXCEPT);
}

// For tests of how a run ends: the run as start_run_state leaves it, with
// no echo of file openings (switches 15 and 17), retries of an opening
// without waiting, and the run's clock started.
inline void start_stop_state() {
  start_run_state();
  hvrun().pos(15) = 'n';
  hvrun().pos(17) = 'n';
  os_state().sleep_seconds = [](std::int32_t) {};
  mark_run_start();
}

// In a child: the process may map only `headroom` bytes beyond what it maps
// now, so that a large allocation fails there.
inline void limit_address_space(std::size_t headroom) {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  const rlim_t cap = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + headroom;
  const rlimit lim{cap, cap};
  if (setrlimit(RLIMIT_AS, &lim) != 0) std::abort();
}

}  // namespace hv::testing_child

// The address sanitizer's shadow memory cannot run under an address-space
// limit: tests of failing allocations are skipped in that build.
#if defined(__SANITIZE_ADDRESS__)
#define HV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HV_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef HV_ADDRESS_SANITIZER
#define HV_SKIP_WITHOUT_ADDRESS_LIMIT() GTEST_SKIP() << "no address-space limit under the address sanitizer"
#else
#define HV_SKIP_WITHOUT_ADDRESS_LIMIT() (void)0
#endif

// Runs `statement` in a child whose address space leaves 16 MB of room, and
// expects the run-time library's allocation-failure message and status 1.
// The child runs the BLAS library without worker threads: a worker still
// taking its buffers when the limit is set would retry for ever, and the
// exit waits for it.
#define HV_EXPECT_ALLOCATION_LIMIT_STOP(statement)                                  \
  do {                                                                              \
    GTEST_FLAG_SET(death_test_style, "threadsafe");                                 \
    ::setenv("OPENBLAS_NUM_THREADS", "1", 1);                                       \
    EXPECT_EXIT(                                                                    \
        {                                                                           \
          ::hv::testing_child::limit_address_space(std::size_t{16} << 20);          \
          statement;                                                                \
        },                                                                          \
        ::testing::ExitedWithCode(1), "Allocation would exceed memory limit");      \
  } while (0)

// Runs `statement` in a child with its streams captured under `tag`, and
// expects the exit status `code`.
#define HV_EXPECT_EXIT_CAPTURED(statement, code, tag)                               \
  do {                                                                              \
    GTEST_FLAG_SET(death_test_style, "threadsafe");                                 \
    EXPECT_EXIT(                                                                    \
        {                                                                           \
          ::hv::testing_child::redirect_streams(tag);                               \
          statement;                                                                \
        },                                                                          \
        ::testing::ExitedWithCode(code), "");                                       \
  } while (0)
