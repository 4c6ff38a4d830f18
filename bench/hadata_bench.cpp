// Putting and then getting many small headers by name: 100,000 and 400,000
// integer headers of 4 values each written with `putiv` to a new Header
// Array file, then the file reopened (its header index built) and every
// header read back by name with `getivn`. Peer: a hand-written loop that
// writes the same kind of records (name, main and data record, each framed
// by its length) with stdio and reads every one back by name through a
// hash map of record positions. The run ends with the cost per header of
// both, the ratio of 400,000 to 100,000 headers (the target is at most
// 1.5) and the ratio to the peer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/bench_support.h"
#include "core/state.h"
#include "har/data_get.h"
#include "har/data_put.h"
#include "har/header_index.h"
#include "har/read_header.h"
#include "sys/fileio.h"
#include "sys/switches.h"

namespace {

// Both passes of the header benchmark use this one unit number, so a pass must drop its header
// index and close the unit before the next one opens it.
constexpr int kUnit = 91;
// The checks below rely on at least four values per header: they read out[3], and the expected sum
// 3 * n is (k + 3) - k added up over n headers.
constexpr int kValues = 4;

// Best time per header (ns) of each benchmark and count.
std::map<std::string, double>& best() {
  // Built on first use and kept until exit, so the figures noted by the benchmarks are still there
  // when main prints its summary.
  static std::map<std::string, double> b;
  return b;
}
void note(const std::string& what, std::int64_t n, double ns_total) {
  // The key has the form "hadata/100000"; main looks its figures up by exactly this text, so the
  // tags and counts must agree in both places.
  const std::string key = what + "/" + std::to_string(n);
  const double per = ns_total / static_cast<double>(n);
  auto it = best().find(key);
  if (it == best().end() || per < it->second) best()[key] = per;
}

std::string file_name(const char* tag) {
  return (std::filesystem::temp_directory_path() / (std::string("hadata_bench_") + tag + ".har")).string();
}

// Four-character names: "H" and three base-36 digits, then "I"..., enough
// for 400,000 distinct names.
std::vector<std::string> names(std::int64_t n) {
  // The index k is written as four base-36 digits, lowest digit last: 0 gives "0000" and 399,999
  // gives "8KN3". Names stay distinct up to 36^4 = 1,679,616; a larger n would repeat them.
  static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(n));
  for (std::int64_t k = 0; k < n; ++k) {
    std::string s(4, ' ');
    std::int64_t v = k;
    for (int p = 3; p >= 0; --p) {
      s[static_cast<std::size_t>(p)] = digits[v % 36];
      v /= 36;
    }
    out.push_back(s);
  }
  return out;
}

void BM_PutGetByName(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  const std::vector<std::string> hs = names(n);
  const std::string file = file_name("hadata");
  std::string errmes(70, ' ');
  hv::hvseha("off", errmes);
  hv::hvbas1().writehav3char = 'y';
  std::vector<std::int32_t> values(kValues);
  std::vector<std::int32_t> out(kValues);
  for (auto _ : state) {
    // The clock covers both passes, with the opening, the index building and the closing; making
    // the names and the value vectors stays outside.
    const auto t0 = std::chrono::steady_clock::now();
    hv::bench::open_stream(kUnit, file, hv::fio::Status::replace);
    hv::ensure_har_file_index(kUnit);
    for (std::int64_t k = 0; k < n; ++k) {
      // Header k holds k, k+1, k+2 and k+3, so its last value less its first is 3 whatever k is.
      for (int v = 0; v < kValues; ++v) values[static_cast<std::size_t>(v)] = static_cast<std::int32_t>(k + v);
      hv::putiv(kUnit, hs[static_cast<std::size_t>(k)], values, kValues, 1, kValues, 1, "small", errmes);
    }
    // The index of the writing pass goes before the unit is closed, so that the reading pass
    // starts from one created on the reopened file.
    hv::remove_har_file_index(kUnit);
    hv::fio::close(kUnit, hv::fio::Disposal::keep);
    hv::bench::open_stream(kUnit, file, hv::fio::Status::old);
    hv::create_har_file_index(kUnit);
    std::string lname(70, ' ');
    std::int64_t check = 0;
    for (std::int64_t k = 0; k < n; ++k) {
      std::int32_t nr = 0;
      std::int32_t nc = 0;
      hv::getivn(kUnit, hs[static_cast<std::size_t>(k)], out, kValues, 1, nr, nc, lname, errmes);
      check += out[3] - out[0];
    }
    hv::remove_har_file_index(kUnit);
    hv::fio::close(kUnit, hv::fio::Disposal::keep);
    const auto t1 = std::chrono::steady_clock::now();
    if (check != 3 * n) state.SkipWithError("values read back differ");
    note("hadata", n, std::chrono::duration<double, std::nano>(t1 - t0).count());
  }
  // One item is one header both put and got, not two operations.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * n);
  std::filesystem::remove(file);
}

