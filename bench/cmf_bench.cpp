// Reading a generated Command file of 100,000 statements (about 10 MB):
// loading with parameters put in and both reading passes (counting and
// storing, with the echo of every line to the log of a log-only run),
// beside its peer, a plain std::getline loop over the same file counting
// ";" (ratio = reader time / loop time). Then the lookup of statements of
// one kind by repeated `cmgnck` until every one is taken, for 100,000 and
// for 400,000 stored statements (ratio = time for 4x / time for 1x).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "cmf/hvcm.h"
#include "cmf/load.h"
#include "cmf/lookup.h"
#include "cmf/prototypes.h"
#include "core/callstack.h"
#include "core/state.h"
#include "model/small_stores.h"
#include "sys/switches.h"
#include "sys/unit_io.h"

namespace {

constexpr int kStatements = 100'000;

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Processor time of this thread in milliseconds: steadier than the wall
// clock on a loaded machine.
double cpu_ms() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// A run without echo that keeps a log only (as with "-lon"), the log going
// to /dev/null: the echo of the Command file then goes to a buffered file,
// not through the written-through terminal.
void quiet_run() {
  static bool done = false;
  if (done) return;
  done = true;
  hv::RunControl& r = hv::hvrun();
  r.reset();
  for (int p : {1, 8, 9, 10, 11, 12, 15, 17, 19, 21, 23, 25}) r.pos(p) = 'n';
  r.pos(16) = 'd';
  hv::init_callinfo(0.0f, false, 0);
  constexpr std::int32_t kLogUnit = 91;
  hv::unit_io::attach_file(kLogUnit, "/dev/null");
  std::string errmes(70, ' ');
  hv::hvslog(true, kLogUnit, 'l', errmes);
}

std::string statement(int k) {
  char buf[160];
  std::snprintf(buf, sizeof buf,
                "file DATA%06d = \"inputs/regional/data-set-%06d/base-year-values.har\" ; ! logical file %d of <p1>",
                k, k, k);
  return buf;
}

const std::string& cmf_path() {
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() / "cmf_bench.cmf").string();
    std::ofstream out(p, std::ios::binary);
    for (int k = 1; k <= kStatements; ++k) out << statement(k) << '\n';
    return p;
  }();
  return path;
}

double getline_loop_ms(std::int64_t& semicolons) {
  const auto t0 = Clock::now();
  std::ifstream in(cmf_path());
  std::string line;
  semicolons = 0;
  while (std::getline(in, line))
    for (const char c : line) semicolons += c == ';';
  return ms_since(t0);
}

void BM_LoadAndBothPasses(benchmark::State& state) {
  quiet_run();
  cmf_path();
  {
    // One untimed read first: both sides then find the file in the page
    // cache and the allocator warm.
    std::string errmes(70, ' ');
    hv::read_command_file(cmf_path(), errmes);
  }
  double ours = 0.0, peer = 0.0, ours_cpu = 0.0, peer_cpu = 0.0;
  for (auto _ : state) {
    std::int64_t semis = 0;
    const double p0 = cpu_ms();
    peer += getline_loop_ms(semis);
    peer_cpu += cpu_ms() - p0;
    benchmark::DoNotOptimize(semis);
    const double c0 = cpu_ms();
    const auto t0 = Clock::now();
    std::string errmes(70, ' ');
    hv::read_command_file(cmf_path(), errmes);
    const double t = ms_since(t0);
    ours_cpu += cpu_ms() - c0;
    ours += t;
    state.SetIterationTime(t / 1000.0);
    if (hv::hvcm().ncm != kStatements) state.SkipWithError("statements lost");
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["reader_ms"] = ours / n;
  state.counters["getline_ms"] = peer / n;
  state.counters["ratio"] = ours / peer;
  state.counters["cpu_ratio"] = ours_cpu / peer_cpu;
}
BENCHMARK(BM_LoadAndBothPasses)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Stores `n` statements of one kind through the reader's two passes.
void store_statements(int n) {
  hv::reset_hvcm();
  std::string errmes(70, ' ');
  hv::hvalcmfl(n, errmes);
  hv::Hvcm& cm = hv::hvcm();
  for (int k = 1; k <= n; ++k) cm.put_cmfline(k, statement(k));
  cm.numcmflines = n;
  hv::hvalcm("p", 1, 1, errmes);
  hv::mgrcmf(true, errmes);
  hv::hvalcm("d", cm.ncm, cm.st(1), errmes);
  hv::mgrcmf(false, errmes);
}

double take_all_ms(int n) {
  hv::Hvcm& cm = hv::hvcm();
  for (int k = 1; k <= n; ++k) cm.give_back(k);
  std::string errmes(70, ' ');
  const auto t0 = Clock::now();
  std::int32_t num = 0;
  int taken = 0;
  do {
    hv::cmgnck(cm, "file", num, errmes);
    taken += num != 0;
  } while (num != 0);
  const double t = ms_since(t0);
  if (taken != n) std::abort();
  return t;
}

void BM_LookupScaling(benchmark::State& state) {
  quiet_run();
  double small = 0.0, large = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    store_statements(kStatements);
    state.ResumeTiming();
    small += take_all_ms(kStatements);
    state.PauseTiming();
    store_statements(4 * kStatements);
    state.ResumeTiming();
    large += take_all_ms(4 * kStatements);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["lookup_100k_ms"] = small / n;
  state.counters["lookup_400k_ms"] = large / n;
  state.counters["ratio"] = large / small;
}
BENCHMARK(BM_LookupScaling)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
