// The complement of a component list: from the chosen components of each
// variable, the components not chosen (the endogenous list from the
// exogenous one).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace hv {

// Over `number` variables of sizes `maxnum`: finalnu(j) = maxnum(j) -
// orignu(j), and for each partly listed variable the unlisted component
// numbers in increasing order appended to `finall` (`totinf` entries, room
// for mmlist). `workin` holds `dmwork` marks, at least the largest size.
// A repeated entry in the given list stops with "E-addition check failed".
void opptr(std::int32_t number, std::span<const std::int32_t> maxnum, std::span<const std::int32_t> orignu,
           std::int32_t totino, std::span<const std::int32_t> origli, std::int32_t mmlist, std::int32_t dmwork,
           std::span<std::int32_t> finaln, std::int32_t& totinf, std::span<std::int32_t> finall,
           std::span<std::int32_t> workin, std::string& errmes);

}  // namespace hv
