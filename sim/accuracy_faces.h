// The accuracy figures of a simulation and the end-of-run warnings:
// `mgface` (figures of variables and data out of 10), `wkrens` (equations
// not satisfied accurately) and `mgwmve` (convergence per subinterval).
// Reached only by simulations; this build stops there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

void mgface(std::string_view moment, std::string& errmes);
void wkrens(std::string& errmes);
void mgwmve(std::string& errmes);

}  // namespace hv
