// The pass flags of the statement pass.
#include "model/pass_state.h"

namespace hv {

Psimmod1& psimmod1() {
  static Psimmod1 r;
  return r;
}

}  // namespace hv
