// Whether the left-hand-side matrix of the simulation was found singular
// (`lhsing`); set before the stops that report it and never cleared.
#pragma once

namespace hv {

struct Mgsin1 {
  bool lhsing = false;
};
Mgsin1& mgsin1();

}  // namespace hv
