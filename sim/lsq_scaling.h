// Row and column scaling factors of a sparse matrix given as triplets, by
// logarithmic least squares: r and c (natural logarithms of the factors)
// minimise the sum over the entries of (ln|a(i,j)| + r(i) + c(j))^2, found
// by a conjugate-gradient iteration on the normal equations (at most 100
// steps, stopping when the squared residual falls to 0.1 times the entry
// count). Only entries that are not zero (a NaN is not zero) and lie
// inside the matrix take part.
// - `sx19a`: an M by N matrix; ifail 0, -1 (M or N below 1) or -2 (no
//   entries), reported on unit lp when lp >= 1. w: 2M + 3N reals.
// - `sx09ax`: a square matrix; every entry outside it is reported on the
//   terminal ("SX09 ERROR. ELEMENT ..."), and with ifail of `sx09b` set (1
//   for N below 1, 3 for such entries) the closing line "Error return ..."
//   replaces the factors. w: 5N reals; errmes is not touched.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

struct Sx09b {
  std::int32_t lp = 6;
  std::int32_t ifail = 0;
};
Sx09b& sx09b();

void sx19a(std::int32_t m, std::int32_t n, std::int32_t ne, const float* a, const std::int32_t* irn,
           const std::int32_t* icn, float* r, float* c, float* w, std::int32_t lp, std::int32_t& ifail);

void sx09ax(std::int32_t n, std::int32_t na, const float* a, const std::int32_t* irn, const std::int32_t* icn,
            float* r, float* c, float* w, std::string& errmes);

}  // namespace hv
