// One-dimensional record chains on unformatted sequential units: a section
// of a real (`wr1r1`) or integer (`wr1i1`) array written as consecutive
// records, each holding the records left, the chain's total, the count of
// values in the record and those values; and the readers (`rd1r1`,
// `rd1i1`) that bring one chain back and return its total. Work files and
// scratch files save arrays this way and read them back in the same order.
// Arrays are 1-based views; `dimarr` is the caller's declared size. A
// failed check ends the run with its code; a failed write or read with the
// file layer's status.
#pragma once

#include <cstdint>
#include <string>

#include "har/array_view.h"

namespace hv {

void wr1r1(std::int32_t unit, std::int32_t dimarr, array_view<const float> arr, std::int32_t arrst,
           std::int32_t total, std::int32_t mrecl, std::string& errmes);
void wr1i1(std::int32_t unit, std::int32_t dimarr, array_view<const std::int32_t> arr, std::int32_t arrst,
           std::int32_t total, std::int32_t mrecl, std::string& errmes);
void rd1r1(std::int32_t unit, std::int32_t dimarr, array_view<float> arr, std::int32_t arrst, std::int32_t& total,
           std::string& errmes);
void rd1i1(std::int32_t unit, std::int32_t dimarr, array_view<std::int32_t> arr, std::int32_t arrst,
           std::int32_t& total, std::string& errmes);

}  // namespace hv
