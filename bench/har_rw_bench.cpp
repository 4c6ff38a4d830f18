// Throughput of writing and reading one real header of 100 million values
// through the Header Array layers, full (every value non-zero) and sparse
// (one value in ten non-zero), as a version-3 header and as a version-1 RL
// header; beside it a plain write and read of the same bytes, for scale.
// Bytes per second count the array's 4-byte values. The plain write and
// read run first; each header benchmark then prints vs_plain, its speed over
// that of the plain transfer in the same run, from processor time (at least 1 and 0.9 wanted for
// full headers).
#include <benchmark/benchmark.h>

#include <ctime>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "core/state.h"
#include "har/build_header.h"
#include "har/header_index.h"
#include "har/read_header.h"
#include "har/write_header.h"
#include "sys/fileio.h"

namespace {

using hv::str;

constexpr std::int64_t kValues = 100'000'000;

// Mean seconds of the plain write and read of this run.
struct PlainTimes {
  double write = 0, read = 0;
};
PlainTimes& plain() {
  static PlainTimes t;
  return t;
}

// Seconds of processor time of the process (user and system): on a shared
// machine steadier than the wall clock.
double CpuNow() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double seconds_since(double t0) { return CpuNow() - t0; }
constexpr int kUnit = 90;

const std::vector<float>& values(bool sparse) {
  static std::vector<float> full, thin;
  std::vector<float>& v = sparse ? thin : full;
  if (v.empty()) {
    v.resize(static_cast<std::size_t>(kValues));
    for (std::int64_t k = 0; k < kValues; ++k) {
      v[static_cast<std::size_t>(k)] = sparse ? (k % 10 == 3 ? static_cast<float>(k) : 0.0f) : 1.0f + k % 1000;
    }
  }
  return v;
}

std::string file_name(const char* tag) {
  return (std::filesystem::temp_directory_path() / (std::string("har_rw_bench_") + tag + ".har")).string();
}

// Dimensions of the header: one dimension as version 3, three as RL.
std::vector<std::int64_t> dims_of(bool v1) {
  return v1 ? std::vector<std::int64_t>{1000, 1000, 100} : std::vector<std::int64_t>{kValues};
}

void write_header(const std::string& name, bool sparse, bool v1) {
  hv::hvbas1().writehav3char = v1 ? 'y' : 'a';
  hv::hvbas1().writesparseha = true;
  hv::bench::open_stream(kUnit, name, hv::fio::Status::replace);
  hv::ensure_har_file_index(kUnit);
  std::vector<float>& v = const_cast<std::vector<float>&>(values(sparse));
  const std::vector<std::int64_t> dims = dims_of(v1);
  hv::data_args a;
  a.rdat = hv::array_view<float>(v);
  hv::set_header_data_obj(kUnit, str("BIG"), "r", a, nullptr, &dims);
  hv::write_header_to_file(kUnit, str("BIG"));
  hv::remove_har_file_index(kUnit);
  hv::fio::close(kUnit, hv::fio::Disposal::keep);
}

void read_header(const std::string& name, std::vector<float>& out, bool v1) {
  hv::bench::open_stream(kUnit, name, hv::fio::Status::old);
  hv::create_har_file_index(kUnit);
  const std::vector<std::int64_t> dims = dims_of(v1);
  hv::data_args a;
  a.rdat = hv::array_view<float>(out);
  hv::register_header_data_obj(kUnit, str("BIG"), a, nullptr, &dims);
  hv::read_header_data(kUnit, str("BIG"));
  hv::remove_har_file_index(kUnit);
  hv::fio::close(kUnit, hv::fio::Disposal::keep);
}

void BM_HeaderWrite(benchmark::State& state) {
  const bool sparse = state.range(0) != 0;
  const bool v1 = state.range(1) != 0;
  values(sparse);
  const std::string name = file_name("w");
  double secs = 0;
  for (auto _ : state) {
    const auto t0 = CpuNow();
    write_header(name, sparse, v1);
    secs += seconds_since(t0);
  }
  if (plain().write > 0) state.counters["vs_plain"] = plain().write / (secs / double(state.iterations()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kValues * 4);
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(name)) / 1e6;
  std::filesystem::remove(name);
}

void BM_HeaderRead(benchmark::State& state) {
  const bool sparse = state.range(0) != 0;
  const bool v1 = state.range(1) != 0;
  const std::string name = file_name("r");
  write_header(name, sparse, v1);
  std::vector<float> out(static_cast<std::size_t>(kValues));
  double secs = 0;
  for (auto _ : state) {
    const auto t0 = CpuNow();
    read_header(name, out, v1);
    secs += seconds_since(t0);
    benchmark::DoNotOptimize(out.data());
  }
  if (plain().read > 0) state.counters["vs_plain"] = plain().read / (secs / double(state.iterations()));
  if (out != values(sparse)) state.SkipWithError("values read back differ");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kValues * 4);
  std::filesystem::remove(name);
}

void BM_PlainWrite(benchmark::State& state) {
  const std::vector<float>& v = values(false);
  const std::string name = file_name("plain_w");
  double secs = 0;
  for (auto _ : state) {
    const auto t0 = CpuNow();
    std::FILE* f = std::fopen(name.c_str(), "wb");
    std::fwrite(v.data(), 4, v.size(), f);
    std::fclose(f);
    secs += seconds_since(t0);
  }
  plain().write = secs / double(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kValues * 4);
  std::filesystem::remove(name);
}

void BM_PlainRead(benchmark::State& state) {
  const std::vector<float>& v = values(false);
  const std::string name = file_name("plain_r");
  {
    std::FILE* f = std::fopen(name.c_str(), "wb");
    std::fwrite(v.data(), 4, v.size(), f);
    std::fclose(f);
  }
  std::vector<float> out(v.size());
  double secs = 0;
  for (auto _ : state) {
    const auto t0 = CpuNow();
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (std::fread(out.data(), 4, out.size(), f) != out.size()) state.SkipWithError("short read");
    std::fclose(f);
    secs += seconds_since(t0);
    benchmark::DoNotOptimize(out.data());
  }
  plain().read = secs / double(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kValues * 4);
  std::filesystem::remove(name);
}

// The plain transfers first, for the ratios. Arguments of the header
// benchmarks: sparse (0 full, 1 sparse), version 1 (0 version 3, 1 RL).
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_HeaderWrite)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"sparse", "v1"})->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_HeaderRead)->ArgsProduct({{0, 1}, {0, 1}})->ArgNames({"sparse", "v1"})->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
