// Choosing the typed reader of a sub-header's data records by the type on
// file and the memory type of its data container, and the report of a pair
// of types that no reader serves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "har/header_info.h"

namespace hv {

// The data records of a version-1 header's "DATA" at the current position.
void read_data_v1(std::int32_t unitnr, header_info* hinfo, std::int64_t& max_rec_len);
// The data records of a version-3 sub-header at the current position.
void read_data_v3(std::int32_t unitnr, header_info* hinfo);
// "   Can not read <file type> into array of type <memory type>", then the
// stop "incompatible data types on file and demanded by user".
[[noreturn]] void print_appropriate_error(std::string_view caller, char memory_type, char file_type,
                                          std::string_view v1_code = {});
// The 16-character description of a type letter.
void char_to_data_str(char letter, std::string& text);

}  // namespace hv
