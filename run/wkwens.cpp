// The run's count of equations warned about as not satisfied accurately.
#include "run/wkwens.h"

namespace hv {

Wkwens& wkwens() {
  static Wkwens w;
  return w;
}

}  // namespace hv
