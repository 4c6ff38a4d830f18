// The per-pass reset before a preliminary pass.
#include "sim/pass_reset.h"

#include <algorithm>

#include "model/coef_tables.h"
#include "model/mqmgcom1.h"
#include "model/size_checks.h"
#include "model/subset_map_store.h"

namespace hv {

// Refills shared tables in place and calls nothing that could report an error. The order matters
// for the extents: the fill with 1 must precede the -1 marks, which it would otherwise wipe out.
void mgbpre(std::string&) {
  CoefElementTotals& t = coef_element_totals();
  t.tprcm = 0;
  t.tpicm = 0;
  Mqmgcom1& m = mqmgcom1();
  std::fill(m.csdim.begin(), m.csdim.end(), 1);
  for (std::int32_t i = 1; i <= m.numcs; ++i)
    for (std::int32_t j = 1; j <= m.csnind[static_cast<std::size_t>(i - 1)]; ++j) m.csdim[at7(m.mmncs, i, j)] = -1;
  dxinc6().nssmp = 0;
  // Clamped to 0..size: numss = -1 clears nothing.
  const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max(m.numss, 0)), m.ssmpst.size());
  std::fill(m.ssmpst.begin(), m.ssmpst.begin() + static_cast<std::ptrdiff_t>(n), 0);
}

}  // namespace hv
