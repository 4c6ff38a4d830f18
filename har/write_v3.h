// Writers of version-3 numeric data records, one per pair of memory type and
// file type: full records (8 blanks, records left, count, first ordinal,
// values) or sparse records (the same head, then the positions, then the
// values), at most the record limit of values per record.
#pragma once

#include <cstdint>
#include <string_view>

#include "har/array_view.h"
#include "har/indexer.h"

namespace hv {

// 4-byte real memory to 4-byte real, 8-byte real file values.
void write_header_r_r(std::int32_t unitnr, array_view<const float> array, indexer* index, std::int64_t nnon_zero,
                      bool issparse);
void write_header_r_d(std::int32_t unitnr, array_view<const float> array, indexer* index, std::int64_t nnon_zero,
                      bool issparse);
// 4-byte integer memory to 4-byte real, 8-byte real, 4-byte integer file values.
void write_header_i_r(std::int32_t unitnr, array_view<const std::int32_t> array, indexer* index,
                      std::int64_t nnon_zero, bool issparse);
void write_header_i_d(std::int32_t unitnr, array_view<const std::int32_t> array, indexer* index,
                      std::int64_t nnon_zero, bool issparse);
void write_header_i_i(std::int32_t unitnr, array_view<const std::int32_t> array, indexer* index,
                      std::int64_t nnon_zero, bool issparse);

namespace har {

// What distinguishes one member of the family.
struct V3WriterSpec {
  std::string_view limit_key;    // "mmrlr" or "mmrli"
  std::string_view full_name;    // routine name of the full records' checks
  std::string_view sparse_name;  // routine name of the sparse records' checks
  std::int32_t full_lines[3];    // element walk, run walk, last record
  std::int32_t sparse_lines[3];
};

// The family's algorithm for memory type Mem written as file type File.
template <class File, class Mem, class NonZero, class Convert>
void write_v3_numeric(std::int32_t unitnr, array_view<const Mem> array, indexer* index, std::int64_t nnon_zero,
                      bool issparse, const V3WriterSpec& spec, NonZero nonzero, Convert convert);

}  // namespace har
}  // namespace hv

#include "har/write_v3_impl.h"
