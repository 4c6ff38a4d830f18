// The run's count of equations warned about as not satisfied accurately.
#include "sim/wkwens.h"

namespace hv {

Wkwens& wkwens() {
  static Wkwens w;
  return w;
}

}  // namespace hv
