// The memory probe `hvhmem`: the largest allocatable size, by doubling and
// bisection over trials of four quarter blocks; the limits of file names
// and the advisory lock of a file.
#include "sys/platform.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <limits>
#include <string>

#include "core/callstack.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {

void ignore_file_size_signal() { ::signal(SIGXFSZ, SIG_IGN); }

void open_closed_standard_streams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is the closed one: those below it are open.
    const int got = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    if (got >= 0 && got != fd) {
      ::dup2(got, fd);
      ::close(got);
    }
  }
}

int make_own_folder(std::string_view name) {
  const std::string n(name);
  return ::mkdir(n.c_str(), 0777) == 0 ? 0 : errno;
}

int rename_unless_taken(std::string_view from, std::string_view to) {
  const std::string f(from), t(to);
  if (::renameat2(AT_FDCWD, f.c_str(), AT_FDCWD, t.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the exclusive rename: a second name made
  // exclusively, then the first removed.
  if (::link(f.c_str(), t.c_str()) != 0) return errno;
  return ::unlink(f.c_str()) == 0 ? 0 : errno;
}

namespace {

constexpr char kHvhmem[] = "HVHMEM";

// Address space is reserved without being touched, so that a probe of many
// gigabytes costs nothing and a refusal comes back as a plain failure.
void* map_block(std::size_t bytes) {
  void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

void unmap_block(void* p, std::size_t bytes) {
  if (p) ::munmap(p, bytes);
}

// One trial: four blocks of `quarter` reals each, allocated together.
bool trial(std::int64_t quarter, std::int32_t chprl) {
  auto& st = platform_state();
  std::size_t bytes = static_cast<std::size_t>(quarter) * static_cast<std::size_t>(chprl);
  if (bytes == 0) bytes = 1;
  std::array<void*, 4> blocks{};
  bool ok = true;
  for (auto& b : blocks) {
    b = st.allocate(bytes);
    if (!b) {
      ok = false;
      break;
    }
  }
  for (void* b : blocks) {
    if (b) st.release(b, bytes);
  }
  return ok;
}

}  // namespace

PlatformState::PlatformState() : allocate(map_block), release(unmap_block) {}

PlatformState& platform_state() {
  static PlatformState st;
  return st;
}

void reset_platform_state() { platform_state() = PlatformState(); }

void hvhmem(std::string_view text, float& rmbyte, std::string& errmes) {
  CallName cn(kHvhmem);
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  std::int32_t chprl = 4;
  hvbnf1("chprl", chprl, errmes);
  const std::int64_t start = 1048576 / chprl;
  const std::int64_t stop_width = 10485760 / chprl;

  // 1. Doubling (and halving when even the start fails).
  std::int64_t maxsucc = 0, minfail = 0, n = start;
  for (;;) {
    const bool ok = trial(n / 4, chprl);
    if (ok && minfail == 0) {
      maxsucc = n;
      if (n == kMax) {
        minfail = kMax;
      } else {
        n = n > 1073741823 ? kMax : 2 * n;
      }
    } else if (ok) {
      maxsucc = n;
      break;
    } else if (maxsucc == 0) {
      minfail = n;
      n = n / 2;
    } else {
      minfail = n;
      break;
    }
  }
  // 2. Consistency.
  if (maxsucc > minfail) {
    tf_set_message(errmes, "E-MAXSUCC,MINFAIL problem");
    error_stop("HVHMEM", "E-MAXSUCC,MINFAIL problem", prog_err_id);
    return;
  }
  // 3. Bisection.
  while (minfail - maxsucc > stop_width) {
    const std::int64_t mid = (maxsucc + minfail) / 2;
    if (trial((maxsucc + minfail) / 8, chprl)) {
      maxsucc = mid;
    } else {
      minfail = mid;
    }
  }
  // 4. and 5. The estimate in megabytes, and its report.
  rmbyte = static_cast<float>(maxsucc) * static_cast<float>(chprl) * (1.0f / 1048576.0f);
  std::string field(9, ' ');
  rtoch(rmbyte, 1, field, errmes);
  hv_to_out('t', 0, "\\\\n (Are approx ", std::string(tf_trim(field)), " Mb of allocatable memory available\\\\n ",
            std::string(tf_trim(text)), ".)");
}

std::size_t longest_name_part(std::string_view name) {
  std::size_t longest = 0, run = 0;
  for (const char c : name) {
    run = c == '/' ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  return longest;
}

std::size_t name_part_limit(std::string_view name) {
  std::string folder(name);
  const std::size_t sep = folder.rfind('/');
  folder = sep == std::string::npos ? std::string(".") : sep == 0 ? std::string("/") : folder.substr(0, sep);
  errno = 0;
  const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : std::size_t{255};
}

bool file_lock_held(std::string_view name) {
  const std::string n(name);
  struct stat sb {};
  if (::lstat(n.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode)) return false;
  const int fd = ::open(n.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  bool held = false;
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0) held = errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

int lock_descriptor(int fd) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    return errno;
  }
  return 0;
}

bool lock_stream(std::FILE* fp) {
  if (fp == nullptr) return true;
  const int fd = ::fileno(fp);
  if (fd < 0) return true;
  return lock_descriptor(fd) != EWOULDBLOCK;
}

}  // namespace hv
