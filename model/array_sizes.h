// Array sizes of coefficients and variables: the 8-byte number of values
// of one object (`mgcvsizi8`), the product of the sizes of its argument
// sets, and the 4-byte number (`mgcvsiz`) after the test that one array
// stays within the largest element count the program allows (`mgtarsz`).
// Kind "cs" a coefficient, "vc" a variable.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

std::int64_t mgcvsizi8(std::string_view kind, std::int32_t number, std::string& errmes);

// The 4-byte count; a coefficient's count (and a variable's, when it is in
// the condensed model) goes through `mgtarsz` first. A string-valued
// coefficient's count is in characters.
std::int32_t mgcvsiz(std::string_view kind, std::int32_t number, std::string& errmes);

// The product of `dimsizes`(1 .. ndim) (1 for no dimensions). An array whose
// 4-byte product turns negative, or whose exact product exceeds 1.01 times
// the largest 4-byte integer in single precision, is too large: the run
// stops after naming it (`arraydescstring`, 80 characters) with the manual
// reference.
std::int32_t mgtarsz(std::int32_t ndim, std::span<const std::int32_t> dimsizes, std::string_view arraydescstring,
                     std::string& errmes);

}  // namespace hv
