// The steps of a simulation's sparse LU against SuiteSparse KLU and
// UMFPACK on the same generated matrices, single thread, each peer with
// its defaults and ours with pivot threshold 0.1. Phases are timed apart
// and the median of 5 runs is reported: a fresh analysis plus
// factorisation (ours from a 2 NE workspace, growth included) against
// KLU's analyse plus factor and UMFPACK's symbolic plus numeric; the
// steady step (analysis with the previous pivots, factorisation and the
// refined solve as the driver calls it) against klu_refactor plus
// klu_solve. Counters: the times, the ratios, each side's factor entries
// (`fill`, below) and its componentwise backward error formed in double
// here.
#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench_support.h"
#include "core/state.h"
#include "core/textfield.h"
#include "lu_bench_support.h"
#include "lu_matgen.h"
#include "lu_workspace.h"
#include "model/engine_counts.h"
#include "sim/hvlu_analyse.h"
#include "sim/m4828i.h"
#include "sim/mgmnz.h"
#include "sim/su24a.h"
#include "sim/su24b.h"
#include "sim/su24i.h"

#ifdef HV_HAVE_KLU
#include <klu.h>
#include <umfpack.h>
#endif

// OpenBLAS's thread control, when the BLAS is OpenBLAS.
extern "C" void openblas_set_num_threads(int) __attribute__((weak));

namespace {

using hv::lugen::Family;
using Clock = std::chrono::steady_clock;

double since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// The calling thread's processor time in seconds: on a shared machine
// the steady steps are compared by the time they ran, not by the time
// others held the core.
double cpu_now() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The peers' compressed columns come from the same summed list.
using hv::bench::summed;

template <class X>
double backward_error(const hv::lugen::Matrix& m, const std::vector<double>& b, const std::vector<X>& x) {
  const auto n = static_cast<std::size_t>(m.n);
  std::vector<double> res(b), den(n);
  for (std::size_t i = 0; i < n; ++i) den[i] = std::fabs(b[i]);
  for (std::size_t k = 0; k < m.nnz(); ++k) {
    const auto i = static_cast<std::size_t>(m.rows[k] - 1), j = static_cast<std::size_t>(m.cols[k] - 1);
    const double t = static_cast<double>(m.vals[k]) * static_cast<double>(x[j]);
    res[i] -= t;
    den[i] += std::fabs(t);
  }
  double w = 0.0;
  for (std::size_t i = 0; i < n; ++i)
    if (den[i] > 0.0) w = std::max(w, std::fabs(res[i]) / den[i]);
  return w;
}

// Our side: the workspace loaded as the driver loads it, analysis,
// factorisation, and the refined solve.
struct Ours {
  const hv::lugen::Matrix& m;
  std::int32_t n, ne;
  std::vector<std::int32_t> jcn, keep;
  hv::Su24Cntl cntl{};
  hv::Su24Icntl icntl{};
  hv::Su24Info info{};
  float rinfo = 0.0f;
  double analyse_s = 0.0, factorise_s = 0.0;          // the last call's phases
  double analyse_cpu_s = 0.0, factorise_cpu_s = 0.0;  // the same in processor time
  std::vector<float> fw;
  std::vector<std::int32_t> fiw;