// The peer: the same records written and read by hand.
void put_record(std::FILE* f, const std::string& payload) {
  // The length goes before and after the payload as four bytes each, so a 4-byte name takes 12
  // bytes in the file.
  const auto len = static_cast<std::uint32_t>(payload.size());
  std::fwrite(&len, 4, 1, f);
  std::fwrite(payload.data(), 1, payload.size(), f);
  std::fwrite(&len, 4, 1, f);
}
// Returns false on a short read or when the two lengths differ; the payload is to be used only
// after true. The string is resized to each record, so one buffer serves them all.
bool get_record(std::FILE* f, std::string& payload) {
  std::uint32_t len = 0;
  std::uint32_t tail = 0;
  if (std::fread(&len, 4, 1, f) != 1) return false;
  payload.resize(len);
  if (std::fread(payload.data(), 1, len, f) != len) return false;
  return std::fread(&tail, 4, 1, f) == 1 && tail == len;
}

void BM_HandWrittenLoop(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  const std::vector<std::string> hs = names(n);
  const std::string file = file_name("plain");
  std::string lname(70, ' ');
  // Five characters replace five, so the text keeps its 70 characters and the main record stays at
  // 10 + 70 + 12 = 92 bytes.
  lname.replace(0, 5, "small");
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    // The map is made and filled inside the timed part, as the other side pays for its index there
    // too.
    std::unordered_map<std::string, long> where;
    where.reserve(static_cast<std::size_t>(n));
    std::FILE* f = std::fopen(file.c_str(), "wb");
    std::string main_rec;
    std::string data_rec;
    for (std::int64_t k = 0; k < n; ++k) {
      const std::string& h = hs[static_cast<std::size_t>(k)];
      where.emplace(h, std::ftell(f));
      put_record(f, h);
      const std::int32_t dims[3] = {2, kValues, 1};
      main_rec = "    2IFULL" + lname;
      main_rec.append(reinterpret_cast<const char*>(dims), sizeof dims);
      put_record(f, main_rec);
      // Nine integers come before the values, which is why these start at rec[9]. The framed
      // records of one header take 12 + 100 + 64 = 176 bytes, so header k begins at byte 176 * k.
      std::int32_t rec[3 + 2 * 3 + kValues] = {1, kValues, 1, 1, kValues, 1, kValues, 1, 1};
      for (int v = 0; v < kValues; ++v) rec[9 + v] = static_cast<std::int32_t>(k + v);
      data_rec = "    ";
      data_rec.append(reinterpret_cast<const char*>(rec), sizeof rec);
      put_record(f, data_rec);
    }
    std::fclose(f);
    f = std::fopen(file.c_str(), "rb");
    std::string payload;
    std::int64_t check = 0;
    std::int32_t out[kValues];
    for (std::int64_t k = 0; k < n; ++k) {
      // The writing loop stored every name, so the lookup finds each one.
      const auto it = where.find(hs[static_cast<std::size_t>(k)]);
      std::fseek(f, it->second, SEEK_SET);
      bool ok = get_record(f, payload) && payload == it->first;
      // The main record is read only to get past it; the next call overwrites it, leaving the data
      // record in the payload.
      ok = ok && get_record(f, payload) && get_record(f, payload);
      if (!ok) state.SkipWithError("record read back differs");
      // The values follow 4 blanks and 9 integers of 4 bytes, thus at byte 40 of the 56-byte
      // payload.
      std::memcpy(out, payload.data() + 4 + 9 * 4, sizeof out);
      check += out[3] - out[0];
    }
    std::fclose(f);
    const auto t1 = std::chrono::steady_clock::now();
    if (check != 3 * n) state.SkipWithError("values read back differ");
    note("plain", n, std::chrono::duration<double, std::nano>(t1 - t0).count());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * n);
  std::filesystem::remove(file);
}

// Three iterations are run for each count, and note keeps the fastest of them.
BENCHMARK(BM_PutGetByName)->Arg(100'000)->Arg(400'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HandWrittenLoop)->Arg(100'000)->Arg(400'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // A benchmark left out by a filter has no entry and gives 0.0, which the printing below tests
  // for before it divides.
  auto get = [](const char* key) {
    const auto it = best().find(key);
    return it == best().end() ? 0.0 : it->second;
  };
  const double h1 = get("hadata/100000");
  const double h4 = get("hadata/400000");
  const double p1 = get("plain/100000");
  const double p4 = get("plain/400000");
  std::printf("\nPut then get by name, best time per header:\n");
  std::printf("  100,000 headers: %9.0f ns (hand-written loop %7.0f ns, ratio %.1f)\n", h1, p1, p1 > 0 ? h1 / p1 : 0.0);
  std::printf("  400,000 headers: %9.0f ns (hand-written loop %7.0f ns, ratio %.1f)\n", h4, p4, p4 > 0 ? h4 / p4 : 0.0);
  if (h1 > 0 && h4 > 0) {
    // The verdict uses the unrounded quotient: 1,000 ns and 1,400 ns give 1.40 and "met", while
    // 1.504 prints as 1.50 with "NOT met". The exit status is 0 in both cases.
    std::printf("  per header, 400,000 / 100,000 = %.2f (target at most 1.5): %s\n", h4 / h1,
                h4 / h1 <= 1.5 ? "met" : "NOT met");
  }
  return 0;
}
