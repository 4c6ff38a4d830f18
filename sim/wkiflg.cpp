// The messages and actions of the sparse LU error returns.
#include "sim/wkiflg.h"

#include <cstdlib>

#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "sim/mgsin1.h"

namespace hv {

namespace {

constexpr std::string_view kName = "WKIFLG";

// The abort keeps the noreturn promise even if error_stop were to come back; the callers rely on
// that and have no return after it.
[[noreturn]] void stop(std::string& errmes, std::string_view text, std::int32_t cls) {
  tf_set_message(errmes, text);
  error_stop(kName, errmes, cls);
  std::abort();
}

str num(std::int32_t v) { return str_from_int(v); }

void not_enough_memory_two_lines() {
  hv_to_out('t', 0, "\\\\n  %% Not enough memory has been allocated to carry out");
  hv_to_out('t', 0, "    the LU decomposition of the left-hand-side matrix.");
}

// Used where the size reported is only a lower bound. The -5 case of su12a and the -3 case of
// su24b do not print it.
void may_not_be_enough(std::int32_t newval) {
  hv_to_out('t', 0, "  However the value ", num(newval), " may not be large enough to ensure completion of");
  hv_to_out('t', 0, "   the LU decomposition, so we suggest using a larger value if possible.");
}

void increase_one(std::string_view name, std::int32_t present, std::int32_t newval) {
  hv_to_out('t', 0, "\\\\n  The parameter ", tf_trim(name), " must be increased\\\\n   from its present value of ",
            num(present), " to ", num(newval), ".");
}

void increase_both(std::string_view namer, std::string_view namec, std::int32_t newval) {
  hv_to_out('t', 0, "\\\\n  The parameters ", tf_trim(namer), " and ", tf_trim(namec),
            "\\\\n   must be increased from their present value to ", num(newval), ".");
}

// The stop of a workspace case, with the MERQO advice for a generated
// program.
[[noreturn]] void workspace_stop(std::string_view caller, const std::string& xerrm, std::string& errmes) {
  // Only caller "mg" gets the advice on editing and recompiling; the other callers go straight to
  // the stop.
  if (caller == "mg") {
    hv_to_out('t', 0,
              "\\\\n  You should edit this MERQO-generated program to make this change or\\\\n   rerun MERQO and "
              "choose Code option CDM to set the desired values.");
    hv_to_out('t', 0, "  In either case you must then recompile and relink\\\\n   the program before running it again.");
  }
  stop(errmes, xerrm, user_err_id);
}

}  // namespace

// The cases are tested in order and each error case ends in a stop, so a later test sees only what
// the earlier ones let through. Control reaches the end for a zero result, for su24a with flag 4,
// and for the su24c convergence warning if hvwrn returns.
void wkiflg(std::string_view caller, std::string_view whichr, std::int32_t iflag, const Su24Info& info,
            std::string_view calctp, std::int32_t licn, std::string_view namec, std::int32_t lirn,
            std::string_view namer, std::int32_t minicn, std::int32_t minirn, std::string& errmes) {
  callinfo_push(kName);
  // The comparisons below are exact, including lower case, so the three selectors are trimmed
  // first.
  caller = tf_trim(caller);
  calctp = tf_trim(calctp);
  whichr = tf_trim(whichr);
  const bool su12a = whichr == "su12a", su24a = whichr == "su24a", su24b = whichr == "su24b",
             su24c = whichr == "su24c";
  if (!su12a && !su24a && !su24b && !su24c) stop(errmes, "E-Unexpected WHICHR", prog_err_id);
  // For su24c neither calctp nor caller is used further down, so their values are not checked.
  if (!su24c) {
    if (calctp != "1" && calctp != "m") stop(errmes, "E-Unexpected CALCTP", prog_err_id);
    if (caller != "mg" && caller != "dx" && caller != "wk") stop(errmes, "E-Unexpected CALLER", prog_err_id);
  }
  // info counts from 0 while the messages count from 1: info[0] is INFO(1). It is read even for
  // su12a, whose own result comes in iflag, so info must be valid there too.
  const std::int32_t flag = info[0];

  if ((su12a && iflag == -1) || (su24a && flag == -4)) {
    hv_to_out('t', 0, "\\\\n  %% Left-hand-side matrix is STRUCTURALLY singular.");
    hv_to_out('t', 0, "   This indicates that either the exogenous/endogenous split is not");
    hv_to_out('t', 0, "    appropriate or else there is an error in the model implementation.");
    if (su24a) hv_to_out('t', 0, "   (Structural rank is ", num(info[9]), ".)");
    // The flag has to be set before the stop, which does not return. Both singular cases set it;
    // the workspace cases leave it alone.
    mgsin1().lhsing = true;
    stop(errmes, "E-LHS structurally singular", user_err_id);
  }
  // This has to come before the general nonzero test near the end, which would otherwise take flag
  // 2 as an unspecified problem. su12a supplies no rank, so the rank line is left out for it.
  if ((su12a && iflag == -2) || ((su24a || su24b) && flag == 2)) {
    hv_to_out('t', 0, "\\\\n  %% Left-hand-side matrix is NUMERICALLY singular.");
    if (!su12a) hv_to_out('t', 0, "  (Numerical rank seems to be ", num(info[4]), ".)");
    mgsin1().lhsing = true;
    stop(errmes, "E-LHS numerically singular", user_err_id);
  }
  // The same shortage is reported by different codes: su12a gives the size in minicn and concerns
  // namec alone, while su24b gives it in info[3] and concerns both parameters.
  if ((su12a && iflag == -5) || (su24b && flag == -3)) {
    not_enough_memory_two_lines();
    std::int32_t newval = 0;
    if (su12a) {
      hv_to_out('t', 0, "    (IFLAG returned from SU12A has the value ", num(iflag), ".)");
      newval = minicn;
      increase_one(namec, licn, newval);
    } else {
      hv_to_out('t', 0, "    (INFO(1) returned from SU24B has the value ", num(flag), ".)");
      newval = info[3];
      increase_both(namer, namec, newval);
    }
    // For a multi-step calculation the size is known to suffice for the current step only, hence
    // the extra lines.
    if (calctp == "m") {
      hv_to_out('t', 0, "  (Increasing to this value will ensure completion of the LU decomposition");
      hv_to_out('t', 0,
                "   for the current step of your multi-step calculation, but it may need to \\\\n   be more for "
                "subsequent steps.)");
    }
    workspace_stop(caller, tf_fit(std::string("E-Must increase ").append(namec), kErrmesLength), errmes);
  }
  // Flag -3 means a shortage for both su24a and su24b, but the size comes from info[2] here and
  // from info[3] in the case above.
  if ((su12a && (iflag == -3 || iflag == -4 || iflag == -6)) || (su24a && flag == -3)) {
    // su12a reports each array on its own comparison, so one message, both or neither may appear
    // before the stop. With licn 100, minicn 150, lirn 80 and minirn 60, only namec is reported,
    // with 150. su24a has no separate minimum to compare and always names both.
    if (su24a || licn < minicn) {
      hv_to_out('t', 0,
                "\\\\n  %% Not enough memory has been allocated to carry out\\\\n    the LU decomposition of the "
                "left-hand-side matrix.");
      std::int32_t newval = 0;
      if (su12a) {
        hv_to_out('t', 0, "   (IFLAG returned from SU12A has the value ", num(iflag), ".)");
        newval = minicn;
        increase_one(namec, licn, newval);
      } else {
        hv_to_out('t', 0, "   (INFO(1) returned from SU24A has the value ", num(flag), ".)");
        newval = info[2];
        increase_both(namer, namec, newval);
      }
      may_not_be_enough(newval);
    }
    if (su12a && lirn < minirn) {
      hv_to_out('t', 0,
                "\\\\n  %% Not enough memory has been allocated to carry out\\\\n    the LU decomposition of the "
                "left-hand-side matrix.\\\\n   (IFLAG returned from SU12A has the value ",
                num(iflag), ".)");
      increase_one(namer, lirn, minirn);
      may_not_be_enough(minirn);
    }
    // The text says and/or because the stop is shared by all the combinations above.
    std::string xerrm("E-Must increase ");
    xerrm.append(namec).append(" and/or ").append(namer);
    workspace_stop(caller, tf_fit(xerrm, kErrmesLength), errmes);
  }
  // Codes -1 to -6 have already stopped, so this catches positive values and those below -6.
  if (su12a && iflag != 0) {
    hv_to_out('t', 0, "\\\\n  After call to SU12A, IFLAG = ", num(iflag), ".");
    stop(errmes, "E--Problem detected in SU12A", user_err_id);
  }
  // Flag 4 from su24a is only noted and the run goes on. The same flag from su24b falls into the
  // next branch and stops.
  if (su24a && flag == 4) {
    hv_to_out('t', 0, "  [After call to ", whichr, ", INFO(1) = ", num(flag), ".]");
  } else if ((su24a || su24b) && flag != 0) {
    hv_to_out('t', 0, "\\\\n  After call to ", whichr, ", INFO(1) = ", num(flag), ".");
    stop(errmes, "E--Problem detected in SU24A/SU24B", user_err_id);
  } else if (su24c && flag == -8) {
    hv_to_out('t', 0,
              "\\\\n %%WARNING. Iterative refinement in SU24C has not converged.\\\\n   The LHS matrix may be very "
              "ill-conditioned.");
    // Lack of convergence is raised as a warning through hvwrn, with the message put in errmes
    // first; any other nonzero su24c flag stops.
    tf_set_message(errmes, "W-Iterative refinement in SU24C did not converge");
    hvwrn("in", 1, "accuracy");
  } else if (su24c && flag != 0) {
    hv_to_out('t', 0, "\\\\n  After call to SU24C, INFO(1) = ", num(flag), ".");
    stop(errmes, "E--Problem detected in SU24C", user_err_id);
  }
  // Pairs with the push at entry, and is reached only when no stop was taken.
  callinfo_pop(kName);
}

}  // namespace hv
