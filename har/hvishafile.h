// The Header Array flag of a unit in the unit registry: set or read on the
// first handed-out registry slot that holds the unit number.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

// No handed-out slot with the unit: stops with "E-Unit not allocated".
void sethvishafile(std::int32_t unitnumber, bool ishafile, std::string& errmes);
void gethvishafile(std::int32_t unitnumber, bool& ishafile, std::string& errmes);

}  // namespace hv
