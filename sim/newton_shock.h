// The shock of the Newton correction variable "$del_Newton" in the shock
// vector of a step (`mgnwsh`): set to 1 beside the other shocks ("add") or
// as the only nonzero shock ("only").
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// `shcmp`(v) shocked components of variable v; `shock`(1..tshock) in
// variable order. Its first shocked component gets the shock 1.
void mgnwsh(std::string_view action, std::int32_t numcvc, std::span<const std::string> cvcnam,
            std::span<const std::int32_t> shcmp, std::int32_t tshock, std::span<float> shock, std::string& errmes);

}  // namespace hv
