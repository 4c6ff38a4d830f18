// Services around SUBSET statements: the reservation of a subset's stretch
// of the subset-map store in the pass that fills it (`mgniss2`) and the
// number of SUBSET statements before a statement (`mgnssbf`).
#pragma once

#include <cstdint>
#include <string>

namespace hv {

void mgniss2(std::int32_t ssno, std::string& errmes);
void mgnssbf(std::int32_t igno, std::int32_t& numssbefore, std::string& errmes);

}  // namespace hv
