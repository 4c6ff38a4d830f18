// The fit of an existing BCV file to the model (`mgntb1`): the numbers of
// values of its headers "SSZ " (sets), "SSIO" (subsets) and "SSMP"
// (subset-map entries), and the stop when the file has fewer sets or
// subsets than the model.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

void mgntb1(std::int32_t bcvun, std::int32_t numst, std::int32_t numss, std::int32_t& numstf, std::int32_t& numssf,
            std::int32_t& nssmpf, std::string& errmes);

}  // namespace hv
