// Hand-out of a coefficient's value arrays through the model's callbacks.
#include "model/model_callbacks.h"

#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/array_sizes.h"
#include "model/coef_alloc.h"
#include "model/coef_tables.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/string_store.h"

namespace hv {

// One table serves the whole process; its members start as empty functions and are assigned
// through the returned reference. Calling an empty one throws, so the routines below test a member
// before they use it.
ModelCallbacks& model_callbacks() {
  static ModelCallbacks r;
  return r;
}

void mgal1c(std::int32_t csno, std::string& errmes) { mgal1cv2(true, true, csno, errmes); }

void mgal1cv2(bool doalloc, bool doinit, std::int32_t csno, std::string& errmes) {
  CallName cn("MGAL1CV2");
  Mqmgcom1& m = mqmgcom1();
  // The index is formed before csno is checked: csno 0 wraps to the largest size_t, so nothing may
  // be read through c until the range test has passed.
  const auto c = static_cast<std::size_t>(csno - 1);
  if (csno < 1 || c >= m.csisallocated.size()) {
    std::string msg = errmes;
    tf_set_message(msg, "E - csno out of range");
    error_stop("MGAL1CV2", msg, prog_err_id);
    return;
  }
  const ModelCallbacks& cb = model_callbacks();
  if (!doalloc) {
    if (!m.csisallocated[c]) {
      std::string msg = errmes;
      tf_set_message(msg, "E-Expect CSNO to be allocated");
      error_stop("MGAL1CV2", msg, prog_err_id);
      return;
    }
    // A refill leaves the recorded count and extents alone, since the array keeps its size.
    if (cb.ssal1c) cb.ssal1c(false, doinit, csno, m.ssz, errmes);
    return;
  }
  // This return comes before the callback, so doinit has no effect on a coefficient that is
  // already allocated; a refill needs doalloc false.
  if (m.csisallocated[c]) return;
  if (cb.ssal1c) cb.ssal1c(true, doinit, csno, m.ssz, errmes);
  m.cssize[c] = mgcvsizi8("cs", csno, errmes);
  m.csisallocated[c] = true;
  set_cs_extents(m, csno);
}

void mgda1c(std::int32_t csno, std::string& errmes) {
  CallName cn("MGDA1C");
  // With a callback entered, clearing the csisallocated entry is left to it; the code below runs
  // just for a model without one.
  if (model_callbacks().ssda1c) {
    model_callbacks().ssda1c(csno, errmes);
    return;
  }
  // No arrays of the model's own: only the entry is cleared.
  Mqmgcom1& m = mqmgcom1();
  const auto c = static_cast<std::size_t>(csno - 1);
  if (csno >= 1 && c < m.csisallocated.size()) m.csisallocated[c] = false;
}

void mgctp(std::int32_t csno, Tpcscpointers& cscp, Tpcsvcrpointers& cvrp, Tpcsvcdpointers& cvdp,
           Tpcsvcipointers& cvip, std::string& errmes) {
  mginitcp(cscp, errmes);
  mginitspv3(cvrp, errmes);
  mginitdpv3(cvdp, errmes);
  mginitipv3(cvip, errmes);
  const Mqmgcom1& m = mqmgcom1();
  const auto c = static_cast<std::size_t>(csno - 1);
  const bool held = csno >= 1 && c < m.csisallocated.size() && m.csisallocated[c];
  // held is also false for a number out of range, which is why the name lookup below repeats the
  // range test and may print an empty name. Once past this block, cstp is indexed without another
  // check.
  if (!held && !bring_back_parked(csno, errmes)) {
    const std::string name = csno >= 1 && c < m.csnam.size() ? std::string(tf_trim(m.csnam[c])) : std::string();
    hv_to_out('t', 0, "\\\\n %% Coeff number ", std::to_string(csno), " \"", name,
              "\" is not allocated yet are about to use it.\\\\n");
    std::string msg = errmes;
    tf_set_message(msg, "E-Coeff not allocated");
    error_stop("MGCTP", msg, prog_err_id);
    return;
  }
  if (m.cstp[c] == 's') {
    // A string-valued coefficient: its own block of its store.
    const std::span<char> block = chcsblock(csno, "MGCTP", errmes);
    // The view borrows the store's memory and its upper bound counts characters, not strings:
    // three strings of 12 characters would give 36. The numeric views keep their placeholders.
    cscp.pcvalues1.data = block.data();
    cscp.pcvalues1.upper[0] = static_cast<std::int64_t>(block.size());
    return;
  }
  if (!model_callbacks().ssctp) {
    std::string msg = errmes;
    tf_set_message(msg, "E-SSCTP: no coefficient arrays of the model");
    error_stop("MGCTP", msg, prog_err_id);
    return;
  }
  model_callbacks().ssctp(csno, cvrp, cvdp, cvip, errmes);
}

void mgutp(std::int32_t csno, Tpcsvcrpointers& cvrp, Tpcsvcdpointers& cvdp, std::string& errmes) {
  mginitspv3(cvrp, errmes);
  mginitdpv3(cvdp, errmes);
  const Mqmgcom1& m = mqmgcom1();
  const auto c = static_cast<std::size_t>(csno - 1);
  // The number and the allocation are tested just when isdorpax is set; otherwise csno goes to utp
  // unchecked.
  if (mgbas1().isdorpax && !(csno >= 1 && c < m.csucisallocated.size() && m.csucisallocated[c])) {
    const std::string name = csno >= 1 && c < m.csnam.size() ? std::string(tf_trim(m.csnam[c])) : std::string();
    hv_to_out('t', 0, "\\\\n %% Updated coeff number ", std::to_string(csno), " \"", name,
              "\" is not allocated yet are about to use it.\\\\n");
    std::string msg = errmes;
    tf_set_message(msg, "E-Coeff not allocated");
    error_stop("MGUTP", msg, prog_err_id);
    return;
  }
  if (!model_callbacks().utp) {
    std::string msg = errmes;
    tf_set_message(msg, "E-SSUTP: no updated values of the model");
    error_stop("MGUTP", msg, prog_err_id);
    return;
  }
  model_callbacks().utp(csno, cvrp, cvdp, errmes);
}

// The four records die on return, but the pointer outlives them because ssctp aims the view at the
// model's own array. For a coefficient of another type, pivalues[0] is still what mginitipv3 left
// there.
std::int32_t* mgctp_ints(std::int32_t csno, std::string& errmes) {
  Tpcscpointers cp;
  Tpcsvcrpointers rp;
  Tpcsvcdpointers dp;
  Tpcsvcipointers ip;
  mgctp(csno, cp, rp, dp, ip, errmes);
  return ip.pivalues[0].data;
}

}  // namespace hv
