// Solve with a matrix in block triangular form.
#include "sim/su24d.h"

#include "core/stop.h"

namespace hv {

X0impd& x0impd() {
  static X0impd s;
  return s;
}

void su24d(std::int32_t, std::int32_t, std::int32_t, const float*, const float*, const std::int32_t*,
           const std::int32_t*, const std::int32_t*, const std::int32_t*, std::int32_t, const std::int32_t*,
           const std::int32_t*, const std::int32_t*, float*, float*, bool, const Su25Icntl&, float*) {
  error_stop("SU24D", "E-Routine not yet available", prog_err_id);
}

}  // namespace hv
