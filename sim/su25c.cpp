// Solves with the factors of one block and with dense LU factors.
#include "sim/su25c.h"

#include "core/stop.h"

namespace hv {

void su25c(std::int32_t, std::int32_t, const Su25Icntl&, const std::int32_t*, std::int32_t, bool, std::int32_t,
           const float*, const std::int32_t*, const std::int32_t*, const std::int32_t*, const float*, float*, float*,
           Su25Info&) {
  error_stop("SU25C", "E-Routine not yet available", prog_err_id);
}

void su25h(bool, std::int32_t, std::int32_t, const float*, std::int32_t, const std::int32_t*, float*, std::int32_t) {
  error_stop("SU25H", "E-Routine not yet available", prog_err_id);
}

}  // namespace hv
