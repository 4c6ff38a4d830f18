// Double-precision data of version-3 sub-headers of type "d": the writer
// (full or sparse records of 8-byte reals), the reader into a double
// array, and the copy of a double array section into a double array.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "har/array_view.h"
#include "har/indexer.h"

namespace hv {

void write_header_d_d(std::int32_t unitnr, array_view<const double> array, indexer* index, std::int64_t nnon_zero,
                      bool issparse);
void read_header_d_d(std::int32_t unitnr, array_view<double> array, indexer* index, bool issparse);
void copy_header_d_d(std::int32_t acdim, std::string_view copystyle, std::span<const std::int32_t> nssmap,
                     std::span<const std::int32_t> ssdecn, std::span<const std::int64_t> ssmp,
                     std::span<const std::int64_t> ssmpst, std::span<const std::int64_t> ssios,
                     std::span<const std::int64_t> numtousearray, std::span<const std::int64_t> dimarray,
                     std::span<const std::int64_t> stposarray, array_view<const double> array,
                     std::span<const std::int64_t> dimoutarray, std::int64_t sizeoutarray, std::int64_t stposoutarray,
                     array_view<double> outarray);

}  // namespace hv
