// Record chains and the header search on older sequential files, each
// beside its plain peer in the same run:
// - 100 million 4-byte integers written with `wr1i1` and read back with
//   `rd1i1` (records of 7997 values), against a plain fwrite and fread of
//   the same 400 MB; the counters give the times and the ratios;
// - `rhmdv2` looking on a 1 GB "4b" file for a header that is not there
//   (it reads the file's records twice: from the start to the end, then
//   once more after the rewind), against `cat` of the file to /dev/null,
//   the file being in the page cache for both.
// The files lie in /dev/shm when it exists, so that the write-back of dirty
// pages to a disk shared with other work does not swamp the comparison.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "har/record_chains.h"
#include "har/sequential_headers.h"
#include "sys/fileio.h"

namespace {

constexpr std::int32_t kValues = 100'000'000;
constexpr int kUnit = 91;

std::string file_name(const char* tag) {
  const std::filesystem::path shm = "/dev/shm";
  const std::filesystem::path dir = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
  return (dir / (std::string("chains_bench_") + tag)).string();
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void open_sequential(const std::string& name, hv::fio::Status status) {
  hv::fio::OpenSpec s;
  s.unit = kUnit;
  s.name = name;
  s.status = status;
  s.access = hv::fio::Access::sequential;
  s.form = hv::fio::Form::unformatted;
  if (hv::fio::open(s) != 0) std::abort();
}

void BM_IntegerChains(benchmark::State& state) {
  std::vector<std::int32_t> v(static_cast<std::size_t>(kValues));
  for (std::int32_t k = 0; k < kValues; ++k) v[static_cast<std::size_t>(k)] = k * 7 - 3;
  std::vector<std::int32_t> back(v.size());
  const std::string chain = file_name("chain.bin");
  const std::string plain = file_name("plain.bin");
  std::string e(70, ' ');
  double cw = 0, cr = 0, pw = 0, pr = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    open_sequential(chain, hv::fio::Status::replace);
    hv::wr1i1(kUnit, kValues, v, 1, kValues, 8000, e);
    hv::fio::close(kUnit, hv::fio::Disposal::keep);
    cw += seconds_since(t0);

    t0 = std::chrono::steady_clock::now();
    open_sequential(chain, hv::fio::Status::old);
    std::int32_t total = 0;
    hv::rd1i1(kUnit, kValues, back, 1, total, e);
    hv::fio::close(kUnit, hv::fio::Disposal::keep);
    cr += seconds_since(t0);
    benchmark::DoNotOptimize(back.data());

    t0 = std::chrono::steady_clock::now();
    std::FILE* f = std::fopen(plain.c_str(), "wb");
    std::fwrite(v.data(), 4, v.size(), f);
    std::fclose(f);
    pw += seconds_since(t0);

    t0 = std::chrono::steady_clock::now();
    f = std::fopen(plain.c_str(), "rb");
    if (std::fread(back.data(), 4, back.size(), f) != back.size()) state.SkipWithError("short read");
    std::fclose(f);
    pr += seconds_since(t0);
    benchmark::DoNotOptimize(back.data());
  }
  open_sequential(chain, hv::fio::Status::old);
  std::int32_t total = 0;
  hv::rd1i1(kUnit, kValues, back, 1, total, e);
  hv::fio::close(kUnit, hv::fio::Disposal::keep);
  if (back != v || total != kValues) state.SkipWithError("values read back differ");
  const double n = static_cast<double>(state.iterations());
  state.counters["chain_write_s"] = cw / n;
  state.counters["plain_write_s"] = pw / n;
  state.counters["write_ratio"] = cw / pw;
  state.counters["chain_read_s"] = cr / n;
  state.counters["plain_read_s"] = pr / n;
  state.counters["read_ratio"] = cr / pr;
  state.counters["both_ratio"] = (cw + cr) / (pw + pr);
  std::filesystem::remove(chain);
  std::filesystem::remove(plain);
}

// A "4b" file of about 1 GB: 1000 headers, each a name record and 32 data
// records of 7997 values (4 blanks, records left, number of values, values).
void write_4b_file(const std::string& name) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  auto put32 = [&](std::int32_t x) { std::fwrite(&x, 4, 1, f); };
  std::vector<char> body(7997 * 4, '\1');
  for (int h = 0; h < 1000; ++h) {
    char nm[5];
    std::snprintf(nm, sizeof nm, "H%03d", h);
    put32(4);
    std::fwrite(nm, 1, 4, f);
    put32(4);
    for (int r = 32; r >= 1; --r) {
      const std::int32_t len = 12 + static_cast<std::int32_t>(body.size());
      put32(len);
      std::fwrite("    ", 1, 4, f);
      put32(r);
      put32(32 * 7997);
      std::fwrite(body.data(), 1, body.size(), f);
      put32(len);
    }
  }
  std::fclose(f);
}

void BM_MissingHeaderSearch(benchmark::State& state) {
  const std::string name = file_name("old.4b");
  write_4b_file(name);
  const std::string cat = "cat '" + name + "' > /dev/null";
  if (std::system(cat.c_str()) != 0) state.SkipWithError("cat failed");  // into the page cache
  std::string e(70, ' ');
  double search = 0, peer = 0;
  for (auto _ : state) {
    open_sequential(name, hv::fio::Status::old);
    auto t0 = std::chrono::steady_clock::now();
    bool found = true;
    std::int32_t ndata = 0;
    hv::rhmdv2(kUnit, "4b", "ZZZZ", false, found, ndata, e);
    search += seconds_since(t0);
    hv::fio::close(kUnit, hv::fio::Disposal::keep);
    if (found || ndata != -1) state.SkipWithError("header found");

    t0 = std::chrono::steady_clock::now();
    if (std::system(cat.c_str()) != 0) state.SkipWithError("cat failed");
    peer += seconds_since(t0);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(name)) / 1e6;
  state.counters["rhmdv2_s"] = search / n;
  state.counters["cat_s"] = peer / n;
  state.counters["ratio"] = search / peer;
  std::filesystem::remove(name);
}

BENCHMARK(BM_IntegerChains)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MissingHeaderSearch)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
