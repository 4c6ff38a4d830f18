// The callbacks through which the library reaches the model's own
// coefficient arrays. `mgctp` hands out the value arrays of one
// coefficient: it points every view of the four pointer records at its
// placeholder, refuses a coefficient that is not allocated, and lets the
// model's `ssctp` point the view of the coefficient's type and rank at its
// array; a string-valued coefficient gets its own block of the string
// store (model/string_store.h). The model-specific routine is entered in
// `model_callbacks()` by the model's own code (tests enter their own
// arrays there).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/ucx_names.h"

namespace hv {

struct ModelCallbacks {
  // Points the view of coefficient csno's type and rank at its array.
  std::function<void(std::int32_t csno, Tpcsvcrpointers& cvrp, Tpcsvcdpointers& cvdp, Tpcsvcipointers& cvip,
                     std::string& errmes)>
      ssctp;
  // Obtains the array of coefficient csno (`mgal1c`).
  std::function<void(std::int32_t csno, std::string& errmes)> al1c;
  // Points the real and double views at coefficient csno's updated values.
  std::function<void(std::int32_t csno, Tpcsvcrpointers& cvrp, Tpcsvcdpointers& cvdp, std::string& errmes)> utp;
  // Points the real and double views at variable vcno's values.
  std::function<void(std::int32_t vcno, Tpcsvcrpointers& cvrp, Tpcsvcdpointers& cvdp, std::string& errmes)> vtp;
};
ModelCallbacks& model_callbacks();

// Allocates coefficient csno through the model's routine when it is not
// allocated yet, and records it as allocated.
void mgal1c(std::int32_t csno, std::string& errmes);

void mgctp(std::int32_t csno, Tpcscpointers& cscp, Tpcsvcrpointers& cvrp, Tpcsvcdpointers& cvdp,
           Tpcsvcipointers& cvip, std::string& errmes);

// The values of integer coefficient csno with one index (a set mapping),
// reached through mgctp.
std::int32_t* mgctp_ints(std::int32_t csno, std::string& errmes);

}  // namespace hv
