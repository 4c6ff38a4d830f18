// Speed of the analysis's structure step: the transversal by matching
// (`sx11a_interface`), the rows renumbered onto the diagonal and the block
// triangular form (`sx03d`), against SuiteSparse BTF's `btf_order`
// (maximum transversal plus strongly connected components, no work limit)
// on the same patterns, single thread. Each run times both on every
// generated family at 1e5 and 1e6 rows, the two sides taking turns to go
// first, and reports the best time of each and their ratio (ours /
// btf_order), the medians and theirs, and the median of the ratios of
// the two sides within one iteration (the steadiest figure when the
// machine is shared: both sides of a pair meet much the same load).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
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

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t h = v.size() / 2;
  return v.size() % 2 == 1 ? v[h] : (v[h - 1] + v[h]) / 2;
}

void BM_match_and_block_form(benchmark::State& state) {
  const auto family = static_cast<Family>(state.range(0));
  const auto n = static_cast<std::int32_t>(state.range(1));
  const hv::lugen::Columns c = hv::lugen::to_columns(hv::lugen::generate(family, n, 1));
  state.SetLabel(hv::lugen::family_name(family) + " n=" + std::to_string(n) +
                 " nnz=" + std::to_string(c.rowind.size()));
  std::vector<double> ours_s, peer_s, ratios;
  std::int32_t blocks_ours = 0, rank_ours = 0;
  // The caller's arrays are reused between runs, as the peer's are; the
  // transversal's own work arrays are taken and freed in every call.
  hv::lugen::BtfResult res;
  auto run_ours = [&] {
    const auto t0 = std::chrono::steady_clock::now();
    hv::lugen::match_and_order(c, res);
    const double t = seconds_since(t0);
    benchmark::DoNotOptimize(res.ior.data());
    blocks_ours = res.num;
    rank_ours = res.numnz;
    return t;
  };
#ifdef HV_HAVE_BTF
  // The peer's 0-based columns.
  std::vector<int> ap(c.colptr.begin(), c.colptr.end()), ai(c.rowind.begin(), c.rowind.end());
  for (int& v : ap) --v;
  for (int& v : ai) --v;
  std::vector<int> p(static_cast<std::size_t>(n)), q(static_cast<std::size_t>(n)), r(static_cast<std::size_t>(n) + 1),
      work(5 * static_cast<std::size_t>(n));
  std::int32_t blocks_peer = 0, rank_peer = 0;
  auto run_peer = [&] {
    const auto t0 = std::chrono::steady_clock::now();
    double w = 0;
    int nmatch = 0;
    blocks_peer = btf_order(n, ap.data(), ai.data(), 0.0, &w, p.data(), q.data(), r.data(), &nmatch, work.data());
    const double t = seconds_since(t0);
    benchmark::DoNotOptimize(q.data());
    rank_peer = nmatch;
    return t;
  };
#endif
  bool ours_first = true;
  for (auto _ : state) {
    double ours = 0;
#ifdef HV_HAVE_BTF
    double peer = 0;
    if (ours_first) {
      ours = run_ours();
      peer = run_peer();
    } else {
      peer = run_peer();
      ours = run_ours();
    }
    peer_s.push_back(peer);
    ratios.push_back(ours / peer);
#else
    ours = run_ours();
#endif
    ours_first = !ours_first;
    ours_s.push_back(ours);
    state.SetIterationTime(ours);
  }
  const double best_ours = *std::min_element(ours_s.begin(), ours_s.end());
  state.counters["ours_ms"] = best_ours * 1e3;
  state.counters["ours_med_ms"] = median(ours_s) * 1e3;
  state.counters["rank"] = rank_ours;
  state.counters["blocks"] = blocks_ours;
#ifdef HV_HAVE_BTF
  const double best_peer = *std::min_element(peer_s.begin(), peer_s.end());
  state.counters["btf_order_ms"] = best_peer * 1e3;
  state.counters["btf_med_ms"] = median(peer_s) * 1e3;
  state.counters["ratio"] = best_ours / best_peer;
  state.counters["ratio_med"] = median(ours_s) / median(peer_s);
  state.counters["ratio_paired"] = median(ratios);
  state.counters["btf_rank"] = rank_peer;
  state.counters["btf_blocks"] = blocks_peer;
#endif
}

// Many pairs where a run is short. At 1e6 rows the peer's transversal
// takes minutes on the families without a cheap matching (economic,
// triangular, random and both singular ones: a single pair each, where the
// ratio is far from the bound either way); the others get seven pairs.
enum class Peer { any, quick, slow };
void families_at(benchmark::internal::Benchmark* b, std::int64_t n, Peer peer) {
  for (const Family f : hv::lugen::all_families()) {
    const bool slow = f == Family::economic || f == Family::triangular || f == Family::random ||
                      f == Family::singular || f == Family::nearly_singular;
    if (peer == Peer::any || slow == (peer == Peer::slow)) b->Args({static_cast<std::int64_t>(f), n});
  }
}
BENCHMARK(BM_match_and_block_form)
    ->Apply([](benchmark::internal::Benchmark* b) { families_at(b, 100000, Peer::any); })
    ->UseManualTime()
    ->Iterations(21)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_match_and_block_form)
    ->Apply([](benchmark::internal::Benchmark* b) { families_at(b, 1000000, Peer::quick); })
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_match_and_block_form)
    ->Apply([](benchmark::internal::Benchmark* b) { families_at(b, 1000000, Peer::slow); })
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
