// Ten Euler passes of a generated model through the one-simulation driver
// against the bare LU calls of the same passes, single thread. The model:
// the sparse LU generator's economic system as the left-hand side (all
// its columns endogenous, repeated entries summed) and a few shocked exogenous columns that make
// the right-hand side. Every pass hands the driver the same pattern with
// perturbed values, ready in the workspace (`lhrhdn`), with its
// right-hand side; the driver analyses (pivots of the previous pass
// reused from pass 2), factorises and solves with refinement. Beside it,
// on a copy of the same matrix and right-hand side, the bare analysis,
// factorisation and refined solve are timed. Counters: the first pass
// (fresh analysis) of each side, the median steady pass (2..10) of each
// side, the median of the per-pass ratios driver / bare, and the largest
// difference between the two sides' solutions relative to the solution's
// largest entry. The driver's terminal goes to /tmp/hv_sim_pass_bench.out.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <omp.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "bench_support.h"
#include "lu_bench_support.h"
#include "cmf/result_units.h"
#include "core/state.h"
#include "core/textfield.h"
#include "lu_matgen.h"
#include "model/engine_arrays.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "sim/condensed_calls.h"
#include "sim/hvlu_analyse.h"
#include "sim/m4828i.h"
#include "sim/mgmnz.h"
#include "sim/mgsim_hv.h"
#include "sim/pass_lu.h"
#include "sim/sim_sizes.h"
#include "sim/su24a.h"
#include "sim/su24b.h"
#include "sim/su24i.h"
#include "sys/open.h"
#include "sys/unit_io.h"
#include "sys/units.h"

// OpenBLAS's thread control, when the BLAS is OpenBLAS.
extern "C" void openblas_set_num_threads(int) __attribute__((weak));

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

constexpr std::int32_t kShocked = 20;  // exogenous shocked columns
constexpr std::int32_t kPasses = 10;

// A value in [-1, 1) from a counter, the same on every machine.
float wobble(std::uint64_t k) {
  k = (k + 0x9e3779b97f4a7c15ULL) * 0xbf58476d1ce4e5b9ULL;
  k ^= k >> 31;
  return static_cast<float>(static_cast<double>(k >> 11) / 4503599627370496.0 - 1.0);
}

// The shocked columns: each holds 40 rows.
struct ShockedColumns {
  std::vector<std::vector<std::int32_t>> rows;
  std::vector<std::vector<float>> vals;
};

ShockedColumns shocked_columns(std::int32_t n) {
  ShockedColumns s;
  for (std::int32_t j = 0; j < kShocked; ++j) {
    std::vector<std::int32_t> r;
    std::vector<float> v;
    for (std::int32_t k = 0; k < 40; ++k) {
      const auto u = static_cast<std::uint64_t>(j) * 1000 + static_cast<std::uint64_t>(k);
      r.push_back(1 + static_cast<std::int32_t>((0.5 + 0.5 * static_cast<double>(wobble(u))) * (n - 1)));
      v.push_back(0.5f + 0.5f * wobble(u + 777777));
    }
    s.rows.push_back(r);
    s.vals.push_back(v);
  }
  return s;
}

// The stores a pass reads, for one calculation of `kPasses` steps, no
// subtotals, the variables "x" (n components, endogenous) and "f" (the
// shocked columns, exogenous).
void install_stores(std::int32_t n, std::int64_t room) {
  std::string e(70, ' ');
  hv::Dxinc5& d5 = hv::dxinc5();
  d5.mmsbt = 1;
  d5.dmstsl = 1;
  d5.mmncol = n + kShocked;
  d5.mmnrow = n;
  d5.mbncol = n;
  d5.dkeep1 = 10 * n + 7;
  d5.nsubto = 0;
  hv::allmnc(n + kShocked, e);
  hv::allmnr(n, e);
  hv::all_mstsol(n, e);
  hv::all_sim1(n, e);
  hv::all_scal(n, e);
  hv::allsrw(4 * n, e);
  hv::allmli(4, e);
  hv::allsh(kShocked, e);
  d5.nmstsl = 1;
  d5.mstsl[0] = kPasses;
  const auto r = static_cast<std::int32_t>(room);
  hv::allmnz2("p", r, r, r, e);

  hv::Dxinc1& d1 = hv::dxinc1();
  d1.numcvc = d1.mmncvc = 2;
  d1.cvcncp = {n, kShocked};
  d1.cvctp = {'c', 'c'};
  d1.cvcnam = {hv::tf_fit("x", 15), hv::tf_fit("f", 15)};
  d1.cvcnin = {0, 0};
  d1.dcvcsn = 0;
  d1.cvcstn.clear();
  hv::dxinc1().endcmp = {n, 0};
  hv::mqmgcom1().numvc = 0;
  hv::sim_sizes().mmcomp = n + kShocked;
  hv::condensed_totals().totrow = n;
  hv::condensed_totals().totcol = n + kShocked;

  hv::MgsimHv& h = hv::mgsim_hv();
  h.usoebc = false;
  h.rcpu = false;
  h.rupiv = true;
  h.itref = true;
  h.wrnens = false;
  h.pos.ksint = h.pos.nsint = 1;
  h.pos.kmstsl = h.pos.nmstsl = 1;
  h.pos.nstep = kPasses;
  h.pos.mstsl = {kPasses, 0, 0};
}

