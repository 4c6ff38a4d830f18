// Integer data from double and 4-byte real values: readers of version-3
// "d" and "r" records and of version-1 RE/RL blocks into a 4-byte integer
// array, writers of a double or real array as version-3 records of type
// "i", and copies of a double or real array section into an integer
// array. Every value is rounded half away from zero (a double through its
// nearest 4-byte real); one that no 4-byte integer holds stops the run.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "har/array_view.h"
#include "har/indexer.h"

namespace hv {

void read_header_d_i(std::int32_t unitnr, array_view<std::int32_t> array, indexer* index, bool issparse);
void read_header_r_i(std::int32_t unitnr, array_view<std::int32_t> array, indexer* index, bool issparse);
void read_header_r_i_v1(std::int32_t unitnr, array_view<std::int32_t> array, indexer* index, bool issparse);
void write_header_d_i(std::int32_t unitnr, array_view<const double> array, indexer* index, std::int64_t nnon_zero,
                      bool issparse);
void write_header_r_i(std::int32_t unitnr, array_view<const float> array, indexer* index, std::int64_t nnon_zero,
                      bool issparse);
void copy_header_d_i(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, array_view<const double> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     array_view<std::int32_t> outarray);
void copy_header_r_i(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, array_view<const float> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     array_view<std::int32_t> outarray);

}  // namespace hv
