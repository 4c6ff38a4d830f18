// Array position arithmetic: the one rule by which indices of an array of
// up to 15 dimensions become a position in its flat run of values (first
// index fastest, 1-based), in an 8-byte and a 4-byte form (`hvarrposi8`,
// `hvarrposi4`), and the incremental form for loop nests: the multipliers
// of the dimensions (`hvcmultarr`) and the partial base of one dimension
// (`hvcbpbase`).
//
// Lists are spans whose entry k (1-based) is element k-1. The position
// routines are leaf routines: no checks, no call-name stack.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace hv {

// Position of (argarray(1..acdim)) in an array of sizes dimarray; 1 when
// `acdim` is 0 or less. `sizearrays` is the length of the lists.
void hvarrposi8(std::int32_t acdim, std::int32_t sizearrays, std::span<const std::int64_t> argarray,
                std::span<const std::int64_t> dimarray, std::int64_t& arrposition, std::string& errmes);
void hvarrposi4(std::int32_t acdim, std::int32_t sizearrays, std::span<const std::int32_t> argarray,
                std::span<const std::int32_t> dimarray, std::int32_t& arrposition, std::string& errmes);

// All 15 multipliers 1, then multarray(k) = multarray(k-1) * dimarray(k-1)
// for k = 2 .. acdim.
void hvcmultarr(std::int32_t acdim, std::span<const std::int64_t> dimarray, std::span<std::int64_t> multarray,
                std::string& errmes);

// bigposbase(thisdim) = (aposarray(thisdim) - 1) * multarray(thisdim) +
// bigposbase(thisdim + 1) when thisdim <= acdim; `bigposbase` has 16
// entries.
inline void hvcbpbase(std::int32_t thisdim, std::int32_t acdim, std::span<const std::int64_t> aposarray,
                      std::span<const std::int64_t> multarray, std::span<std::int64_t> bigposbase) {
  if (thisdim > acdim || thisdim < 1) return;
  const auto k = static_cast<std::size_t>(thisdim - 1);
  bigposbase[k] = (aposarray[k] - 1) * multarray[k] + bigposbase[k + 1];
}

}  // namespace hv
