// The shared records of a Header Array file's index: `header_index` (one
// header on one open unit, with its sub-header dictionary) and `header_info`
// (one sub-header), both reference counted. Whoever keeps one holds a
// reference; releasing the last reference frees the record with everything
// it owns. Handles are plain pointers (nullptr is an empty handle).
#pragma once

#include <cstdint>

#include "core/lists.h"
#include "core/object_dicts.h"

namespace hv {

// One sub-header (module `header_info_types`).
struct header_info {
  std::int32_t ref_count = 1;  // number of holders
  list_str friends_list;       // names of the friend sub-headers ("FriendsList")
};

// One header on one unit (module `header_index_types`).
struct header_index {
  std::int32_t ref_count = 1;                    // number of holders
  list_str sestructs;                            // set-and-element structure sub-headers ("FriendsList")
  dict_str_header_info* hinfo_dict = nullptr;    // sub-headers by name ("HinfoDict", 14 buckets)
};

// Release whatever the handle holds, then a new record with count 1.
void header_info_init(header_info*& hinfo);
void header_index_init(header_index*& hindex);

// The first handle drops what it held and refers to the second's record,
// whose count rises by 1; nothing changes when both refer to one record.
void header_info_retain(header_info*& hinfo_source, header_info* hinfo_target);
void header_index_retain(header_index*& hindex_source, header_index* hindex_target);

// Count minus 1; the last release frees the record and what it owns (for a
// header_index: its sub-header dictionary, then its structure-name list).
// The handle is empty afterwards in every case.
void header_info_release(header_info*& hinfo);
void header_index_release(header_index*& hindex);

}  // namespace hv
