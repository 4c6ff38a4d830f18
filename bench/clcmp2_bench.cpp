// A typed list of 100 000 distinct component numbers in random order, one
// line, parsed by `clcmp2` with duplicates refused, beside the plain peer in
// the same run: splitting the same line at blanks and inserting every number
// into a std::unordered_set. The counters give both times and their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <charconv>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench/bench_support.h"
#include "sim/clcmp2.h"

namespace {

constexpr std::int32_t kNumbers = 100'000;

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::string shuffled_line() {
  std::vector<std::int32_t> v(kNumbers);
  std::iota(v.begin(), v.end(), 1);
  std::mt19937 rng(20261217);
  std::shuffle(v.begin(), v.end(), rng);
  std::string line;
  for (std::int32_t n : v) {
    line += std::to_string(n);
    line += ' ';
  }
  return line;
}

void BM_Clcmp2Distinct(benchmark::State& state) {
  hv::bench::plain_switches();
  const std::string line = shuffled_line();
  std::vector<std::int32_t> comp(kNumbers);
  std::string e(70, ' ');
  double tl = 0, tp = 0;
  std::size_t sink = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    std::int32_t nsofar = 0, endpos = 0;
    bool ok = false, isinc = false, fndend = false;
    hv::clcmp2("w", line, true, "x", kNumbers, kNumbers, "MMCOMP", comp, 0, 0, nsofar, ok, isinc, fndend, endpos,
               true, false, false, e);
    if (!ok || nsofar != kNumbers) std::abort();
    tl += seconds_since(t0);

    t0 = std::chrono::steady_clock::now();
    std::unordered_set<std::int32_t> seen;
    const char* p = line.data();
    const char* end = p + line.size();
    while (p < end) {
      while (p < end && *p == ' ') ++p;
      const char* b = p;
      while (p < end && *p != ' ') ++p;
      if (b == p) break;
      std::int32_t v = 0;
      std::from_chars(b, p, v);
      seen.insert(v);
    }
    tp += seconds_since(t0);
    sink += seen.size();
  }
  benchmark::DoNotOptimize(sink);
  const double n = static_cast<double>(state.iterations());
  state.counters["clcmp2_s"] = tl / n;
  state.counters["plain_s"] = tp / n;
  state.counters["ratio"] = tl / tp;
}

}  // namespace

BENCHMARK(BM_Clcmp2Distinct)->Unit(benchmark::kMillisecond)->Iterations(20);
