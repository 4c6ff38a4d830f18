// What the run will do, and the automatic-accuracy check.
#include "cmf/run_plan.h"

#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {

// The counts are settled first, then the chain from equations to simulation to final updates,
// since each later stage is dropped when an earlier one is off.
void mgpop(RunPlan& p, OptionSettings& o, std::string& errmes) {
  if (o.tnds) {
    p.ndspg = 0;
    p.pgdods = false;
  } else {
    // ndspg is both an addend and the result: numds 5, numdso 2 and ndspg 1 give 4. A second call
    // on the same plan would add again and give 6 + 1 = 7, so call this once per plan.
    p.ndspg = p.numds - p.numdso + p.ndspg;
    p.pgdods = p.ndspg > 0;
  }
  if (o.tnwr) {
    p.nwrpg = 0;
    p.pgdowr = false;
  } else {
    p.nwrpg = p.numwr - p.numwro + p.nwrpg;
    // A positive numtr keeps writes on even when nwrpg comes to 0, but tnwr overrides both.
    p.pgdowr = p.nwrpg > 0 || p.numtr > 0;
  }
  if (o.tnas) {
    p.naspg = 0;
    p.pgdoas = false;
  } else {
    p.naspg = p.numas - p.numaso + p.naspg;
    p.pgdoas = p.naspg > 0;
  }
  const bool formed = p.pgdoeq && !o.tneq;
  if (!formed) {
    p.pgdoeq = p.pgdsim = p.pgdoud = p.doud = false;
  } else {
    p.pgdsim = p.pgdsim && !o.tnsm;
    if (p.pgdoud && !o.tnsm) {
      // With tnud set, pgdoud stays true and only doud turns false, so the two flags can differ
      // after the call.
      p.doud = !o.tnud;
    } else {
      p.pgdoud = p.doud = false;
    }
  }
  if (p.pgdsim) {
    // Echo needs an explicit 'y' when there is a simulation, but without one it is on unless ceaa
    // is 'n'.
    p.echall = o.ceaa == 'y';
    if (p.pgdocp && !p.doud) {
      hv_to_out('t', 0,
                "\\\\n %% You must do final updates for models containing Complementarity statements.\\\\n   "
                "[Remove \"nud = yes ;\" from your Command file if it is there.]");
      tf_set_message(errmes, "E-Must do final updates when are complementarities");
      error_stop("MGPOP", errmes, user_err_id);
    }
  } else {
    p.echall = o.ceaa != 'n';
    if (formed) o.svef = true;
  }
}

void mgcaa(bool usenwt, bool lowmem, bool scshm, bool ndewk, bool ucshm, bool doud, char sup, char ssl,
           std::string& errmes) {
  static constexpr char kMgcaa[] = "MGCAA";
  CallName cn(kMgcaa);
  auto refuse = [&](std::string_view line, std::string_view text) {
    hv_to_out('t', 0, line);
    tf_set_message(errmes, text);
    error_stop(kMgcaa, errmes, user_err_id);
  };
  // The tests form one chain, so only the first conflict is reported: Newton's method together
  // with no final updates gives just the Newton message.
  if (usenwt) {
    refuse("\\\\n %% Automatic accuracy cannot be used with Newton's method.", "E-Aut acc and Newton incompatible");
  } else if (lowmem || scshm || ndewk || ucshm) {
    refuse("\\\\n %% Automatic accuracy cannot be used with \\\\n low memory options LMC,ECS,SCS,UCS.",
           "E-Aut acc and low memory options incompatible");
  } else if (!doud) {
    refuse("\\\\n %% Automatic accuracy cannot be used when not doing final updates.",
           "E-Aut acc and NUD incompatible");
  } else if (sup != 'n' || ssl != 'n') {
    refuse("\\\\n %% Automatic accuracy cannot be used when SUP or SSL are selected.",
           "E-Aut acc and SUP,SSL incompatible");
  }
}

}  // namespace hv
