// Count of the warnings that an equation is not satisfied very accurately
// (`nwens` of `wkwens`), raised by the residual check and summarised at the
// end of the run, and with automatic accuracy the part of them raised in
// subintervals that were kept, not redone (`nwensalloksubint`, added by
// the run loops as each subinterval ends). Both 0 at the start of the run.
#pragma once

#include <cstdint>

namespace hv {

struct Wkwens {
  std::int32_t nwens = 0;
  std::int32_t nwensalloksubint = 0;
};
Wkwens& wkwens();

}  // namespace hv
