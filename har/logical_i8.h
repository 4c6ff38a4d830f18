// Logical and 8-byte integer data of version-3 sub-headers: writers (full
// or sparse records; a sparse logical entry is written as 1), readers into
// an array of the same type, and copies of an array section. Logicals are
// 4-byte words (0 false, any other word true).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "har/array_view.h"
#include "har/indexer.h"

namespace hv {

void write_header_l_l(std::int32_t unitnr, array_view<const hv_logical> array, indexer* index, std::int64_t nnon_zero,
                      bool issparse);
void read_header_l_l(std::int32_t unitnr, array_view<hv_logical> array, indexer* index, bool issparse);
void copy_header_l_l(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, array_view<const hv_logical> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     array_view<hv_logical> outarray);

void write_header_q_q(std::int32_t unitnr, array_view<const std::int64_t> array, indexer* index,
                      std::int64_t nnon_zero, bool issparse);
void read_header_q_q(std::int32_t unitnr, array_view<std::int64_t> array, indexer* index, bool issparse);
void copy_header_q_q(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, array_view<const std::int64_t> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     array_view<std::int64_t> outarray);

}  // namespace hv
