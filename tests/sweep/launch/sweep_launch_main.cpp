// The sweep's launcher: runs one program and writes how it ended.
//   hv_sweep_launch <status file> <address-space bytes, 0: no limit>
//                   <cpu seconds> <file-size bytes> <program> [arguments]
// The limits are set on the launcher and so on the program it starts; the
// standard files, the folder and the environment are the launcher's. The
// status file gets one line: "exit N" or "signal N", then the program's
// peak resident size in KiB. The launcher is small and links nothing of
// the model program, so the peak measured is the program's own: a process
// counts the memory of the process it was forked from, and the sweep's
// runner holds every model's files.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: hv_sweep_launch <status file> <as bytes> <cpu s> <fsize bytes> <program> ...\n");
    return 125;
  }
  const auto limit = [](int resource, const char* v) {
    const unsigned long long n = std::strtoull(v, nullptr, 10);
    if (n == 0) return;
    struct rlimit r;
    r.rlim_cur = r.rlim_max = static_cast<rlim_t>(n);
    setrlimit(resource, &r);
  };
  limit(RLIMIT_AS, argv[2]);
  limit(RLIMIT_CPU, argv[3]);
  limit(RLIMIT_FSIZE, argv[4]);
  struct rlimit core {};
  setrlimit(RLIMIT_CORE, &core);
  const pid_t pid = fork();
  if (pid < 0) return 125;
  if (pid == 0) {
    execv(argv[5], argv + 5);
    _exit(127);
  }
  int status = 0;
  struct rusage ru {};
  while (wait4(pid, &status, 0, &ru) < 0) {
    if (errno != EINTR) return 125;
  }
  std::FILE* f = std::fopen(argv[1], "w");
  if (f == nullptr) return 125;
  if (WIFEXITED(status))
    std::fprintf(f, "exit %d %ld\n", WEXITSTATUS(status), ru.ru_maxrss);
  else
    std::fprintf(f, "signal %d %ld\n", WTERMSIG(status), ru.ru_maxrss);
  return std::fclose(f) == 0 ? 0 : 125;
}
