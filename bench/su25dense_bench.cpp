// Speed of the dense LU kernels on a square random single-precision matrix:
// the blocked kernel (`su25g`, blocks of 128 columns, as the default
// controls select) and the matrix-vector kernel (`su25f`) against the BLAS
// library's own LU with partial pivoting, `sgetrf` (same pivots on a
// matrix without rank deficiency). Each run reports the best time of each
// and the ratios ours / sgetrf as counters. The BLAS threads are those the
// library starts by default, for both.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "sim/su25dense.h"

extern "C" void sgetrf_(const int* m, const int* n, float* a, const int* lda, int* ipiv, int* info);

namespace {

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_dense_lu(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  std::vector<float> a0(static_cast<std::size_t>(n) * n);
  std::mt19937 g(5);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  for (float& v : a0) v = u(g);
  std::vector<float> a(a0.size());
  std::vector<std::int32_t> ipiv(static_cast<std::size_t>(n));
  double best_g = std::numeric_limits<double>::max(), best_f = best_g, best_peer = best_g;
  std::int32_t rank = 0;
  for (auto _ : state) {
    a = a0;
    auto t0 = std::chrono::steady_clock::now();
    hv::su25g(n, n, a.data(), n, 128, 0.0f, ipiv.data(), rank);
    const double tg = seconds_since(t0);
    best_g = std::min(best_g, tg);
    benchmark::DoNotOptimize(a.data());
    state.SetIterationTime(tg);
    if (n <= 1024) {
      a = a0;
      t0 = std::chrono::steady_clock::now();
      hv::su25f(n, n, a.data(), n, 0.0f, ipiv.data(), rank);
      best_f = std::min(best_f, seconds_since(t0));
      benchmark::DoNotOptimize(a.data());
    }
    a = a0;
    int info = 0;
    t0 = std::chrono::steady_clock::now();
    sgetrf_(&n, &n, a.data(), &n, ipiv.data(), &info);
    best_peer = std::min(best_peer, seconds_since(t0));
    benchmark::DoNotOptimize(a.data());
  }
  state.counters["su25g_ms"] = best_g * 1e3;
  state.counters["sgetrf_ms"] = best_peer * 1e3;
  state.counters["ratio_g"] = best_g / best_peer;
  if (n <= 1024) {
    state.counters["su25f_ms"] = best_f * 1e3;
    state.counters["ratio_f"] = best_f / best_peer;
  }
  state.counters["rank"] = rank;
}

}  // namespace

BENCHMARK(BM_dense_lu)->Arg(256)->Arg(1024)->Arg(2048)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
