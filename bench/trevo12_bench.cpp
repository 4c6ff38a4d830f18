// trevo12 on a scaled-up model against trevo12_plain, a plain program that
// reads the same input, permutes X (FLOW) into IRIO4D and writes a file of
// the same size. Both run as child processes, in turns, in one folder made
// by the fixture writer; the median wall time of each is reported with the
// ratio trevo12 / plain, each one's peak resident memory (from wait4) and
// the bytes of X and IRIO4D.
//   HV_TREVO12_BENCH_SIZE  elements of each of COM, SRC, IND and DST
//                          (default 100: X and IRIO4D of 10^8 values each)
//   HV_TREVO12_BENCH_RUNS  runs of each program (default 3)
// The iteration time is trevo12's. A failed trevo12 run is reported with
// its exit status and output file; the plain program's figures still stand
// and its time takes the place of trevo12's.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

long env_number(const char* name, long fallback) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return fallback;
  const long n = std::strtol(v, nullptr, 10);
  return n > 0 ? n : fallback;
}

struct ChildRun {
  int status = -1;       // exit status, -1 when killed by a signal
  double seconds = 0;
  double peak_bytes = 0;  // peak resident memory
};

// Runs `argv` in `dir` with standard output and error into `log`.
ChildRun run_child(const fs::path& dir, const std::vector<std::string>& argv, const fs::path& log) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    if (std::freopen(log.c_str(), "w", stdout) == nullptr || std::freopen("/dev/null", "r", stdin) == nullptr)
      ::_exit(126);
    ::dup2(1, 2);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ChildRun r;
  int ws = 0;
  struct rusage ru {};
  if (pid < 0 || ::wait4(pid, &ws, 0, &ru) != pid) return r;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
  r.peak_bytes = static_cast<double>(ru.ru_maxrss) * 1024.0;  // kilobytes on Linux
  return r;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? NAN : v[v.size() / 2];
}

double file_bytes(const fs::path& p) {
  std::error_code ec;
  const auto n = fs::file_size(p, ec);
  return ec ? NAN : static_cast<double>(n);
}

benchmark::Counter bytes(double b) { return benchmark::Counter(b, benchmark::Counter::kDefaults, benchmark::Counter::kIs1024); }

void BM_Trevo12AgainstPlain(benchmark::State& state) {
  const long n = env_number("HV_TREVO12_BENCH_SIZE", 100);
  const long runs = env_number("HV_TREVO12_BENCH_RUNS", 3);
  const fs::path dir = fs::path(HV_BINARY_DIR) / ("bench-trevo12-" + std::to_string(n));
  const double values = std::pow(static_cast<double>(n), 4);

  // The scaled-up model: its auxiliary pair, input file and Command file,
  // and a copy of the program (which reads the pair from beside itself).
  fs::create_directories(dir);
  if (!fs::exists(dir / "trevo12.cmf")) {  // written last
    const ChildRun w = run_child(
        dir, {HV_FIXTURE_WRITE, "trevo12", dir.string(), "--example", "--size", std::to_string(n)}, dir / "writer.out");
    if (w.status != 0) {
      state.SkipWithError("the fixture writer failed: see writer.out");
      return;
    }
  }
  fs::copy_file(HV_TREVO12, dir / "trevo12", fs::copy_options::overwrite_existing);

  std::vector<double> t_model, t_plain;
  double peak_model = 0, peak_plain = 0;
  int model_status = 0;
  for (auto _ : state) {
    for (long k = 0; k < runs; ++k) {
      fs::remove(dir / "plain_out.har");
      const ChildRun p = run_child(dir, {HV_TREVO12_PLAIN, "trevo12in.har", "plain_out.har", std::to_string(n)},
                                   dir / "plain.out");
      if (p.status != 0) {
        state.SkipWithError("trevo12_plain failed: see plain.out");
        return;
      }
      t_plain.push_back(p.seconds);
      peak_plain = std::max(peak_plain, p.peak_bytes);
      if (model_status != 0) continue;
      fs::remove(dir / "trevo12out.har");
      const ChildRun m = run_child(dir, {(dir / "trevo12").string(), "-cmf", "trevo12.cmf"}, dir / "trevo12.out");
      model_status = m.status;
      if (m.status == 0) {
        t_model.push_back(m.seconds);
        peak_model = std::max(peak_model, m.peak_bytes);
      }
    }
    state.SetIterationTime(t_model.empty() ? median(t_plain) : median(t_model));
  }
  const double tm = median(t_model), tp = median(t_plain);
  state.counters["trevo12_s"] = tm;
  state.counters["plain_s"] = tp;
  state.counters["ratio"] = tm / tp;
  state.counters["trevo12_peak_rss"] = bytes(t_model.empty() ? NAN : peak_model);
  state.counters["plain_peak_rss"] = bytes(peak_plain);
  state.counters["X_bytes"] = bytes(values * 4);
  state.counters["IRIO4D_bytes"] = bytes(values * 4);
  state.counters["trevo12_out_bytes"] = bytes(file_bytes(dir / "trevo12out.har"));
  state.counters["plain_out_bytes"] = bytes(file_bytes(dir / "plain_out.har"));
  state.counters["trevo12_exit"] = model_status;
  if (model_status != 0) {
    std::fprintf(stderr, "trevo12 exited with status %d (output in %s): its figures are not available.\n",
                 model_status, (dir / "trevo12.out").c_str());
  }
}

BENCHMARK(BM_Trevo12AgainstPlain)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
