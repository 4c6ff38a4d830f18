// Release of one coefficient and allocation with its choices, table side.
#include "model/coef_release.h"

#include "core/stop.h"
#include "core/textfield.h"
#include "model/model_callbacks.h"
#include "model/mqmgcom1.h"

namespace hv {

// Clears or checks the allocated flag of one coefficient. An out-of-range number is ignored on
// release but is an error in the check, while an allocation request goes straight to mgal1c.
void mgda1c(std::int32_t csno, std::string& /*errmes*/) {
  Mqmgcom1& m = mqmgcom1();
  const auto c = static_cast<std::size_t>(csno - 1);
  if (csno >= 1 && c < m.csisallocated.size()) m.csisallocated[c] = false;
}

void mgal1cv2(bool doalloc, bool /*doinit*/, std::int32_t csno, std::string& errmes) {
  if (doalloc) {
    mgal1c(csno, errmes);
    return;
  }
  const Mqmgcom1& m = mqmgcom1();
  const auto c = static_cast<std::size_t>(csno - 1);
  // The range tests come first, so the flag is read only where an entry exists.
  if (csno < 1 || c >= m.csisallocated.size() || !m.csisallocated[c]) {
    std::string msg = errmes;
    tf_set_message(msg, "E-Expect CSNO to be allocated");
    error_stop("MGAL1CV2", msg, prog_err_id);
  }
}

}  // namespace hv
