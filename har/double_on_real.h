// Double memory joined to 4-byte real data: the writers of a double array
// as version-3 records of type "r" and as version-1 RE/RL blocks, the
// reader of version-3 "d" records into a 4-byte real array, and the copy
// of a double array section into a 4-byte real array. Every value is
// narrowed to the nearest 4-byte real; zero or not is decided before.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "har/array_view.h"
#include "har/indexer.h"

namespace hv {

void write_header_d_r(std::int32_t unitnr, array_view<const double> array, indexer* index, std::int64_t nnon_zero,
                      bool issparse);
void write_header_d_r_v1(std::int32_t unitnr, array_view<const double> array, indexer* index, std::int64_t nnon_zero,
                         bool issparse);
void read_header_d_r(std::int32_t unitnr, array_view<float> array, indexer* index, bool issparse);
void copy_header_d_r(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, array_view<const double> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     array_view<float> outarray);

}  // namespace hv
