// Solves with the factors of one block (`su25c`): forward through the packed
// L columns, the full part through its dense factors (`su25h`), back through
// U; the transposed solve runs the same steps transposed in reverse order.
#include "sim/su25c.h"

#include <cblas.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/output.h"
#include "core/state.h"
#include "core/str.h"
#include "sim/lu_dense_row.h"

namespace hv {

namespace {

// The full part: MF rows, NF = N - NP columns, from position IF1.
struct FullPart {
  std::int32_t mf = 0, nf = 0;
  std::int64_t if1 = 0;
  bool present() const { return mf > 0 && nf > 0; }
};

// The solves' own state: the vector of the full part, kept from one solve
// to the next (one per thread).
struct Su25cState {
  std::vector<float> full;
};
std::vector<float>& full_part_vector() {
  static thread_local Su25cState s;
  return s.full;
}

// 1-based views of the packed factors; IPTRL(0) is 2.
struct PackedFactors {
  const float* fact;
  const std::int32_t* irnf;
  const std::int32_t* iptrl;
  const std::int32_t* iptru;
  float F(std::int64_t p) const { return fact[p - 1]; }
  std::int32_t R(std::int64_t p) const { return irnf[p - 1]; }
  std::int64_t L(std::int32_t j) const { return j == 0 ? 2 : iptrl[j - 1]; }
  std::int64_t U(std::int32_t j) const { return iptru[j - 1]; }
};

// Forward through L. Column j (j <= NP) with a pivot: on entry w holds b
// less the updates of the columns before j, so its pivot row's value
// times 1/pivot is x_j, and each further row r of the column loses
// L(r,j) x_j. A zero x_j changes nothing, and its updates are not made
// (a -0 in w stays -0). A column without pivot gets x_j = 0.
void forward_plain(PackedFactors f, std::int32_t np, float* w, float* x) {
  for (std::int32_t j = 1; j <= np; ++j) {
    const std::int64_t ia = f.U(j) + 1, ib = f.L(j);
    if (ia > ib) {
      x[j - 1] = 0.0f;
      continue;
    }
    const float prod = w[f.R(ia) - 1] * f.F(ia);
    x[j - 1] = prod;
    if (prod != 0.0f)
      for (std::int64_t p = ia + 1; p <= ib; ++p) w[f.R(p) - 1] -= f.F(p) * prod;
  }
}

// t where p is nonzero (a NaN counting as nonzero), else +0, chosen by
// a mask of the bits of t, not by a test on p (zero products follow no
// pattern). With SSE2 the mask is a vector compare, else integer bits.
inline float unless_zero(float t, float p) {
#if defined(__SSE2__)
  const __m128 nonzero = _mm_cmpneq_ss(_mm_set_ss(p), _mm_setzero_ps());
  return _mm_cvtss_f32(_mm_and_ps(nonzero, _mm_set_ss(t)));
#else
  const std::uint32_t mask = p != 0.0f ? ~std::uint32_t{0} : std::uint32_t{0};
  return std::bit_cast<float>(std::bit_cast<std::uint32_t>(t) & mask);
#endif
}

// The same pass with row `kept`'s value in a local from start to end, so
// that the columns' updates of that row do not each wait on the one
// before through w; the rows get the same updates in the same order as
// in forward_plain. A column of the pivot and the kept row alone (every
// column of an arrow but its dense one) takes the kept row's update
// whatever x_j: for a zero x_j it is +0, and subtracting +0 leaves every
// value as it is. A row has one entry at most in a column, so the pivot
// row of such a column is not the kept row.
// Returns whether every packed column has a pivot and no U entries (a
// column's U entries would end where the column before ended): the back
// pass then changes nothing in the packed columns (an arrow's have
// neither).
bool forward_kept_row(PackedFactors f, std::int32_t np, std::int32_t kept, float* w, float* x) {
  float wk = w[kept - 1];
  bool packed_plain = true;
  std::int64_t before = f.L(0);  // where the column before ended
  for (std::int32_t j = 1; j <= np; ++j) {
    const std::int64_t ia = f.U(j) + 1, ib = f.L(j);
    packed_plain &= ia - 1 == before;
    before = ib;
    if (ib == ia + 1 && f.R(ib) == kept) {
      const float prod = w[f.R(ia) - 1] * f.F(ia);
      x[j - 1] = prod;
      wk -= unless_zero(f.F(ib) * prod, prod);
      continue;
    }
    if (ia > ib) {
      packed_plain = false;
      x[j - 1] = 0.0f;
      continue;
    }
    const std::int32_t pr = f.R(ia);
    const float prod = (pr == kept ? wk : w[pr - 1]) * f.F(ia);
    x[j - 1] = prod;
    if (prod == 0.0f) continue;
    for (std::int64_t p = ia + 1; p <= ib; ++p) {
      const std::int32_t r = f.R(p);
      if (r == kept)
        wk -= f.F(p) * prod;
      else
        w[r - 1] -= f.F(p) * prod;
    }
  }
  w[kept - 1] = wk;
  return packed_plain;
}

// A row that more than half of the packed columns of L update below their
// pivots, judged from a sample of their first and last entries below the
// pivot, or 0 (always for fewer than 128 columns, where keeping the row
// apart does not pay).
std::int32_t dense_row_of_l(PackedFactors f, std::int32_t np, std::int32_t m) {
  constexpr std::int32_t kSmallest = 128;
  if (np < kSmallest) return 0;
  std::int32_t rows[2 * kDenseRowSample];
  std::int32_t found = 0;
  for (std::int32_t s = 0; s < kDenseRowSample; ++s) {
    const std::int32_t j =
        1 + static_cast<std::int32_t>(static_cast<std::int64_t>(np - 1) * s / (kDenseRowSample - 1));
    const std::int64_t ia = f.U(j) + 1, ib = f.L(j);
    if (ia + 1 > ib) continue;
    rows[found++] = f.R(ia + 1);
    if (ib > ia + 1) rows[found++] = f.R(ib);
  }
  return dense_row_of_sample(rows, found, kDenseRowSample, m);
}

// Back through U, columns n down to 1. On reaching column j, x_j is final:
// every later column's U entries in row j have been taken off. Its own U
// entries then take U(i,j) x_j off the earlier rows i (a row has one entry
// at most in a column). A packed column without pivot has component 0,
// whatever the later columns took off it; the full part's columns
// (j > NP) keep what the dense solve gave. Column 1 has no U entries.
// Columns below `lowest` are passed over.
void back_through_u(PackedFactors f, std::int32_t n, std::int32_t np, std::int32_t lowest, float* x) {
  for (std::int32_t j = n; j >= lowest; --j) {
    if (j <= np && f.U(j) >= f.L(j)) {
      x[j - 1] = 0.0f;
      continue;
    }
    const float xj = x[j - 1];
    for (std::int64_t p = f.L(j - 1) + 1; p <= f.U(j); ++p) x[f.R(p) - 1] -= f.F(p) * xj;
  }
}

}  // namespace

void su25c(std::int32_t m, std::int32_t n, const Su25Icntl& icntl, const std::int32_t* iq, std::int32_t np, bool trans,
           std::int32_t /*lfact*/, const float* fact, const std::int32_t* irnf, const std::int32_t* iptrl,
           const std::int32_t* iptru, const float* b, float* x, float* w, Su25Info& info) {
  if (m < 1 || n < 1) {
    info[0] = -1;
    return;
  }
  const PackedFactors f{fact, irnf, iptrl, iptru};
  FullPart full;
  full.if1 = f.L(n) + 1;
  full.mf = f.R(2);
  full.nf = n - np;
  // The full part's vector: every entry is written before it is read, so
  // it is only ever grown.
  std::vector<float>& buf = full_part_vector();
  if (full.present() && buf.size() < static_cast<std::size_t>(std::max(full.mf, full.nf)))
    buf.resize(static_cast<std::size_t>(std::max(full.mf, full.nf)));
  const float* dense = fact + (full.if1 - 1);
  const std::int32_t* dense_ipiv = irnf + (full.if1 - 1 + full.mf);

  if (!trans) {
    if (w != b) std::copy(b, b + m, w);
    const std::int32_t kept = dense_row_of_l(f, np, m);
    // The lowest column the back pass may change: the packed ones are
    // passed over when the kept-row pass finds they have pivots and no U
    // entries.
    std::int32_t lowest = 1;
    if (kept == 0)
      forward_plain(f, np, w, x);
    else if (forward_kept_row(f, np, kept, w, x))
      lowest = np + 1;
    // Full part.
    if (full.present()) {
      for (std::int32_t i = 1; i <= full.mf; ++i) buf[i - 1] = w[f.R(full.if1 + i - 1) - 1];
      su25h(false, full.mf, full.nf, dense, full.mf, dense_ipiv, buf.data(), icntl[4]);
      std::copy(buf.begin(), buf.begin() + full.nf, x + np);
    } else {
      std::fill(x + np, x + n, 0.0f);
    }
    back_through_u(f, n, np, lowest, x);
    if (iq[0] > 0) {
      const std::vector<float> t(x, x + n);
      for (std::int32_t i = 1; i <= n; ++i) x[iq[i - 1] - 1] = t[i - 1];
    }
    if (mgdebg().on(24)) {
      for (std::int32_t i = 1; i <= n; ++i)
        if (std::fabs(x[i - 1]) > 1.0E6f)
          hv_to_out('t', 0, "SU25C. Large value. I=", str_from_int(i), ", X(I)=", str_from_re(x[i - 1]));
    }
    return;
  }

  // Transposed: permute, forward through U', the full part, back through L'.
  if (iq[0] > 0)
    for (std::int32_t i = 1; i <= n; ++i) w[i - 1] = b[iq[i - 1] - 1];
  else if (w != b)
    std::copy(b, b + n, w);
  std::fill(x, x + m, 0.0f);
  for (std::int32_t i = 2; i <= n; ++i) {
    float prod = 0.0f;
    for (std::int64_t p = f.L(i - 1) + 1; p <= f.U(i); ++p) prod += f.F(p) * w[f.R(p) - 1];
    w[i - 1] -= prod;
  }
  if (full.present()) {
    std::copy(w + np, w + n, buf.begin());
    su25h(true, full.mf, full.nf, dense, full.mf, dense_ipiv, buf.data(), icntl[4]);
    for (std::int32_t i = 1; i <= full.mf; ++i) x[f.R(full.if1 + i - 1) - 1] = buf[i - 1];
  }
  for (std::int32_t i = np; i >= 1; --i) {
    const std::int64_t ia = f.U(i) + 1, ib = f.L(i);
    if (ia > ib) continue;
    float prod = w[i - 1];
    for (std::int64_t p = ia + 1; p <= ib; ++p) prod -= f.F(p) * x[f.R(p) - 1];
    x[f.R(ia) - 1] = prod * f.F(ia);
  }
}

void su25h(bool trans, std::int32_t m, std::int32_t n, const float* a, std::int32_t lda, const std::int32_t* ipiv,
           float* b, std::int32_t icntl5) {
  const std::int64_t ld = lda;
  auto A = [a, ld](std::int64_t i, std::int64_t j) { return a + (j - 1) * ld + (i - 1); };
  std::int32_t rank = std::min(m, n);
  while (rank > 0 && ipiv[rank - 1] < 1) --rank;
  const auto bl = static_cast<blasint>(lda);

  if (!trans) {
    for (std::int32_t k = 1; k <= rank; ++k) std::swap(b[k - 1], b[ipiv[k - 1] - 1]);
    if (rank > 0) {
      if (icntl5 > 0) {
        cblas_strsv(CblasColMajor, CblasLower, CblasNoTrans, CblasUnit, rank, a, bl, b, 1);
        cblas_strsv(CblasColMajor, CblasUpper, CblasNoTrans, CblasNonUnit, rank, a, bl, b, 1);
      } else {
        for (std::int32_t k = 1; k < rank; ++k)
          if (b[k - 1] != 0.0f) cblas_saxpy(rank - k, -b[k - 1], A(k + 1, k), 1, b + k, 1);
        for (std::int32_t k = rank; k >= 2; --k) {
          if (b[k - 1] == 0.0f) continue;
          b[k - 1] /= *A(k, k);
          cblas_saxpy(k - 1, -b[k - 1], A(1, k), 1, b, 1);
        }
        b[0] /= *A(1, 1);
      }
    }
    std::fill(b + rank, b + n, 0.0f);
    for (std::int32_t k = rank + 1; k <= n; ++k) std::swap(b[k - 1], b[-ipiv[k - 1] - 1]);
    return;
  }

  for (std::int32_t k = n; k >= rank + 1; --k) std::swap(b[k - 1], b[-ipiv[k - 1] - 1]);
  if (rank > 0) {
    if (icntl5 > 0) {
      cblas_strsv(CblasColMajor, CblasUpper, CblasTrans, CblasNonUnit, rank, a, bl, b, 1);
      cblas_strsv(CblasColMajor, CblasLower, CblasTrans, CblasUnit, rank, a, bl, b, 1);
    } else {
      for (std::int32_t k = 1; k <= rank; ++k) b[k - 1] = (b[k - 1] - cblas_sdot(k - 1, A(1, k), 1, b, 1)) / *A(k, k);
      for (std::int32_t k = rank - 1; k >= 1; --k) b[k - 1] -= cblas_sdot(rank - k, A(k + 1, k), 1, b + k, 1);
    }
  }
  std::fill(b + rank, b + m, 0.0f);
  for (std::int32_t k = rank; k >= 1; --k) std::swap(b[k - 1], b[ipiv[k - 1] - 1]);
}

}  // namespace hv
