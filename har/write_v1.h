// Writers of the data records of version-1 RE and RL headers (4-byte reals
// in up to seven dimensions): full blocks as a dimension record and, per
// slice, a position record and a values record; sparse blocks as an opening
// record and records of 4-byte positions and values.
#pragma once

#include <cstdint>
#include <string_view>

#include "har/array_view.h"
#include "har/indexer.h"

namespace hv {

void write_header_r_r_v1(std::int32_t unitnr, array_view<const float> array, indexer* index, std::int64_t nnon_zero,
                         bool issparse);
void write_header_i_r_v1(std::int32_t unitnr, array_view<const std::int32_t> array, indexer* index,
                         std::int64_t nnon_zero, bool issparse);

namespace har {

struct V1WriterSpec {
  std::string_view name;         // "write_header_r_r_v1"
  std::string_view full_name;    // "..._full"
  std::string_view sparse_name;  // "..._sparse"
  std::int32_t sparse_lines[4];  // opening, element walk, run walk, last
  std::int32_t full_lines[5];    // dimension record, element walk (2), run walk (2)
  std::int32_t empty_lines[3];
};

template <class Mem, class NonZero, class Convert>
void write_v1_real(std::int32_t unitnr, array_view<const Mem> array, indexer* index, std::int64_t nnon_zero,
                   bool issparse, const V1WriterSpec& spec, NonZero nonzero, Convert convert);

}  // namespace har
}  // namespace hv

#include "har/write_v1_impl.h"
