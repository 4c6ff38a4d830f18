// The dense LU kernels: vector (`su25e`), matrix-vector (`su25f`) and
// column-block (`su25g`) forms of one elimination scheme. J counts the
// pivots found plus one; each elimination step K treats one column: it is
// brought up to date, searched for the first row of largest magnitude, and
// either pivoted on or zeroed and exchanged with the last column not yet
// treated. All arithmetic goes to the single-precision BLAS; BLAS calls of
// empty extent are skipped.
#include "sim/su25dense.h"

#include <cblas.h>

#include <cmath>
#include <utility>

namespace hv {

namespace {

// A(i, j) of a column-major array with leading dimension lda, 64-bit offset.
struct Dense {
  float* a;
  std::int64_t lda;
  float* at(std::int64_t i, std::int64_t j) const { return a + (j - 1) * lda + (i - 1); }
  float& operator()(std::int64_t i, std::int64_t j) const { return *at(i, j); }
};

// Pivot row of column j from row j down (first of equal magnitudes).
std::int32_t pivot_row(const Dense& A, std::int32_t m, std::int32_t j) {
  return j + static_cast<std::int32_t>(cblas_isamax(m - j + 1, A.at(j, j), 1));
}

// Exchanges rows r1 and r2 over columns c1..c2.
void swap_rows(const Dense& A, std::int32_t r1, std::int32_t r2, std::int32_t c1, std::int32_t c2) {
  if (r1 == r2 || c2 < c1) return;
  cblas_sswap(c2 - c1 + 1, A.at(r1, c1), static_cast<blasint>(A.lda), A.at(r2, c1), static_cast<blasint>(A.lda));
}

// Zeroes column j from row j down and records the rejection at step k.
void reject(const Dense& A, std::int32_t m, std::int32_t n, std::int32_t j, std::int32_t k, std::int32_t* ipiv) {
  for (std::int32_t i = j; i <= m; ++i) A(i, j) = 0.0f;
  ipiv[n - k + j - 1] = -j;
  if (k < n && m > 0) cblas_sswap(m, A.at(1, j), 1, A.at(1, n - k + j), 1);
}

// Divides column j below the diagonal by the pivot.
void scale_below(const Dense& A, std::int32_t m, std::int32_t j) {
  if (j < m) cblas_sscal(m - j, 1.0f / A(j, j), A.at(j + 1, j), 1);
}

// Column j, rows j..m, minus A(j..m, c1..j-1) x A(c1..j-1, j).
void update_column(const Dense& A, std::int32_t m, std::int32_t j, std::int32_t c1) {
  if (j <= c1) return;
  cblas_sgemv(CblasColMajor, CblasNoTrans, m - j + 1, j - c1, -1.0f, A.at(j, c1), static_cast<blasint>(A.lda),
              A.at(c1, j), 1, 1.0f, A.at(j, j), 1);
}

// Row j, columns j+1..c2, minus A(j, c1..j-1) x A(c1..j-1, j+1..c2).
void update_row(const Dense& A, std::int32_t j, std::int32_t c1, std::int32_t c2) {
  if (j <= c1 || c2 <= j) return;
  const auto lda = static_cast<blasint>(A.lda);
  cblas_sgemv(CblasColMajor, CblasTrans, j - c1, c2 - j, -1.0f, A.at(c1, j + 1), lda, A.at(j, c1), lda, 1.0f,
              A.at(j, j + 1), lda);
}

}  // namespace

Su25DenseStats& su25_dense_stats() {
  static Su25DenseStats s;
  return s;
}

void su25e(std::int32_t m, std::int32_t n, float* a, std::int32_t lda, float pivtol, std::int32_t* ipiv,
           std::int32_t& rank) {
  const Dense A{a, lda};
  std::int32_t j = 1;
  for (std::int32_t k = 1; k <= n; ++k) {
    bool pivot = false;
    std::int32_t jp = 0;
    if (j <= m) {
      for (std::int32_t i = 1; i < j && i < m; ++i) cblas_saxpy(m - i, -A(i, j), A.at(i + 1, i), 1, A.at(i + 1, j), 1);
      jp = pivot_row(A, m, j);
      ipiv[j - 1] = jp;
      pivot = std::fabs(A(jp, j)) > pivtol;
    }
    if (pivot) {
      swap_rows(A, j, jp, 1, n + j - k);
      scale_below(A, m, j);
      ++j;
    } else {
      reject(A, m, n, j, k, ipiv);
    }
  }
  rank = j - 1;
}

void su25f(std::int32_t m, std::int32_t n, float* a, std::int32_t lda, float pivtol, std::int32_t* ipiv,
           std::int32_t& rank) {
  const Dense A{a, lda};
  std::int32_t j = 1;
  for (std::int32_t k = 1; k <= n; ++k) {
    bool pivot = false;
    std::int32_t jp = 0;
    if (j <= m) {
      update_column(A, m, j, 1);
      jp = pivot_row(A, m, j);
      ipiv[j - 1] = jp;
      pivot = std::fabs(A(jp, j)) > pivtol;
    }
    if (pivot) {
      swap_rows(A, j, jp, 1, n + j - k);
      scale_below(A, m, j);
      update_row(A, j, 1, n);
      ++j;
    } else {
      reject(A, m, n, j, k, ipiv);
    }
  }
  rank = j - 1;
}

void su25g(std::int32_t m, std::int32_t n, float* a, std::int32_t lda, std::int32_t nb, float pivtol,
           std::int32_t* ipiv, std::int32_t& rank) {
  ++su25_dense_stats().blocked_runs;
  const Dense A{a, lda};
  const auto ld = static_cast<blasint>(lda);
  std::int32_t j = 1, j1 = 1, j2 = n < nb ? n : nb;
  for (std::int32_t k = 1; k <= n; ++k) {
    bool pivot = false;
    std::int32_t jp = 0;
    if (j <= m) {
      update_column(A, m, j, j1);
      jp = pivot_row(A, m, j);
      ipiv[j - 1] = jp;
      pivot = std::fabs(A(jp, j)) > pivtol;
    }
    if (pivot) {
      swap_rows(A, j, jp, j1, j2);
      scale_below(A, m, j);
      update_row(A, j, j1, j2);
      ++j;
    } else {
      reject(A, m, n, j, k, ipiv);
      if (n - k + j > j2) {
        // The column brought in has not seen this block's operations yet.
        for (std::int32_t i = j1; i < j; ++i) {
          const std::int32_t r = ipiv[i - 1];
          if (r != i) std::swap(A(i, j), A(r, j));
        }
        if (j > j1) cblas_strsv(CblasColMajor, CblasLower, CblasNoTrans, CblasUnit, j - j1, A.at(j1, j1), ld,
                                A.at(j1, j), 1);
      } else {
        --j2;
      }
    }
    if (j > j2) {
      // Block finished: its row exchanges to the columns on either side, then
      // the rest of the matrix is brought up to date in two level-3 calls.
      const std::int32_t last = n + j - k - 1;
      for (std::int32_t i = j1; i <= j2; ++i) {
        swap_rows(A, i, ipiv[i - 1], 1, j1 - 1);
        swap_rows(A, i, ipiv[i - 1], j2 + 1, last);
      }
      if (k < n && j2 >= j1) {
        const std::int32_t w = j2 - j1 + 1;
        cblas_strsm(CblasColMajor, CblasLeft, CblasLower, CblasNoTrans, CblasUnit, w, n - k, 1.0f, A.at(j1, j1), ld,
                    A.at(j1, j2 + 1), ld);
        ++su25_dense_stats().strsm_calls;
        if (j2 < m) {
          cblas_sgemm(CblasColMajor, CblasNoTrans, CblasNoTrans, m - j2, n - k, w, -1.0f, A.at(j2 + 1, j1), ld,
                      A.at(j1, j2 + 1), ld, 1.0f, A.at(j2 + 1, j2 + 1), ld);
          ++su25_dense_stats().sgemm_calls;
        }
      }
      j1 = j2 + 1;
      j2 = j2 + nb < last ? j2 + nb : last;
    }
  }
  rank = j - 1;
}

void su25_dense(std::int32_t icntl5, std::int32_t m, std::int32_t n, float* a, std::int32_t lda, float pivtol,
                std::int32_t* ipiv, std::int32_t& rank) {
  if (icntl5 > 1)
    su25g(m, n, a, lda, icntl5, pivtol, ipiv, rank);
  else if (icntl5 == 1)
    su25f(m, n, a, lda, pivtol, ipiv, rank);
  else
    su25e(m, n, a, lda, pivtol, ipiv, rank);
}

}  // namespace hv
