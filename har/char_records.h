// Version-3 string records of character data: writers from fixed-length
// character memory ('c') and from `str` memory ('s'), readers into both,
// full (every string as a length and its characters) and sparse (the
// positions of the non-zero strings, then those strings).
#pragma once

#include <cstdint>

#include "core/str.h"
#include "har/array_view.h"
#include "har/indexer.h"

namespace hv {

// 'c' memory: the indexer's first dimension runs over the characters of one
// string. Each string is stored without its trailing blanks.
void write_header_c_c(std::int32_t unitnr, array_view<const char> array, indexer* index, std::int64_t nnon_zero,
                      bool issparse);
// 's' memory: each `str` stored whole; max_len is the longest string.
void write_header_s_c(std::int32_t unitnr, array_view<const str> array, indexer* index, std::int64_t nnon_zero,
                      bool issparse, std::int32_t max_len);
// Into 'c' memory: each string blank-padded to the memory string length.
// max_len is the header's string length on file.
void read_header_c_c(std::int32_t unitnr, array_view<char> array, indexer* index, bool issparse,
                     std::int32_t max_len);
// Into 's' memory: each string exactly as stored.
void read_header_c_s(std::int32_t unitnr, array_view<str> array, indexer* index, bool issparse,
                     std::int32_t max_len);

// The full and sparse routines behind the four above, by the names their
// checks report (the indexer given, its section not empty for a reader).
void write_header_c_c_full(std::int32_t unitnr, array_view<const char> array, indexer* index);
void write_header_c_c_cparse(std::int32_t unitnr, array_view<const char> array, indexer* index,
                             std::int64_t nnon_zero);
void write_header_s_c_full(std::int32_t unitnr, array_view<const str> array, indexer* index, std::int32_t max_len);
void write_header_s_c_sparse(std::int32_t unitnr, array_view<const str> array, indexer* index,
                             std::int64_t nnon_zero, std::int32_t max_len);
void read_header_c_c_full(std::int32_t unitnr, array_view<char> array, indexer* index, std::int32_t max_len);
void read_header_c_c_cparse(std::int32_t unitnr, array_view<char> array, indexer* index, std::int32_t max_len);
void read_header_c_s_full(std::int32_t unitnr, array_view<str> array, indexer* index, std::int32_t max_len);
void read_header_c_s_sparse(std::int32_t unitnr, array_view<str> array, indexer* index, std::int32_t max_len);

}  // namespace hv
