// The check, once a run and before a formula runs, that the set mappings
// on its left-hand side never send two values of an ALL index to the same
// component (`mgchfmlhsmap`). The arguments whose index is the same entry
// of the formula's index list form one group; the reach of each index
// value over the group is entered in a dictionary, and every pattern
// reached twice is reported (ten patterns of five index values at most per
// group) before the run stops as a user error.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

void mgchfmlhsmap(std::int32_t igno, std::string& errmes);

}  // namespace hv
