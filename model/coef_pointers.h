// The rank of the array pointer through which a coefficient or variable is
// reached (`mgptrdim`), and the pointers to a coefficient's updated values
// (`mgutp4`, through the model's `utp` callback) and to a variable's
// values (`mgvtp`).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/ucx_names.h"

namespace hv {

std::int32_t mgptrdim(std::string_view csvctp, std::int32_t csvcno, std::string& errmes);

void mgutp4(std::int32_t csno, Tpcscpointers& cscp, Tpcsvcrpointers& cvrp, Tpcsvcdpointers& cvdp,
            Tpcsvcipointers& cvip, std::string& errmes);

// The values of variable vcno, through the model's `vtp` callback.
void mgvtp(std::int32_t vcno, Tpcscpointers& cscp, Tpcsvcrpointers& cvrp, Tpcsvcdpointers& cvdp,
           Tpcsvcipointers& cvip, std::string& errmes);

}  // namespace hv
