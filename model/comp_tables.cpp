// Allocator of the complementarity tables.
#include "model/comp_tables.h"

#include <algorithm>

#include "core/callstack.h"
#include "model/engine_counts.h"
#include "model/table_alloc.h"

namespace hv {

// Sizes the five complementarity arrays of the shared `dxcomp` state, where `cp_held` records
// whether they are held. "p" needs them not held; "d" needs them held, clears them and then runs
// on into the same allocation, so no old entries survive. Only the action's first letter counts.
void mgalcp(std::string_view action, std::int32_t n, std::string& errmes) {
  CallName cn("MGALCP");
  Dxcomp& d = dxcomp();
  if (action.empty() || (action[0] != 'p' && action[0] != 'd')) {
    table_bad_action("MGALCP", errmes);
    return;
  }
  if (action[0] == 'd') {
    if (!d.cp_held) {
      error_stop("MGALCP", errmes, dealloc_err_id, kTableDeallocStatus);
      return;
    }
    d.cpint.clear();
    d.cpreal.clear();
    d.cpchar.clear();
    d.cpeactol.clear();
    d.cpbactol.clear();
    d.cp_held = false;
  }
  d.mmncp = n;
  if (d.cp_held) {
    error_stop("MGALCP", errmes, alloc_err_id, kTableAllocStatus);
    return;
  }
  try {
    // With n = 3, `cpint` gets 33 entries and `cpreal` 6; a negative n gives empty arrays.
    const auto k = static_cast<std::size_t>(std::max(n, 0));
    d.cpint.assign(11 * k, 0);
    d.cpreal.assign(2 * k, 0.0f);
    d.cpchar.assign(k, std::string(63, ' '));
    d.cpeactol.assign(k, 0.0f);
    d.cpbactol.assign(k, 0.0f);
  } catch (const std::bad_alloc&) {
    error_stop("MGALCP", errmes, alloc_err_id, kTableAllocStatus);
    return;
  }
  d.cp_held = true;
}

}  // namespace hv
