// Writing a ranked set's elements.
#include "model/ranked_sets.h"

#include <algorithm>
#include <new>
#include <vector>

#include "core/callstack.h"
#include "core/sorting.h"
#include "core/stop.h"
#include "model/set_tables.h"

namespace hv {

// Copies the elements of one set, in ranked order, to another set's positions in the same element
// table. hvrank fills `order` with 1-based element numbers, and the loop then moves each name
// together with its long name, so the two tables stay in step.
void mgstrnk(std::int32_t thissetsize, bool rankdown, std::int32_t origsetelad, std::int32_t rankedsetelad,
             std::int32_t mmel, std::span<std::string> stel, std::span<const float> rankingvalues,
             std::string& errmes) {
  CallName cn("MGSTRNK");
  (void)mmel;
  std::vector<float> ranked;
  std::vector<std::int32_t> order;
  try {
    // At least one entry, even for an empty set, for which the loop copies nothing.
    const auto n = static_cast<std::size_t>(std::max(thissetsize, 1));
    ranked.assign(n, 0.0f);
    order.assign(n, 0);
  } catch (const std::bad_alloc&) {
    error_stop("MGSTRNK", errmes, alloc_err_id, 5014);
    return;
  }
  hvrank(thissetsize, rankdown, rankingvalues, ranked, order, errmes);
  std::vector<std::string>& longstel = dxinc3().longstel;
  for (std::int32_t i = 1; i <= thissetsize; ++i) {
    // With origsetelad 11 and order value 3, this is index 12.
    const auto orig = static_cast<std::size_t>(origsetelad + order[static_cast<std::size_t>(i - 1)] - 2);
    const auto pos = static_cast<std::size_t>(rankedsetelad + i - 2);
    stel[pos] = stel[orig];
    longstel[pos] = longstel[orig];
  }
}

}  // namespace hv
