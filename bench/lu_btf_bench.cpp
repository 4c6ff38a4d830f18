// Speed of the analysis's structure step: the transversal by matching
// (`sx11a_interface`), the rows renumbered onto the diagonal and the block
// triangular form (`sx03d`), against SuiteSparse BTF's `btf_order`
// (maximum transversal plus strongly connected components, no work limit)
// on the same patterns, single thread. Each run times both on every
// generated family at 1e5 and 1e6 rows and reports the best time of each
// and their ratio (ours / btf_order) as counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>
#include <vector>

#include "lu_matgen.h"
#include "lu_pipeline.h"

#ifdef HV_HAVE_BTF
#include <btf.h>
#endif

namespace {

using hv::lugen::Family;

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_match_and_block_form(benchmark::State& state) {
  const auto family = static_cast<Family>(state.range(0));
  const auto n = static_cast<std::int32_t>(state.range(1));
  const hv::lugen::Columns c = hv::lugen::to_columns(hv::lugen::generate(family, n, 1));
  state.SetLabel(hv::lugen::family_name(family) + " n=" + std::to_string(n) +
                 " nnz=" + std::to_string(c.rowind.size()));
#ifdef HV_HAVE_BTF
  // The peer's 0-based columns.
  std::vector<int> ap(c.colptr.begin(), c.colptr.end()), ai(c.rowind.begin(), c.rowind.end());
  for (int& v : ap) --v;
  for (int& v : ai) --v;
  std::vector<int> p(static_cast<std::size_t>(n)), q(static_cast<std::size_t>(n)), r(static_cast<std::size_t>(n) + 1),
      work(5 * static_cast<std::size_t>(n));
#endif
  double best_ours = std::numeric_limits<double>::max();
  double best_peer = std::numeric_limits<double>::max();
  std::int32_t blocks_ours = 0, blocks_peer = 0, rank_ours = 0, rank_peer = 0;
  // The caller's arrays are reused between runs, as the peer's are; the
  // transversal's own work arrays are taken and freed in every call.
  hv::lugen::BtfResult res;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    hv::lugen::match_and_order(c, res);
    const double ours = seconds_since(t0);
    benchmark::DoNotOptimize(res.ior.data());
    best_ours = std::min(best_ours, ours);
    blocks_ours = res.num;
    rank_ours = res.numnz;
    state.SetIterationTime(ours);
#ifdef HV_HAVE_BTF
    t0 = std::chrono::steady_clock::now();
    double w = 0;
    int nmatch = 0;
    blocks_peer = btf_order(n, ap.data(), ai.data(), 0.0, &w, p.data(), q.data(), r.data(), &nmatch, work.data());
    best_peer = std::min(best_peer, seconds_since(t0));
    benchmark::DoNotOptimize(q.data());
    rank_peer = nmatch;
#endif
  }
  state.counters["ours_ms"] = best_ours * 1e3;
  state.counters["rank"] = rank_ours;
  state.counters["blocks"] = blocks_ours;
#ifdef HV_HAVE_BTF
  state.counters["btf_order_ms"] = best_peer * 1e3;
  state.counters["ratio"] = best_ours / best_peer;
  state.counters["btf_rank"] = rank_peer;
  state.counters["btf_blocks"] = blocks_peer;
#endif
}

void families(benchmark::internal::Benchmark* b) {
  for (const Family f : hv::lugen::all_families()) {
    b->Args({static_cast<std::int64_t>(f), 100000});
    b->Args({static_cast<std::int64_t>(f), 1000000});
  }
}
BENCHMARK(BM_match_and_block_form)->Apply(families)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace
