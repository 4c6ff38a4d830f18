// The "Map Checks" dictionary and its keys.
#include "model/map_checks.h"

#include <string>

namespace hv {

// Keeps one dictionary for the whole process in a function-local static; `map_checks` creates it
// on first use, and `reset_map_checks` puts back the uncreated state, so that the next call builds
// it anew.
MappingMethods& mapping_methods() {
  static MappingMethods r;
  return r;
}

dict_str_int& map_checks() {
  MappingMethods& mm = mapping_methods();
  if (!mm.created) {
    mm.mapping_checked = hv_dict_str_int::create_dict(40, str("Map Checks"));
    mm.created = true;
  }
  return mm.mapping_checked;
}

str map_check_key_statement(std::int32_t igno) { return str(std::to_string(igno)); }

str map_check_key_mapping(std::int32_t csno) { return str("m" + std::to_string(csno)); }

void reset_map_checks() { mapping_methods() = MappingMethods(); }

}  // namespace hv
