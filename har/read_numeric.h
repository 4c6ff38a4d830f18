// Readers of numeric data records into numeric memory: version-3 full and
// sparse records of a sub-header, and version-1 RE/RL full and sparse
// blocks. Values land in the order of the indexer's walk over the caller's
// section, converted to the memory type; elements a sparse block does not
// list become zero. Damaged records (counts that do not fit the record or
// the buffer, sparse positions out of order or beyond the section, an empty
// record before the last) stop the run as corrupted data.
#pragma once

#include <cstdint>
#include <string_view>

#include "har/array_view.h"
#include "har/indexer.h"

namespace hv {

void read_header_r_r(std::int32_t unitnr, array_view<float> array, indexer* index, bool issparse);
void read_header_r_d(std::int32_t unitnr, array_view<double> array, indexer* index, bool issparse);
void read_header_i_r(std::int32_t unitnr, array_view<float> array, indexer* index, bool issparse);
void read_header_i_d(std::int32_t unitnr, array_view<double> array, indexer* index, bool issparse);
void read_header_i_i(std::int32_t unitnr, array_view<std::int32_t> array, indexer* index, bool issparse);
void read_header_r_r_v1(std::int32_t unitnr, array_view<float> array, indexer* index, bool issparse);
void read_header_r_d_v1(std::int32_t unitnr, array_view<double> array, indexer* index, bool issparse);

namespace har {

// Buffer limits of the readers, in values or entries per record.
inline constexpr std::int64_t kFullReadBuffer = 10000;
inline constexpr std::int64_t kSparseReadBuffer = 5000;

struct V3ReaderSpec {
  std::string_view full_name;    // e.g. "read_header_r_r_full"
  std::string_view sparse_name;  // e.g. "read_header_r_r_sparse"
  std::string_view final_name;   // e.g. "read_Headerr_r"
  std::int32_t full_lines[2];    // element walk, runs
  std::int32_t sparse_lines[2];
};

struct V1ReaderSpec {
  std::string_view full_name;    // e.g. "read_header_r_r_full_v1"
  std::string_view sparse_name;  // e.g. "read_header_r_r_sparse_v1"
  std::string_view final_name;   // e.g. "read_Header_r_r_v1"
  std::int32_t full_lines[5];    // dimension record; position, values (element walk); the same (runs)
  std::int32_t sparse_lines[3];  // opening record; data records (element walk); (runs)
};

template <class File, class Mem, class Convert>
void read_v3_numeric(std::int32_t unitnr, array_view<Mem> array, indexer* index, bool issparse,
                     const V3ReaderSpec& spec, Convert convert);
template <class Mem, class Convert>
void read_v1_real(std::int32_t unitnr, array_view<Mem> array, indexer* index, bool issparse, const V1ReaderSpec& spec,
                  Convert convert);

}  // namespace har
}  // namespace hv

#include "har/read_numeric_impl.h"
