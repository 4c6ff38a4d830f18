// The argument sets of a coefficient or variable.
#include "model/full_arg_sets.h"

#include <algorithm>

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/mqmgcom1.h"

namespace hv {
namespace {

// Has no abort, so control can come back if error_stop returns. Callers therefore write "return
// stop_with(...)" to leave before using an unset list.
void stop_with(std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop("GetFullArgSetNo", errmes, prog_err_id);
}

}  // namespace

void getfullargsetno(std::string_view csvctp, std::int32_t csvcno, std::int32_t& nind,
                     std::array<std::int32_t, 15>& fullargsetno, std::string& errmes) {
  const Mqmgcom1& m = mqmgcom1();
  // Clearing both outputs before the checks means that each error exit leaves a count of 0 and
  // fifteen zeros.
  fullargsetno.fill(0);
  nind = 0;
  const std::vector<std::int32_t>* list = nullptr;
  std::int32_t start = 0;
  if (csvctp == "cs") {
    if (csvcno < 1 || csvcno > m.numcs) return stop_with(errmes, "E-CSVCNO out of range (cs)");
    nind = m.csnind[static_cast<std::size_t>(csvcno - 1)];
    // The sets of one item lie next to each other in a shared list, and start is the 1-based
    // position of the first. With start 5 and nind 2, elements 4 and 5 of the vector are copied to
    // slots 0 and 1.
    start = m.csstnp[static_cast<std::size_t>(csvcno - 1)];
    list = &m.csstn;
  } else if (csvctp == "vc") {
    if (csvcno < 1 || csvcno > m.numvc) return stop_with(errmes, "E-CSVCNO out of range (vc)");
    nind = m.vcnind[static_cast<std::size_t>(csvcno - 1)];
    start = m.vcstnp[static_cast<std::size_t>(csvcno - 1)];
    list = &m.vcstn;
  } else {
    return stop_with(errmes, std::string("E-Unexpected CSVCTP: ") + std::string(csvctp));
  }
  // Keeps the copy inside the fifteen slots: a negative count becomes 0, and a larger one is cut
  // and returned as 15.
  nind = std::clamp(nind, 0, 15);
  for (std::int32_t k = 0; k < nind; ++k)
    fullargsetno[static_cast<std::size_t>(k)] = (*list)[static_cast<std::size_t>(start - 1 + k)];
}

}  // namespace hv
