// Speed of the subset check by elements and of reading a set mapping as
// names at model scale: a subset of 1,000,000 names in a set of 2,000,000
// (every other name, in other letter case), and a mapping of 1,000,000
// names into a codomain of 100,000 read from a Header Array header. Beside
// each, a plain loop doing the same work over a standard hash map of
// upper-cased names (for the mapping, after the same names are read from
// the same file). The plain loops run first; each of ours then prints
// vs_plain, the plain loop's processor time over ours in the same run (at
// least 0.5 wanted).
#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/bench_support.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "har/data_put.h"
#include "har/header_index.h"
#include "har/read_header.h"
#include "model/engine_counts.h"
#include "model/mapping_values.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/set_tables.h"
#include "model/subset_checks.h"
#include "model/subset_map_store.h"
#include "sys/switches.h"

namespace {

constexpr int kBig = 2'000'000, kSmall = 1'000'000, kCod = 100'000;
constexpr std::int32_t kUnit = 61;

enum Op { kSubset = 0, kMapping = 1 };

double CpuNow() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double& plain_time(int op) {
  static double t[2] = {0, 0};
  return t[op];
}

std::string numbered(char c, int k) { return std::string(1, c).append(std::to_string(k)); }

std::string file_name() {
  return (std::filesystem::temp_directory_path() / "subset_map_bench.har").string();
}

// Sets 1 BIG (e0 ..), 2 SMALL (E1, E3, ..: every other name of BIG in upper
// case), 3 DOM (reusing BIG's first names) and 4 COD (k0 ..); the mapping
// names on the file: element i of DOM maps to K(i mod kCod).
struct Model {
  std::vector<std::string> mapnames;
  std::vector<std::int32_t> values;
  Model() {
    hv::Mqmgcom1& m = hv::mqmgcom1();
    m.mmnst = m.numst = 4;
    m.stnam = {hv::tf_fit("BIG", 12), hv::tf_fit("SMALL", 12), hv::tf_fit("DOM", 12), hv::tf_fit("COD", 12)};
    m.ssz = {kBig, kSmall, kSmall, kCod};
    m.stadd = {1, kBig + 1, 1, kBig + kSmall + 1};
    m.sttp = {'n', 'n', 'n', 'n'};
    m.stelst = {'k', 'k', 'k', 'k'};
    hv::Dxinc3& el = hv::dxinc3();
    el.stel.reserve(kBig + kSmall + kCod);
    for (int k = 0; k < kBig; ++k) el.stel.push_back(hv::tf_fit(numbered('e', k), 12));
    for (int k = 0; k < kSmall; ++k) el.stel.push_back(hv::tf_fit(numbered('E', 2 * k + 1), 12));
    for (int k = 0; k < kCod; ++k) el.stel.push_back(hv::tf_fit(numbered('k', k), 12));
    el.mmel = static_cast<std::int32_t>(el.stel.size());
    hv::Dxinc6& d6 = hv::dxinc6();
    d6.ssmp.assign(kSmall, 0);
    d6.dssmp = d6.nssmp = kSmall;
    d6.held = true;
    // The READ: statement group 1 is READ 1 of coefficient 1 from file 1.
    m.numig = 1;
    m.igtp = {"rd"};
    m.igtbn = {1};
    m.rdcsn = {1};
    m.rdfln = {1};
    m.rdhd = {"MAPS"};
    m.numcs = 1;
    m.csnam = {hv::tf_fit("MAP", 12)};
    m.cstp = {'i'};
    m.csnind = {1};
    m.csmpdm = {3};
    m.csmpcd = {4};
    m.csisallocated = {true};
    values.assign(kSmall, 0);
    hv::model_callbacks().ssctp = [this](std::int32_t, hv::Tpcsvcrpointers&, hv::Tpcsvcdpointers&,
                                         hv::Tpcsvcipointers& ip, std::string&) {
      ip.pivalues[0].data = values.data();
    };
    for (int k = 0; k < kSmall; ++k) mapnames.push_back(hv::tf_fit(numbered('K', k % kCod), 12));
    std::string e(70, ' ');
    hv::bench::plain_switches();
    hv::hvseha("off", e);
    hv::bench::open_stream(kUnit, file_name(), hv::fio::Status::replace);
    hv::ensure_har_file_index(kUnit);
    hv::putcv(kUnit, "MAPS", mapnames, kSmall, 1, kSmall, 12, "Mapping names", e);
    hv::remove_har_file_index(kUnit);
    hv::fio::close(kUnit, hv::fio::Disposal::keep);
  }
};
Model& model() {
  static Model m;
  return m;
}

void open_mapping_file() {
  hv::bench::open_stream(kUnit, file_name(), hv::fio::Status::old);
  hv::create_har_file_index(kUnit);
}
void close_mapping_file() {
  hv::remove_har_file_index(kUnit);
  hv::fio::close(kUnit, hv::fio::Disposal::keep);
}

std::string key(const std::string& s) { return hv::upper_ascii(hv::tf_trim(s)); }

// ---- plain loops ------------------------------------------------------------

void plain_subset(std::vector<std::int64_t>& out) {
  const std::vector<std::string>& stel = hv::dxinc3().stel;
  std::unordered_map<std::string, std::int32_t> pos;
  pos.reserve(kBig);
  for (int k = 0; k < kBig; ++k) pos.emplace(key(stel[static_cast<std::size_t>(k)]), k + 1);
  for (int k = 0; k < kSmall; ++k) out[static_cast<std::size_t>(k)] = pos.at(key(stel[static_cast<std::size_t>(kBig + k)]));
}

void plain_mapping(std::vector<std::int32_t>& out) {
  const std::vector<std::string>& stel = hv::dxinc3().stel;
  std::vector<std::string> names(kSmall, std::string(12, ' '));
  std::string lname(70, ' '), e(70, ' ');
  std::int32_t ns = 0, chl = 0;
  open_mapping_file();
  hv::getcvn(kUnit, "MAPS", names, kSmall, 1, ns, chl, lname, e);
  close_mapping_file();
  std::unordered_map<std::string, std::int32_t> pos;
  pos.reserve(kCod);
  for (int k = 0; k < kCod; ++k) pos.emplace(key(stel[static_cast<std::size_t>(kBig + kSmall + k)]), k + 1);
  for (int k = 0; k < kSmall; ++k) out[static_cast<std::size_t>(k)] = pos.at(key(names[static_cast<std::size_t>(k)]));
}

void BM_PlainLoop(benchmark::State& state) {
  const int op = static_cast<int>(state.range(0));
  model();
  std::vector<std::int64_t> sub(kSmall);
  std::vector<std::int32_t> map(kSmall);
  double secs = 0;
  for (auto _ : state) {
    const double t0 = CpuNow();
    if (op == kSubset)
      plain_subset(sub);
    else
      plain_mapping(map);
    secs += CpuNow() - t0;
    benchmark::DoNotOptimize(sub.data());
    benchmark::DoNotOptimize(map.data());
  }
  plain_time(op) = secs / static_cast<double>(state.iterations());
}

// ---- ours ---------------------------------------------------------------------

void BM_SubsetByElements(benchmark::State& state) {
  model();
  std::string e(70, ' ');
  double secs = 0;
  for (auto _ : state) {
    const double t0 = CpuNow();
    hv::mgssel(2, 1, 0, e);
    secs += CpuNow() - t0;
  }
  if (hv::dxinc6().ssmp[kSmall - 1] != 2 * kSmall) state.SkipWithError("wrong subset map");
  if (plain_time(kSubset) > 0)
    state.counters["vs_plain"] = plain_time(kSubset) / (secs / static_cast<double>(state.iterations()));
}

void BM_MappingByNames(benchmark::State& state) {
  Model& m = model();
  std::string e(70, ' '), dft(4, ' ');
  const std::int32_t full[1] = {3}, over[1] = {3}, elt[1] = {0};
  double secs = 0;
  for (auto _ : state) {
    const double t0 = CpuNow();
    open_mapping_file();
    std::int32_t u = kUnit;
    hv::mgrmpe(1, u, full, over, elt, 0, false, dft, e);
    close_mapping_file();
    secs += CpuNow() - t0;
  }
  if (m.values[kSmall - 1] != (kSmall - 1) % kCod + 1) state.SkipWithError("wrong mapping values");
  if (plain_time(kMapping) > 0)
    state.counters["vs_plain"] = plain_time(kMapping) / (secs / static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK(BM_PlainLoop)->Arg(kSubset)->Arg(kMapping)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubsetByElements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MappingByNames)->Unit(benchmark::kMillisecond);
