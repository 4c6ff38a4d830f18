// Array position arithmetic: positions, multipliers.
#include "har/array_pos.h"

#include "core/callstack.h"

namespace hv {

namespace {

// The column rule in unsigned arithmetic of the width of U: where the
// signed result is defined it is the same value, and no intermediate
// product can overflow a signed type.
template <class U, class S>
S column_position(std::int32_t acdim, std::span<const S> argarray, std::span<const S> dimarray) {
  if (acdim <= 0) return 1;
  U offset = static_cast<U>(argarray[0]) - 1u;
  U mult = 1;
  for (std::size_t k = 1; k < static_cast<std::size_t>(acdim); ++k) {
    mult *= static_cast<U>(dimarray[k - 1]);
    offset += mult * (static_cast<U>(argarray[k]) - 1u);
  }
  return static_cast<S>(offset + 1u);
}

}  // namespace

void hvarrposi8(std::int32_t acdim, std::int32_t /*sizearrays*/, std::span<const std::int64_t> argarray,
                std::span<const std::int64_t> dimarray, std::int64_t& arrposition, std::string& /*errmes*/) {
  arrposition = column_position<std::uint64_t>(acdim, argarray, dimarray);
}

void hvarrposi4(std::int32_t acdim, std::int32_t /*sizearrays*/, std::span<const std::int32_t> argarray,
                std::span<const std::int32_t> dimarray, std::int32_t& arrposition, std::string& /*errmes*/) {
  arrposition = column_position<std::uint32_t>(acdim, argarray, dimarray);
}

void hvcmultarr(std::int32_t acdim, std::span<const std::int64_t> dimarray, std::span<std::int64_t> multarray,
                std::string& /*errmes*/) {
  CallName cn("HVCMultArr");
  for (std::size_t k = 0; k < 15 && k < multarray.size(); ++k) multarray[k] = 1;
  for (std::size_t k = 1; k < static_cast<std::size_t>(acdim) && k < 15; ++k) {
    multarray[k] = multarray[k - 1] * dimarray[k - 1];
  }
}

}  // namespace hv
