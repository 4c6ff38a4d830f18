// The model description tables.
#include "model/mqmgcom1.h"

namespace hv {

Mqmgcom1& mqmgcom1() {
  static Mqmgcom1 m;
  return m;
}

void reset_mqmgcom1() { mqmgcom1() = Mqmgcom1(); }

}  // namespace hv
