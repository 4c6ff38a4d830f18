// Speed of the array-position routines and the set-mapping checks, each
// beside its plain peer timed in the same run; every benchmark reports
// `ratio`, our time over the peer's (the wanted bound in brackets):
//  - Formula20/<values>: IRIO4D(m2(i),m1(i),m4(j),m3(j)) = X(i,j) over 10^7
//    and 10^8 values, the positions from the multipliers and partial bases
//    against a hand loop with precomputed strides (1.1);
//  - Formula19: IRIO4D = 0 over all positions against memset (1.1);
//  - RangeOnto: `mgchmr` on an ONTO mapping of 10^7 elements onto 10^5
//    against one pass over its values (3);
//  - LhsCollisions: `mgchfmlhsmap` on X(M(i),i), M of 10^7 elements onto
//    10^5, against the same count of keys in a std::unordered_map (2).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/textfield.h"
#include "har/array_pos.h"
#include "model/coef_tables.h"
#include "model/engine_counts.h"
#include "model/formula_tables.h"
#include "model/lhs_map_collisions.h"
#include "model/map_checks.h"
#include "model/mapping_range_checks.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"
#include "model/statement_groups.h"
#include "model/subset_map_cache.h"

namespace {

using Clock = std::chrono::steady_clock;
using hv::Mqmgcom1;

double seconds_of(const auto& f) {
  const auto t0 = Clock::now();
  f();
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// IRIO4D over (IND, SRC, DST, COM); i over SRCIND (SRC x IND), j over
// COMDST (COM x DST); the projections m1..m4. DST grows with the count of
// values.
constexpr std::int64_t kInd = 100, kSrc = 10, kCom = 100, kNi = kSrc * kInd;

struct Formula20 {
  std::int64_t dst, nj, total;
  std::vector<std::int64_t> m1, m2, m3, m4;
  std::vector<float> x, irio;
  explicit Formula20(std::int64_t values)
      : dst(std::max<std::int64_t>(values / (kNi * kCom), 1)), nj(kCom * dst), total(kNi * nj), m1(kNi), m2(kNi),
        m3(static_cast<std::size_t>(nj)), m4(m3.size()), x(static_cast<std::size_t>(total)), irio(x.size()) {
    for (std::int64_t i = 0; i < kNi; ++i) m1[i] = 1 + i % kSrc, m2[i] = 1 + i / kSrc;
    for (std::int64_t j = 0; j < nj; ++j) m3[j] = 1 + j % kCom, m4[j] = 1 + j / kCom;
    for (std::size_t k = 0; k < x.size(); ++k) x[k] = static_cast<float>(k % 1000);
  }
  // The multipliers of IRIO4D's dimensions.
  std::array<std::int64_t, 15> multipliers(std::string& e) const {
    std::array<std::int64_t, 15> dims, mult;
    dims.fill(1);
    dims[0] = kInd, dims[1] = kSrc, dims[2] = dst, dims[3] = kCom;
    hv::hvcmultarr(4, dims, mult, e);
    return mult;
  }
};

Formula20& formula20(std::int64_t values) {
  static std::map<std::int64_t, std::unique_ptr<Formula20>> made;
  auto& f = made[values];
  if (!f) f = std::make_unique<Formula20>(values);
  return *f;
}

void BM_Formula20(benchmark::State& state) {
  Formula20& f = formula20(state.range(0));
  std::string e(70, ' ');
  double ours = 0, peer = 0;
  for (auto _ : state) {
    peer += seconds_of([&] {
      const std::int64_t s2 = kInd, s3 = kInd * kSrc, s4 = kInd * kSrc * f.dst;
      for (std::int64_t j = 0; j < f.nj; ++j) {
        const std::int64_t bj = (f.m4[j] - 1) * s3 + (f.m3[j] - 1) * s4;
        const float* xj = f.x.data() + j * kNi;
        for (std::int64_t i = 0; i < kNi; ++i) f.irio[bj + (f.m2[i] - 1) + (f.m1[i] - 1) * s2] = xj[i];
      }
    });
    benchmark::DoNotOptimize(f.irio.data());
    ours += seconds_of([&] {
      const std::array<std::int64_t, 15> mult = f.multipliers(e);
      std::array<std::int64_t, 15> apos;
      apos.fill(1);
      std::array<std::int64_t, 16> base{};
      // The first two dimensions follow i alone: their partial base plus
      // the first index, once per i for the whole loop over j.
      std::vector<std::int64_t> ipos(static_cast<std::size_t>(kNi));
      for (std::int64_t i = 0; i < kNi; ++i) {
        apos[1] = f.m1[i];
        hv::hvcbpbase(2, 4, apos, mult, base);
        ipos[i] = base[1] + f.m2[i] - 1;
      }
      for (std::int64_t j = 0; j < f.nj; ++j) {
        apos[3] = f.m3[j];
        apos[2] = f.m4[j];
        hv::hvcbpbase(4, 4, apos, mult, base);
        hv::hvcbpbase(3, 4, apos, mult, base);
        float* const out = f.irio.data() + base[2];
        const float* xj = f.x.data() + j * kNi;
        for (std::int64_t i = 0; i < kNi; ++i) out[ipos[i]] = xj[i];
      }
    });
    benchmark::DoNotOptimize(f.irio.data());
  }
  state.counters["ratio"] = ours / peer;
}
BENCHMARK(BM_Formula20)->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(10'000'000)->Arg(100'000'000);

void BM_Formula19(benchmark::State& state) {
  Formula20& f = formula20(10'000'000);
  std::string e(70, ' ');
  double ours = 0, peer = 0;
  const auto plain = [&] { std::memset(f.irio.data(), 0, f.irio.size() * sizeof(float)); };
  const auto formula = [&] {
    const std::array<std::int64_t, 15> mult = f.multipliers(e);
    // All four loops run over whole sets, so the positions they visit
    // follow one another from the first: one run of mult(4) x size(4)
    // values from partial base 0.
    std::array<std::int64_t, 15> apos;
    apos.fill(1);
    std::array<std::int64_t, 16> base{};
    hv::hvcbpbase(4, 4, apos, mult, base);
    std::fill_n(f.irio.data() + base[3], mult[3] * kCom, 0.0f);
  };
  // Two fills of the same memory: each goes first every other time.
  bool ours_first = false;
  for (auto _ : state) {
    if (ours_first) ours += seconds_of(formula);
    peer += seconds_of(plain);
    benchmark::DoNotOptimize(f.irio.data());
    if (!ours_first) ours += seconds_of(formula);
    benchmark::DoNotOptimize(f.irio.data());
    ours_first = !ours_first;
  }
  state.counters["ratio"] = ours / peer;
}
BENCHMARK(BM_Formula19)->Unit(benchmark::kMillisecond)->Iterations(50);

// Model tables of one mapping M (coefficient 1) from DOM (set 1) onto COD
// (set 2), and a formula (statement 1) with left-hand side X(M(i), i).
std::vector<std::int32_t> g_values;

void mapping_tables(std::int32_t ndom, std::int32_t ncod) {
  std::string e(70, ' ');
  hv::reset_mqmgcom1();
  hv::allst("p", 4, e);
  hv::allss("p", 2, e);
  hv::allig(4, e);
  hv::allcs(4, e);
  hv::allfm(2, e);
  Mqmgcom1& m = hv::mqmgcom1();
  m.numst = 2;
  m.ssz[0] = ndom, m.ssz[1] = ncod;
  m.stelst[0] = m.stelst[1] = 'u';
  m.sttp[0] = m.sttp[1] = 'n';
  for (int k = 0; k < 2; ++k) m.stnam[k] = hv::tf_fit(k == 0 ? "DOM" : "COD", 12);
  m.numcs = 2;
  m.csnam[0] = hv::tf_fit("M", 12);
  m.csnam[1] = hv::tf_fit("X", 12);
  m.csmpdm[0] = 1, m.csmpcd[0] = 2, m.csmptp[0] = "o ", m.cstp[0] = 'i', m.csnind[0] = 1;
  m.csisallocated[0] = true;
  m.csnind[1] = 2;
  if (m.csstn.size() < 4) m.csstn.resize(4);
  m.csstnp[1] = 1, m.csstn[0] = 2, m.csstn[1] = 1;
  m.numig = 1;
  m.igtp[0] = "fm", m.igtbn[0] = 1, m.igvodurar[0] = 'n';
  m.fmlhsmapinfo = {1, 1, 1, 2, 1, 1, 0, 1, 0, 2, 0, 1, 0, 1};
  m.fmsizelhsmapinfo[0] = static_cast<std::int32_t>(m.fmlhsmapinfo.size());
  hv::dxinc5().innam = {hv::tf_fit("i", 12)};
  g_values.resize(static_cast<std::size_t>(ndom));
  std::mt19937 rng(7);
  for (std::int32_t i = 0; i < ndom; ++i) g_values[i] = i < ncod ? i + 1 : 1 + static_cast<std::int32_t>(rng() % ncod);
  hv::model_callbacks().ssctp = [](std::int32_t, hv::Tpcsvcrpointers&, hv::Tpcsvcdpointers&,
                                   hv::Tpcsvcipointers& ip, std::string&) { ip.pivalues[0].data = g_values.data(); };
}

void BM_RangeOnto(benchmark::State& state) {
  constexpr std::int32_t kDom = 10'000'000, kCodN = 100'000;
  mapping_tables(kDom, kCodN);
  std::string e(70, ' ');
  double ours = 0, peer = 0;
  for (auto _ : state) {
    std::int64_t bad = 0;
    peer += seconds_of([&] {
      for (std::int32_t v : g_values) bad += (v < 1) | (v > kCodN);
    });
    benchmark::DoNotOptimize(bad);
    hv::reset_map_checks();
    ours += seconds_of([&] { hv::mgchmr(1, 1, e); });
  }
  state.counters["ratio"] = ours / peer;
}
BENCHMARK(BM_RangeOnto)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LhsCollisions(benchmark::State& state) {
  constexpr std::int32_t kDom = 10'000'000, kCodN = 100'000;
  mapping_tables(kDom, kCodN);
  std::string e(70, ' ');
  double ours = 0, peer = 0;
  for (auto _ : state) {
    std::size_t n = 0;
    peer += seconds_of([&] {
      std::unordered_map<std::uint64_t, std::int32_t> count(2 * static_cast<std::size_t>(kDom));
      for (std::int32_t i = 0; i < kDom; ++i)
        ++count[(static_cast<std::uint64_t>(g_values[i]) << 32) | static_cast<std::uint32_t>(i + 1)];
      n = count.size();
    });
    benchmark::DoNotOptimize(n);
    hv::reset_map_checks();
    hv::reset_ss_info();
    ours += seconds_of([&] { hv::mgchfmlhsmap(1, e); });
  }
  state.counters["ratio"] = ours / peer;
}
BENCHMARK(BM_LhsCollisions)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