  explicit Ours(const hv::lugen::Matrix& mm) : m(mm), n(mm.n), ne(static_cast<std::int32_t>(mm.nnz())) {
    hv::su24i(cntl, icntl);
    cntl[1] = 0.1f;
    keep.assign(10 * static_cast<std::size_t>(n) + 7, 0);
  }
  // A fresh decomposition starts from a 2 NE workspace; a steady step
  // (`steady`) finds the workspace as the step before left it, grown as
  // the factorisation needed, as the driver's steps do, and only the
  // entries are loaded again.
  void analyse_and_factorise(bool steady = false) {
    hv::lugen::load_workspace(m, steady);
    hv::Mgmnz& z = hv::mgmnz();
    const std::int64_t la = 2 * static_cast<std::int64_t>(ne);
    jcn = m.cols;
    hv::lu::LuArray<std::int32_t> lindepj;
    auto t0 = Clock::now();
    double c0 = cpu_now();
    hv::su24a_clean(n, n, ne, 1, static_cast<std::int32_t>(la), z.eqcoef.data(), z.eqrow.data(), jcn.data(), keep,
                    cntl, icntl, info, rinfo, lindepj);
    analyse_s = since(t0);
    analyse_cpu_s = cpu_now() - c0;
    if (info[0] < 0) std::abort();
    t0 = Clock::now();
    c0 = cpu_now();
    // The work vectors, made once (a driver keeps its own).
    if (fw.size() != static_cast<std::size_t>(n)) {
      fw.assign(static_cast<std::size_t>(n), 0.0f);
      fiw.assign(4 * static_cast<std::size_t>(n), 0);
    }
    std::int32_t job = 1;
    std::string errmes(70, ' ');
    hv::su24bg(n, n, ne, job, jcn.data(), keep, cntl, icntl, fw.data(), fiw.data(), info, rinfo, hv::mmdebg,
               hv::mgdebg().debg.data(), errmes);
    factorise_s = since(t0);
    factorise_cpu_s = cpu_now() - c0;
  }
  // Factor entries counted as the peers count theirs (L and U each with
  // its diagonal, L's unit diagonal included): per non-triangular block
  // the packed part (U above the diagonal, L with the pivot), its unit
  // diagonal, and the dense part at full size MF x NF plus its unit
  // diagonal; per triangular block its entries plus its unit diagonal;
  // then the entries outside the diagonal blocks.
  double fill() const {
    const hv::Mgmnz& z = hv::mgmnz();
    const auto K = [&](std::int64_t i) { return static_cast<std::int64_t>(keep[static_cast<std::size_t>(i - 1)]); };
    const std::int64_t nn = n, iptrl = 2 * nn, iptrd = 4 * nn, iptro = 5 * nn + 1, nblock = 6 * nn,
                       mblock = nblock + 1, kblock = nblock + 2;
    const std::int64_t newne = K(kblock) - 1, nb = K(kblock + 3);
    std::int64_t total = K(iptro + nn + 1) - K(iptro + 1);
    std::int64_t j1 = 1;
    for (std::int64_t jb = 1; jb <= nb; ++jb) {
      const std::int64_t nc = K(nblock + 3 * jb), np = K(mblock + 3 * jb), j2 = j1 + nc - 1;
      if (np < 0) {
        total += K(iptrd + j2 + 1) - K(iptrd + j1) + nc;
      } else {
        const std::int64_t start = jb == 1 ? 1 : K(kblock + 3 * jb);  // block 1's slot holds NB
        const std::int64_t mf = z.eqrow(newne + start + 1), nf = nc - np;
        total += (K(iptrl + j2) - 2) + np + mf * nf + std::min(mf, nf);
      }
      j1 = j2 + 1;
    }
    return static_cast<double>(total);
  }
  std::vector<float> x, r, w, y, abrd;
  std::vector<double> rd;
  std::vector<std::int32_t> iw;
  const std::vector<float>& solve(const std::vector<float>& b) {
    // The caller's vectors, made once (a driver keeps its own).
    const auto nn = static_cast<std::size_t>(n);
    if (x.size() != nn) {
      x.assign(nn, 0.0f);
      r.assign(nn, 0.0f);
      w.assign(4 * nn, 0.0f);
      y.assign(nn, 0.0f);
      abrd.assign(nn, 0.0f);
      rd.assign(nn, 0.0);
      iw.assign(nn, 0);
    }
    hv::Mgmnz& z = hv::mgmnz();
    hv::WkrsidMatrix mat;
    mat.use48 = true;
    mat.coefor = z.eqcoef.data();
    mat.rowor = z.eqrow.data();
    mat.keep = keep.data();
    mat.dkeep = static_cast<std::int32_t>(keep.size());
    hv::Su24Error error{};
    std::string errmes(70, ' ');
    const auto la = static_cast<std::int32_t>(std::min(z.eqrow.size(), z.eqcoef.size()));
    hv::m4828i("mgdx", n, mat, b.data(), x.data(), {r.data(), w.data(), y.data(), rd.data(), abrd.data(), iw.data()},
               "Cumulative solution", true, la, cntl, icntl, error, info, errmes);
    return x;
  }
};

// The right-hand side of every benchmark here.
std::vector<float> right_hand_side(std::size_t nn) {
  std::vector<float> b(nn);
  for (std::size_t i = 0; i < nn; ++i) b[i] = static_cast<float>(static_cast<double>((i * 13) % 17) / 5.0 - 1.5);
  return b;
}

// The run as the driver's solve finds it: one component of `n` equations,
// no debugging, and the LU's switches.
void ready_run(std::int32_t n) {
  hv::dxinc1().numcvc = 1;
  hv::dxinc1().cvctp = {'c'};
  hv::dxinc1().endcmp = {n};
  hv::mgdebg().debg.fill(0);
  hv::bench::plain_switches();
  hv::Hvbas1Variables& bas = hv::hvbas1();
  hv::tf_assign(bas.increasemmnzratesu24, "veryfast");
  hv::tf_assign(bas.compresssu24a, "no");
  hv::tf_assign(bas.mgmnzworkfile, "/tmp/hv_lu_solve_bench.w5k");
}

// Before a fresh analysis: nothing kept from the one before.
void fresh_analysis() {
  hv::reset_su24mod();
  hv::hvlu::reset_m_su25flo();
  hv::hvlu::release_analysis_work();
}

void BM_lu_solve(benchmark::State& state) {
  omp_set_num_threads(1);
  if (openblas_set_num_threads != nullptr) openblas_set_num_threads(1);
  const auto family = static_cast<Family>(state.range(0));
  const auto n = static_cast<std::int32_t>(state.range(1));
  const hv::lugen::Matrix m = summed(hv::lugen::generate(family, n, 3));
  const auto nn = static_cast<std::size_t>(n);
  state.SetLabel(hv::lugen::family_name(family) + " n=" + std::to_string(n) + " nnz=" + std::to_string(m.nnz()));
  const std::vector<float> b = right_hand_side(nn);
  const std::vector<double> bd(b.begin(), b.end());
  ready_run(n);
  for (auto _ : state) {
    std::vector<double> fresh, steady;
    double err_ours = 0.0, fill_ours = 0.0;
    for (int rep = 0; rep < 5; ++rep) {
      fresh_analysis();
      Ours o(m);
      auto t0 = Clock::now();
      o.analyse_and_factorise();
      fresh.push_back(since(t0));
      t0 = Clock::now();
      o.analyse_and_factorise(true);  // the pivots of the first analysis reused
      const std::vector<float> x = o.solve(b);
      steady.push_back(since(t0));
      err_ours = backward_error(m, bd, x);
      fill_ours = o.fill();
    }
    state.counters["ours_fresh_s"] = median(fresh);
    state.counters["ours_steady_s"] = median(steady);
    state.counters["ours_berr"] = err_ours;
    state.counters["ours_fill"] = fill_ours;
#ifdef HV_HAVE_KLU
    // Compressed columns, 0-based, in double.
    std::vector<int> ap(nn + 1, 0), ai(m.nnz());
    std::vector<double> ax(m.nnz());
    for (std::size_t k = 0; k < m.nnz(); ++k) ++ap[static_cast<std::size_t>(m.cols[k])];
    for (std::size_t j = 0; j < nn; ++j) ap[j + 1] += ap[j];
    for (std::size_t k = 0; k < m.nnz(); ++k) {
      ai[k] = m.rows[k] - 1;
      ax[k] = m.vals[k];
    }
    std::vector<double> kfresh, ksteady, ufresh;
    double err_klu = 0.0, err_umf = 0.0, fill_klu = 0.0, fill_umf = 0.0;
    int umf_status = UMFPACK_OK;
    for (int rep = 0; rep < 5; ++rep) {
      klu_common common;
      klu_defaults(&common);
      auto t0 = Clock::now();
      klu_symbolic* sym = klu_analyze(n, ap.data(), ai.data(), &common);
      klu_numeric* num = sym != nullptr ? klu_factor(ap.data(), ai.data(), ax.data(), sym, &common) : nullptr;
      kfresh.push_back(since(t0));
      if (num == nullptr) break;
      fill_klu = static_cast<double>(num->lnz + num->unz + num->nzoff);
      std::vector<double> x = bd;
      t0 = Clock::now();
      klu_refactor(ap.data(), ai.data(), ax.data(), sym, num, &common);
      klu_solve(sym, num, n, 1, x.data(), &common);
      ksteady.push_back(since(t0));
      err_klu = backward_error(m, bd, x);
      klu_free_numeric(&num, &common);
      klu_free_symbolic(&sym, &common);

      double control[UMFPACK_CONTROL], uinfo[UMFPACK_INFO];
      umfpack_di_defaults(control);
      void *usym = nullptr, *unum = nullptr;
      t0 = Clock::now();
      if (umf_status < 0) continue;
      int ust = umfpack_di_symbolic(n, n, ap.data(), ai.data(), ax.data(), &usym, control, uinfo);
      if (ust >= 0) ust = umfpack_di_numeric(ap.data(), ai.data(), ax.data(), usym, &unum, control, uinfo);
      ufresh.push_back(since(t0));
      if (ust < 0) {
        // Refused (out of memory, for one): timed once, no factors to
        // compare, not tried again.
        umf_status = ust;
        umfpack_di_free_numeric(&unum);
        umfpack_di_free_symbolic(&usym);
        continue;
      }
      std::vector<double> ux(nn);
      umfpack_di_solve(UMFPACK_A, ap.data(), ai.data(), ax.data(), ux.data(), bd.data(), unum, control, uinfo);
      err_umf = backward_error(m, bd, ux);
      int lnz = 0, unz = 0, nr = 0, nc = 0, nzud = 0;
      umfpack_di_get_lunz(&lnz, &unz, &nr, &nc, &nzud, unum);
      fill_umf = static_cast<double>(lnz + unz);
      umfpack_di_free_numeric(&unum);
      umfpack_di_free_symbolic(&usym);
    }
    if (!kfresh.empty() && !ksteady.empty()) {
      state.counters["klu_fresh_s"] = median(kfresh);
      state.counters["klu_steady_s"] = median(ksteady);
      state.counters["steady_ratio_vs_klu"] = median(steady) / median(ksteady);
      state.counters["klu_fill"] = fill_klu;
      state.counters["klu_berr"] = err_klu;
    }
    // Against the better of the peers that gave factors.
    double better = 0.0;
    for (const double f : {fill_klu, fill_umf})
      if (f > 0.0) better = better > 0.0 ? std::min(better, f) : f;
    if (better > 0.0) state.counters["fill_ratio_vs_better"] = fill_ours / better;
    if (umf_status < 0) state.counters["umf_status"] = umf_status;
    if (!ufresh.empty() && umf_status >= 0) {
      state.counters["umf_fresh_s"] = median(ufresh);
      state.counters["fresh_ratio_vs_umf"] = median(fresh) / median(ufresh);
      state.counters["umf_fill"] = fill_umf;
      state.counters["umf_berr"] = err_umf;
    }
#endif
  }
}

BENCHMARK(BM_lu_solve)
    ->ArgsProduct({{static_cast<long>(Family::economic)}, {10000, 100000, 1000000}})
    ->ArgsProduct({{static_cast<long>(Family::arrow), static_cast<long>(Family::nearly_singular)}, {10000, 100000}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Factor on [-1, 1] for entry k at step s: the same on every machine.
double wobble(std::size_t k, std::int64_t s) {
  std::uint64_t z = (static_cast<std::uint64_t>(k) << 8) ^ static_cast<std::uint64_t>(s) ^ 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  z ^= z >> 31;
  return static_cast<double>(z >> 11) * 0x1.0p-52 - 1.0;
}

#ifdef HV_HAVE_KLU
// One residual pass in compressed columns: r = b - A x in double with
// the sums of |a x| per equation, the work of one of our residual checks.
void residual_pass(std::int32_t n, const std::vector<int>& ap, const std::vector<int>& ai,
                   const std::vector<double>& ax, const std::vector<double>& b, const std::vector<double>& x,
                   std::vector<double>& r, std::vector<double>& s) {
  const auto nn = static_cast<std::size_t>(n);
  for (std::size_t i = 0; i < nn; ++i) {
    r[i] = b[i];
    s[i] = 0.0;
  }
  for (std::size_t j = 0; j < nn; ++j) {
    const double xj = x[j];
    for (int k = ap[j]; k < ap[j + 1]; ++k) {
      const auto i = static_cast<std::size_t>(ai[static_cast<std::size_t>(k)]);
      const double t = ax[static_cast<std::size_t>(k)] * xj;
      r[i] -= t;
      s[i] += std::fabs(t);
    }
  }
}
#endif

// Steady steps on values that move from the step before by a fixed
// relative amount (argument 3, in units of 1e-4): each entry is scaled by
// 1 + p w with w on [-1, 1]. Every iteration moves the values once and
// then runs, in an order that rotates from one iteration to the next (a
// loaded machine then slows every side alike): our step (the workspace
// loaded, analysis with the previous pivots, factorisation, refined
// solve with its residual checks, as the driver calls them), and the
// peers on the same values: (a) the equal-work KLU step, klu_refactor
// plus c+1 klu_solve and c+2 residual passes, c the corrections our
// step made (the refinement's accepted steps, one more unless it stopped
// at its limit); (b) klu_refactor plus one klu_solve; (c) UMFPACK's
// numeric factorisation on the kept symbolic one plus its solve with the
// default refinement. Each side is timed in the processor time of the
// thread (see cpu_now). Medians are reported, ours also by phase; the
// target is the ratio to (a). `full_path` counts the steps whose kept
// pivots failed somewhere, so that the analysis went (partly) the whole
// way.
void BM_lu_steady(benchmark::State& state) {
  omp_set_num_threads(1);
  if (openblas_set_num_threads != nullptr) openblas_set_num_threads(1);
  const auto family = static_cast<Family>(state.range(0));
  const auto n = static_cast<std::int32_t>(state.range(1));
  const double move = static_cast<double>(state.range(2)) * 1e-4;
  hv::lugen::Matrix m = summed(hv::lugen::generate(family, n, 3));
  const auto nn = static_cast<std::size_t>(n);
  state.SetLabel(hv::lugen::family_name(family) + " n=" + std::to_string(n) + " nnz=" + std::to_string(m.nnz()) +
                 " move=" + std::to_string(move));
  const std::vector<float> b = right_hand_side(nn);
  const std::vector<double> bd(b.begin(), b.end());
  ready_run(n);
  fresh_analysis();
  Ours o(m);
  o.analyse_and_factorise();
#ifdef HV_HAVE_KLU
  std::vector<int> ap(nn + 1, 0), ai(m.nnz());
  std::vector<double> ax(m.nnz());
  for (std::size_t k = 0; k < m.nnz(); ++k) ++ap[static_cast<std::size_t>(m.cols[k])];
  for (std::size_t j = 0; j < nn; ++j) ap[j + 1] += ap[j];
  for (std::size_t k = 0; k < m.nnz(); ++k) {
    ai[k] = m.rows[k] - 1;  // the summed list is in column order
    ax[k] = m.vals[k];
  }
  klu_common common;
  klu_defaults(&common);
  klu_symbolic* sym = klu_analyze(n, ap.data(), ai.data(), &common);
  klu_numeric* num = sym != nullptr ? klu_factor(ap.data(), ai.data(), ax.data(), sym, &common) : nullptr;
  double control[UMFPACK_CONTROL], uinfo[UMFPACK_INFO];
  umfpack_di_defaults(control);
  void* usym = nullptr;
  const bool umf_ok = umfpack_di_symbolic(n, n, ap.data(), ai.data(), ax.data(), &usym, control, uinfo) >= 0;
  std::vector<double> xk(nn), rk(nn), sk(nn), ux(nn);
  double umf_total = 0.0;
#endif
  std::vector<double> ours, analyse, factorise, solve, equal, bare, umf;
  double err = 0.0;
  std::int64_t step = 0, full_path = 0, corrections = 0;
  for (auto _ : state) {
    ++step;
    for (std::size_t k = 0; k < m.nnz(); ++k)
      m.vals[k] = static_cast<float>(static_cast<double>(m.vals[k]) * (1.0 + move * wobble(k, step)));
    std::int32_t c = 0;
    auto run_ours = [&] {
      const double t0 = cpu_now();
      o.analyse_and_factorise(true);
      const double t1 = cpu_now();
      const std::vector<float> x = o.solve(b);
      ours.push_back(cpu_now() - t0);
      analyse.push_back(o.analyse_cpu_s);
      factorise.push_back(o.factorise_cpu_s);
      solve.push_back(cpu_now() - t1);
      if (hv::su24mod().last.path != 2) ++full_path;
      const hv::Su12h& h = hv::su12h();
      c = h.noiter == h.maxit ? h.noiter : h.noiter + 1;
      corrections += c;
      err = backward_error(m, bd, x);
    };
#ifdef HV_HAVE_KLU
    for (std::size_t k = 0; k < m.nnz(); ++k) ax[k] = m.vals[k];
    // KLU's steady step: the values factorised again on the kept pivots,
    // then one solve.
    auto klu_step = [&] {
      klu_refactor(ap.data(), ai.data(), ax.data(), sym, num, &common);
      xk = bd;
      klu_solve(sym, num, n, 1, xk.data(), &common);
    };
    auto run_equal = [&] {
      if (num == nullptr) return;
      const double t0 = cpu_now();
      klu_step();
      residual_pass(n, ap, ai, ax, bd, xk, rk, sk);
      for (std::int32_t k = 0; k < c; ++k) {
        klu_solve(sym, num, n, 1, rk.data(), &common);
        for (std::size_t i = 0; i < nn; ++i) xk[i] += rk[i];
        residual_pass(n, ap, ai, ax, bd, xk, rk, sk);
      }
      residual_pass(n, ap, ai, ax, bd, xk, rk, sk);
      equal.push_back(cpu_now() - t0);
    };
    auto run_bare = [&] {
      if (num == nullptr) return;
      const double t0 = cpu_now();
      klu_step();
      bare.push_back(cpu_now() - t0);
    };
    auto run_umf = [&] {
      // Past a minute in all it is left out (a dense front may take far
      // longer than the other sides).
      if (!umf_ok || umf_total > 60.0) return;
      void* unum = nullptr;
      const double t0 = cpu_now();
      if (umfpack_di_numeric(ap.data(), ai.data(), ax.data(), usym, &unum, control, uinfo) >= 0)
        umfpack_di_solve(UMFPACK_A, ap.data(), ai.data(), ax.data(), ux.data(), bd.data(), unum, control, uinfo);
      umf.push_back(cpu_now() - t0);
      umf_total += umf.back();
      umfpack_di_free_numeric(&unum);
    };
    // Ours first gives the corrections (a) repeats; the peers rotate.
    run_ours();
    switch (step % 3) {
      case 0: run_equal(); run_bare(); run_umf(); break;
      case 1: run_bare(); run_umf(); run_equal(); break;
      default: run_umf(); run_equal(); run_bare(); break;
    }
#else
    run_ours();
#endif
  }
  state.counters["ours_steady_s"] = median(ours);
  state.counters["ours_analyse_s"] = median(analyse);
  state.counters["ours_factorise_s"] = median(factorise);
  state.counters["ours_solve_s"] = median(solve);
  state.counters["ours_berr"] = err;
  state.counters["full_path"] = static_cast<double>(full_path);
  state.counters["corrections"] = static_cast<double>(corrections);
#ifdef HV_HAVE_KLU
  if (!equal.empty()) {
    state.counters["a_klu_equal_s"] = median(equal);
    state.counters["b_klu_bare_s"] = median(bare);
    state.counters["ratio_vs_a"] = median(ours) / median(equal);
    state.counters["ratio_vs_b"] = median(ours) / median(bare);
  }
  if (!umf.empty()) {
    state.counters["c_umf_s"] = median(umf);
    state.counters["ratio_vs_c"] = median(ours) / median(umf);
  }
  klu_free_numeric(&num, &common);
  klu_free_symbolic(&sym, &common);
  umfpack_di_free_symbolic(&usym);
#endif
}

BENCHMARK(BM_lu_steady)
    ->ArgsProduct({{static_cast<long>(Family::arrow), static_cast<long>(Family::banded),
                    static_cast<long>(Family::economic)},
                   {10000, 100000},
                   {100}})
    // A random pattern fills in almost completely: smaller orders.
    ->ArgsProduct({{static_cast<long>(Family::random)}, {2000, 5000}, {100}})
    ->Iterations(11)
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Our steady step alone, on values moved as above: the target to profile.
void BM_lu_steady_ours(benchmark::State& state) {
  omp_set_num_threads(1);
  const auto family = static_cast<Family>(state.range(0));
  const auto n = static_cast<std::int32_t>(state.range(1));
  const double move = static_cast<double>(state.range(2)) * 1e-4;
  hv::lugen::Matrix m = summed(hv::lugen::generate(family, n, 3));
  const auto nn = static_cast<std::size_t>(n);
  const std::vector<float> b = right_hand_side(nn);
  ready_run(n);
  fresh_analysis();
  Ours o(m);
  o.analyse_and_factorise();
  std::int64_t step = 0;
  for (auto _ : state) {
    ++step;
    for (std::size_t k = 0; k < m.nnz(); ++k)
      m.vals[k] = static_cast<float>(static_cast<double>(m.vals[k]) * (1.0 + move * wobble(k, step)));
    o.analyse_and_factorise(true);
    benchmark::DoNotOptimize(o.solve(b).data());
  }
}

BENCHMARK(BM_lu_steady_ours)
    ->ArgsProduct({{static_cast<long>(Family::arrow), static_cast<long>(Family::banded)}, {10000, 100000}, {100}})
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

}  // namespace
