// READ and WRITE of one coefficient of 100 million real values (four sets
// of 100 elements) through the coefficient reader `mgrdpcu` and writer
// `mgwcvva`, beside the plain Header Array read (`getv3hacess`) and write
// (`putv3haessnc`) of the same header with the same set and element
// information in the same run, the two taken in turns. Each benchmark
// prints vs_raw, the coefficient transfer's processor time over that of the
// plain one (at most 1.1 wanted), and peak_MB, the peak resident size
// during the coefficient transfer over the resident size before it, which
// holds the array (at most 64 wanted: no full-array temporary).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "core/state.h"
#include "core/textfield.h"
#include "har/metadata.h"
#include "har/v3_arrays.h"
#include "model/coef_read.h"
#include "model/coef_tables.h"
#include "model/coef_write.h"
#include "model/mgbas1.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"
#include "model/subset_map_store.h"
#include "sys/close.h"
#include "sys/open.h"
#include "sys/switches.h"
#include "sys/units.h"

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

std::string file_name(const char* tag) {
  return (std::filesystem::temp_directory_path() / (std::string("coef_values_bench_") + tag + ".har")).string();
}

std::string& errmes() {
  static std::string e(70, ' ');
  return e;
}

// The model: sets 1-4 of 100 elements, coefficient 1 over them.
void setup_model() {
  static bool done = false;
  if (done) return;
  done = true;
  std::string& e = errmes();
  hv::bench::plain_switches();
  std::int32_t u0 = 0;
  std::string d0(6, ' ');
  hv::hvuni2("begin", u0, d0, e);
  hv::hvbas1().writehav3char = 'y';
  hv::hvseha("on", e);
  hv::allst("p", 5, e);
  hv::allss("p", 1, e);
  hv::allel("p", 4 * kSide, e);
  hv::allssm("p", 1, e);
  hv::allcs(1, e);
  hv::Mqmgcom1& m = hv::mqmgcom1();
  std::int32_t el = 1;
  for (std::int32_t s = 0; s < 4; ++s) {
    const auto k = static_cast<std::size_t>(s);
    m.stnam[k] = hv::tf_fit("S" + std::to_string(s + 1), 12);
    m.sttp[k] = 'n';
    m.ssz[k] = kSide;
    m.stadd[k] = el;
    m.stelst[k] = 'k';
    m.stvodurar[k] = 'n';
    for (std::int32_t i = 1; i <= kSide; ++i)
      hv::dxinc3().stel[static_cast<std::size_t>(el++ - 1)] = hv::tf_fit("e" + std::to_string(i), 12);
  }
  m.numst = 4;
  m.numcs = 1;
  m.csnam[0] = hv::tf_fit("X", 12);
  m.cstp[0] = 'r';
  m.csnind[0] = 4;
  m.csstnp[0] = 1;
  m.csvodurar[0] = 'n';
  m.csiufm[0] = 'n';
  m.csisallocated[0] = true;
  m.csstn = {1, 2, 3, 4};
  for (std::int32_t k = 1; k <= 7; ++k) m.csdim[hv::at7(m.mmncs, 1, k)] = k <= 4 ? kSide : 1;
  values().resize(static_cast<std::size_t>(kValues));
  for (std::int64_t k = 0; k < kValues; ++k) values()[static_cast<std::size_t>(k)] = 1.0f + static_cast<float>(k % 1000);
  hv::model_callbacks().ssctp = [](std::int32_t, hv::Tpcsvcrpointers& rp, hv::Tpcsvcdpointers&,
                                   hv::Tpcsvcipointers&, std::string&) { rp.prvalues[3].data = values().data(); };
}

std::int32_t kUnit = 0;

void open_unit(const std::string& name, const char* status) {
  if (kUnit == 0) {
    std::string d("BENCH ");
    hv::hvuni2("new", kUnit, d, errmes());
  }
  bool ok = false;
  hv::opflpn(kUnit, name, status, "header", ok, errmes());
  if (!ok) std::abort();
}
void close_unit() { hv::clseq(kUnit, "keep", errmes()); }

std::array<std::int64_t, 15> dims() {
  std::array<std::int64_t, 15> d;
  d.fill(1);
  for (int k = 0; k < 4; ++k) d[static_cast<std::size_t>(k)] = kSide;
  return d;
}

void raw_write(const std::string& name) {
  const auto d = dims();
  std::array<std::int64_t, 15> ones;
  ones.fill(1);
  const std::array<std::int32_t, 15> none{};
  hv::tphasetandeltinfo info;
  hv::mghasecv("cs", 1, false, none, none, info, errmes());
  hv::putv3_args a;
  open_unit(name, "new");
  a.outunit = kUnit;
  a.header = "XXXX";
  a.numdims = 4;
  a.dimarray = d;
  a.writefromsingle = true;
  a.sizesinglearray = kValues;
  a.singlearr = hv::array_view<const float>(values().data(), kValues);
  a.writeassingle = true;
  a.stposarray = ones;
  a.hmtowritearray = d;
  a.writse = true;
  a.thishasetandeltinfo = &info;
  a.lname = "X";
  hv::putv3haessnc(a, errmes());
  close_unit();
}

