// The dense LU kernels: vector, matrix-vector and column-block forms.
#include "sim/su25dense.h"

#include "core/stop.h"

namespace hv {

Su25DenseStats& su25_dense_stats() {
  static Su25DenseStats s;
  return s;
}

void su25e(std::int32_t, std::int32_t, float*, std::int32_t, float, std::int32_t*, std::int32_t&) {
  error_stop("SU25E", "E-Routine not yet available", prog_err_id);
}
void su25f(std::int32_t, std::int32_t, float*, std::int32_t, float, std::int32_t*, std::int32_t&) {
  error_stop("SU25F", "E-Routine not yet available", prog_err_id);
}
void su25g(std::int32_t, std::int32_t, float*, std::int32_t, std::int32_t, float, std::int32_t*, std::int32_t&) {
  error_stop("SU25G", "E-Routine not yet available", prog_err_id);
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
