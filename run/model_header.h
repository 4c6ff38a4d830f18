// The model identification header of result files (`wmodel`): "MODL", the
// model name, its version number and its identifier, so that a later
// program can tell which model wrote the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// "ha": a header of 3 strings of 60 (name; version as left-adjusted digits;
// identifier). "4b": a record "MODL", then one record of 4 blanks, the name
// (8), the version (4-byte integer) and the identifier (60). Any other
// write type writes nothing.
void wmodel(std::int32_t thisunit, std::string_view writetype, std::string_view model, std::int32_t modelversion,
            std::string_view modelidentifier, std::string& errmes);

}  // namespace hv
