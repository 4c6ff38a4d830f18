// Array position arithmetic: positions, multipliers.
#include "model/array_pos.h"

#include "core/callstack.h"

namespace hv {

// Turns subscripts into 1-based positions in arrays whose first subscript varies fastest, and
// gives the step of each dimension. With dimensions 3, 4 the subscripts 2, 3 give 1 + 3*2 = 7, so
// position 8.
void hvarrposi8(std::int32_t acdim, std::int32_t /*sizearrays*/, std::span<const std::int64_t> argarray,
                std::span<const std::int64_t> dimarray, std::int64_t& arrposition, std::string& /*errmes*/) {
  // A scalar has one place; the arrays, possibly empty, are not read.
  if (acdim <= 0) {
    arrposition = 1;
    return;
  }
  std::int64_t offset = argarray[0] - 1;
  std::int64_t mult = 1;
  for (std::size_t k = 1; k < static_cast<std::size_t>(acdim); ++k) {
    mult *= dimarray[k - 1];
    offset += mult * (argarray[k] - 1);
  }
  arrposition = offset + 1;
}

// The same sum in 32 bits, so products and position must fit that range.
void hvarrposi4(std::int32_t acdim, std::int32_t /*sizearrays*/, std::span<const std::int32_t> argarray,
                std::span<const std::int32_t> dimarray, std::int32_t& arrposition, std::string& /*errmes*/) {
  if (acdim <= 0) {
    arrposition = 1;
    return;
  }
  std::int32_t offset = argarray[0] - 1;
  std::int32_t mult = 1;
  for (std::size_t k = 1; k < static_cast<std::size_t>(acdim); ++k) {
    mult *= dimarray[k - 1];
    offset += mult * (argarray[k] - 1);
  }
  arrposition = offset + 1;
}

// Dimensions 3, 4, 5 give 1, 3, 12; the last size is not used, and entries beyond acdim stay 1.
void hvcmultarr(std::int32_t acdim, std::span<const std::int64_t> dimarray, std::span<std::int64_t> multarray,
                std::string& /*errmes*/) {
  CallName cn("HVCMultArr");
  for (std::size_t k = 0; k < 15 && k < multarray.size(); ++k) multarray[k] = 1;
  for (std::size_t k = 1; k < static_cast<std::size_t>(acdim) && k < 15; ++k) {
    multarray[k] = multarray[k - 1] * dimarray[k - 1];
  }
}

}  // namespace hv
