// Building the sub-headers of a header in the unit's index: the caller's
// array as "DATA" (for writing, or as the target of a read), the header-name,
// long-name, coefficient-name and set-and-element sub-headers with their
// friends, and the sub-headers of a version-3 header found on a file, with
// the data of every sub-header but "DATA" read into owned arrays.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/str.h"
#include "har/container.h"
#include "har/header_info.h"

namespace hv {

// Makes the caller's array the target of the next read of the sub-header
// (default "DATA") of an existing header.
void register_header_data_obj(std::int32_t unitnr, const str& header, const data_args& data, indexer* index = nullptr,
                              const std::vector<std::int64_t>* data_dim = nullptr,
                              std::optional<str> subheader = std::nullopt);

// Creates the header when needed and its "DATA" sub-header over the caller's
// array (data type: its first character counts).
void set_header_data_obj(std::int32_t unitnr, const str& header, std::string_view data_type, const data_args& data,
                         indexer* index = nullptr, const std::vector<std::int64_t>* data_dim = nullptr,
                         std::optional<std::string_view> role = std::nullopt);

void set_header_lname_via_hindex(header_index* hindex, std::string_view lname, str& subhead);
void set_header_lname_via_hname(std::int32_t unitnr, const str& header, std::string_view lname, str& subhead);
void set_header_sname_via_hindex(header_index* hindex, std::string_view sname, str& subhead);
void set_header_sname_via_hname(std::int32_t unitnr, const str& header, std::string_view sname, str& subhead);

// The set-and-element sub-headers of a coefficient: per argument its set
// name and status ('k' set with element names, 'u' set without, 'e' one
// element); `elements` holds element names of `lenelements` characters one
// after another; `elemaddr`(i) is the number of argument i's first element
// name ('k') or of its element ('e') in that run; `arraydims`(i) the size of
// argument i's set; `elementnums`(i) an element's number within its set.
struct setel_args {
  std::vector<std::string> setnames;
  std::string argstatus;
  std::string elements;
  std::int32_t lenelements = 12;
  std::vector<std::int64_t> elemaddr;
  std::vector<std::int64_t> arraydims;
  std::vector<std::int32_t> elementnums;
};
void set_header_setel_info_via_hindex(header_index* hindex, const setel_args& a, str& subhead);
void set_header_setel_info_via_hname(std::int32_t unitnr, const str& header, const setel_args& a, str& subhead);

// Adds `friend_name` to the friends of the sub-header `parent`.
void add_header_friend(std::int32_t unitnr, const str& header, const str& parent, const str& friend_name);

// Builds a sub-header from its metadata and friends records at the current
// position (the tag record stood at `ipos`).
void replicate_header_from_file(std::int32_t unitnr, header_index* hindex, const str& subhead, std::int64_t ipos);
// Reads a sub-header's data into an owned array.
void store_data_from_file(std::int32_t unitnr, header_index* hindex, const str& subhead);

}  // namespace hv
