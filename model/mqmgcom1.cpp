// The model description tables.
#include "model/mqmgcom1.h"

#include <memory>

namespace hv {

Mqmgcom1& mqmgcom1() {
  static const std::unique_ptr<Mqmgcom1> m = std::make_unique<Mqmgcom1>();
  return *m;
}

void reset_mqmgcom1() { mqmgcom1() = Mqmgcom1(); }

}  // namespace hv
