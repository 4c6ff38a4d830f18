// The process-wide arithmetic-error context record.
#include "model/aritherror.h"

namespace hv {

Aritherror& aritherror() {
  static Aritherror r;
  return r;
}

void reset_aritherror() { aritherror() = Aritherror(); }

}  // namespace hv
