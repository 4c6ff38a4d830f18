// Component lists and choice characters, each beside its plain peer in the
// same run:
// - a list of 10 million entries (one variable of 20 million components,
//   every other one listed) written with `wrptr` and read back with `rptrd`
//   in the "4b" and "ha" forms, against fwrite and fread of the same
//   number of bytes as the list file;
// - `ssltc` writing 100 million choice characters of a selection whose
//   variables are wholly in or out, against memset of as many bytes, and
//   `ssctl` reading them back, against memchr over as many bytes.
// The counters give the times and the ratios. Files lie in /dev/shm when it
// exists.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "har/har_hooks.h"
#include "har/header_index.h"
#include "har/hvishafile.h"
#include "har/read_header.h"
#include "sim/choice_chars.h"
#include "sim/component_lists.h"
#include "sys/fileio.h"
#include "sys/switches.h"
#include "sys/units.h"

namespace {

// Runs each library path and its plain counterpart inside the same iteration, sums their
// wall-clock times separately, and publishes means per iteration and quotients of the sums. The
// list benchmark writes a file, closes it and reopens it on the same unit to read, while the
// choice benchmark hands the characters made by `ssltc` straight to `ssctl`. The list contents are
// checked once, after the loop.
constexpr std::int32_t kEntries = 10'000'000;
constexpr std::int32_t kColumns = 100'000'000;

std::string file_name(const char* tag) {
  const std::filesystem::path shm = "/dev/shm";
  const std::filesystem::path dir = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
  return (dir / (std::string("component_lists_bench_") + tag)).string();
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::int32_t registry_unit() {
  std::int32_t u = 0;
  std::string d = "BENCH ";
  std::string e(70, ' ');
  hv::hvuni2("new", u, d, e);
  return u;
}

// A nonzero result from the open ends the process, so callers need no check of their own and no
// time is ever taken on a file that did not open.
void open_sequential(std::int32_t unit, const std::string& name, hv::fio::Status status) {
  hv::fio::OpenSpec s;
  s.unit = unit;
  s.name = name;
  s.status = status;
  s.access = hv::fio::Access::sequential;
  s.form = hv::fio::Form::unformatted;
  if (hv::fio::open(s) != 0) std::abort();
}

// One form: 0 "4b", 1 "ha".
void BM_ListFile(benchmark::State& state) {
  const bool ha = state.range(0) == 1;
  hv::bench::plain_switches();
  const std::int32_t unit = registry_unit();
  std::string e(70, ' ');
  hv::hvseha("off", e);
  hv::sethvishafile(unit, ha, e);
  const std::vector<std::int32_t> vectle = {2 * kEntries};
  const std::vector<std::int32_t> numcom = {kEntries};
  std::vector<std::int32_t> list(static_cast<std::size_t>(kEntries));
  // Lists the odd components 1, 3, 5 and so on. The last, for k = 9,999,999, is 19,999,999, which
  // stays inside the variable's 20,000,000 components.
  for (std::int32_t k = 0; k < kEntries; ++k) list[static_cast<std::size_t>(k)] = 2 * k + 1;
  std::vector<std::int32_t> back(list.size());
  std::vector<std::int32_t> backnum(1);
  const std::string name = file_name(ha ? "list.har" : "list.4b");
  const std::string plain = file_name("plain.bin");
  double lw = 0, lr = 0, pw = 0, pr = 0;
  std::int32_t totlis = 0;
  for (auto _ : state) {
    // The timed span takes in the open, the index work and the close as well as the transfer, just
    // as the peer's span takes in fopen and fclose.
    auto t0 = std::chrono::steady_clock::now();
    if (ha) {
      hv::bench::open_stream(unit, name, hv::fio::Status::replace);
      hv::ensure_har_file_index(unit);
    } else {
      open_sequential(unit, name, hv::fio::Status::replace);
    }
    hv::wrptr(unit, "OREX", ha ? "ha" : "4b", "bench list", 1, 1, numcom, kEntries, kEntries, list, e);
    // The index is dropped while the unit is still open, so the read below, which uses the same
    // unit number, builds its own.
    if (ha) hv::remove_har_file_index(unit);
    hv::fio::close(unit, hv::fio::Disposal::keep);
    lw += seconds_since(t0);

    t0 = std::chrono::steady_clock::now();
    if (ha) {
      hv::bench::open_stream(unit, name, hv::fio::Status::old);
      hv::create_har_file_index(unit);
    } else {
      open_sequential(unit, name, hv::fio::Status::old);
    }
    hv::rptrd(unit, "OREX", true, ha ? "ha" : "4b", 1, vectle, backnum, totlis, kEntries, "MMLIST", back, e);
    if (ha) hv::remove_har_file_index(unit);
    hv::fio::close(unit, hv::fio::Disposal::keep);
    lr += seconds_since(t0);
    benchmark::DoNotOptimize(back.data());

    // The peer moves as many bytes as the list file really occupies, including whatever the form
    // adds to the entries. Filling raw before the clock starts keeps the cost of first touching
    // its memory out of the write time.
    const auto bytes = static_cast<std::size_t>(std::filesystem::file_size(name));
    std::vector<char> raw(bytes, '\1');
    t0 = std::chrono::steady_clock::now();
    std::FILE* f = std::fopen(plain.c_str(), "wb");
    std::fwrite(raw.data(), 1, raw.size(), f);
    std::fclose(f);
    pw += seconds_since(t0);
    t0 = std::chrono::steady_clock::now();
    f = std::fopen(plain.c_str(), "rb");
    // SkipWithError marks the run as failed but does not leave the loop body, so the close and the
    // timing below still happen.
    if (std::fread(raw.data(), 1, raw.size(), f) != raw.size()) state.SkipWithError("short read");
    std::fclose(f);
    pr += seconds_since(t0);
    benchmark::DoNotOptimize(raw.data());
  }
  if (back != list || totlis != kEntries || backnum[0] != kEntries) state.SkipWithError("list read back differs");
  const double n = static_cast<double>(state.iterations());
  state.counters["list_write_s"] = lw / n;
  state.counters["plain_write_s"] = pw / n;
  // Both sums cover the same iterations, so the count cancels and the totals can be divided
  // directly.
  state.counters["write_ratio"] = lw / pw;
  state.counters["list_read_s"] = lr / n;
  state.counters["plain_read_s"] = pr / n;
  state.counters["read_ratio"] = lr / pr;
  std::filesystem::remove(name);
  std::filesystem::remove(plain);
}
BENCHMARK(BM_ListFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ChoiceCharacters(benchmark::State& state) {
  // 1 million variables of 100 components, every third one wholly chosen.
  constexpr std::int32_t kVars = kColumns / 100;
  // 1,000,000 variables of 100 components make exactly kColumns characters. Keep that product
  // equal if either figure changes, since chlst holds one character for each column.
  const std::vector<std::int32_t> ncomp(static_cast<std::size_t>(kVars), 100);
  std::vector<std::int32_t> scomp(static_cast<std::size_t>(kVars), 0);
  // Picks indices 0, 3, 6 up to 999,999, which is 333,334 variables or 33,333,400 chosen columns.
  for (std::size_t i = 0; i < scomp.size(); i += 3) scomp[i] = 100;
  const std::vector<std::int32_t> list(1, 0);
  std::vector<std::int32_t> slist(1, 0);
  std::vector<char> chlst(static_cast<std::size_t>(kColumns));
  std::vector<char> peer(static_cast<std::size_t>(kColumns));
  std::string e(70, ' ');
  double sw = 0, sr = 0, pw = 0, pr = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    hv::ssltc('y', 'n', scomp, list, ncomp, kColumns, kVars, 1, kColumns, 1, chlst, e);
    sw += seconds_since(t0);
    benchmark::DoNotOptimize(chlst.data());

    t0 = std::chrono::steady_clock::now();
    std::int32_t tslist = 0;
    // scomp is passed here as well as to ssltc, so any counts that ssctl stores in it become the
    // selection of the next iteration.
    hv::ssctl('y', kColumns, 1, chlst, kVars, ncomp, kVars, 0, scomp, 1, "MMLIST", 0, slist, tslist, e);
    sr += seconds_since(t0);

    t0 = std::chrono::steady_clock::now();
    std::memset(peer.data(), 'n', peer.size());
    pw += seconds_since(t0);
    benchmark::DoNotOptimize(peer.data());
    t0 = std::chrono::steady_clock::now();
    // The memset left only 'n' in peer, so the search for 'y' finds nothing and must pass over all
    // 100,000,000 bytes. A single 'y' would end it early and shrink the time that ssctl is
    // measured against.
    const void* hit = std::memchr(peer.data(), 'y', peer.size());
    pr += seconds_since(t0);
    benchmark::DoNotOptimize(hit);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ssltc_s"] = sw / n;
  state.counters["memset_s"] = pw / n;
  state.counters["ssltc_ratio"] = sw / pw;
  state.counters["ssctl_s"] = sr / n;
  state.counters["memchr_s"] = pr / n;
  state.counters["ssctl_ratio"] = sr / pr;
}
BENCHMARK(BM_ChoiceCharacters)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
