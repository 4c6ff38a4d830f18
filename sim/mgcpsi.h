// The shock values for a part of the simulation, from the shocks of the
// shocked components on the shock work file (`mgcpsi`), and the read of
// the shock values themselves (`read_shock_chain`).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// Rewinds `swkun`, finds `header` ("SHOC" or "SHCI") and reads its values
// into `shock` (room `mmshk`, reported as "MMSHK"); `tshock` their number.
void read_shock_chain(std::int32_t swkun, std::string_view header, std::span<float> shock, std::int32_t mmshk,
                      std::int32_t& tshock, std::string& errmes);

// `shock` receives `tshock` values for the part from `sidone` of length
// `silen`, by the types and shock counts of the condensed variables.
void mgcpsi(std::int32_t swkun, std::span<float> shock, std::int32_t& tshock, double sidone, double silen,
            std::string& errmes);

}  // namespace hv