// The terminal sent to /tmp/hv_sim_pass_bench.out while `f` runs.
template <class F>
void quietly(F&& f) {
  std::fflush(stdout);
  const int saved = ::dup(1);
  const int null = ::open("/tmp/hv_sim_pass_bench.out", O_WRONLY | O_CREAT | O_APPEND, 0644);
  ::dup2(null, 1);
  ::close(null);
  f();
  hv::unit_io::flush();
  std::fflush(stdout);
  ::dup2(saved, 1);
  ::close(saved);
}

void BM_sim_pass(benchmark::State& state) {
  omp_set_num_threads(1);
  if (openblas_set_num_threads != nullptr) openblas_set_num_threads(1);
  const auto n = static_cast<std::int32_t>(state.range(0));
  const hv::lugen::Matrix m = hv::bench::summed(hv::lugen::generate(hv::lugen::Family::economic, n, 3));
  const auto ne = static_cast<std::int32_t>(m.nnz());
  const auto nn = static_cast<std::size_t>(n);
  const ShockedColumns sc = shocked_columns(n);
  state.SetLabel("economic n=" + std::to_string(n) + " nnz=" + std::to_string(ne) + " shocked=" +
                 std::to_string(kShocked));

  hv::reset_engine_arrays();
  hv::reset_engine_counts();
  hv::reset_mgmnz();
  hv::reset_su24mod();
  hv::reset_sim_sizes();
  hv::reset_pass_lu_state();
  hv::reset_mgsim_hv();
  hv::hvlu::reset_m_su25flo();
  hv::mgdebg().debg.fill(0);
  hv::bench::plain_switches();
  hv::Hvbas1Variables& bas = hv::hvbas1();
  hv::tf_assign(bas.increasemmnzratesu24, "veryfast");
  hv::tf_assign(bas.compresssu24a, "no");
  hv::tf_assign(bas.mgmnzworkfile, "/tmp/hv_sim_pass_bench.w5k");
  install_stores(n, 6 * static_cast<std::int64_t>(ne));

  std::remove("/tmp/hv_sim_pass_bench.out");
  // The shock work file the first pass rewinds.
  std::string e(70, ' ');
  {
    std::int32_t u = 0;
    std::string desc = "SWK   ";
    hv::hvuni2("new", u, desc, e);
    bool ok = false;
    std::remove("/tmp/hv_sim_pass_bench.swk");
    quietly([&] { hv::opflpn(u, "/tmp/hv_sim_pass_bench.swk", "new", "unformatted", ok, e); });
    if (!ok) std::abort();
    hv::work_units().swkun = u;
  }

  // The pass's matrix and right-hand side, the values of pass `k`.
  std::vector<float> vals(m.nnz()), rhs(nn);
  auto make_pass = [&](std::int32_t k) {
    for (std::size_t i = 0; i < m.nnz(); ++i)
      vals[i] = m.vals[i] * (1.0f + 0.02f * wobble(static_cast<std::uint64_t>(k) * 10000019ULL + i));
    std::fill(rhs.begin(), rhs.end(), 0.0f);
    for (std::int32_t j = 0; j < kShocked; ++j) {
      const float shock = (1.0f + 0.1f * wobble(static_cast<std::uint64_t>(k) * 97 + static_cast<std::uint64_t>(j)));
      const auto& r = sc.rows[static_cast<std::size_t>(j)];
      for (std::size_t t = 0; t < r.size(); ++t)
        rhs[static_cast<std::size_t>(r[t] - 1)] += shock * sc.vals[static_cast<std::size_t>(j)][t];
    }
  };
  auto load_workspace = [&] {
    hv::Mgmnz& z = hv::mgmnz();
    for (std::int32_t k = 1; k <= ne; ++k) {
      const auto i = static_cast<std::size_t>(k - 1);
      z.eqcoef(k) = vals[i];
      z.eqrow(k) = m.rows[i];
      z.eqcol(k) = m.cols[i];
    }
    z.eqnz = ne;
  };

  // The bare calls of a pass: analysis, factorisation, refined solve.
  std::vector<std::int32_t> keep(10 * nn + 7), iw(9 * nn), iwsolve(9 * nn);
  std::vector<float> w(4 * nn), x(nn), b(nn), r(nn), ws(4 * nn), y(nn), abrd(nn);
  std::vector<double> rd(nn);
  auto bare = [&] {
    hv::Mgmnz& z = hv::mgmnz();
    hv::Su24Cntl cntl{};
    hv::Su24Icntl icntl{};
    hv::Su24Info info{};
    float rinfo = 0.0f;
    hv::su24i(cntl, icntl);
    cntl[1] = hv::mgsim_hv().usu12;
    hv::lu::LuArray<std::int32_t> lindepj;
    hv::su24a_clean(n, n, ne, 1, z.mmnz48, z.eqcoef.data(), z.eqrow.data(), z.eqcol.data(), keep, cntl, icntl, info,
                    rinfo, lindepj);
    if (info[0] < 0) std::abort();
    std::int32_t job = 1;
    std::string errmes(70, ' ');
    hv::su24bg(n, n, ne, job, z.eqcol.data(), keep, cntl, icntl, w.data(), iw.data(), info, rinfo, hv::mmdebg,
               hv::mgdebg().debg.data(), errmes);
    for (std::size_t i = 0; i < nn; ++i) b[i] = -rhs[i];
    std::copy(b.begin(), b.end(), y.begin());
    hv::WkrsidMatrix mat;
    mat.use48 = true;
    mat.lhsnz = ne;
    mat.dimcor = z.mmnz1;
    mat.coefor = z.eqcoef.data();
    mat.dimror = z.mmnz;
    mat.rowor = z.eqrow.data();
    mat.dimcolor = z.mmnz2;
    mat.color = z.eqcol.data();
    mat.keep = keep.data();
    mat.dkeep = static_cast<std::int32_t>(keep.size());
    hv::Su24Error error{};
    hv::m4828i("mgdx", n, mat, b.data(), x.data(),
               {r.data(), ws.data(), y.data(), rd.data(), abrd.data(), iwsolve.data()}, "Cumulative solution", true,
               z.mmnz48, cntl, icntl, error, info, errmes);
  };

  for (auto _ : state) {
    std::vector<double> drv, bar, ratio;
    double worst = 0.0;
    bool use48 = false, scaleq = false;
    std::int32_t newtcn = 0;
    float prevas = 0.0f;
    const std::vector<std::string> sbtdes;
    std::string errmes(70, ' ');
    quietly([&] {
      for (std::int32_t k = 1; k <= kPasses; ++k) {
        make_pass(k);
        hv::MgsimHv& h = hv::mgsim_hv();
        h.pos.kstep = h.pos.kstepa = k;
        load_workspace();
        std::copy(rhs.begin(), rhs.end(), hv::dxinc5().cumcol.column(1).begin());
        auto t0 = Clock::now();
        hv::mgsim_opt("mg", true, use48, scaleq, false, " ", sbtdes, false, " ", k, kPasses, newtcn, 1, false, 0.0,
                      1.0, false, 0, 0, prevas, "", "", false, false, errmes);
        drv.push_back(since(t0));
        if (errmes.find_first_not_of(' ') != std::string::npos) std::abort();

        // The same pass bare, on a copy; its first pass fresh as well.
        load_workspace();
        if (k == 1) hv::hvlu::m_su25flo().attempt_reuse = false;
        t0 = Clock::now();
        bare();
        bar.push_back(since(t0));
        if (k > 1) ratio.push_back(drv.back() / bar.back());
        // Both sides must have solved the same system.
        const std::span<const float> xd = hv::dxinc5().cumcol.column(1);
        double big = 0.0, diff = 0.0;
        for (std::size_t i = 0; i < nn; ++i) {
          big = std::max(big, static_cast<double>(std::fabs(x[i])));
          diff = std::max(diff, static_cast<double>(std::fabs(xd[i] - x[i])));
        }
        worst = std::max(worst, big > 0.0 ? diff / big : diff);
      }
    });
    state.counters["first_driver_s"] = drv[0];
    state.counters["first_bare_s"] = bar[0];
    state.counters["first_ratio"] = drv[0] / bar[0];
    state.counters["steady_driver_s"] = median(std::vector<double>(drv.begin() + 1, drv.end()));
    state.counters["steady_bare_s"] = median(std::vector<double>(bar.begin() + 1, bar.end()));
    state.counters["steady_ratio"] = median(ratio);
    state.counters["max_rel_diff"] = worst;
  }
  hv::reset_mgmnz();
}

BENCHMARK(BM_sim_pass)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
