// Reading and indexing headers: the walk over a whole Header Array file
// when it is opened (names, versions, sub-headers, data positions and the
// small descriptive data kept in memory), reading a header's data on
// request, and copying one header unchanged from one open file to another.
#pragma once

#include <cstdint>
#include <optional>

#include "core/str.h"
#include "har/header_info.h"

namespace hv {

// Builds the unit's index; the unit is open for stream access at the start
// of its file.
void create_har_file_index(std::int32_t unitnr);
// Reads the header at the current position into `hindex` and leaves the
// unit at the next header's name record; at_end when the file ended.
void parse_next_header(std::int32_t unitnr, header_index* hindex, bool& at_end);
// Appends the header of `inunit` at the end of `outunit` and indexes it there.
void transfer_header(const str& header, std::int32_t inunit, std::int32_t outunit);
// Reads the sub-header's (default "DATA") data into its registered container.
void read_header_data(std::int32_t unitnr, const str& header, std::optional<str> subheader = std::nullopt);
// Passes over the data records of a version-3 sub-header at the current
// position.
void skip_data_block_v3(std::int32_t unitnr);

}  // namespace hv
