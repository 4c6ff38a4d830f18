// Solve with iterative refinement and the figures-lost accuracy summary.
#include "sim/m4828i.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <vector>

#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "help/manual_refs.h"
#include "model/comp_names.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "sim/su12c.h"
#include "sim/wkiflg.h"

namespace hv {

Su12h& su12h() {
  static Su12h h;
  return h;
}

namespace {

constexpr char kName[] = "M4828I";
constexpr std::int32_t kMxwarn = 10;

// The refined solution in the column order of the SU24 form, kept beside
// the caller's order so that the residual checks need not gather it (it
// changes places with the pending solve's solution vector). The record
// of the pending job-2 solve is kept from call to call too, so that its
// vectors are not allocated and cleared on every call (every entry is
// written before it is read).
struct M4828iState {
  std::vector<float> y_by_position;
  Su24Pending pending;
};
M4828iState& state() {
  static M4828iState s;
  return s;
}

// The position-order iterate: at first the solve's own permuted solution
// (null when the solve left none), which the first correction's solve
// would overwrite; before that solve the two vectors change places, so
// that the iterate needs no copy.
float* by_position_from(Su24Pending& pending, const WkrsidMatrix& mat, std::size_t n) {
  if (mat.ludecomposetranspose || !pending.active || pending.x.size() != n) return nullptr;
  return pending.x.data();
}
float* take_by_position(Su24Pending& pending) {
  std::vector<float>& v = state().y_by_position;
  v.swap(pending.x);
  return v.data();
}

// y_pos += the solve's permuted correction: the same sums as the caller's
// order forms, component by component; false when the solve left none.
bool add_by_position(float* ypos, const Su24Pending& pending, std::size_t n) {
  if (!pending.active || pending.x.size() != n) return false;
  const float* px = pending.x.data();
  for (std::size_t j = 0; j < n; ++j) ypos[j] += px[j];
  return true;
}

[[noreturn]] void internal_stop(std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(kName, errmes, prog_err_id);
  std::abort();
}

void set_switch(int k, bool on) { mgdebg().at(k) = on ? 1 : 0; }

void flag_check(const Su24Info& info, std::string& errmes) {
  if (info[0] != 0) wkiflg(" ", "su24c", 0, info, " ", 0, " ", 0, " ", 0, 0, errmes);
}

// Column i of the equation system as a reader knows it.
std::string describe(std::int32_t i, std::string& errmes) {
  const Dxinc1& d1 = dxinc1();
  const std::vector<std::int32_t>& endcmp = dxinc1().endcmp;
  const std::size_t nv = static_cast<std::size_t>(d1.numcvc);
  std::vector<std::string> blank;
  const std::vector<std::string>* names = &mqmgcom1().vcnam;
  if (names->size() < nv) {
    blank.assign(nv, std::string(1, ' '));
    names = &blank;
  }
  std::string chr(160, ' ');
  std::int32_t lchar = 0;
  eqdvlh(i, d1.numcvc, d1.numcvc, *names, endcmp, endcmp, 0, {}, false, {}, 0, {}, false, 0, 0, {}, "", {}, false, 0,
         {}, chr, lchar, errmes);
  return std::string(tf_trim(chr));
}

void accuracy_summary(std::int32_t n, const float* x, std::string_view cldesc, bool all, std::string& errmes) {
  const Dxinc1& d1 = dxinc1();
  const std::vector<float>& v = dxinc5().itrefaccwarnvalues;
  const std::vector<std::int32_t>& endcmp = dxinc1().endcmp;
  std::int32_t tested = 0, count = 0;
  for (std::int32_t var = 1; var <= d1.numcvc; ++var) {
    const char tp = d1.cvctp[static_cast<std::size_t>(var - 1)];
    // The variable's components are numbered on from the last one
    // counted; those beyond n are counted only.
    const std::int32_t first = tested + 1;
    tested += std::max(endcmp[static_cast<std::size_t>(var - 1)], 0);
    const std::int32_t last = std::min(tested, n);
    for (std::int32_t i = first; i <= last; ++i) {
      const float xi = x[i - 1];
      if (xi == 0.0f) continue;
      const float vi = v[static_cast<std::size_t>(i - 1)];
      const float q = vi / std::fabs(xi);
      // Far below 1000 no logarithm is needed to know fewer than three
      // figures were lost (log10(999) is 2.99957).
      if (q < 999.0f) continue;
      const float f = std::log10(q);
      if (f < 3.0f) continue;
      if (!mgdebg().on(29)) {
        if (tp == 'p' ? std::fabs(xi) < 0.1f : tp == 'c' ? std::fabs(xi) < 5.0f : true) continue;
      }
      ++count;
      if (count == 1) {
        hv_to_out('t', 0,
                  "\\\\n ITERATIVE REFINEMENT ACCURACY WARNINGS\\\\n --------------------------------------");
        hv_to_out('t', 0, " %%WARNING. Relatively large changes during iterative refinement indicate\\\\n   that the ",
                  tf_trim(cldesc), " results for the following variables");
        hv_to_out('t', 0,
                  "   may not be very accurate. Please be careful when using/reporting\\\\n   results for these "
                  "variables.");
        hv_to_out('t', 0, " [NOTE. If you are able to backsolve for these variables,\\\\n         you may avoid these "
                          "problems.]");
      }
      if (count > kMxwarn && !all) continue;
      std::string tail;
      if (f >= 1.0f && f <= 11.0f)
        tail = std::string("\\\\b [Lose ") + std::to_string(static_cast<std::int32_t>(f)) + " figs.]";
      else if (f > 11.0f)
        tail = "\\\\b [Lose at least 10 figs.]";
      hv_to_out('t', 0, "  ", describe(i, errmes), ". Result:", str_from_re(xi), ", \\\\bOne candidate:",
                str_from_re(vi), tail);
      hvwrn("in", 1, "accuracy");
      tf_set_message(errmes, "W-Iterative refinement accuracy warnings");
    }
  }
  if (tested != n) internal_stop(errmes, "E-numTested/N mismatch");
  if (count > kMxwarn && !all)
    hv_to_out('t', 0, " (%% Another ", str_from_int(count - kMxwarn),
              " iterative refinement accurace warnings\\\\n  for this RHS have been suppressed.)");
  if (count > 0) {
    hv_to_out('t', 0, " [End of iterative refinement accuracy warnings for ", tf_trim(cldesc), "]\\\\n");
    manreftt("hvd9.7.6", "[See section 7.6 of HVD-9.]", errmes);
  }
}

// y = x with the largest |x| and |rhs| (v = |x| when given), four
// components at a time where the machine has the vector operations, as
// the corrections are added below (the largest magnitudes, never below
// +0 and never a NaN, are the same in any order).
void first_iterate(const float* x, const float* rhs, std::int32_t n, float* y, float* v, float& normx,
                   float& normrh) {
  std::int32_t i = 0;
  float nx = 0.0f, nr = 0.0f;
#if defined(__SSE2__)
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  __m128 xlanes = _mm_setzero_ps(), rlanes = _mm_setzero_ps();
  for (; i + 4 <= n; i += 4) {
    const __m128 xi = _mm_loadu_ps(x + i);
    _mm_storeu_ps(y + i, xi);
    const __m128 ax = _mm_and_ps(xi, magnitude);
    xlanes = _mm_max_ps(ax, xlanes);
    rlanes = _mm_max_ps(_mm_and_ps(_mm_loadu_ps(rhs + i), magnitude), rlanes);
    if (v != nullptr) _mm_storeu_ps(v + i, ax);
  }
  float lane[4];
  _mm_storeu_ps(lane, xlanes);
  for (const float l : lane) nx = std::max(nx, l);
  _mm_storeu_ps(lane, rlanes);
  for (const float l : lane) nr = std::max(nr, l);
#endif
  for (; i < n; ++i) {
    y[i] = x[i];
    nx = std::max(nx, std::fabs(x[i]));
    nr = std::max(nr, std::fabs(rhs[i]));
    if (v != nullptr) v[i] = std::fabs(x[i]);
  }
  normx = nx;
  normrh = nr;
}

}  // namespace

// Four components at a time where the machine has the vector operations:
// each lane adds and compares as the plain loop does (MAXPS(a, b) is
// a > b ? a : b, the std::max(b, a) of the plain loop), and the lanes'
// largest corrections, never below +0 and never a NaN (a NaN leaves a
// maximum as it is), give the same largest in any order.
float m4828i_add_correction(float* y, const float* r, std::int32_t n, float* v) {
  std::int32_t i = 0;
  float errmax = 0.0f;
#if defined(__SSE2__)
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  __m128 lanes = _mm_setzero_ps();
  for (; i + 4 <= n; i += 4) {
    const __m128 ri = _mm_loadu_ps(r + i);
    const __m128 yi = _mm_add_ps(_mm_loadu_ps(y + i), ri);
    _mm_storeu_ps(y + i, yi);
    lanes = _mm_max_ps(_mm_and_ps(ri, magnitude), lanes);
    if (v != nullptr) _mm_storeu_ps(v + i, _mm_max_ps(_mm_and_ps(yi, magnitude), _mm_loadu_ps(v + i)));
  }
  float lane[4];
  _mm_storeu_ps(lane, lanes);
  for (const float l : lane) errmax = std::max(errmax, l);
#endif
  for (; i < n; ++i) {
    y[i] += r[i];
    errmax = std::max(errmax, std::fabs(r[i]));
    if (v != nullptr) v[i] = std::max(v[i], std::fabs(y[i]));
  }
  return errmax;
}

void m4828i(std::string_view caller, std::int32_t n, WkrsidMatrix& mat, const float* rhs, float* x,
            const M4828iWork& work, std::string_view cldesc, bool itref, std::int32_t mmnz48, const Su24Cntl& cntl,
            const Su24Icntl& icntl, Su24Error& error, Su24Info& info, std::string& errmes) {
  CallName cn(kName);
  Su12h& h = su12h();
  const bool tracking = tf_trim(caller) != "wk";
  const bool all = mgdebg().on(42);
  const bool method_test = mgdebg().on(228);
  std::int32_t kpass = 0;
  if (method_test) {
    kpass = 1;
    set_switch(231, true);
    set_switch(77, false);
  }
  const std::size_t nn = static_cast<std::size_t>(n);
  float* r = work.r;
  float* y = work.y;
  const WkrsidSums sums{work.rd, work.abrd, work.w};
  const bool use48 = mat.use48;
  // Of the job-2 solves only the last one's backward errors reach the
  // caller: each one leaves them pending, and they are formed once, when
  // the solves of a pass are over.
  Su24Pending& pending = state().pending;
  pending.active = false;
  // Every check of this call sees the same matrix (the solves only read
  // it), so what the first finds out about it serves the later ones.
  WkrsidPlan plan;
  auto solve24 = [&](std::int32_t job, float* b, float* out) {
    su24c(n, n, mat.ludecomposetranspose, job, mmnz48, mat.coefor, mat.rowor, mat.keep, cntl, icntl, b, out, error,
          work.w, work.iww, info, &pending);
    flag_check(info, errmes);
  };
  auto solve12 = [&](float* b) {
    su12c(n, mat.coefor, std::min(mat.dimcolor, mat.dimcor), mat.color, mat.keep, b, work.w, 1);
  };

  for (;;) {
    h.noiter = 0;
    h.errmax = 0.0f;
    std::int32_t nbad = 0;
    bool prepared = false;
    bool own = true;
    if (!use48) {
      if (h.istart != 1) {
        std::copy(rhs, rhs + n, x);
        solve12(x);
      }
    } else {
      h.maxit = icntl[8];
      std::copy(rhs, rhs + n, work.abrd);
      const std::int32_t job = itref && mgdebg().on(77) ? 4 : 2;
      solve24(job, work.abrd, x);
      own = job != 4;
    }
    if (own && h.maxit != 0 && itref) {
      float normx = 0.0f, normrh = 0.0f;
      std::vector<float>& v = dxinc5().itrefaccwarnvalues;
      if (tracking && v.size() < nn) v.resize(nn);
      first_iterate(x, rhs, n, y, tracking ? v.data() : nullptr, normx, normrh);
      prepared = true;
      float* ypos = use48 ? by_position_from(pending, mat, nn) : nullptr;
      bool ypos_taken = false;
      if (h.maxit < 0) internal_stop(errmes, "E-Should not reach here");
      const bool abs_judge = mgdebg().on(231);
      double s0 = 0.0, m0 = 0.0, sumrs0 = 0.0, maxrs0 = 0.0;
      for (std::int32_t iterat = 0; iterat <= h.maxit; ++iterat) {
        double s = 0.0, m = 0.0;
        WkrsidNorms norms;
        wkrsid(n, mat, false, cldesc, rhs, y, r, sums, 0, s, m, errmes, &norms, ypos, &plan);
        const float maxres = norms.maxres;
        const double sumres = norms.sumres;
        if (iterat == 0) {
          if (maxres == 0.0f) break;
          s0 = s;
          m0 = m;
        } else {
          const double cs = abs_judge ? sumres : s, cm = abs_judge ? maxres : m;
          const double ps = abs_judge ? sumrs0 : s0, pm = abs_judge ? maxrs0 : m0;
          if (!((cs < ps && cm == pm) || (cm < pm && cs == ps))) {
            if (!(cs < ps)) ++nbad;
            if (!(cm < pm)) ++nbad;
          }
          if (mgdebg().on(10)) {
            auto f4 = [](double d) { return str_from_re(static_cast<float>(d)); };
            if (abs_judge) {
              hv_to_out('t', 0, "ITERATION number ", str_from_int(iterat), ". NBAD = ", str_from_int(nbad),
                        ". SUMRES=", f4(sumres), ", SUMRS0=", f4(sumrs0), ".");
              hv_to_out('t', 0, "MAXRES=", f4(maxres), ", MAXRS0=", f4(maxrs0), " [0 ones from previous iteration]");
            } else {
              hv_to_out('t', 0, "ITERATION number ", str_from_int(iterat), ". NBAD = ", str_from_int(nbad),
                        ". SumResidRat=", f4(s), ", SumResidRat0=", f4(s0), ".");
              hv_to_out('t', 0, "MaxResidRat=", f4(m), ", MaxResidRat0=", f4(m0), " [0 ones from previous iteration]");
            }
          }
          if (maxres != 0.0f && normx != 0.0f && normrh != 0.0f && mgdebg().on(7)) {
            const float cond = (h.errmax / normx) / (maxres / normrh);
            hv_to_out('t', 0, "(\"Condition\" estimate=", str_from_re(cond), ", Iteration number=",
                      str_from_int(iterat), ")");
          }
          if (!mgdebg().on(229) && nbad > 1) break;
          s0 = s;
          m0 = m;
          ++h.noiter;
          std::copy(y, y + n, x);
          if (h.noiter == h.maxit || maxres == 0.0f) break;
        }
        if (use48) {
          if (ypos != nullptr && !ypos_taken) {
            ypos = take_by_position(pending);
            ypos_taken = true;
          }
          // A deferred solve may overwrite its right-hand side with the
          // correction.
          solve24(2, r, r);
          if (ypos != nullptr && !add_by_position(ypos, pending, nn)) ypos = nullptr;
        } else {
          solve12(r);
        }
        h.errmax = m4828i_add_correction(y, r, n, tracking ? v.data() : nullptr);
        sumrs0 = sumres;
        maxrs0 = maxres;
      }
    }
    su24c_finish(pending, error, work.w, work.iww);
    if (tracking && prepared) accuracy_summary(n, x, cldesc, all, errmes);
    if (!method_test) return;
    double s = 0.0, m = 0.0;
    wkrsid(n, mat, false, cldesc, rhs, x, r, sums, 0, s, m, errmes, nullptr, nullptr, &plan);
    hv_to_out('t', 0, " KPASS=", str_from_int(kpass), ". SumResidRat=", str_from_re8(s), ", MaxResidRat=",
              str_from_re8(m));
    switch (kpass) {
      case 1:
        set_switch(77, true);
        set_switch(231, true);
        break;
      case 2:
        set_switch(77, false);
        set_switch(229, true);
        set_switch(231, false);
        break;
      case 3:
        set_switch(229, false);
        set_switch(231, false);
        break;
      default:
        set_switch(231, false);
        return;
    }
    ++kpass;
  }
}

}  // namespace hv
