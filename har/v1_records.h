// Version-1 2R and 2I records (a real or integer matrix of at most two
// dimensions): the writers from a sub-header's data container and the
// readers into a caller's array. Each record: 4 blanks, records left, the
// matrix's rows and columns, the first and last row and column held, then
// the values of that slice with rows varying fastest.
#pragma once

#include <cstdint>

#include "har/array_view.h"
#include "har/header_info.h"
#include "har/indexer.h"

namespace hv {

// The values of the sub-header's container (4-byte reals; double or
// integer memory is taken to the nearest 4-byte real) as 2R records.
// max_rec_len becomes the longest record written (0 for an empty matrix).
void write_header_2r(std::int32_t unitnr, header_info* hinfo, std::int64_t& max_rec_len);
// The integer values of the sub-header's container as 2I records;
// max_rec_len is only raised.
void write_header_2i(std::int32_t unitnr, header_info* hinfo, std::int64_t& max_rec_len);

// Readers into 4-byte reals, 8-byte reals (widened exactly) and 4-byte
// integers; max_rec_len is the header's longest record.
void read_header_2r(std::int32_t unitnr, array_view<float> array, indexer* index, std::int64_t max_rec_len);
void read_header_2r_d(std::int32_t unitnr, array_view<double> array, indexer* index, std::int64_t max_rec_len);
void read_header_2i(std::int32_t unitnr, array_view<std::int32_t> array, indexer* index, std::int64_t max_rec_len);

}  // namespace hv
