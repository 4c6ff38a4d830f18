// READ and WRITE of one coefficient of 100 million real values (four sets
// of 100 elements) through the coefficient reader `mgrdpcu` and writer
// `mgwcvva`, beside the plain Header Array read (`getv3hacess`) and write
// (`putv3haessnc`) of the same header with the same set and element
// information in the same run. Each coefficient benchmark prints vs_raw,
// its processor time over that of the plain transfer (at most 1.1 wanted),
// and peak_MB, the peak resident size of the process over the array's own
// size (at most 64 wanted: no full-array temporary).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <filesystem>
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

double peak_mb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

std::vector<float>& values() {
  static std::vector<float> v;
  return v;
}

struct Raw {
  double write = 0, read = 0;
};
Raw& raw() {
  static Raw r;
  return r;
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

template <void (*F)(const std::string&)>
double timed(const std::string& name, benchmark::State& state) {
  double secs = 0;
  for (auto _ : state) {
    const double t0 = CpuNow();
    F(name);
    secs += CpuNow() - t0;
  }
  return secs / static_cast<double>(state.iterations());
}

void BM_RawWrite(benchmark::State& state) {
  setup_model();
  raw().write = timed<raw_write>(file_name("raw"), state);
  state.SetBytesProcessed(state.iterations() * kValues * 4);
}
void BM_RawRead(benchmark::State& state) {
  setup_model();
  raw().read = timed<raw_read>(file_name("raw"), state);
  state.SetBytesProcessed(state.iterations() * kValues * 4);
}
void BM_CoefWrite(benchmark::State& state) {
  setup_model();
  const double s = timed<coef_write>(file_name("coef"), state);
  if (raw().write > 0) state.counters["vs_raw"] = s / raw().write;
  state.counters["peak_MB"] = peak_mb() - static_cast<double>(kValues) * 4 / (1024.0 * 1024.0);
  state.SetBytesProcessed(state.iterations() * kValues * 4);
}
void BM_CoefRead(benchmark::State& state) {
  setup_model();
  const double s = timed<coef_read>(file_name("coef"), state);
  if (raw().read > 0) state.counters["vs_raw"] = s / raw().read;
  state.counters["peak_MB"] = peak_mb() - static_cast<double>(kValues) * 4 / (1024.0 * 1024.0);
  state.SetBytesProcessed(state.iterations() * kValues * 4);
  std::filesystem::remove(file_name("raw"));
  std::filesystem::remove(file_name("coef"));
}

BENCHMARK(BM_RawWrite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CoefWrite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CoefRead)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
