// Sub-header routines of one header: generic sub-headers ("0001", ...),
// friends by role, the descriptive fields, and attaching data with the
// check of its size against the dimensions on file and the decision
// between full and sparse storage.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/lists.h"
#include "core/str.h"
#include "har/header_info.h"

namespace hv {

// A new sub-header in `hinfo`, named by the header's counter after
// increment as 4 digits; its name goes to `subhead`.
void add_generic_subheader(header_index* hindex, header_info*& hinfo, str& subhead);

// The first friend in `friends_list` whose role equals `role` exactly
// (case-sensitive); both outputs empty when there is none.
void get_header_friend_by_role(header_index* hindex, const list_str& friends_list, std::string_view role,
                               header_info*& friend_info, str& shead_name);

// Creates `hinfo` when empty, then sets each field given.
void set_header_info(header_info*& hinfo, std::optional<std::string_view> data_type = std::nullopt,
                     std::optional<std::string_view> role = std::nullopt,
                     std::optional<std::string_view> transfer = std::nullopt,
                     const std::vector<std::int64_t>* onfile_dim = nullptr,
                     std::optional<std::int32_t> onfile_clen = std::nullopt);

// Attaches data to the sub-header's container (set_data), checks the total
// against the dimensions on file (or takes the data's dimensions as those on
// file) and, for data to be written (`has_data`), decides sparse storage.
void set_header_data(header_info* hinfo, bool has_data, const data_args& data,
                     std::optional<bool> should_release = std::nullopt,
                     const std::vector<std::int64_t>* data_dim = nullptr, indexer* index = nullptr,
                     std::optional<std::int32_t> c_len = std::nullopt);

}  // namespace hv
