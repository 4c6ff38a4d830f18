// The process-wide arithmetic-error context.
#include "model/aritherror.h"

namespace hv {

Aritherror& aritherror() {
  static Aritherror a;
  return a;
}

void reset_aritherror() { aritherror() = Aritherror{}; }

}  // namespace hv
