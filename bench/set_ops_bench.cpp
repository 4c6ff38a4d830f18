// Speed of the set-expression evaluator and of product element names at
// model scale: the union, intersection and relative complement of two sets
// of 1,000,000 names (half of them shared, in other letter case), and the
// names of a 1000 x 1000 product. Beside each, a plain loop doing the same
// work: a standard hash set of upper-cased names with the result's short and
// long names collected in vectors, and string joins for the product. The
// plain loops run first; each of ours then prints vs_plain, the plain
// loop's processor time over ours in the same run (at least 0.5 wanted).
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/state.h"
#include "core/textfield.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/product_names.h"
#include "model/set_tables.h"
#include "model/setexp_eval.h"
#include "model/setexp_stacks.h"

namespace {

constexpr int kNames = 1'000'000;
constexpr int kSide = 1000;

enum Op { kUnion = 0, kIntersect = 1, kSubtract = 2, kProduct = 3 };

double CpuNow() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Mean seconds of each plain loop of this run.
double& plain_time(int op) {
  static double t[4] = {0, 0, 0, 0};
  return t[op];
}

std::string numbered(char c, int k) { return std::string(1, c).append(std::to_string(k)); }

// The two operands: A = a0 .. a999999, B = A500000 .. A1499999; long names
// describe each element.
struct Operands {
  std::vector<std::string> a, b, along, blong;
  Operands() {
    for (int k = 0; k < kNames; ++k) {
      a.push_back(hv::tf_fit(numbered('a', k), 12));
      along.push_back(hv::tf_fit("Element " + numbered('a', k) + " of the first set", 40));
      b.push_back(hv::tf_fit(numbered('A', k + kNames / 2), 12));
      blong.push_back(hv::tf_fit("Element " + numbered('A', k + kNames / 2) + " of the second set", 40));
    }
  }
};
const Operands& operands() {
  static const Operands o;
  return o;
}

// Sets 1 (A) and 2 (B) of known elements, and sets 3, 4 and 5 defined as
// A union B, A intersect B and A \ B.
void load_tables() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  const Operands& o = operands();
  hv::Mqmgcom1& m = hv::mqmgcom1();
  m.mmnst = m.numst = 5;
  m.stnam = {"A           ", "B           ", "U           ", "I           ", "S           "};
  m.ssz = {kNames, kNames, -1, -1, -1};
  m.stszub = m.ssz;
  m.stadd = {1, kNames + 1, -1, -1, -1};
  hv::Dxinc3& el = hv::dxinc3();
  el.stel = o.a;
  el.stel.insert(el.stel.end(), o.b.begin(), o.b.end());
  el.longstel = o.along;
  el.longstel.insert(el.longstel.end(), o.blong.begin(), o.blong.end());
  hv::Mgbas1& b = hv::mgbas1();
  b.ntermssetexp = {0, 0, 3, 3, 3};
  b.numsetsingleton = {0, 0, 0, 0, 0};
  b.setexparray = {1, -3, 2, 1, -4, 2, 1, -7, 2};
  b.setsingletonarray = {std::string(12, ' ')};
  b.dimntermssetexp = b.dimnumsetsingleton = 5;
  b.dimsetexparray = 9;
  b.dimsetsingletonarray = 1;
  b.ntermssetexp_held = b.numsetsingleton_held = b.setexparray_held = b.setsingletonarray_held = true;
  std::string e(70, ' ');
  hv::mgasetexpstack(false, e);
}

// ---- plain loops ------------------------------------------------------------

struct Named {
  std::vector<std::string> shorts, longs;
};

void plain_op(int op, Named& out) {
  const Operands& o = operands();
  out.shorts.clear();
  out.longs.clear();
  std::unordered_set<std::string> hashed;
  const std::vector<std::string>& into = op == kUnion ? o.a : o.b;
  hashed.reserve(into.size());
  for (const std::string& s : into) hashed.insert(hv::upper_ascii(s));
  if (op == kUnion) {
    out.shorts = o.a;
    out.longs = o.along;
    for (std::size_t k = 0; k < o.b.size(); ++k) {
      if (hashed.count(hv::upper_ascii(o.b[k])) != 0) continue;
      out.shorts.push_back(o.b[k]);
      out.longs.push_back(o.blong[k]);
    }
    return;
  }
  for (std::size_t k = 0; k < o.a.size(); ++k) {
    const bool found = hashed.count(hv::upper_ascii(o.a[k])) != 0;
    if (found != (op == kIntersect)) continue;
    out.shorts.push_back(o.a[k]);
    out.longs.push_back(o.along[k]);
  }
}

