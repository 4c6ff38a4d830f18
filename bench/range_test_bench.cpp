// The range test GE0LE1 of one coefficient of 100 million 4-byte values
// (four sets of 100 elements, every value inside its range) through
// `mgcuv`, beside a plain loop that makes the same two comparisons per
// value and counts the failures, in the same run. The range-test benchmark
// prints vs_plain, its processor time per pass over that of the plain loop
// (at most 1.1 wanted).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "core/state.h"
#include "core/textfield.h"
#include "model/coef_tables.h"
#include "model/mqmgcom1.h"
#include "model/range_tests.h"
#include "model/range_warnings.h"
#include "model/set_tables.h"

namespace {

constexpr std::int32_t kSide = 100;
constexpr std::int64_t kValues = std::int64_t{kSide} * kSide * kSide * kSide;

double CpuNow() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::vector<float>& values() {
  static std::vector<float> v;
  return v;
}

double& plain_seconds() {
  static double s = 0;
  return s;
}

std::string& errmes() {
  static std::string e(70, ' ');
  return e;
}

// Sets 1-4 of 100 elements; coefficient 1 over them with GE0LE1.
void setup_model() {
  static bool done = false;
  if (done) return;
  done = true;
  hv::bench::plain_switches();
  hv::reset_mqmgcom1();
  hv::reset_range_warnings();
  hv::allst("p", 4, errmes());
  hv::allcs(1, errmes());
  hv::Mqmgcom1& m = hv::mqmgcom1();
  m.numst = 4;
  for (std::size_t k = 0; k < 4; ++k) {
    m.ssz[k] = kSide;
    m.stelst[k] = 'k';
  }
  m.numcs = 1;
  m.csnam[0] = hv::tf_fit("IRIO4D", 12);
  m.cstp[0] = 'r';
  m.csnind[0] = 4;
  m.csstnp[0] = 1;
  m.csstn = {1, 2, 3, 4};
  m.csvrst = {'G', 'E', '0', 'L', 'E', '1'};
  m.tpcsvr = 6;
  m.csvrp[0] = -1;
  values().assign(static_cast<std::size_t>(kValues), 0.5f);
  for (std::int64_t i = 0; i < kValues; i += 7) values()[static_cast<std::size_t>(i)] = static_cast<float>(i % 3) * 0.5f;
}

void BM_PlainCompareLoop(benchmark::State& state) {
  setup_model();
  const float* v = values().data();
  double cpu = 0;
  std::int64_t passes = 0;
  for (auto _ : state) {
    const double t0 = CpuNow();
    std::int64_t failing = 0;
    for (std::int64_t i = 0; i < kValues; ++i) failing += !(v[i] >= 0.0f);
    for (std::int64_t i = 0; i < kValues; ++i) failing += !(v[i] <= 1.0f);
    benchmark::DoNotOptimize(failing);
    cpu += CpuNow() - t0;
    ++passes;
  }
  plain_seconds() = cpu / static_cast<double>(passes);
  state.counters["values"] = static_cast<double>(kValues);
}
BENCHMARK(BM_PlainCompareLoop)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RangeTest(benchmark::State& state) {
  setup_model();
  const std::array<std::int64_t, 6> dims{kSide, kSide, kSide, kSide, 1, 1};
  const std::array<std::int32_t, 7> sizes{kSide, kSide, kSide, kSide, 1, 1, 1};
  double cpu = 0;
  std::int64_t passes = 0;
  for (auto _ : state) {
    bool ok = true, cont = true;
    const double t0 = CpuNow();
    hv::mgcuv(1, 's', dims, std::span<const float>(values()), sizes, 1.0, 0.0f, 's', ok, cont, errmes());
    cpu += CpuNow() - t0;
    ++passes;
    if (!ok) state.SkipWithError("a value failed");
  }
  const double per = cpu / static_cast<double>(passes);
  if (plain_seconds() > 0) state.counters["vs_plain"] = per / plain_seconds();
}
BENCHMARK(BM_RangeTest)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
