// Throughput of reading a 100 MB text data file through the text-array
// reader (`rwrictx`): a 5,000 by 2,000 real array in row order (lines of
// at most 500 characters) and the same array in spreadsheet order (one
// line per row). The peer is a hand-written loop that reads the same file
// line by line and converts each value with std::from_chars into the same
// places; each reader benchmark reports its time as a multiple of the
// peer's on the same file ("x_peer"). Bytes per second count the file.
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "core/state.h"
#include "har/text_read.h"
#include "sys/fileio.h"
#include "sys/switches.h"

namespace {

constexpr std::int64_t kRows = 5000;
constexpr std::int64_t kCols = 2000;
constexpr int kUnit = 90;

std::string file_name(bool sso) {
  return (std::filesystem::temp_directory_path() / (sso ? "textdata_bench_sso.txt" : "textdata_bench_row.txt"))
      .string();
}

// Value (i, j), 1-based, written with a fixed width of 10 characters.
double value_of(std::int64_t i, std::int64_t j) { return static_cast<double>((i * 7919 + j * 104729) % 1000000) / 1000.0; }

const std::string& make_file(bool sso) {
  static std::map<bool, std::string> made;
  auto it = made.find(sso);
  if (it != made.end()) return it->second;
  const std::string name = file_name(sso);
  if (made.empty()) {
    std::atexit([] {
      std::error_code ec;
      for (bool s : {false, true}) std::filesystem::remove(file_name(s), ec);
    });
  }
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (f == nullptr) std::abort();
  std::fprintf(f, "! A %lld by %lld real array\n%lld %lld real %s ;\n", static_cast<long long>(kRows),
               static_cast<long long>(kCols), static_cast<long long>(kRows), static_cast<long long>(kCols),
               sso ? "spreadsheet" : "row_order");
  std::string line;
  char buf[32];
  for (std::int64_t i = 1; i <= kRows; ++i) {
    line.clear();
    for (std::int64_t j = 1; j <= kCols; ++j) {
      const int n = std::snprintf(buf, sizeof buf, "%10.3f", value_of(i, j));
      if (!line.empty()) line += sso ? "," : " ";
      line.append(buf, static_cast<std::size_t>(n));
      // Row order: at most 44 values (484 characters) on a line.
      if (!sso && j % 44 == 0 && j < kCols) {
        line += '\n';
        std::fputs(line.c_str(), f);
        line.clear();
      }
    }
    line += '\n';
    std::fputs(line.c_str(), f);
  }
  std::fclose(f);
  return made.emplace(sso, name).first->second;
}

void read_rwrictx(const std::string& name, std::vector<float>& out) {
  hv::fio::OpenSpec s;
  s.unit = kUnit;
  s.name = name;
  s.status = hv::fio::Status::old;
  s.action = hv::fio::Action::read;
  if (hv::fio::open(s) != 0) std::abort();
  hv::bench::WholeMatrix m(kRows, kCols);
  std::vector<double> d(1);
  std::vector<std::int32_t> i(1);
  std::vector<char> c(1);
  std::string opt(3, ' '), e(70, ' ');
  bool ok = false;
  const std::vector<std::string> names{std::string(12, ' ')};
  const std::vector<std::int64_t> elad{1};
  const std::array<std::int32_t, 15> setno{};
  const std::array<std::int64_t, 15> eltno{};
  hv::rwrictx("r", kUnit, true, false, 2, false, m.dims, m.start, m.count, true, static_cast<std::int64_t>(out.size()),
              out, false, 1, d, false, 1, i, false, 1, c, 1, 1, 1, opt, "", false, 200, true, false, "X", setno, eltno,
              1, names, "n", elad, 12, 1, names, false, ok, false, " ", " ", e);
  hv::fio::close(kUnit, hv::fio::Disposal::keep);
  if (!ok) std::abort();
}

// The peer: line by line, std::from_chars, values placed row by row.
void read_plain(const std::string& name, std::vector<float>& out) {
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (f == nullptr) std::abort();
  std::vector<char> buf(1 << 16);
  std::string line;
  bool statement = false;
  std::int64_t k = 0;  // values read, row by row
  for (;;) {
    line.clear();
    for (;;) {  // one line of any length
      if (std::fgets(buf.data(), static_cast<int>(buf.size()), f) == nullptr) break;
      line += buf.data();
      if (!line.empty() && line.back() == '\n') break;
    }
    if (line.empty()) break;
    if (line[0] == '!') continue;
    if (!statement) {
      statement = true;
      continue;
    }
    const char* p = line.data();
    const char* end = p + line.size();
    while (p < end) {
      while (p < end && (*p == ' ' || *p == ',' || *p == '\n' || *p == '\r')) ++p;
      if (p >= end) break;
      float v = 0;
      const auto r = std::from_chars(p, end, v);
      if (r.ec != std::errc()) std::abort();
      p = r.ptr;
      const std::int64_t i = k / kCols, j = k % kCols;
      out[static_cast<std::size_t>(i + j * kRows)] = v;
      ++k;
    }
  }
  std::fclose(f);
  if (k != kRows * kCols) std::abort();
}

std::map<bool, double> peer_seconds;  // per iteration, by file

void BM_PlainFromChars(benchmark::State& state) {
  const bool sso = state.range(0) != 0;
  const std::string& name = make_file(sso);
  std::vector<float> out(static_cast<std::size_t>(kRows * kCols));
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    read_plain(name, out);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    benchmark::DoNotOptimize(out.data());
  }
  peer_seconds[sso] = total / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(name)));
}

void BM_Rwrictx(benchmark::State& state) {
  const bool sso = state.range(0) != 0;
  const std::string& name = make_file(sso);
  hv::bench::plain_switches();
  std::vector<float> out(static_cast<std::size_t>(kRows * kCols));
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    read_rwrictx(name, out);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    benchmark::DoNotOptimize(out.data());
  }
  // Spot checks of placement.
  if (out[0] != static_cast<float>(value_of(1, 1)) ||
      out[static_cast<std::size_t>(kRows * kCols - 1)] != static_cast<float>(value_of(kRows, kCols)) ||
      out[static_cast<std::size_t>(1 + 3 * kRows)] != static_cast<float>(value_of(2, 4))) {
    state.SkipWithError("values placed wrongly");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(name)));
  const double mine = total / static_cast<double>(state.iterations());
  if (peer_seconds.count(sso)) state.counters["x_peer"] = mine / peer_seconds[sso];
}

// Argument: 0 row order, 1 spreadsheet. The peer runs first on each file.
BENCHMARK(BM_PlainFromChars)->Arg(0)->Arg(1)->ArgName("sso")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Rwrictx)->Arg(0)->Arg(1)->ArgName("sso")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
