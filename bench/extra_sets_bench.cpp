// Speed of the extra SET and SUBSET statements on large numbered ranges:
// the check of
//   xset C (c1 - c1000000) ;
//   xset D (c1 - c2000000) ;
//   xsubset C is subset of D ;
// against a plain loop in the same run doing the same work by hand: the
// 52-byte element records written and read back with stdio on a file of
// its own (each range written once and read once for its duplicate test,
// the subset reading the big set and the small one again), and the names
// put into and probed in a std::unordered_set (each range's names once,
// the big set's again, the small set's probed). It reports `ratio`, our
// time over the peer's (wanted: at most 3). The peer reaches each record by
// its number, as the element file is used; `ratio_seq` is the figure
// against the same loop reading and writing in file order, for reference.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_set>

#include "cmf/hvcm.h"
#include "core/state.h"
#include "core/textfield.h"
#include "extra/extra_check.h"
#include "model/engine_counts.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/mqunits.h"
#include "model/semantic_error.h"
#include "model/set_tables.h"
#include "model/setexp_stacks.h"
#include "model/statement_groups.h"
#include "sys/direct.h"
#include "sys/fileio.h"
#include "sys/switches.h"
#include "sys/units.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::int32_t kSmall = 1'000'000, kBig = 2'000'000;

double seconds_of(const auto& f) {
  const auto t0 = Clock::now();
  f();
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

std::filesystem::path scratch() {
  static const std::filesystem::path p = [] {
    std::filesystem::path d = std::filesystem::temp_directory_path() / "hv_extra_sets_bench";
    std::filesystem::create_directories(d);
    return d;
  }();
  return p;
}

// The run state and model tables of a model without sets, with its
// element scratch file, and the three statements in the store.
std::int32_t fresh_run(std::string& e) {
  hv::reset_stop_state();
  hv::hvrun().reset();
  for (int p : {1, 8, 9, 10, 11, 12, 15, 17, 19, 21, 23, 25}) hv::hvrun().pos(p) = 'n';
  std::int32_t u = 0;
  std::string d(6, ' ');
  hv::hvuni2("begin", u, d, e);
  hv::Hvbas1Variables& bas = hv::hvbas1();
  bas.envvaluetempknown = true;
  bas.envvaluetempasstring = hv::tf_fit(scratch().string(), 512);
  hv::reset_mqmgcom1();
  hv::reset_parser_state();
  hv::reset_mgbas1();
  hv::allig(1, e);
  hv::allst("p", 1, e);
  hv::mgantermssetexp(1, e);
  hv::mganumsetsingleton(1, e);
  hv::mgasetexparray(1, e);
  hv::mgasetsingletonarray(1, e);
  hv::mgasetexpstack(false, e);
  hv::allss("p", 1, e);
  hv::allrig(1, e);
  std::int32_t el2un = 0;
  std::string desc = "EL2UN";
  hv::hvuni2("new", el2un, desc, e);
  bool ok = false;
  hv::opdpfn(el2un, (scratch() / "elements.el2").string(), "new", "unformatted", 52, 0, 0, ok, e);
  if (!ok) std::abort();
  hv::dxinc1().tpstel = 0;
  hv::reset_hvcm();
  hv::Hvcm& cm = hv::hvcm();
  for (const std::string s : {"xset C (c1 - c1000000) ;", "xset D (c1 - c2000000) ;", "xsubset C is subset of D ;"}) {
    const auto first = static_cast<std::int32_t>(cm.cmch.size()) + 1;
    cm.cmch.insert(cm.cmch.end(), s.begin(), s.end());
    cm.cmst.push_back(first);
    cm.cmen.push_back(static_cast<std::int32_t>(cm.cmch.size()));
  }
  cm.ncm = 3;
  cm.mmcm = 3;
  cm.mmcmch = static_cast<std::int32_t>(cm.cmch.size());
  cm.store_held = true;
  return el2un;
}

// The peer: the records of both ranges written, read back for their
// duplicate tests and read again for the subset test, with the names
// hashed and probed.
std::size_t plain_loop(bool by_number) {
  const std::string path = (scratch() / "plain.el").string();
  std::FILE* f = std::fopen(path.c_str(), "w+b");
  if (f == nullptr) std::abort();
  char rec[52];
  long next = -1;
  bool writing = false;
  const auto name_of = [](std::int32_t k) { return "c" + std::to_string(k); };
  const auto put = [&](long at, std::int32_t k) {
    const std::string n = hv::tf_fit(name_of(k), 12) + hv::tf_fit(name_of(k), 40);
    // A seek between reading and writing, as stdio requires.
    if (by_number || at != next || !writing) std::fseek(f, at * 52, SEEK_SET);
    writing = true;
    next = at + 1;
    std::fwrite(n.data(), 1, 52, f);
  };
  const auto get = [&](long at) {
    if (by_number || at != next || writing) std::fseek(f, at * 52, SEEK_SET);
    writing = false;
    next = at + 1;
    if (std::fread(rec, 1, 52, f) != 52) std::abort();
    return std::string(rec, 12);
  };
  std::size_t found = 0;
  // Each range: written, read back, its names hashed for duplicates.
  long base = 0;
  for (const std::int32_t n : {kSmall, kBig}) {
    for (std::int32_t k = 1; k <= n; ++k) put(base + k - 1, k);
    std::unordered_set<std::string> names(static_cast<std::size_t>(n));
    for (std::int32_t k = 1; k <= n; ++k) found += names.insert(get(base + k - 1)).second ? 0 : 1;
    base += n;
  }
  // The subset: the big set hashed, the small set probed.
  std::unordered_set<std::string> big(static_cast<std::size_t>(kBig));
  for (std::int32_t k = 1; k <= kBig; ++k) big.insert(get(kSmall + k - 1));
  for (std::int32_t k = 1; k <= kSmall; ++k) found += big.count(get(k - 1));
  std::fclose(f);
  std::filesystem::remove(path);
  return found;
}

void BM_RangesAndTheirSubset(benchmark::State& state) {
  double ours = 0, peer = 0, peer_seq = 0;
  for (auto _ : state) {
    std::string e(70, ' ');
    const std::int32_t el2un = fresh_run(e);
    std::int32_t exsun = 0;
    bool exsop = false, exsuse = false;
    ours += seconds_of([&] { hv::mgpeac(exsun, exsop, exsuse, true, el2un, e); });
    const hv::Mqmgcom1& m = hv::mqmgcom1();
    if (m.numst != 2 || m.numss != 1 || m.stszub[0] != kSmall || m.stszub[1] != kBig) std::abort();
    hv::fio::close(exsun, hv::fio::Disposal::remove);
    hv::fio::close(el2un, hv::fio::Disposal::remove);
    std::size_t found = 0;
    peer += seconds_of([&] { found = plain_loop(true); });
    if (found != static_cast<std::size_t>(kSmall)) std::abort();
    peer_seq += seconds_of([&] { found = plain_loop(false); });
  }
  state.counters["ratio"] = ours / peer;
  state.counters["ratio_seq"] = ours / peer_seq;
  state.counters["ours_s"] = ours / static_cast<double>(state.iterations());
  state.counters["peer_s"] = peer / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RangesAndTheirSubset)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
