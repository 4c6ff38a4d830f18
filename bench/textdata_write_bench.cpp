// Throughput of writing a 5,000 by 2,000 real array (40 MB in memory, about
// 160 MB of text) through the coefficient front end of text data files
// (`rwrictxss`) in row order (listing lines of four labelled numbers) and
// in spreadsheet order (one line per row). The peer is a loop that writes
// the same values with snprintf("%15.8E") into a buffered file, one row
// per line; each writer benchmark reports its time as a multiple of the
// peer's ("x_peer"). Bytes per second count the file written.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "core/state.h"
#include "har/text_write.h"
#include "sys/switches.h"
#include "sys/unit_io.h"

namespace {

constexpr std::int64_t kRows = 5000;
constexpr std::int64_t kCols = 2000;
constexpr int kUnit = 91;

std::string file_name(const char* what) {
  return (std::filesystem::temp_directory_path() / (std::string("textdata_write_bench_") + what + ".txt")).string();
}

const std::vector<float>& values() {
  static const std::vector<float> v = [] {
    std::vector<float> a(static_cast<std::size_t>(kRows * kCols));
    for (std::size_t k = 0; k < a.size(); ++k) a[k] = static_cast<float>((k * 7919 + 104729) % 1000000) / 1000.0f - 300.0f;
    return a;
  }();
  return v;
}

void write_rwrictxss(const std::string& name, const char* style) {
  if (!hv::unit_io::attach_file(kUnit, name)) std::abort();
  hv::bench::WholeMatrix m(kRows, kCols);
  std::vector<float> s = values();
  std::vector<double> d(1);
  std::vector<std::int32_t> i(1);
  std::vector<char> c(1);
  std::string opt = style, e(70, ' ');
  bool ok = false;
  const std::vector<std::string> names{std::string(12, ' ')};
  const std::vector<std::int64_t> elad{1}, sk{0}, mp{0}, io{0};
  const std::array<std::int32_t, 15> setno{}, nssmap{};
  const std::array<std::int64_t, 15> eltno{};
  hv::rwrictxss("w", kUnit, true, false, 2, m.dims, m.start, m.count, true, static_cast<std::int64_t>(s.size()), s,
                false, 1, d, false, 1, i, false, 1, c, 1, 1, 1, opt, ",", false, 0, nssmap, 1, sk, 1, mp, 1, io, false,
                false, "X", setno, eltno, 1, names, "n", elad, 12, 1, names, false, ok, false, " ", " ", e);
  hv::unit_io::detach(kUnit);
  if (!ok) std::abort();
}

// The peer: every value with snprintf("%15.8E"), one row per line.
void write_plain(const std::string& name) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (f == nullptr) std::abort();
  const std::vector<float>& v = values();
  char buf[32];
  for (std::int64_t r = 0; r < kRows; ++r) {
    for (std::int64_t c = 0; c < kCols; ++c) {
      const int n = std::snprintf(buf, sizeof buf, "%15.8E", static_cast<double>(v[static_cast<std::size_t>(r + c * kRows)]));
      std::fwrite(buf, 1, static_cast<std::size_t>(n), f);
      std::fputc(c + 1 < kCols ? ',' : '\n', f);
    }
  }
  std::fclose(f);
}

double peer_seconds = 0;

void BM_PlainSnprintf(benchmark::State& state) {
  const std::string name = file_name("peer");
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    write_plain(name);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  peer_seconds = total / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(name)));
}

void BM_Rwrictxss(benchmark::State& state) {
  const char* style = state.range(0) != 0 ? "sso" : "row";
  const std::string name = file_name(style);
  hv::bench::plain_switches();
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    write_rwrictxss(name, style);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(name)));
  state.SetLabel(style);
  if (peer_seconds > 0) state.counters["x_peer"] = total / static_cast<double>(state.iterations()) / peer_seconds;
}

BENCHMARK(BM_PlainSnprintf)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Rwrictxss)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

