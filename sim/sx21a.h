// Estimate of the 1-norm of an N by N matrix B known only through the
// products B x and B' x (`sx21a`), by reverse communication: the caller
// starts with kase = 0 and, while kase comes back 1 (overwrite x with B x)
// or 2 (overwrite x with B' x), calls again; kase 0 means est holds the
// estimate and w holds B v for the vector v that gave it; kase -1 means
// n < 1. The method is Hager's with Higham's refinements: unit-vector
// steps while the sign pattern changes (at most five), then one
// alternating test vector. The steps of one estimate are kept in a
// process-wide record, so estimates must not interleave.
#pragma once

#include <cstdint>

namespace hv {

struct Sx21aState {
  std::int32_t jump = 0;
  std::int32_t iter = 0;
  std::int32_t j = 0;
  std::int32_t jlast = 0;
};
Sx21aState& sx21a_state();

void sx21a(std::int32_t n, std::int32_t& kase, float* x, float& est, float* w, std::int32_t* iw);

}  // namespace hv
