// The averages of the AVC file for one real coefficient of 100 million
// values (10000 x 10000), read from an SLC and a UDC file and written with
// its set and element information; beside it, in the same run, its peer:
// the plain Header Array reads of both inputs into one array and the write
// of the first half to a new file. The peer runs first; the AVC benchmark
// prints vs_peer, its processor time over the peer's (at most 1.2 wanted).
#include <benchmark/benchmark.h>

#include <array>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "core/state.h"
#include "core/textfield.h"
#include "har/header_transfer.h"
#include "har/v3_arrays.h"
#include "model/coef_tables.h"
#include "model/engine_stores.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"
#include "model/subset_map_store.h"
#include "run/avc_file.h"
#include "sys/close.h"
#include "sys/open.h"
#include "sys/switches.h"
#include "sys/units.h"

namespace {

constexpr std::int32_t kSide = 10000;
// The count is held in 64 bits because it is later multiplied: 100 million values x 4 bytes x 3
// transfers x 3 iterations is 3.6e9, beyond a 32-bit integer.
constexpr std::int64_t kValues = std::int64_t{kSide} * kSide;

// Processor time of the whole process, all threads together; time spent blocked on the disk is not
// counted. Only the difference of two readings is meaningful.
double CpuNow() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::string file_name(const char* tag) {
  return (std::filesystem::temp_directory_path() / (std::string("avc_bench_") + tag)).string();
}

// Takes a unit number from `hvuni2`, then connects the file to it. The caller owns the returned
// unit and has to end it, or each iteration would hold on to another one.
std::int32_t open_unit(const std::string& name, const char* status) {
  std::int32_t u = 0;
  std::string d = "BENCH ", e(70, ' ');
  hv::hvuni2("new", u, d, e);
  bool ok = false;
  hv::opflpn(u, name, status, "header", ok, e);
  if (!ok) std::abort();
  return u;
}

void close_unit(std::int32_t u) {
  std::string e(70, ' ');
  hv::clnwhf(u, "keep", e);
  hv::hvunit("end", u, e);
}

// The array routines take 15 extents, so the unused ones are 1 and the product stays at 100
// million. Built on first use and then shared.
const std::array<std::int64_t, 15>& dims() {
  static const std::array<std::int64_t, 15> d = [] {
    std::array<std::int64_t, 15> x;
    x.fill(1);
    x[0] = kSide;
    x[1] = kSide;
    return x;
  }();
  return d;
}

// Writes one full matrix under header "0001". `v` must point to at least `kValues` floats; a
// longer array is fine, and only its first `kValues` are written.
void put(std::int32_t u, const float* v) {
  std::array<std::int64_t, 15> ones;
  ones.fill(1);
  hv::putv3_args p;
  p.outunit = u;
  p.header = "0001";
  p.numdims = 2;
  p.dimarray = dims();
  p.writefromsingle = true;
  p.sizesinglearray = kValues;
  p.singlearr = hv::array_view<const float>(std::span<const float>(v, static_cast<std::size_t>(kValues)));
  p.writeassingle = true;
  p.stposarray = ones;
  p.hmtowritearray = dims();
  p.lname = "values";
  std::string e(70, ' ');
  hv::putv3haenossnc(p, e);
}

// Reads one full matrix into `w` from the 1-based position `start`. `w` must hold `start` +
// `kValues` - 1 values: with `start` 100,000,001 the last one lands at 200,000,000, the end of the
// peer's array.
void get(std::int32_t u, std::vector<float>& w, std::int64_t start) {
  std::array<std::int64_t, 15> ones;
  ones.fill(1);
  hv::getv3_args g;
  g.readunit = u;
  g.header = "0001";
  g.dimarray = dims();
  g.readintosingle = true;
  g.sizesinglearray = static_cast<std::int64_t>(w.size());
  g.singlearr = hv::array_view<float>(std::span<float>(w));
  g.singlearrstpos = start;
  g.stposarray = ones;
  g.hmtoreadarray = dims();
  std::string lname(70, ' '), e(70, ' ');
  std::int32_t nd = 0;
  hv::tphasetandeltinfo se;
  hv::tphabasicinfo basic;
  hv::getv3hace(g, lname, nd, se, basic, e);
}

// The model tables: two sets of 10000 named elements, one real coefficient
// over both; the SLC and UDC files hold its values.
void set_up() {
  // Both benchmarks call this, so whichever runs first builds the tables and input files and the
  // other reuses them.
  static bool done = false;
  if (done) return;
  done = true;
  hv::bench::plain_switches();
  std::string e(70, ' ');
  hv::hvseha("off", e);
  hv::reset_mqmgcom1();
  hv::reset_set_neighbours();
  hv::reset_mgbas1();
  hv::reset_subset_map_store();
  hv::allst("p", 4, e);
  hv::allss("p", 2, e);
  hv::allel("p", 2 * kSide + 1, e);
  hv::allssm("p", 1, e);
  hv::allcs(2, e);
  hv::Mqmgcom1& m = hv::mqmgcom1();
  m.csstn.assign(4, 0);
  for (std::int32_t s = 0; s < 2; ++s) {
    m.stnam[static_cast<std::size_t>(s)] = hv::tf_fit(s == 0 ? "ROW" : "COL", 12);
    m.sttp[static_cast<std::size_t>(s)] = 'n';
    m.ssz[static_cast<std::size_t>(s)] = kSide;
    // Start positions count from 1 in the shared element list: ROW begins at 1 and COL at 10001,
    // matching the zero-based slots 0 and 10000 filled below.
    m.stadd[static_cast<std::size_t>(s)] = 1 + s * kSide;
    m.stelst[static_cast<std::size_t>(s)] = 'k';
    m.stvodurar[static_cast<std::size_t>(s)] = 'n';
    for (std::int32_t k = 0; k < kSide; ++k)
      hv::dxinc3().stel[static_cast<std::size_t>(s * kSide + k)] =
          hv::tf_fit((s == 0 ? "r" : "c") + std::to_string(k + 1), 12);
  }
  m.numst = 2;
  m.numcs = 1;
  m.csnam[0] = hv::tf_fit("BIG", 12);
  m.cstp[0] = 'r';
  m.csnind[0] = 2;
  // The sets of BIG are listed in `csstn` from position 1, two entries long: set 1 (ROW), then set
  // 2 (COL).
  m.csstnp[0] = 1;
  m.csstn[0] = 1;
  m.csstn[1] = 2;
  m.csvodurar[0] = 'n';
  m.cscalc[0] = 'y';
  m.csow[0] = false;
  for (std::int32_t k = 1; k <= 7; ++k) m.csdim[hv::at7(m.mmncs, 1, k)] = k <= 2 ? kSide : 1;

  std::vector<float> v(static_cast<std::size_t>(kValues));
  // Values cycle through 1 to 1000, and tripled for the second file they reach 3000; all are whole
  // numbers a float holds exactly.
  for (std::int64_t k = 0; k < kValues; ++k) v[static_cast<std::size_t>(k)] = 1.0f + static_cast<float>(k % 1000);
  std::int32_t u = open_unit(file_name("in.slc"), "new");
  put(u, v.data());
  close_unit(u);
  // Tripled in place, which avoids a second 400 MB array.
  for (float& x : v) x *= 3.0f;
  u = open_unit(file_name("in.udc"), "new");
  put(u, v.data());
  close_unit(u);
}

// Mean processor seconds of one peer iteration, passed from the peer to the AVC benchmark. Zero
// means the peer has not run.
double& peer_seconds() {
  static double s = 0;
  return s;
}

void BM_PeerReadsAndWrite(benchmark::State& state) {
  set_up();
  double secs = 0;
  for (auto _ : state) {
    const double t0 = CpuNow();
    // Allocating and zeroing these 800 MB falls inside the timed part, so it counts towards the
    // peer's time.
    std::vector<float> w(static_cast<std::size_t>(2 * kValues));
    const std::int32_t a = open_unit(file_name("in.slc"), "old");
    const std::int32_t b = open_unit(file_name("in.udc"), "old");
    get(a, w, 1);
    get(b, w, kValues + 1);
    close_unit(a);
    close_unit(b);
    const std::int32_t o = open_unit(file_name("peer.har"), "new");
    put(o, w.data());
    close_unit(o);
    secs += CpuNow() - t0;
    benchmark::DoNotOptimize(w.data());
  }
  peer_seconds() = secs / static_cast<double>(state.iterations());
  // Two reads and one write of 4-byte values, 1.2 GB per iteration.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kValues * 4 * 3);
  std::filesystem::remove(file_name("peer.har"));
}

void BM_AvcAverages(benchmark::State& state) {
  set_up();
  double secs = 0;
  for (auto _ : state) {
    const double t0 = CpuNow();
    hv::MgwavcArgs a;
    // The inputs are passed as blank-padded names, whereas the output is passed as a unit already
    // opened here.
    a.slcfil = hv::tf_fit(file_name("in.slc"), 512);
    a.udcfil = hv::tf_fit(file_name("in.udc"), 512);
    a.avcun = open_unit(file_name("out.avc"), "new");
    a.numucs = 1;
    std::string e(70, ' ');
    hv::mgwavc(a, e);
    std::int32_t u = a.avcun;
    hv::hvunit("end", u, e);
    secs += CpuNow() - t0;
  }
  // Left out when a filter has skipped the peer, which also avoids dividing by zero. For example,
  // 3.6 s over 3 iterations against a peer mean of 1.0 s gives 1.2.
  if (peer_seconds() > 0) state.counters["vs_peer"] = secs / static_cast<double>(state.iterations()) / peer_seconds();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kValues * 4 * 3);
  std::filesystem::remove(file_name("out.avc"));
}

// Benchmarks run in the order registered, so this line must stay ahead of the next for the ratio
// to appear. The fixed count avoids trial runs to find one.
BENCHMARK(BM_PeerReadsAndWrite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AvcAverages)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
