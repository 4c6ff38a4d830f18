// Work files between the steps and subintervals of a simulation: the
// coefficient values on the update, interval and BCV files (`mgrwcv`)
// and the end-of-subinterval solution columns (`mgceps`). Reached only by
// simulations or runs reusing an Equations file; this build stops there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// `action` "r" or "w", `kind` "b" base coefficient values.
void mgrwcv(std::string_view action, std::string_view kind, std::int32_t unit, std::string_view file,
            std::int32_t ksint, std::int32_t kmstsl, std::string& errmes);
void mgceps(std::string& errmes);

}  // namespace hv
