// Copies of all current values of one coefficient ("cs") or variable
// ("vc"), or of a coefficient's updated values, into the caller's arrays
// (`mgcuvtv`, `mgcuvtvsd`): integer
// coefficients into the integer array, others into the 4-byte real array
// or, when asked, the 8-byte one, from the given positions on, every
// component at its place in the full array (first argument fastest).
// Caller word "mg" or "dx".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

void mgcuvtvsd(std::string_view caller, std::string_view csvctp, std::int32_t csvcno, bool copyupdatedvalues,
               std::span<float> outrealarray, std::int64_t outrealarraystartpos, bool copytodouble,
               std::span<double> outdoublearray, std::int64_t outdoublearraystartpos,
               std::span<std::int32_t> outintarray, std::int64_t outintarraystartpos, std::string& errmes);

void mgcuvtv(std::string_view caller, std::string_view csvctp, std::int32_t csvcno, bool copyupdatedvalues,
             std::span<float> outrealarray, std::int64_t outrealarraystartpos, std::span<std::int32_t> outintarray,
             std::int64_t outintarraystartpos, std::string& errmes);

}  // namespace hv
