// Storing a variable's values from a flat run of reals (`mg1datcv`): the
// values, first index fastest, go into the model's own array of the
// variable, reached through the `vtp` callback; and the whole-array copy
// of a seven-dimensional real array it rests on (`hveqr7`).
//
// A view's strides count elements; a view whose strides are the products
// of the extents before each dimension is contiguous, any other is filled
// through a contiguous copy.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// All of arr1 (sizes d1 .. d7, first index fastest) into arr2.
void hveqr7(std::int32_t d1, std::int32_t d2, std::int32_t d3, std::int32_t d4, std::int32_t d5, std::int32_t d6,
            std::int32_t d7, std::span<const float> arr1, std::span<float> arr2, std::string& errmes);

// Stores inrealarray(inrealarraystartpos ..) into variable csvcno (csvctp
// "vc", caller "mg"); `diminrealarray` is the capacity of the real array.
// The integer array and its start are not used. Every failure stops the
// run before a value of the variable changes.
void mg1datcv(std::string_view caller, std::string_view csvctp, std::int32_t csvcno, std::int64_t diminrealarray,
              std::span<const float> inrealarray, std::int64_t inrealarraystartpos, std::int64_t diminintarray,
              std::span<const std::int32_t> inintarray, std::int64_t inintarraystartpos, std::string& errmes);

}  // namespace hv
