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
    // Column by column, scattering into the rows: on reaching column j each
    // row's sums hold the terms of the columns before j, in column order,
    // and the column adds its entries in its diagonal block, then those
    // outside it (none for a single block).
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
      add(K(iptrd + j), K(iptrd + j + 1));
      add(K(iptro + j), K(iptro + j + 1));
    }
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

  float xmax = 0.0f;
  for (std::int64_t j = 0; j < nvar; ++j) xmax = running_max(xmax, std::fabs(x[j]));
  dxmax = xmax;
  float om1 = 0.0f, om2 = 0.0f;
  const float tol = 1000.0f * eps;
  for (std::int64_t i = 0; i < neq; ++i) {
    const BackwardErrorTerm t = backward_error_term(rhs[i], rabs[i], rnrm[i], xmax, nvar, tol);
    iw[i] = t.category;
    if (t.counts) {
      const float q = std::fabs(rres[i]) / t.den;
      if (t.category == 1)
        om1 = running_max(om1, q);
      else
        om2 = running_max(om2, q);
    }
  }
  omega[0] = om1;
  omega[1] = om2;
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
  const Su25Icntl icntl5{0, 0, 0, 0, icntl[4], 0, 0};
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

  // KEEP positions (from 1), in 64-bit arithmetic.
  const std::int64_t m64 = m, n64 = n;
  const std::int64_t iptrl = m64 + n64, iptru = m64 + 2 * n64, iptrd = m64 + 3 * n64, iptro = m64 + 4 * n64 + 1,
                     nblock = m64 + 5 * n64;
  auto K = [keep](std::int64_t pos) { return keep[pos - 1]; };
  const std::int64_t ne = static_cast<std::int64_t>(K(iptro + n64 + 1)) - 1;
  const std::int32_t nb = K(nblock + 5);
  const std::int32_t neq = trans ? n : m, nvar = trans ? m : n;
  const std::int64_t neq64 = neq;

  // Solution of S y = r (S' y = r when t) through the factors; r is altered
  // (the single block is solved in r itself).
  Su25Info info7{};
  auto solve = [&](float* r, float* y, bool t, float* work) {
    if (nb == 1 && K(nblock + 4) >= 0) {
      su25c(m, n, icntl5, &iqb(1), K(nblock + 4), t, static_cast<std::int32_t>(la - ne), a + ne, irn + ne,
            keep + iptrl, keep + iptru, r, y, r, info7);
    } else {
      su24d(n, static_cast<std::int32_t>(ne), static_cast<std::int32_t>(la - ne), a + ne, a, irn + ne, irn,
            keep + iptrd, keep + iptro, nb, keep + (nblock + 2), keep + iptrl, keep + iptru, r, y, t, icntl5, work);
    }
  };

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

    if (job == 4 && m == n && info[0] == 0) {
      // One weight vector for both categories: the denominators of the
      // backward errors, as they are for category 1, negated for category
      // 2 (a zero as -0), since the norm estimate takes iw over.
      float* const f = w;
      bool occurred[2] = {false, false};
      for (std::int64_t i = 0; i < n64; ++i) {
        const BackwardErrorTerm t = backward_error_term(rhs[i], rabs[i], rnrm[i], dxmax, nvar, 1000.0f * eps);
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
      for (std::int32_t cat = 1; cat <= 2 && info[0] == 0; ++cat) {
        if (!occurred[cat - 1]) continue;
        std::int32_t kase = 0, calls = 0;
        float est = 0.0f;
        for (;;) {
          sx21a(n, kase, v, est, rhs, iw);
          if (kase == 0) break;
          if (kase == 1) {
            solve(v, y, !trans, work);
            for (std::int64_t i = 0; i < n64; ++i) v[i] = y[i] * weight(cat, i);
          } else {
            for (std::int64_t i = 0; i < n64; ++i) v[i] *= weight(cat, i);
            solve(v, y, trans, work);
            for (std::int64_t i = 0; i < n64; ++i) v[i] = y[i];
          }
          if (++calls == kMaxEstimateCalls) {
            info[0] = -9;
            break;
          }
        }
        if (info[0] != 0) break;
        if (dxmax > 0.0f) est /= dxmax;
        error[2] += omega[cat - 1] * est;
      }
    }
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
