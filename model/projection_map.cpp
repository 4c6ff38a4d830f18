// Values of projection mappings.
#include "model/projection_map.h"

#include <cstdlib>

#include "cmf/data_files.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/engine_counts.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"

namespace hv {

namespace {

// Fills the integer values of a projection mapping after checking that the coefficient, its pass
// and its sets fit one; outside the pass that builds the mapping, mgpmp returns without touching
// storage. Set and coefficient numbers are 1-based, and at turns them into vector indices.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// Puts the text in a copy, so the caller's errmes keeps its content.
[[noreturn]] void stop(std::string& errmes, std::string_view text) {
  std::string msg = errmes;
  tf_set_message(msg, text);
  error_stop("MGPMP", msg, prog_err_id);
  std::abort();
}

}  // namespace

void mgpmp(std::int32_t csno, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  if (m.cstp[at(csno)] != 'i') stop(errmes, "E-Expect CSTP=i for projection map");
  if (m.csnind[at(csno)] != 1) stop(errmes, "E-Expect CSNIND=1 for projection map");
  const char vr = m.csvodurar[at(csno)];
  if (vr == 'n') {
    if (!dxinc1().prelim && !mgrun1().fstpas) return;
  } else if (vr == 'y') {
    if (!psimmod1().vodurarpass2 && !psimmod1().vodurarpass3) return;
  } else {
    stop(errmes, std::string("E-Unexpected CSVODURAR value: ") + vr);
  }
  const std::int32_t dom = m.csmpdm[at(csno)], cod = m.csmpcd[at(csno)];
  hv_to_out('t', 0, "Projection mapping from \"", std::string(tf_trim(m.stnam[at(dom)])), "\" to \"",
            std::string(tf_trim(m.stnam[at(cod)])), "\"");
  const std::int32_t first = m.stisin[at(dom)], second = m.stiein[at(dom)];
  // If both components were the same set, the codomain could not tell which of them is meant.
  if (first == second) stop(errmes, "E-PRODS problem");
  const bool onto_first = cod == first;
  if (!onto_first && cod != second) stop(errmes, "E-CODPOS problem");
  const std::int32_t n1 = m.ssz[at(first)], n2 = m.ssz[at(second)];
  // The product is taken in 64 bits, so two large sizes cannot wrap round to a matching value.
  if (static_cast<std::int64_t>(n1) * n2 != m.ssz[at(dom)]) stop(errmes, "E-Set map problem");
  mgal1c(csno, errmes);
  std::int32_t* v = mgctp_ints(csno, errmes);
  // For sizes 3 and 2 the values are 1 2 3 1 2 3 onto the first set and 1 1 1 2 2 2 onto the
  // second.
  for (std::int32_t i = 1; i <= n2; ++i)
    for (std::int32_t j = 1; j <= n1; ++j) v[static_cast<std::size_t>(i - 1) * n1 + j - 1] = onto_first ? j : i;
}

}  // namespace hv
