// Reservation of subset maps and the count of SUBSET statements.
#include "model/subset_statements.h"

#include <algorithm>

#include "model/capacity_growth.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/subset_map_store.h"

namespace hv {

namespace {
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }
}  // namespace

void mgniss2(std::int32_t ssno, std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  const char vr = m.ssvodurar[at(ssno)];
  const bool fills = (dxinc1().prelim && vr == 'n') || (psimmod1().vodurarpass2 && vr == 'y');
  if (!fills || m.ssmpst[at(ssno)] >= 1) return;
  Dxinc6& d6 = dxinc6();
  const std::int64_t n = m.ssz[at(m.ssltsn[at(ssno)])];
  const std::int64_t old = d6.nssmp;
  m.ssmpst[at(ssno)] = old + 1;
  const std::int64_t need = old + std::max<std::int64_t>(n, 1);
  mgincpi8(need, d6.dssmp, "DSSMP", errmes);
  d6.nssmp = old + n;
}

void mgnssbf(std::int32_t igno, std::int32_t& numssbefore, std::string& /*errmes*/) {
  const Mqmgcom1& m = mqmgcom1();
  numssbefore = 0;
  for (std::int32_t j = 1; j < igno; ++j)
    if (m.igtp[at(j)] == "ss") ++numssbefore;
}

}  // namespace hv
