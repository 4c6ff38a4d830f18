// Records of the engine and interpreter counts.
#include "model/engine_counts.h"

namespace hv {

Dxinc1& dxinc1() {
  static Dxinc1 r;
  return r;
}
Dxinc5& dxinc5() {
  static Dxinc5 r;
  return r;
}
Dxcomp& dxcomp() {
  static Dxcomp r;
  return r;
}

void reset_engine_counts() {
  dxinc1() = Dxinc1();
  dxinc5() = Dxinc5();
  dxcomp() = Dxcomp();
}

}  // namespace hv
