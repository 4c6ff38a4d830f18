// The process-wide ceiling of the refusable arrays.
#include "model/alloc_limit.h"

namespace hv {

AllocLimit& alloc_limit() {
  static AllocLimit r;
  return r;
}

}  // namespace hv
