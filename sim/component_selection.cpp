// Copying, emptying and the macro pick of component selections.
#include "sim/component_selection.h"

#include <algorithm>

namespace hv {

// Copies, empties and narrows selections in the caller's own arrays; the counts and the total say
// what is in use, so list entries beyond the total keep their old values.
void eqptr(std::int32_t nvar, std::span<const std::int32_t> oldnum, std::int32_t /*mmlist*/, std::int32_t totold,
           std::span<const std::int32_t> oldlis, std::span<std::int32_t> newnum, std::int32_t& totnew,
           std::span<std::int32_t> newlis, std::string& /*errmes*/) {
  std::copy_n(oldnum.begin(), nvar, newnum.begin());
  totnew = totold;
  if (totold > 0) std::copy_n(oldlis.begin(), totold, newlis.begin());
}

void zroptr(std::int32_t nvar, std::span<std::int32_t> newcom, std::int32_t& totnew, std::string& /*errmes*/) {
  std::fill_n(newcom.begin(), nvar, 0);
  totnew = 0;
}

void mcptr(std::int32_t nvar, std::span<const std::int32_t> vectle, std::span<const std::int32_t> oldnum,
           std::span<std::int32_t> newnum, std::int32_t& totnew, std::int32_t& navmac, std::string& /*errmes*/) {
  navmac = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(nvar); ++i) {
    // A one-component variable is chosen whole or not at all, so it never needs a list entry, and
    // the total below can be 0.
    newnum[i] = (vectle[i] == 1 && oldnum[i] == 1) ? 1 : 0;
    navmac += newnum[i];
  }
  totnew = 0;
}

}  // namespace hv
