// The shock values for a part of the simulation, from the shocks of the
// shocked components on the shock work file.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace hv {

// `shock` receives `tshock` values for the part from `sidone` of length
// `silen`.
void mgcpsi(std::int32_t swkun, std::span<float> shock, std::int32_t& tshock, double sidone, double silen,
            std::string& errmes);

}  // namespace hv
