// Growth of named capacities of the model tables, keeping their contents:
// `mgincp` for "MMEL" (the element-name table, to the larger of the need
// and 3/2 of the current capacity) and "Dim_IINS_Values_Stack" (the index
// value stack, to twice the need), `mgincpi8` for "DSSMP" (the subset-map
// store, as "MMEL"). Nothing happens when the capacity already suffices;
// the current value passed must be the table's own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

void mgincp(std::int32_t minsiz, std::int32_t curval, std::string_view dname, std::string& errmes);
void mgincpi8(std::int64_t minsiz, std::int64_t curval, std::string_view dname, std::string& errmes);

}  // namespace hv
