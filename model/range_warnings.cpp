// Range-test settings and warning counts of the run.
#include "model/range_warnings.h"

namespace hv {

Mgrcw1& mgrcw1() {
  static Mgrcw1 r;
  return r;
}

Mgrcw2& mgrcw2() {
  static Mgrcw2 r;
  return r;
}

Cplog4& cplog4() {
  static Cplog4 r;
  return r;
}

void reset_range_warnings() {
  mgrcw1() = Mgrcw1();
  mgrcw2() = Mgrcw2();
  cplog4() = Cplog4();
}

}  // namespace hv
