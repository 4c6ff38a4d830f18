// The solution-method and result-file reader: its two halves in order.
#include "cmf/mgondf.h"

#include "cmf/solution_method.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {

void mgondf(MgondfArgs& a, Hvcm& cm, std::string& errmes) {
  MgondfState st;
  mgondf_method_steps(a, st, cm, errmes);
  mgondf_files(a, st, cm, errmes);
}

// Not built yet: no run gets this far until the result files are opened.
void mgondf_files(MgondfArgs& /*a*/, MgondfState& /*st*/, Hvcm& /*cm*/, std::string& errmes) {
  tf_set_message(errmes, "E-mgondf_files not available");
  error_stop("MGONDF_FILES", errmes, prog_err_id);
}

}  // namespace hv
