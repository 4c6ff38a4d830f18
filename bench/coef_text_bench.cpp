// Column-order text of one real coefficient of 10 million components (sets
// of 1,000 and 10,000 named elements) through `mgwctxa`, beside its peer in
// the same run: a plain loop over the flat array that builds the same
// lines with the same number formatter and the element names, written
// through the same unit layer. Both write to /dev/null, so the figures are
// the writers' own work; before timing, a smaller write by both goes to
// files that must be equal. The writer's benchmark prints x_peer, its time
// over the peer's (at most 1.5 wanted).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "core/format.h"
#include "core/textfield.h"
#include "model/coef_tables.h"
#include "model/col_order_text.h"
#include "model/mgbas1.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"
#include "model/subset_map_store.h"
#include "sys/unit_io.h"

namespace {

constexpr std::int32_t kRows = 1000;
constexpr std::int32_t kCols = 10000;
constexpr std::int32_t kUnit = 92;

std::vector<float>& values() {
  static std::vector<float> v;
  return v;
}

std::string name_of(char prefix, std::int32_t k) {
  std::string n = std::to_string(k);
  return std::string(1, prefix) + std::string(5 - n.size(), '0') + n;
}

// Sets 1 A (rows elements) and 2 B (cols elements), coefficient 1 X on
// (A, B) held in `values()`.
void make_tables(std::int32_t rows, std::int32_t cols) {
  std::string e(70, ' ');
  hv::bench::plain_switches();
  hv::reset_mqmgcom1();
  hv::reset_set_neighbours();
  hv::reset_mgbas1();
  hv::reset_subset_map_store();
  hv::allst("p", 2, e);
  hv::allss("p", 1, e);
  hv::allel("p", rows + cols, e);
  hv::allcs(1, e);
  hv::Mqmgcom1& m = hv::mqmgcom1();
  m.numst = 2;
  const std::int32_t sizes[2] = {rows, cols};
  std::int32_t next = 1;
  for (std::size_t s = 0; s < 2; ++s) {
    m.stnam[s] = hv::tf_fit(s == 0 ? "A" : "B", 12);
    m.sttp[s] = 'n';
    m.ssz[s] = sizes[s];
    m.stadd[s] = next;
    m.stelst[s] = 'k';
    m.stvodurar[s] = 'n';
    for (std::int32_t k = 1; k <= sizes[s]; ++k)
      hv::dxinc3().stel[static_cast<std::size_t>(next++ - 1)] = hv::tf_fit(name_of(s == 0 ? 'a' : 'b', k), 12);
  }
  m.numcs = 1;
  m.csnam[0] = hv::tf_fit("X", 12);
  m.cstp[0] = 'r';
  m.csnind[0] = 2;
  m.csstnp[0] = 1;
  m.csvodurar[0] = 'n';
  m.csisallocated[0] = true;
  m.csstn.assign(2, 0);
  m.csstn[0] = 1;
  m.csstn[1] = 2;
  std::vector<float>& v = values();
  v.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
  for (std::size_t k = 0; k < v.size(); ++k) v[k] = static_cast<float>((k * 7919 + 104729) % 1000000) / 1000.0f - 300.0f;
  hv::model_callbacks().ssctp = [](std::int32_t, hv::Tpcsvcrpointers& rp, hv::Tpcsvcdpointers&,
                                   hv::Tpcsvcipointers&, std::string&) { rp.prvalues[1].data = values().data(); };
}

void write_mgwctxa(const std::string& file) {
  if (!hv::unit_io::attach_file(kUnit, file)) std::abort();
  std::string e(70, ' ');
  std::vector<std::int32_t> args(15, 0), in(15, 0);
  args[0] = 1;
  args[1] = 2;
  hv::mgwctxa(1, 15, args, in, kUnit, 0, e);
  hv::unit_io::detach(kUnit);
}

// The peer: the same header and lines straight from the flat array.
void write_plain(const std::string& file) {
  if (!hv::unit_io::attach_file(kUnit, file)) std::abort();
  const hv::Mqmgcom1& m = hv::mqmgcom1();
  const std::int32_t rows = m.ssz[0], cols = m.ssz[1];
  std::vector<std::string> quoted(static_cast<std::size_t>(rows + cols));
  for (std::size_t k = 0; k < quoted.size(); ++k) quoted[k] = "\"" + std::string(hv::tf_trim(hv::dxinc3().stel[k])) + "\"";
  const hv::fmt::Descriptor d = *hv::fmt::parse_descriptor("(1PG15.8E2)");
  hv::unit_io::write_line(kUnit, "");
  hv::unit_io::write_line(kUnit, " " + std::to_string(rows) + "  " + std::to_string(cols) + "  real col_order coefficient X ;");
  hv::unit_io::write_line(kUnit, " ");
  const std::vector<float>& v = values();
  std::string line;
  for (std::int32_t j = 0; j < cols; ++j) {
    for (std::int32_t i = 0; i < rows; ++i) {
      line = "  ";
      line += hv::fmt::edit_real(static_cast<double>(v[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * rows]), d);
      line += "!    (";
      line += quoted[static_cast<std::size_t>(i)];
      line += ",";
      line += quoted[static_cast<std::size_t>(rows + j)];
      line += ")";
      hv::unit_io::write_line(kUnit, line);
    }
  }
  hv::unit_io::detach(kUnit);
}

std::string slurp(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A small write by both must give the same file.
void check_same_lines() {
  const auto dir = std::filesystem::temp_directory_path();
  const std::string a = (dir / "coef_text_bench_writer.txt").string(), b = (dir / "coef_text_bench_peer.txt").string();
  make_tables(30, 20);
  write_mgwctxa(a);
  write_plain(b);
  if (slurp(a) != slurp(b) || slurp(a).size() < 600 * 30) std::abort();
  std::filesystem::remove(a);
  std::filesystem::remove(b);
  make_tables(kRows, kCols);
}

double peer_seconds = 0;

void BM_PlainLoop(benchmark::State& state) {
  check_same_lines();
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    write_plain("/dev/null");
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  peer_seconds = total / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * std::int64_t{kRows} * kCols);
}

void BM_Mgwctxa(benchmark::State& state) {
  if (values().size() != static_cast<std::size_t>(kRows) * kCols) check_same_lines();
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    write_mgwctxa("/dev/null");
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t{kRows} * kCols);
  if (peer_seconds > 0) state.counters["x_peer"] = total / static_cast<double>(state.iterations()) / peer_seconds;
}

BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Mgwctxa)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
