// Pointer ranks and the pointers to updated values.
#include "model/coef_pointers.h"

#include <algorithm>
#include <array>

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/full_arg_sets.h"
#include "model/mgbas1.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"

namespace hv {

// Finds the rank whose pointer reaches a coefficient or variable, and fills the pointer sets by
// preparing all of them before a callback supplies addresses. The rank starts as the count from
// getfullargsetno, with string coefficients and the isdorpax setting forcing it to 1.
std::int32_t mgptrdim(std::string_view csvctp, std::int32_t csvcno, std::string& errmes) {
  CallName cn("MGPTRDIM");
  const std::string_view kind = csvctp == "uc" ? std::string_view("cs") : csvctp;
  std::int32_t nind = 0;
  std::array<std::int32_t, 15> sets{};
  getfullargsetno(kind, csvcno, nind, sets, errmes);
  const Mqmgcom1& m = mqmgcom1();
  if (kind == "cs" && m.cstp[static_cast<std::size_t>(csvcno - 1)] == 's') return 1;
  if (mgbas1().isdorpax) return 1;
  // Nine arguments give 7 when maxdimptrmgprog is 7 and 9 otherwise; a scalar's count of 0 becomes
  // 1.
  if (nind > 7 && m.maxdimptrmgprog == 7) return 7;
  return std::max(nind, 1);
}

void mgutp4(std::int32_t csno, Tpcscpointers& cscp, Tpcsvcrpointers& cvrp, Tpcsvcdpointers& cvdp,
            Tpcsvcipointers& cvip, std::string& errmes) {
  mgutp(csno, cvrp, cvdp, errmes);
  mginitipv3(cvip, errmes);
  mginitcp(cscp, errmes);
}

void mgvtp(std::int32_t vcno, Tpcscpointers& cscp, Tpcsvcrpointers& cvrp, Tpcsvcdpointers& cvdp,
           Tpcsvcipointers& cvip, std::string& errmes) {
  mginitcp(cscp, errmes);
  mginitspv3(cvrp, errmes);
  mginitdpv3(cvdp, errmes);
  mginitipv3(cvip, errmes);
  // The callback takes only the real and double sets. Without one, the return keeps an empty
  // callback from being called.
  if (!model_callbacks().vtp) {
    std::string msg = errmes;
    tf_set_message(msg, "E-SSVTP: no variable values of the model");
    error_stop("MGVTP", msg, prog_err_id);
    return;
  }
  model_callbacks().vtp(vcno, cvrp, cvdp, errmes);
}

}  // namespace hv
