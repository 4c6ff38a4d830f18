// The table of typed data-block routines through which the header writer
// and the read dispatch reach the writer or reader of a pair of file type
// and memory type. Each entry adapts one typed routine to a uniform call on
// a sub-header's data container. The pairs the dispatch accepts are fixed
// by the dispatch itself; this table says which of them have a routine.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "har/header_info.h"

namespace hv {

struct TypedBlockTable {
  // Version-3 data records of one sub-header.
  using V3Writer = void (*)(std::int32_t unitnr, header_info* hinfo);
  using V3Reader = void (*)(std::int32_t unitnr, header_info* hinfo);
  // Version-1 data records of a header's "DATA" (max_rec_len: the header's).
  using V1Writer = void (*)(std::int32_t unitnr, header_info* hinfo, std::int64_t& max_rec_len);
  using V1Reader = void (*)(std::int32_t unitnr, header_info* hinfo, std::int64_t& max_rec_len);

  std::map<std::pair<char, char>, V3Writer> v3_writers;         // (file type, memory type)
  std::map<std::pair<char, char>, V3Reader> v3_readers;         // (file type, memory type)
  std::map<std::pair<std::string, char>, V1Writer> v1_writers;  // (type code, memory type)
  std::map<std::pair<std::string, char>, V1Reader> v1_readers;  // (type code, memory type)
};

// The table with every typed routine of this build.
const TypedBlockTable& typed_block_table();

// Stops the run: a pair the format serves has no routine in this build.
[[noreturn]] void typed_block_missing(std::string_view routine, std::string_view file_type, char memory_type);

}  // namespace hv
