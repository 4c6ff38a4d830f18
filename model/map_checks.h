// The run's record of relations already built (`MAPPING_CHECKED`, "Map
// Checks"): a statement is entered under its number, a set mapping under
// "m" and its coefficient number, so that the two kinds never share a key.
// Entries are never removed: each relation is built at most once a run.
#pragma once

#include <cstdint>

#include "core/dict_str_int.h"
#include "core/str.h"

namespace hv {

struct MappingMethods {
  bool created = false;
  dict_str_int mapping_checked;
};
MappingMethods& mapping_methods();

// The dictionary, created with 40 buckets on first use.
dict_str_int& map_checks();

// The key of statement igno, and of the mapping of coefficient csno.
str map_check_key_statement(std::int32_t igno);
str map_check_key_mapping(std::int32_t csno);

// Test aid: no dictionary.
void reset_map_checks();

}  // namespace hv
