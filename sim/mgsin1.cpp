// The record of the singular left-hand-side flag.
#include "sim/mgsin1.h"

namespace hv {

Mgsin1& mgsin1() {
  static Mgsin1 s;
  return s;
}

}  // namespace hv