struct ProductSets {
  std::vector<std::string> first, second;
  ProductSets() {
    for (int k = 1; k <= kSide; ++k) {
      first.push_back(hv::tf_fit(numbered('c', k), 12));
      second.push_back(hv::tf_fit(numbered('r', k), 12));
    }
  }
};
const ProductSets& product_sets() {
  static const ProductSets p;
  return p;
}

void plain_product(Named& out) {
  const ProductSets& p = product_sets();
  out.shorts.clear();
  out.longs.clear();
  out.shorts.reserve(kSide * kSide);
  out.longs.reserve(kSide * kSide);
  for (const std::string& b : p.second) {
    const std::string_view bt = hv::tf_trim(b);
    for (const std::string& a : p.first) {
      const std::string_view at = hv::tf_trim(a);
      out.shorts.push_back(std::string(at).append("_").append(bt));
      out.longs.push_back(std::string(at).append(".").append(bt));
    }
  }
}

void BM_PlainLoop(benchmark::State& state) {
  const int op = static_cast<int>(state.range(0));
  operands();
  Named out;
  double secs = 0;
  for (auto _ : state) {
    const double t0 = CpuNow();
    if (op == kProduct) {
      plain_product(out);
    } else {
      plain_op(op, out);
    }
    secs += CpuNow() - t0;
    benchmark::DoNotOptimize(out.shorts.data());
  }
  plain_time(op) = secs / static_cast<double>(state.iterations());
  state.counters["result"] = static_cast<double>(out.shorts.size());
}

// ---- ours -------------------------------------------------------------------

void BM_SetExpression(benchmark::State& state) {
  const int op = static_cast<int>(state.range(0));
  load_tables();
  const std::int32_t setno = 3 + op;
  std::string et(20, ' '), e(70, ' ');
  bool ok = false;
  std::int32_t size = 0, start = 0;
  // One evaluation first: the stacks grow to their working size once a run.
  hv::mgstexp("mg", setno, 0, true, false, 0, hv::MqStatementContext{}, ok, et, size, start, e);
  double secs = 0;
  for (auto _ : state) {
    const double t0 = CpuNow();
    hv::mgstexp("mg", setno, 0, true, false, 0, hv::MqStatementContext{}, ok, et, size, start, e);
    secs += CpuNow() - t0;
    benchmark::DoNotOptimize(start);
  }
  const std::int32_t want = op == kUnion ? kNames * 3 / 2 : kNames / 2;
  if (!ok || size != want) state.SkipWithError("wrong result size");
  if (plain_time(op) > 0) state.counters["vs_plain"] = plain_time(op) / (secs / static_cast<double>(state.iterations()));
  state.counters["result"] = size;
}

void BM_ProductNames(benchmark::State& state) {
  const ProductSets& p = product_sets();
  hv::Dxinc3& el = hv::dxinc3();
  const std::size_t total = 2 * kSide + static_cast<std::size_t>(kSide) * kSide;
  el.stel.assign(total, std::string(12, ' '));
  el.longstel.assign(total, std::string(40, ' '));
  std::copy(p.first.begin(), p.first.end(), el.stel.begin());
  std::copy(p.second.begin(), p.second.end(), el.stel.begin() + kSide);
  std::string e(70, ' '), b1(12, ' '), b2(12, ' '), o1(12, ' '), o2(12, ' ');
  std::int64_t n1 = 0, n2 = 0;
  std::int32_t probset = 0;
  bool ok = false;
  double secs = 0;
  for (auto _ : state) {
    const double t0 = CpuNow();
    hv::mgelpr(0, static_cast<std::int64_t>(total), el.stel, "COM", "REG", "PROD", 1, 1 + kSide, 1 + 2 * kSide,
               kSide, kSide, ok, b1, b2, n1, n2, probset, o1, o2, e);
    secs += CpuNow() - t0;
    benchmark::DoNotOptimize(el.stel.data());
  }
  if (!ok || hv::tf_trim(el.stel.back()) != "c1000_r1000" || hv::tf_trim(el.longstel.back()) != "c1000.r1000")
    state.SkipWithError("wrong product names");
  if (plain_time(kProduct) > 0)
    state.counters["vs_plain"] = plain_time(kProduct) / (secs / static_cast<double>(state.iterations()));
}

// Plain loops first, so that ours can print the ratio.
BENCHMARK(BM_PlainLoop)->ArgName("op")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetExpression)->ArgName("op")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProductNames)->Unit(benchmark::kMillisecond);

}  // namespace
