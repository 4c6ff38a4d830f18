// A master's set-up: the checks, its servants' calculations and folders.
#include "run/master_setup.h"

#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/mgbas1.h"
#include "run/mslave.h"
#include "run/servant_names.h"
#include "sys/oscmd.h"

namespace hv {

namespace {

// Callers go straight on to their next statement after a call, so the checks count on error_stop
// not coming back.
void refuse(std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop("MGMASTER_SETUP", errmes, user_err_id);
}

}  // namespace

// Entries 0 to 2 of the flags stand for calculations 1 to 3. With two or more servants,
// calculations 2 and 3 are flagged, or 1 and 2 when debug switch 145 is on. With one servant and a
// count outside 1 to 3, no flag is set.
void choose_servant_calculations(std::int32_t nmstsl) {
  MslaveState& sl = mslave();
  const bool swap = mgdebg().on(145);
  sl.dokmstslbyslave = {false, false, false};
  if (sl.numberslaves >= 2) {
    sl.dokmstslbyslave = swap ? std::array<bool, 3>{true, true, false} : std::array<bool, 3>{false, true, true};
  } else if (sl.numberslaves == 1 && nmstsl >= 1 && nmstsl <= 3) {
    // A lone servant takes the last calculation, or the one before it when swapped: for nmstsl = 3
    // that is 3, or 2 with the swap. A count of 1 stays 1 either way, since 0 would give index -1
    // below.
    const std::int32_t k = (swap && nmstsl >= 2) ? nmstsl - 1 : nmstsl;
    sl.dokmstslbyslave[static_cast<std::size_t>(k - 1)] = true;
  }
  for (std::int32_t k = 1; k <= 3; ++k) {
    // A flagged entry holds its own calculation number, the others 0, so the unswapped two-servant
    // case gives 0, 2, 3.
    sl.slavekmstsl[static_cast<std::size_t>(k - 1)] = sl.dokmstslbyslave[static_cast<std::size_t>(k - 1)] ? k : 0;
  }
}

void mgmaster_setup(const MasterSetupFacts& f, std::string& errmes) {
  CallName cn("MGMASTER_SETUP");
  MslaveState& sl = mslave();
  if (!sl.ismaster) return;
  // These three cases only clear `ismaster` and let the run go on without servants. The first that
  // applies gives the message.
  if (!f.simulates) {
    hv_to_out('t', 0,
              "\\\\n %% INFORMATION. Ignoring servants statement in Command file since are not doing a "
              "simulation.  [Will not be a master.]");
    sl.ismaster = false;
  } else if (f.nmstsl == 1) {
    hv_to_out('t', 0,
              "\\\\n %% INFORMATION. Ignoring servants statement in Command file since only doing 1 multi-step "
              "calculation.\\\\n   [Will not be a master.]");
    sl.ismaster = false;
  } else if (f.sharing_memory) {
    hv_to_out('t', 0,
              "\\\\n %% INFORMATION. Ignoring servants statement in Command file since are sharing memory. [Will "
              "not be a master.]");
    sl.ismaster = false;
  }
  if (!sl.ismaster) return;

  if (f.existing_eq_bcv) refuse(errmes, "E-Cannot be a master since are using existing EQ/BCV files");
  // With complementarities a master needs both the approximate and the accurate run; subtotals, if
  // there are any, must be done on the approximate run too.
  if (f.complementarities) {
    if (!f.approx_run) refuse(errmes, "E-Not be master. Are complementarities but not doing approx run");
    if (f.accurate_run_skipped) refuse(errmes, "E-Not a master. Complementarities but not doing accurate run");
    if (f.subtotals && !f.approx_run_subtotals) {
      hv_to_out('t', 0,
                "\\\\n %% Cannot be a master. There are complementarities and subtotals\\\\n   but you are not "
                "doing subtotals on the approximate run.\\\\n");
      refuse(errmes, "E-When a master, complement subtots must be done on approx run");
    }
  }
  // This must come before the choice below: with two servants that would flag calculation 3, which
  // does not exist here. Cut to one servant, nmstsl = 2 flags calculation 2, or 1 when swapped.
  if (f.nmstsl == 2 && sl.numberslaves >= 2) {
    sl.numberslaves = 1;
    hv_to_out('t', 0, " [Will only use one servant since only doing 2 multi-step calculations.]");
  }

  choose_servant_calculations(f.nmstsl);
  // The names come first because the loop reads `slaveworkdir`; only flagged calculations get a
  // folder.
  masterslavefilenames("MGPROG", mgbas1().slnfil, errmes);
  for (std::int32_t k = 1; k <= 3; ++k) {
    if (!sl.dokmstslbyslave[static_cast<std::size_t>(k - 1)]) continue;
    const std::string& dir = sl.slaveworkdir[static_cast<std::size_t>(k - 1)];
    hvmkdir(tf_trim(dir), errmes);
    check_servant_folder(dir, errmes);
  }
}

}  // namespace hv
