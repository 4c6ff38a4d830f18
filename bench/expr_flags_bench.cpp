// Cost of seeing arithmetic problems through the floating-point flags: a
// formula with one division over 10^8 values, the flags cleared before the
// loop and tested once after it, against the same hand-written loop without
// the test, in the same run; the counter "vs_plain" is the ratio of the two
// times (at most 1.1 is the aim).
#include <benchmark/benchmark.h>

#include <cfenv>
#include <chrono>
#include <cstddef>
#include <vector>

namespace {

constexpr std::size_t kValues = 100'000'000;

struct Arrays {
  std::vector<float> a, b, y;
  Arrays() : a(kValues), b(kValues), y(kValues) {
    for (std::size_t i = 0; i < kValues; ++i) {
      a[i] = static_cast<float>(i % 1000) + 1.0f;
      b[i] = static_cast<float>(i % 7) + 0.5f;
    }
  }
};

Arrays& arrays() {
  static Arrays s;
  return s;
}

double& plain_seconds() {
  static double s = 0.0;
  return s;
}

void divide(const std::vector<float>& a, const std::vector<float>& b, std::vector<float>& y) {
  const float* pa = a.data();
  const float* pb = b.data();
  float* py = y.data();
  for (std::size_t i = 0; i < kValues; ++i) py[i] = pa[i] / pb[i];
}

void BM_PlainDivision(benchmark::State& state) {
  Arrays& s = arrays();
  double secs = 0.0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    divide(s.a, s.b, s.y);
    benchmark::DoNotOptimize(s.y.data());
    benchmark::ClobberMemory();
    secs += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  plain_seconds() = secs / double(state.iterations());
}

void BM_DivisionWithFlags(benchmark::State& state) {
  Arrays& s = arrays();
  double secs = 0.0;
  int raised = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    std::feclearexcept(FE_ALL_EXCEPT);
    divide(s.a, s.b, s.y);
    raised += std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW) != 0;
    benchmark::DoNotOptimize(s.y.data());
    benchmark::ClobberMemory();
    secs += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  if (raised != 0) state.SkipWithError("a flag was raised");
  if (plain_seconds() > 0) state.counters["vs_plain"] = (secs / double(state.iterations())) / plain_seconds();
}

}  // namespace

BENCHMARK(BM_PlainDivision)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_DivisionWithFlags)->Unit(benchmark::kMillisecond)->Iterations(10);
