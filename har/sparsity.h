// Sparsity counters: the number of non-zero values of one memory array over
// the section its indexer describes, one counter per memory type. A value
// counts exactly when a writer of the same memory type would store it as
// an entry of a sparse block. Every counter leaves the indexer restarted.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/str.h"
#include "har/array_view.h"
#include "har/indexer.h"

namespace hv {

// The numeric counters may stop once the count reaches `enough`: the count
// is then that of the values walked so far (at least `enough`).
// Reals: unequal to zero (a NaN counts, -0.0 does not).
void compute_sparsity_r(array_view<const float> array, indexer* index, std::int64_t& nnon_zero,
                        std::int64_t enough = INT64_MAX);
void compute_sparsity_d(array_view<const double> array, indexer* index, std::int64_t& nnon_zero,
                        std::int64_t enough = INT64_MAX);
// Integers other than 0.
void compute_sparsity_i(array_view<const std::int32_t> array, indexer* index, std::int64_t& nnon_zero,
                        std::int64_t enough = INT64_MAX);
void compute_sparsity_q(array_view<const std::int64_t> array, indexer* index, std::int64_t& nnon_zero,
                        std::int64_t enough = INT64_MAX);
// Logicals that are true.
void compute_sparsity_l(array_view<const hv_logical> array, indexer* index, std::int64_t& nnon_zero,
                        std::int64_t enough = INT64_MAX);
// Fixed-length strings (the indexer's first dimension runs over the
// characters of one string) holding a non-blank character.
void compute_sparsity_c(array_view<const char> array, indexer* index, std::int64_t& nnon_zero);
// `str` objects of non-zero length; max_len is the longest of them.
void compute_sparsity_s(array_view<const str> array, indexer* index, std::int64_t& nnon_zero, std::int32_t& max_len);

// Stops the run: the walk would leave the array (an internal fault of the
// caller that built the indexer).
[[noreturn]] void walk_outside_array(std::string_view caller);

}  // namespace hv
