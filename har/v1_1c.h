// Version-1 1C records (lists of strings of one length): the writers from
// fixed-length character memory and from `str` memory, and the readers
// into both. Each record: 4 blanks, records left, total strings, strings in
// this record, the strings at the full length.
#pragma once

#include <cstdint>

#include "core/str.h"
#include "har/array_view.h"
#include "har/header_info.h"
#include "har/indexer.h"

namespace hv {

// The strings of the sub-header's 'c' container (length = the indexer's
// first dimension, strings = the rest).
void write_header_1c(std::int32_t unitnr, header_info* hinfo);
// The strings of the sub-header's 's' container, each cut or blank-padded
// to len_out characters.
void write_header_1c_s(std::int32_t unitnr, header_info* hinfo, std::int32_t len_out);
// Into fixed-length characters; the string length is the indexer's first
// dimension. max_rec_len is raised to the longest record read.
void read_header_1c(std::int32_t unitnr, array_view<char> cvec, indexer* index, std::int64_t& max_rec_len);
// Into `str` objects without trailing blanks; strings of ch_len on file.
void read_header_1c_s(std::int32_t unitnr, array_view<str> svec, indexer* index, std::int32_t ch_len,
                      std::int64_t& max_rec_len);

}  // namespace hv
