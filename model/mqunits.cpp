// The units of the extra-statement check.
#include "model/mqunits.h"

namespace hv {

Mqunits& mqunits() {
  static Mqunits u;
  return u;
}

void reset_mqunits() {
  mqunits() = Mqunits{};
  infun() = 0;
}

}  // namespace hv
