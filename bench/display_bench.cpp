// Throughput of the Display writer (`mgdsp`) on a 100 x 100 x 100 real
// coefficient (10^6 values, 100 submatrices in column blocks of a 132-wide
// page, with pages, headings and identical-row checks). The peer is a loop
// that writes the same values in the same field (12 characters with 6
// decimals and a blank), eight to a line as the page holds them, into a
// buffered file; the Display benchmark reports its time as a multiple of
// the peer's ("x_peer").
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "run/display_file.h"
#include "sys/unit_io.h"

namespace {

constexpr std::int64_t kSide = 100;
constexpr int kUnit = 92;
constexpr int kPerLine = 8;

std::string file_name(const char* what) {
  return (std::filesystem::temp_directory_path() / (std::string("display_bench_") + what + ".txt")).string();
}

const std::vector<float>& values() {
  static const std::vector<float> v = [] {
    std::vector<float> a(static_cast<std::size_t>(kSide * kSide * kSide));
    for (std::size_t k = 0; k < a.size(); ++k) a[k] = static_cast<float>((k * 7919 + 104729) % 100000) / 7.0f;
    return a;
  }();
  return v;
}

void write_display(const std::string& name) {
  if (!hv::unit_io::attach_file(kUnit, name)) std::abort();
  std::array<std::int64_t, 15> dims, starts;
  dims.fill(1);
  starts.fill(1);
  dims[0] = dims[1] = dims[2] = kSide;
  hv::DisplayArray a;
  a.adim = 3;
  a.dimarray = dims;
  a.stposarray = starts;
  a.hmtowritearray = dims;
  a.usesingle = true;
  a.single = values();
  const std::vector<std::string> stnm = {"REG", "COM", "SRC"};
  const std::vector<std::int64_t> elad = {1, 1, 1};
  const std::vector<std::string> stel = {std::string(12, ' ')};
  const hv::DisplayNames names{3, stnm, "uuu", elad, 1, stel};
  const std::array<std::int32_t, 15> sets = {1, 2, 3};
  const std::array<std::int64_t, 15> elts{};
  const std::vector<std::string> label = {std::string(80, ' ')};
  hv::Mgdsp s;
  std::string e(70, ' ');
  hv::mgdsp("mg", kUnit, "BIG", a, sets, sets, elts, names, 1, label, s.dspanp, s.dspoim, s.d1drow, s.dspcpn, s.dspcln,
            s.dsppw, s.dsppl, s.dspdec, e);
  hv::unit_io::detach(kUnit);
}

// The peer: every value with snprintf("%12.6f "), eight to a line.
void write_plain(const std::string& name) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (f == nullptr) std::abort();
  const std::vector<float>& v = values();
  char buf[64];
  for (std::size_t k = 0; k < v.size(); ++k) {
    const int n = std::snprintf(buf, sizeof buf, "%12.6f ", static_cast<double>(v[k]));
    std::fwrite(buf, 1, static_cast<std::size_t>(n), f);
    if (k % kPerLine == kPerLine - 1) std::fputc('\n', f);
  }
  std::fclose(f);
}

double peer_seconds = 0;

void BM_PlainFields(benchmark::State& state) {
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

void BM_Display(benchmark::State& state) {
  const std::string name = file_name("display");
  hv::bench::plain_switches();
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    write_display(name);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(name)));
  if (peer_seconds > 0) state.counters["x_peer"] = total / static_cast<double>(state.iterations()) / peer_seconds;
}

BENCHMARK(BM_PlainFields)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Display)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
