// Maps between a set and a set that holds it, worked out once a run and
// kept under the key "<domain>TO<codomain>" in the run's dictionary of
// subset-map records (`ss_info`): `compute_subset_map` builds one record,
// `a_subset_b` answers whether a pair is a subset, `get_map_from_to` follows
// the elements of a set through a chain of set mappings, and
// `element_name_from_index` names a position of a set for messages.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/object_dicts.h"
#include "core/str.h"
#include "model/ss_info.h"

namespace hv {

struct SsInfoState {
  dict_str_ss_info_type* subset_dict = nullptr;
};
SsInfoState& ss_info_state();
// Test aid: drops the dictionary and its records.
void reset_ss_info();

// Releases what info refers to and makes it refer to a new empty record.
void ss_info_init(ss_info_type*& info);

void compute_subset_map(std::int32_t domain, std::int32_t codomain, char vodurarch, std::int32_t nssbefig,
                        ss_info_type*& info, bool notfoundfatal = true);

void a_subset_b(std::int32_t asetnum, std::int32_t bsetnum, char vodurarch, std::int32_t nssbefig, bool& is_subset);

// index_struct (empty on entry) gets one entry per element of `domain`: the
// position in `codomain` it reaches through the mappings stmap, with the
// offsets domain_offset and offset_map(k).
void get_map_from_to(std::int32_t domain, std::int32_t codomain, std::int32_t domain_offset,
                     std::span<const std::int32_t> stmap, std::span<const std::int32_t> offset_map, char vodurarch,
                     std::int32_t nssbefig, std::vector<std::int32_t>& index_struct);

str element_name_from_index(std::int32_t index, std::int32_t setno);

}  // namespace hv
