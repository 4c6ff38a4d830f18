#include "model/pass_state.h"
// The pass flags of the statement pass.
namespace hv {
Psimmod1& psimmod1() {
  static Psimmod1 r;
  return r;
}
}  // namespace hv
