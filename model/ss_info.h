// Subset information kept in the model tables' cache: whether a set is a
// subset and its map, reference counted. Handles are plain pointers
// (nullptr is an empty handle).
#pragma once

#include <cstdint>
#include <vector>

#include "core/object_dicts.h"

namespace hv {

struct ss_info_type {
  bool is_ss = false;
  std::vector<std::int32_t> map;
  std::int32_t ref_count = 1;  // number of counted references
};

// `info_source` drops what it held and refers to `info_target`, whose count
// rises by 1; nothing changes when it already refers to it.
void ss_info_type_retain(ss_info_type*& info_source, ss_info_type* info_target);

// Count minus 1; the last release frees the map and the record. The handle
// is empty afterwards in every case.
void ss_info_type_release(ss_info_type*& info);

}  // namespace hv
