// The subset-map store and its allocator.
#include "model/subset_map_store.h"

#include <new>

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/table_alloc.h"

namespace hv {

Dxinc6& dxinc6() {
  static Dxinc6 r;
  return r;
}

void reset_subset_map_store() { dxinc6() = Dxinc6(); }

void allssm(std::string_view action, std::int64_t n, std::string& errmes) {
  CallName cn("ALLSSM");
  Dxinc6& d = dxinc6();
  const char a = action.empty() ? ' ' : action[0];
  if (a != 'p' && a != 'd') {
    tf_set_message(errmes, "E-Unexpected ACTION");
    error_stop("ALLSSM", errmes, prog_err_id);
    return;
  }
  if (a == 'd') {
    if (!d.held) {
      error_stop("ALLSSM", errmes, dealloc_err_id, kTableDeallocStatus);
      return;
    }
    d.ssmp = {};
    d.held = false;
  } else if (d.held) {
    error_stop("ALLSSM", errmes, alloc_err_id, kTableAllocStatus);
    return;
  }
  d.dssmp = n;
  try {
    d.ssmp.assign(static_cast<std::size_t>(n < 0 ? 0 : n), 0);
  } catch (const std::bad_alloc&) {
    d.ssmp = {};
    error_stop("ALLSSM", errmes, alloc_err_id, kTableAllocStatus);
    return;
  }
  d.held = true;
}

}  // namespace hv
