// Speed of the partition sort with its order array (the timing summary and
// the sparse solver sort large arrays) and of the object dictionaries with
// and without a precomputed hash.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "core/object_dicts.h"
#include "core/sorting.h"
#include "model/ss_info.h"

namespace {

// Times sorting of one fixed-seed random input, so runs at the same size see the same data; the
// order array is allocated once, outside the timed loop.
void BM_hvqsort(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  std::mt19937 gen(1);
  std::uniform_real_distribution<float> dist(-1e6f, 1e6f);
  std::vector<float> input(static_cast<std::size_t>(n));
  for (float& v : input) v = dist(gen);
  std::vector<float> list;
  std::vector<std::int32_t> order(input.size());
  for (auto _ : state) {
    // Restores the unsorted values, or later passes would time a list the first had already
    // sorted; the copy is part of the measured time.
    list = input;
    hv::hvqsort(n, false, list, order);
    benchmark::DoNotOptimize(order.data());
  }
  // The iteration count is 64-bit, so the product does not overflow the 32-bit n.
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_hvqsort)->Arg(1000)->Arg(100000)->Arg(1000000);

// Stresses duplicates: 100,000 elements drawn from 0 to 9 leave about 10,000 equal keys per value.
void BM_hvqsorti8_few_distinct(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  std::mt19937 gen(2);
  std::uniform_int_distribution<std::int64_t> dist(0, 9);
  std::vector<std::int64_t> input(static_cast<std::size_t>(n));
  for (auto& v : input) v = dist(gen);
  std::vector<std::int64_t> list;
  std::vector<std::int32_t> order(input.size());
  for (auto _ : state) {
    list = input;
    hv::hvqsorti8(n, true, list, order);
    benchmark::DoNotOptimize(order.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_hvqsorti8_few_distinct)->Arg(100000);

void BM_object_dict_get(benchmark::State& state) {
  const bool prehashed = state.range(0) != 0;
  hv::dict_str_ss_info_type* d = nullptr;
  hv::dict_str_ss_info_type_init(d, 200, "ss_info");
  std::vector<hv::str> keys;
  std::vector<std::int64_t> hashes;
  for (int k = 0; k < 5000; ++k) {
    // The running number keeps keys distinct, while the set part repeats every 17: k = 20 gives
    // SUBSET_20:SET_3.
    keys.emplace_back("SUBSET_" + std::to_string(k) + ":SET_" + std::to_string(k % 17));
    hashes.push_back(hv::joaat_hash_str(keys.back()));
    auto* info = new hv::ss_info_type;
    hv::dict_str_ss_info_type_set(d, keys.back(), info, hashes.back());
    // Gives up the loop's own reference; the lookups below rely on the one held by the dictionary.
    hv::ss_info_type_release(info);
  }
  hv::ss_info_type* got = nullptr;
  std::size_t k = 0;
  for (auto _ : state) {
    if (prehashed) {
      // hashes[k] must belong to keys[k]; both vectors are filled in step above.
      hv::dict_str_ss_info_type_get(d, keys[k], got, hashes[k]);
    } else {
      hv::dict_str_ss_info_type_get(d, keys[k], got);
    }
    benchmark::DoNotOptimize(got);
    // Wraps from 4999 to 0, so every lookup asks for a stored key.
    k = (k + 1) % keys.size();
  }
  hv::ss_info_type_release(got);
  hv::dict_str_ss_info_type_release(d);
}
BENCHMARK(BM_object_dict_get)->Arg(0)->Arg(1);

}  // namespace
