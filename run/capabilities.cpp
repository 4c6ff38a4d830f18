// What a run of the model program can do.
#include "run/capabilities.h"

#include "cmf/result_units.h"
#include "core/callstack.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "sys/inquire.h"

namespace hv {

// Prints a line for each kind of action that the counts and flags allow, and notes in `something`
// that a line was printed. A count of zero or below prints nothing. A run that simulates returns
// right after its own line, so the last part is reached only by a run that does not simulate and
// has printed nothing; there `nacfat` decides between a plain message and a stop.
void mqcdpd(std::int32_t unit, std::int32_t neqpg, std::int32_t tnumce, std::int32_t numeq, std::int32_t ndspg,
            std::int32_t nwrpg, std::int32_t naspg, std::int32_t ntrpg, bool skpsmd, bool pgdsim, bool nacfat,
            std::string& errmes) {
  static constexpr char kName[] = "MQCDPD";
  CallName cn(kName);
  const auto stop = [&](std::string_view text, std::int32_t cls) {
    tf_set_message(errmes, text);
    error_stop(kName, errmes, cls);
  };
  // One line of the 78-character buffer: head, count, tail.
  const auto line = [&](std::string_view head, std::int32_t count, std::string_view tail) {
    std::string digits(12, ' ');
    std::int32_t len = 0;
    // The digits are taken from the start of the buffer up to `len`, so 12 becomes "12" without
    // padding.
    hvpitc(count, digits, len, errmes);
    const std::string text = tf_fit(std::string(head) + digits.substr(0, static_cast<std::size_t>(len)) +
                                        std::string(tail), 78);
    hv_to_out('u', unit, std::string(tf_trim(text)));
  };
  bool something = false;
  // 1.
  if (skpsmd && neqpg >= 1) {
    // Unequal totals mark a condensed system: 7 equations with `tnumce` 5 get the longer text, 7
    // with 7 the short one.
    hv_to_out('u', unit, numeq != tnumce ? "     o can create the Equations file (for the condensed system)"
                                         : "     o can create the Equations file");
    something = true;
  }
  // Only this combination is an error; `skpsmd` set with no equation pages simply prints nothing.
  if (!skpsmd && neqpg > 0) stop("E-SKPSMD problem", prog_err_id);
  // 2 to 5.
  if (ndspg > 0) {
    line("     o can produce ", ndspg, " DISPLAYs");
    something = true;
  }
  if (nwrpg > 0) {
    line("     o can carry out ", nwrpg, " WRITEs");
    something = true;
  }
  if (naspg > 0) {
    line("     o can check ", naspg, " ASSERTIONs");
    something = true;
  }
  if (ntrpg > 0) {
    line("     o can carry out ", ntrpg, " TRANSFERs");
    something = true;
  }
  // 6, 7.
  if (pgdsim) {
    hv_to_out('u', unit, "     o can carry out multi-step simulations");
    return;
  }
  if (something) return;
  // 8.
  hv_to_out('u', unit, "     o can carry out no actions (as yet)");
  if (nacfat) {
    hv_to_out('u', unit, "\\\\n %% Stopping because are no actions to carry out.");
    hvtun(mgun1().axsun);
    stop("E-No actions to carry out", user_err_id);
  }
}

}  // namespace hv
