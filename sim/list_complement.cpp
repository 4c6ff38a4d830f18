// The complementary component list.
#include "sim/list_complement.h"

#include <algorithm>
#include <cstdlib>

#include "core/errors.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {

// Marks the chosen components of one variable at a time in workin, then collects the unmarked
// numbers in finall. Two cursors run on across the variables: k through the given list and totinf
// through the result.
void opptr(std::int32_t number, std::span<const std::int32_t> maxnum, std::span<const std::int32_t> orignu,
           std::int32_t /*totino*/, std::span<const std::int32_t> origli, std::int32_t mmlist, std::int32_t dmwork,
           std::span<std::int32_t> finaln, std::int32_t& totinf, std::span<std::int32_t> finall,
           std::span<std::int32_t> workin, std::string& errmes) {
  totinf = 0;
  std::size_t k = 0;  // next entry of the given list
  for (std::size_t j = 0; j < static_cast<std::size_t>(number); ++j) {
    const std::int32_t d = maxnum[j];
    const std::int32_t e = orignu[j];
    finaln[j] = d - e;
    // With none or all chosen, neither list holds entries for the variable, so both cursors stay;
    // finaln alone tells the cases apart.
    if (e == 0 || e == d) continue;
    // The marks must hold every component of the variable.
    incpar(d, dmwork, "DMWORK", errmes);
    std::fill_n(workin.begin(), d, 0);
    for (std::int32_t m = 0; m < e; ++m, ++k) {
      const std::int32_t c = origli[k];
      if (c >= 1 && c <= d) workin[static_cast<std::size_t>(c - 1)] = 1;
    }
    std::int32_t added = 0;
    for (std::int32_t c = 1; c <= d; ++c) {
      if (workin[static_cast<std::size_t>(c - 1)] != 0) continue;
      ++totinf;
      incpar(totinf, mmlist, "MMLIST", errmes);
      finall[static_cast<std::size_t>(totinf - 1)] = c;
      ++added;
    }
    // Of 5 components with 2 and 4 chosen, 1, 3 and 5 are added, matching 5 - 2. A repeated or
    // out-of-range entry leaves fewer marks, so too many are added.
    if (added != d - e) {
      std::string msg = errmes;
      tf_set_message(msg, "E-addition check failed");
      error_stop("OPPTR", msg, user_err_id);
      std::abort();
    }
  }
}

}  // namespace hv
