// The elements of a ranked set (`mgstrnk`): the elements of an existing
// set, reordered by one ranking value per element (ascending, or with
// `rankdown` the ascending order reversed), written with their long names
// at the ranked set's own positions of the element table.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace hv {

void mgstrnk(std::int32_t thissetsize, bool rankdown, std::int32_t origsetelad, std::int32_t rankedsetelad,
             std::int32_t mmel, std::span<std::string> stel, std::span<const float> rankingvalues,
             std::string& errmes);

}  // namespace hv
