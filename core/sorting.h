// Sorting, ranking and searching of arrays, sums and products of integer
// arrays, and the copy of a block of a seven-dimensional real array.
//
// Positions are counted from 1 as everywhere in the system: element k of an
// array is held at index k-1 of the span, and the positions handed out
// (`order`, `pos`) are 1-based.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace hv {

// Sorts list(1..n) ascending, or descending (the exact reverse of the
// ascending result, ties included) with `rankdown`; order(j) = the position
// that the j-th value had before the sort. A partition sort: not stable,
// equal keys end in the order its exchanges give.
void hvqsort(std::int32_t numbertosort, bool rankdown, std::span<float> list, std::span<std::int32_t> order);
void hvqsorti8(std::int32_t numbertosort, bool rankdown, std::span<std::int64_t> list,
               std::span<std::int32_t> order);

// Copies rankingvalues(1..n) to rankedvalues and sorts the copy with hvqsort;
// rankedorder2origorder(j) = the original position of the j-th ranked value.
void hvrank(std::int32_t numbertorank, bool rankdown, std::span<const float> rankingvalues,
            std::span<float> rankedvalues, std::span<std::int32_t> rankedorder2origorder, std::string& errmes);

// First position of `value` in iarray(stpos .. stpos+number-1): found and
// pos, else false and 0. `dim` smaller than the end of the slice stops the
// run with "E-END too large".
void iarfd(std::int32_t value, std::int32_t dim, std::span<const std::int32_t> iarray, std::int32_t stpos,
           std::int32_t number, bool& found, std::int32_t& pos, std::string& errmes);

// Sum of intarr(1..n) in 4-byte arithmetic (coded check n >= 0).
void inttot(std::int32_t dimarr, std::int32_t n, std::span<const std::int32_t> intarr, std::int32_t& total,
            std::string& errmes);
// Product of intarray(1..numint), wrapping on overflow; 1 for numint <= 0.
void intprod(std::int32_t numint, std::span<const std::int32_t> intarray, std::int32_t& intproduct,
             std::string& errmes);

// Extents, starts and counts of the seven dimensions of a block copy.
using Dims7 = std::array<std::int32_t, 7>;

// Copies the block starts s(k) .. s(k)+n(k)-1 of every dimension k from arr1
// to the same positions of arr2; both arrays have the extents d (first index
// varying fastest). 21 coded checks run first (starts >= 1, counts >= 0,
// last indices within the extents).
void hveqar(const Dims7& d, std::span<const float> arr1, std::span<float> arr2, const Dims7& s, const Dims7& n,
            std::string& errmes);
void hveqardbl(const Dims7& d, std::span<const double> arr1, std::span<double> arr2, const Dims7& s,
               const Dims7& n, std::string& errmes);

}  // namespace hv
