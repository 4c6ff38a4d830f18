// Column-order text of one coefficient (`mgwctxa`): a header line with the
// sizes of the written block, the kind of values and the name, then one
// line per component, index 1 fastest, with its value and the element
// labels of its indices:
//   real     value in columns 3-17 (1PG15.8E2), "!" in 18, labels from 23
//   double   value in columns 3-22 (1PG20.11E2), "!" in 23, labels from 28
//   integer  digits from column 3 (10 fit), "!" in 13, labels from 18
//   string   the L characters in double quotes from column 2, "!" in
//            column L+5, labels from L+8
// A WRITE may range an index over a subset of its argument set or fix it
// at one element; `mgss2bs` carries a position in such a set up to the
// argument set through the chain of SUBSET declarations.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// thiswrarg(k) > 0: index k ranges over that set; <= 0: fixed at element
// -thiswrarg(k) of set thiswrseteltisin(k). The lists hold `dimargarrays`
// entries (at most 15).
void mgwctxa(std::int32_t csno, std::int32_t dimargarrays, std::span<const std::int32_t> thiswrarg,
             std::span<const std::int32_t> thiswrseteltisin, std::int32_t outunit, std::int32_t numsstouse,
             std::string& errmes);

// The position in set bigsetno of the element at position smallsetposno of
// set smallsetno (a subset of it over the first numsstouse declarations).
void mgss2bs(std::int32_t smallsetposno, std::int32_t smallsetno, std::int32_t bigsetno, std::int32_t numsstouse,
             std::int32_t& bigsetposno, std::string& errmes);

// Writes to the terminal that set `small` is not a subset of set `big`
// and stops the run under `routine` with "E-Not a subset".
[[noreturn]] void not_a_subset_stop(std::string_view routine, std::int32_t small, std::int32_t big,
                                    std::string& errmes);

}  // namespace hv
