// Newton's part in a step: asked at the terminal or taken from the Newton
// settings of the Command file.
#include "sim/mgnewt.h"

#include "cmf/run_settings.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "help/manual_refs.h"
#include "sys/prompts.h"

namespace hv {

// Settles the step by a chain of early returns, so the order of the tests decides: Newton switched
// off, wrong method, preliminary pass, no step to do, then the choice itself. That choice comes
// from the terminal or from the settings, and its corrections are added to `npassa`.
void mgnewt(bool isextp, bool doeq, bool& dostep, bool usenwt, char& newtan, std::int32_t& newtca,
            std::int32_t kstepa, std::int32_t& npassa, std::string_view method, std::int32_t kmstsl,
            std::int32_t nmstsl, std::int32_t /*ksint*/, std::int32_t /*nsint*/, bool prelim, bool pgdsim,
            std::string& errmes) {
  CallName cn("MGNEWT");
  dostep = true;
  newtan = ' ';
  if (!pgdsim || !usenwt) {
    newtca = 0;
    newtan = 'u';
    return;
  }
  if (tf_trim(method) != "euler") {
    hv_to_out('t', 0, "\\\\n For Newton solution, you must select Newton's  method or Euler's method.");
    manreftt("hvd3.7.5", "[See section 7.5 of HVD-3.]", errmes);
    tf_set_message(errmes, "E - Newton solution needs Euler method");
    error_stop("MGNEWT", errmes, user_err_id);
    return;
  }
  if (prelim) {
    newtca = 0;
    newtan = 'u';
    return;
  }
  if (isextp || kmstsl > nmstsl || !doeq) {
    dostep = false;
    newtca = 0;
    newtan = 'n';
    return;
  }
  const RunSettings& rs = run_settings();
  if (rs.newtl.nwtask) {
    hv_to_out('t', 0, "\\\\n Do you want to\\\\n    give the usual shocks                        [u] or");
    hv_to_out('t', 0, "    add a Newton correction to the usual shocks  [c], or");
    std::string choice(1, ' ');
    ansck(choice, "uc", errmes);
    newtan = choice[0];
    hv_to_out('t', 0, "\\\\n How many (if any) subsequent Newton corrections do you want?");
    hvinnt(newtca, errmes);
    // A negative answer counts as none; otherwise it would lower `npassa`.
    if (newtca < 0) newtca = 0;
    npassa += newtca;
    return;
  }
  newtan = rs.newtc.nwtucd;
  newtca = rs.newti.nwtcad;
  // This compares with `npassa` before it is raised below. With kstepa = npassa = 4, nwtcad = 1
  // and nwtext = 2, `newtca` becomes 3 and `npassa` 7.
  if (kstepa == npassa) newtca += rs.newti.nwtext;
  npassa += newtca;
}

}  // namespace hv