void raw_read(const std::string& name) {
  const auto d = dims();
  std::array<std::int64_t, 15> ones;
  ones.fill(1);
  open_unit(name, "old");
  hv::getv3_args g;
  g.readunit = kUnit;
  g.header = "XXXX";
  g.dimarray = d;
  g.readintosingle = true;
  g.sizesinglearray = kValues;
  g.singlearr = hv::array_view<float>(values().data(), kValues);
  g.stposarray = ones;
  g.hmtoreadarray = d;
  std::string lname(1024, ' ');
  std::int32_t nd = 0;
  hv::tphasetandeltinfo se;
  hv::tphabasicinfo bi;
  hv::getv3hacess(g, lname, nd, se, bi, errmes());
  close_unit();
}

void coef_write(const std::string& name) {
  const std::array<std::int32_t, 15> none{};
  open_unit(name, "new");
  hv::mgwcvva("cs", 1, false, "har", kUnit, "XXXX", " ", false, "row", ",", false, hv::OutArrays{}, false, none, none,
              false, 0, errmes());
  close_unit();
}

void coef_read(const std::string& name) {
  open_unit(name, "old");
  std::string txoo;
  const std::array<std::int32_t, 7> sets = {1, 2, 3, 4, 0, 0, 0}, elts{};
  hv::mgrdpcu(kUnit, "h", "XXXX", "cs", 1, sets, elts, false, "wfnn", false, txoo, errmes());
  close_unit();
}

// Resident sizes of the process from /proc/self/status, in MB: "VmRSS:"
// now, "VmHWM:" the peak since the last reset.
double status_mb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::string k(key);
  while (std::getline(in, line))
    if (line.compare(0, k.size(), k) == 0) return std::stod(line.substr(k.size())) / 1024.0;
  return 0;
}
// Starts a new peak (VmHWM) at the present resident size.
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// One timed transfer: its processor time, and its peak resident size over
// the resident size before it (the array is resident already).
struct Measured {
  double secs = 0, over_mb = 0;
};
template <void (*F)(const std::string&)>
Measured measured(const std::string& name) {
  reset_peak();
  const double before = status_mb("VmRSS:");
  const double t0 = CpuNow();
  F(name);
  Measured m;
  m.secs = CpuNow() - t0;
  m.over_mb = status_mb("VmHWM:") - before;
  return m;
}

// The coefficient transfer and its plain peer in turns, so that both meet
// the same load of the machine; each side's fastest round is compared (a
// round is slowed by other work, never sped up). Counters: raw_ms and
// coef_ms (fastest rounds), vs_raw (at most 1.1 wanted), peak_MB (the
// coefficient transfer's largest peak over the resident array, at most 64
// wanted: no full-array temporary) and raw_peak_MB, the plain transfer's.
template <void (*Raw)(const std::string&), void (*Coef)(const std::string&)>
void in_turns(benchmark::State& state, const std::string& raw_file, const std::string& coef_file) {
  setup_model();
  double raw_best = 1e300, coef_best = 1e300, peak = 0, raw_peak = 0;
  for (auto _ : state) {
    const Measured r = measured<Raw>(raw_file);
    const Measured c = measured<Coef>(coef_file);
    raw_best = std::min(raw_best, r.secs);
    coef_best = std::min(coef_best, c.secs);
    raw_peak = std::max(raw_peak, r.over_mb);
    peak = std::max(peak, c.over_mb);
  }
  state.counters["raw_ms"] = raw_best * 1e3;
  state.counters["coef_ms"] = coef_best * 1e3;
  state.counters["vs_raw"] = coef_best / raw_best;
  state.counters["peak_MB"] = peak;
  state.counters["raw_peak_MB"] = raw_peak;
  state.SetBytesProcessed(state.iterations() * kValues * 4 * 2);
}

// Both writers write the same header with the same set and element
// information; both readers read the file the coefficient writer made.
void BM_Write(benchmark::State& state) { in_turns<raw_write, coef_write>(state, file_name("raw"), file_name("coef")); }
void BM_Read(benchmark::State& state) {
  in_turns<raw_read, coef_read>(state, file_name("coef"), file_name("coef"));
  std::filesystem::remove(file_name("raw"));
  std::filesystem::remove(file_name("coef"));
}

BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace

BENCHMARK_MAIN();
