// Dense LU kernels of the sparse factorisation (`su25e`, `su25f`, `su25g`):
// LU factorisation with partial row pivoting of an M by N column-major array
// (leading dimension LDA, single precision), in place. A column whose largest
// remaining magnitude is not above PIVTOL gets no pivot: it is zeroed from
// the current row down and exchanged with the last column not yet treated,
// so the number of pivots found is the rank.
//
// On return the first RANK columns hold U on and above the diagonal and the
// multipliers of the unit lower triangle L below it; IPIV(J) (J = 1..RANK) is
// the row exchanged with row J at pivot step J; for a column rejected at
// elimination step K after J-1 pivots, IPIV(N-K+J) = -J (columns J and N-K+J
// were exchanged, the rejected one now at N-K+J).
//
// The kernels differ only in how the eliminations reach the BLAS: `su25e`
// by vector operations, `su25f` by matrix-vector operations, `su25g` in
// column blocks of NB with one triangular solve and one matrix multiply per
// block. Arrays are passed by their first element (Fortran position 1);
// offsets inside the array are computed in 64 bits.
#pragma once

#include <cstdint>

namespace hv {

void su25e(std::int32_t m, std::int32_t n, float* a, std::int32_t lda, float pivtol, std::int32_t* ipiv,
           std::int32_t& rank);
void su25f(std::int32_t m, std::int32_t n, float* a, std::int32_t lda, float pivtol, std::int32_t* ipiv,
           std::int32_t& rank);
void su25g(std::int32_t m, std::int32_t n, float* a, std::int32_t lda, std::int32_t nb, float pivtol,
           std::int32_t* ipiv, std::int32_t& rank);

// The kernel the SU24 control icntl(5) selects: above 1 `su25g` with
// NB = icntl(5), exactly 1 `su25f`, 0 or less `su25e`.
void su25_dense(std::int32_t icntl5, std::int32_t m, std::int32_t n, float* a, std::int32_t lda, float pivtol,
                std::int32_t* ipiv, std::int32_t& rank);

// Counts of the blocked kernel's level-3 calls, for the tests.
struct Su25DenseStats {
  std::int64_t blocked_runs = 0;  // calls of su25g
  std::int64_t strsm_calls = 0;
  std::int64_t sgemm_calls = 0;
};
Su25DenseStats& su25_dense_stats();

}  // namespace hv
