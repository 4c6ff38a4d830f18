// The SU24 solve: the right-hand side permuted, solved through the block
// triangular form (or the single block's factors), refined against the
// permuted matrix with the componentwise backward errors, the forward
// error estimated by the 1-norm estimate, and the solution permuted back.
#include "sim/su24c.h"

#include <algorithm>
#include <cmath>

#include "core/output.h"
#include "core/plain_stop.h"
#include "core/str.h"
#include "sim/fx05.h"
#include "sim/lu_dense_row.h"
#include "sim/lu_alloc.h"
#include "sim/su24d.h"
#include "sim/su25c.h"
#include "sim/sx21a.h"

namespace hv {

namespace {

// The running maximum of the backward errors and of |x|. Each maximum
// starts at +0 and only a larger value replaces it, so it is never a NaN
// (a NaN value leaves it as it is) and never -0.
inline float running_max(float m, float v) { return v > m ? v : m; }
template <std::size_t N>
float lanes_max(const float (&part)[N]) {
  float m = 0.0f;
  for (const float v : part) m = running_max(m, v);
  return m;
}

// One equation's part in the componentwise backward errors. With tau =
// (|A| |x| max + |b|) N 1000 eps (|A| the row's sum of |a|, N the number
// of unknowns), an equation whose |b| + sum of |a x| is above tau is of
// category 1, its ratio |r| / (|b| + sum of |a x|); any other is of
// category 2, its ratio |r| / (sum of |a x| + |A| max|x|), taken only
// when tau is above 0. `den` is that denominator (also the weight the
// norm estimate gives the equation), `counts` whether the ratio is taken.
struct BackwardErrorTerm {
  std::int32_t category;
  bool counts;
  float den;
};
inline BackwardErrorTerm backward_error_term(float rhs, float rabs, float rnrm, float xmax, std::int64_t nvar,
                                             float tol) {
  const float tau = ((rnrm * xmax + std::fabs(rhs)) * static_cast<float>(nvar)) * tol;
  const float first = std::fabs(rhs) + rabs;
  if (first > tau) return {1, true, first};
  return {2, tau > 0.0f, rabs + rnrm * xmax};
}

// Calls of the norm estimate allowed per category.
constexpr std::int32_t kMaxEstimateCalls = 40;

// The residual sums, column by column, scattering into the rows: on
// reaching column j each row's sums hold the terms of the columns before
// j, in column order, and the column adds its entries in its diagonal
// block dstart(j) .. dstart(j+1)-1, then those outside it ostart(j) ..
// ostart(j+1)-1 (none for a single block); dstart and ostart are 1-based.
void residual_sums(std::int64_t n64, const float* a, const std::int32_t* irn, const std::int32_t* dstart,
                   const std::int32_t* ostart, const float* x, float* rres, float* rabs, float* rnrm) {
  for (std::int64_t j = 1; j <= n64; ++j) {
    const float xj = x[j - 1];
    auto add = [&](std::int64_t from, std::int64_t to) {
      for (std::int64_t k = from; k < to; ++k) {
        const float ak = a[k - 1];
        const std::int64_t i = irn[k - 1];
        rres[i - 1] -= ak * xj;
        rabs[i - 1] += std::fabs(ak * xj);
        rnrm[i - 1] += std::fabs(ak);
      }
    };
    add(dstart[j], dstart[j + 1]);
    add(ostart[j], ostart[j + 1]);
  }
}

// The residual of the permuted system at the permuted solution x in rres
// (neq), the sums of |a x| and of |a| per equation in rabs and rnrm, the
// largest |x| in dxmax, and the two componentwise backward errors in omega
// with each equation's category (1 or 2) in iw.
void backward_errors(std::int64_t m64, std::int64_t n64, bool trans, const float* a, const std::int32_t* irn,
                     const std::int32_t* keep, float eps, const float* rhs, const float* x, float* rres, float* rabs,
                     float* rnrm, float& dxmax, float* omega, std::int32_t* iw) {
  const std::int64_t iptrd = m64 + 3 * n64, iptro = m64 + 4 * n64 + 1;
  auto K = [keep](std::int64_t pos) { return keep[pos - 1]; };
  const std::int64_t neq = trans ? n64 : m64, nvar = trans ? m64 : n64;
  for (std::int64_t i = 0; i < neq; ++i) {
    rres[i] = rhs[i];
    rabs[i] = 0.0f;
    rnrm[i] = 0.0f;
  }
  if (!trans) {
    residual_sums(n64, a, irn, keep + (iptrd - 1), keep + (iptro - 1), x, rres, rabs, rnrm);
  } else {
    // One equation (a column of the permuted matrix) per iteration.
#pragma omp parallel for schedule(static)
    for (std::int64_t j = 1; j <= n64; ++j) {
      float r = rres[j - 1], s = 0.0f, t = 0.0f;
      auto add = [&](std::int64_t from, std::int64_t to) {
        for (std::int64_t k = from; k < to; ++k) {
          const float ak = a[k - 1];
          const float xi = x[irn[k - 1] - 1];
          r -= ak * xi;
          s += std::fabs(ak * xi);
          t += std::fabs(ak);
        }
      };
      add(K(iptrd + j), K(iptrd + j + 1));
      add(K(iptro + j), K(iptro + j + 1));
      rres[j - 1] = r;
      rabs[j - 1] = s;
      rnrm[j - 1] = t;
    }
  }

  // The maxima are each taken as kLanes partial maxima, lane l of
  // element i taking i mod kLanes: a maximum that starts at +0 is the same
  // in any order, so the partial maxima's maximum is the loop's.
  constexpr std::int64_t kLanes = 4;
  float xpart[kLanes] = {};
  std::int64_t j0 = 0;
  for (; j0 + kLanes <= nvar; j0 += kLanes)
    for (std::int64_t l = 0; l < kLanes; ++l) xpart[l] = running_max(xpart[l], std::fabs(x[j0 + l]));
  for (; j0 < nvar; ++j0) xpart[0] = running_max(xpart[0], std::fabs(x[j0]));
  const float xmax = lanes_max(xpart);
  dxmax = xmax;
  // An equation's ratio goes to the maximum of its category; +0 to the
  // other one, which leaves it as it is. An equation whose ratio is not
  // taken divides by 1 and gives +0 to both.
  const float tol = 1000.0f * eps;
  float part1[kLanes] = {}, part2[kLanes] = {};
  auto equation = [&](std::int64_t i, std::int64_t l) {
    const BackwardErrorTerm t = backward_error_term(rhs[i], rabs[i], rnrm[i], xmax, nvar, tol);
    iw[i] = t.category;
    const float q = std::fabs(rres[i]) / (t.counts ? t.den : 1.0f);
    part1[l] = running_max(part1[l], t.category == 1 ? q : 0.0f);
    part2[l] = running_max(part2[l], t.category == 2 && t.counts ? q : 0.0f);
  };
  std::int64_t i0 = 0;
  for (; i0 + kLanes <= neq; i0 += kLanes)
    for (std::int64_t l = 0; l < kLanes; ++l) equation(i0 + l, l);
  for (; i0 < neq; ++i0) equation(i0, 0);
  const float om1 = lanes_max(part1), om2 = lanes_max(part2);
  omega[0] = om1;
  omega[1] = om2;
}

// The factors of one call and the solve through them: S y = r (S' y = r
// when t), r altered (the single block is solved in r itself).
struct Su24cFactors {
  std::int32_t m, n, la;
  const float* a;
  const std::int32_t* irn;
  const std::int32_t* keep;
  const std::int32_t* iqb;  // IQB(1) = 0: no column order
  Su25Icntl icntl5;
  std::int64_t m64, n64, iptrl, iptru, iptrd, iptro, nblock, ne;
  std::int32_t nb;
  Su24cFactors(std::int32_t m_in, std::int32_t n_in, std::int32_t la_in, const float* a_in,
             const std::int32_t* irn_in, const std::int32_t* keep_in, const std::int32_t* iqb_in,
             std::int32_t icntl5_in)
      : m(m_in), n(n_in), la(la_in), a(a_in), irn(irn_in), keep(keep_in), iqb(iqb_in),
        icntl5{0, 0, 0, 0, icntl5_in, 0, 0}, m64(m_in), n64(n_in) {
    // KEEP positions (from 1), in 64-bit arithmetic.
    iptrl = m64 + n64;
    iptru = m64 + 2 * n64;
    iptrd = m64 + 3 * n64;
    iptro = m64 + 4 * n64 + 1;
    nblock = m64 + 5 * n64;
    ne = static_cast<std::int64_t>(K(iptro + n64 + 1)) - 1;
    nb = K(nblock + 5);
  }
  std::int32_t K(std::int64_t pos) const { return keep[pos - 1]; }
  void solve(float* r, float* y, bool t, float* work) const {
    Su25Info info7{};
    if (nb == 1 && K(nblock + 4) >= 0) {
      su25c(m, n, icntl5, iqb, K(nblock + 4), t, static_cast<std::int32_t>(la - ne), a + ne, irn + ne,
            keep + iptrl, keep + iptru, r, y, r, info7);
    } else {
      su24d(n, static_cast<std::int32_t>(ne), static_cast<std::int32_t>(la - ne), a + ne, a, irn + ne, irn,
            keep + iptrd, keep + iptro, nb, keep + (nblock + 2), keep + iptrl, keep + iptru, r, y, t, icntl5, work);
    }
  }
};

// The forward-error estimate of a square system into error(3): for each
// category that occurs, its backward error times the 1-norm estimate of
// |inverse| times that category's weights, over max|x|. rhs (the permuted
// right-hand side), rabs and rnrm (w's entries N+1 .. 3N) are the
// refinement's; the estimate takes rhs, w and iw over as work. info(1) =
// -9 when an estimate does not finish.
void estimate_forward_error(const Su24cFactors& s, bool trans, float* rhs, float* w, std::int32_t* iw,
                            const float* omega, float dxmax, float eps, Su24Error& error, Su24Info& info) {
  const std::int64_t n64 = s.n64;
  const float* const rabs = w + n64;
  const float* const rnrm = w + 2 * n64;
  // One weight vector for both categories: the denominators of the
  // backward errors, as they are for category 1, negated for category 2
  // (a zero as -0), since the norm estimate takes iw over.
  float* const f = w;
  bool occurred[2] = {false, false};
  for (std::int64_t i = 0; i < n64; ++i) {
    const BackwardErrorTerm t = backward_error_term(rhs[i], rabs[i], rnrm[i], dxmax, n64, 1000.0f * eps);
    f[i] = t.category == 1 ? t.den : -t.den;
    occurred[t.category - 1] = true;
  }
  auto weight = [f](std::int32_t cat, std::int64_t i) {
    const bool second = std::signbit(f[i]);
    return cat == 1 ? (second ? 0.0f : f[i]) : (second ? -f[i] : 0.0f);
  };
  float* const v = w + 3 * n64;  // the estimate's vector
  float* const y = w + n64;      // solutions
  float* const work = w + 2 * n64;
  for (std::int32_t cat = 1; cat <= 2; ++cat) {
    if (!occurred[cat - 1]) continue;
    std::int32_t kase = 0, calls = 0;
    float est = 0.0f;
    for (;;) {
      sx21a(s.n, kase, v, est, rhs, iw);
      if (kase == 0) break;
      if (kase == 1) {
        s.solve(v, y, !trans, work);
        for (std::int64_t i = 0; i < n64; ++i) v[i] = y[i] * weight(cat, i);
      } else {
        for (std::int64_t i = 0; i < n64; ++i) v[i] *= weight(cat, i);
        s.solve(v, y, trans, work);
        for (std::int64_t i = 0; i < n64; ++i) v[i] = y[i];
      }
      if (++calls == kMaxEstimateCalls) {
        info[0] = -9;
        return;
      }
    }
    if (dxmax > 0.0f) est /= dxmax;
    error[2] += omega[cat - 1] * est;
  }
}

}  // namespace

std::int32_t su24_heavy_row(std::int32_t n, const std::int32_t* irn, const std::int32_t* keep) {
  if (n < 2) return 0;
  const std::int64_t n64 = n;
  const std::int32_t* dstart = keep + 4 * n64 - 1;  // dstart[j]: first diagonal-block entry
  const std::int32_t* ostart = keep + 5 * n64;      // ostart[j]: first entry outside
  const std::int32_t cols = std::min(n, kDenseRowSample);
  std::int32_t last[2 * kDenseRowSample];
  std::int32_t found = 0;
  for (std::int32_t s = 0; s < cols; ++s) {
    const std::int64_t j = 1 + (n64 - 1) * s / std::max(cols - 1, 1);
    if (dstart[j + 1] > dstart[j]) last[found++] = irn[dstart[j + 1] - 2];
    if (ostart[j + 1] > ostart[j]) last[found++] = irn[ostart[j + 1] - 2];
  }
  return dense_row_of_sample(last, found, cols, n);
}

bool su24_order_is_local(const std::int32_t* perm, std::int64_t n) {
  // Steps are judged over kStride places; a step counts as small up to
  // 2 kStride.
  constexpr std::int64_t kSample = 64, kSmallest = 1024, kStride = 32, kNear = 2 * kStride;
  if (n < kSmallest) return false;
  std::int64_t near = 0;
  for (std::int64_t s = 0; s < kSample; ++s) {
    const std::int64_t i = (n - kStride - 1) * s / (kSample - 1);
    const std::int64_t step = static_cast<std::int64_t>(perm[i + kStride]) - perm[i];
    near += step >= -kNear && step <= kNear ? 1 : 0;
  }
  return near >= kSample - kSample / 8;
}

void su24c_finish(Su24Pending& pending, Su24Error& error, float* w, std::int32_t* iw) {
  if (!pending.active) return;
  pending.active = false;
  const std::int64_t m64 = pending.m, n64 = pending.n;
  const std::int64_t neq = pending.trans ? n64 : m64;
  pending.rres.resize(static_cast<std::size_t>(neq));
  float dxmax = 0.0f;
  float omega[2] = {0.0f, 0.0f};
  backward_errors(m64, n64, pending.trans, pending.a, pending.irn, pending.keep, pending.eps, pending.rhs.data(),
                  pending.x.data(), pending.rres.data(), w + neq, w + 2 * neq, dxmax, omega, iw);
  error[0] = omega[0];
  error[1] = omega[1];
}

void su24c(std::int32_t m, std::int32_t n, bool trans, std::int32_t job, std::int32_t la, const float* a,
           const std::int32_t* irn, const std::int32_t* keep, const Su24Cntl& cntl, const Su24Icntl& icntl,
           float* rhs, float* x, Su24Error& error, float* w, std::int32_t* iw, Su24Info& info,
           Su24Pending* pending) {
  // A job-2 solve in hand for the same arrays makes the pending one's
  // backward errors moot: every value they would give is written again.
  // Any other call gives them first.
  const bool defer = pending != nullptr && job == 2 && m >= 1 && n >= 1;
  if (pending != nullptr) {
    if (defer)
      pending->active = false;
    else
      su24c_finish(*pending, error, w, iw);
  }
  // Only IQB(1) is read (0: no column order), so the rest is not cleared.
  lu::LuArray<std::int32_t> iqb;
  if (iqb.allocate(n > 1 ? n : 1, false, lu::LuMemory::kept) != 0) {
    hv_to_out('t', 0, " %% Problem allocating IQB in SU24C. Must stop");
    plain_stop();
  }
  iqb(1) = 0;
  if (m < 1 || n < 1) {
    info[0] = -1;
    return;
  }
  if (job < 1 || job > 4) {
    info[0] = -6;
    return;
  }
  info[0] = 0;
  error[2] = 0.0f;
  const float eps = fx05a(1);

  const Su24cFactors fs(m, n, la, a, irn, keep, &iqb(1), icntl[4]);
  const std::int64_t m64 = m, n64 = n;
  auto K = [keep](std::int64_t pos) { return keep[pos - 1]; };
  const std::int32_t neq = trans ? n : m, nvar = trans ? m : n;
  const std::int64_t neq64 = neq;
  auto solve = [&fs](float* r, float* y, bool t, float* work) { fs.solve(r, y, t, work); };

  if (trans) {
    for (std::int64_t i = 1; i <= n64; ++i) w[i - 1] = rhs[K(m64 + i) - 1];
  } else {
    for (std::int64_t i = 1; i <= m64; ++i) w[K(i) - 1] = rhs[i - 1];
  }

  float omega[2] = {0.0f, 0.0f};
  float dxmax = 0.0f;
  std::int32_t kiter = 1;
  if (job == 1) {
    solve(w, x, trans, w + (m64 + n64));
  } else {
    // A deferred solve keeps its own copy of the permuted right-hand side,
    // taken in the same pass.
    if (defer) {
      pending->rhs.resize(static_cast<std::size_t>(neq));
      float* const prhs = pending->rhs.data();
      // With x the right-hand side itself, rhs ends with the solution: the
      // permuted one is not written to it first.
      if (x == rhs)
        std::copy(w, w + neq, prhs);
      else
        for (std::int64_t i = 0; i < neq; ++i) rhs[i] = prhs[i] = w[i];
    } else {
      for (std::int64_t i = 0; i < neq; ++i) rhs[i] = w[i];
    }
    float* const rres = w;                   // residual
    float* const rabs = w + neq64;           // sum of |a x| per equation
    float* const rnrm = w + 2 * neq64;       // sum of |a| per equation
    float* const saved = w + 3 * neq64;      // the previous iterate
    float oldom = 0.0f, oldomega[2] = {0.0f, 0.0f};
    for (;;) {
      solve(w, w + neq64, trans, w + (m64 + n64));
      if (defer) {
        // The permuted solution goes straight to the pending record and to
        // the front of w (where a plain solve leaves it); x, written only
        // now that all of rhs has been read, takes it in the same pass
        // unless transposed (then by the permutation back below).
        pending->x.resize(static_cast<std::size_t>(nvar));
        float* const px = pending->x.data();
        if (trans) {
          for (std::int64_t j = 0; j < nvar; ++j) w[j] = px[j] = 0.0f + w[neq64 + j];
        } else {
          for (std::int64_t j = 0; j < nvar; ++j) {
            const float v = 0.0f + w[neq64 + j];
            w[j] = px[j] = v;
            x[K(m64 + j + 1) - 1] = v;
          }
        }
        pending->active = true;
        pending->m = m;
        pending->n = n;
        pending->trans = trans;
        pending->a = a;
        pending->irn = irn;
        pending->keep = keep;
        pending->eps = eps;
        break;
      }
      // The first correction is added to a zero solution (so that a -0
      // becomes +0, as an addition to 0 gives).
      if (kiter == 1)
        for (std::int64_t j = 0; j < nvar; ++j) x[j] = 0.0f + w[neq64 + j];
      else
        for (std::int64_t j = 0; j < nvar; ++j) x[j] += w[neq64 + j];

      backward_errors(m64, n64, trans, a, irn, keep, eps, rhs, x, rres, rabs, rnrm, dxmax, omega, iw);
      if (job == 2) break;
      const float om = omega[0] + omega[1];
      if (om + 1.0f <= 1.0f) break;
      if (kiter > 1 && om > cntl[4] * oldom) {
        if (om > oldom) {
          omega[0] = oldomega[0];
          omega[1] = oldomega[1];
          for (std::int64_t j = 0; j < nvar; ++j) x[j] = saved[j];
          --kiter;
        }
        break;
      }
      for (std::int64_t j = 0; j < nvar; ++j) saved[j] = x[j];
      ++kiter;
      oldom = om;
      oldomega[0] = omega[0];
      oldomega[1] = omega[1];
      if (kiter == icntl[8] + 1) {
        info[0] = -8;
        kiter = icntl[8];
        break;
      }
    }

    if (job == 4 && m == n && info[0] == 0) estimate_forward_error(fs, trans, rhs, w, iw, omega, dxmax, eps, error, info);
  }

  if (job > 2) hv_to_out('t', 0, " [Number of iterations in SU24C was ", str_from_int(kiter - 1), ".]");
  // The permuted solution back into the caller's order (a deferred one is
  // in w already, and in x too unless transposed).
  if (!defer)
    for (std::int64_t i = 0; i < nvar; ++i) w[i] = x[i];
  if (trans) {
    for (std::int64_t i = 1; i <= m64; ++i) x[i - 1] = w[K(i) - 1];
  } else if (!defer) {
    for (std::int64_t i = 1; i <= n64; ++i) x[K(m64 + i) - 1] = w[i - 1];
  }
  if (job > 1 && !defer) {
    error[0] = omega[0];
    error[1] = omega[1];
  }
}

}  // namespace hv
