// The simulation set-up and the top of the Solution file (`mgssim`).
// Reached only by simulations; this build stops there.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// `what` "juststss": the set and subset headers only.
void mgssim(std::string_view what, std::string& errmes);

}  // namespace hv
