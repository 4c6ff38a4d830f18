// The statement prototype table and the two reading passes.
#include "cmf/prototypes.h"

#include "cmf/load.h"

#include "cmf/cmrdf.h"
#include "cmf/hvcm.h"
#include "core/callstack.h"
#include "core/lists.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "sys/inquire.h"
#include "sys/switches.h"

namespace hv {

namespace {

constexpr char kMgrcmf[] = "MGRCMF";

const char* const kTable[] = {
    "equations file = * ;",
    "solution file = * ;",
    "exogenous ... ;",
    "endogenous ... ;",
    "rest exogenous|endogenous ;",
    "use environment|lu|equations|slc|bcv file * ;",
    "take closure from environment|lu|solution file * ;",
    "modify closure from environment|lu|solution file * ;",
    "swap ... ;",
    "cumulatively-retained endogenous ... ;",
    "shock ... ;",
    "Pivot parameter = * ;",
    "save environment|LU file * ;",
    "verbal description = ... ;",
    nullptr,  // method, by debug option 130
    "steps = ... ;",
    "SSL = NONE|all|last ;",
    "SUP = NONE|all|last ;",
    "display file|width|length|decimals = * ;",
    "extrapolation accuracy file = yes|NO ;",
    "file * = * ;",
    "updated file|terminal|formula ... ;",
    "intermediate file|extra * = * ;",
    "model = * ;",
    "version = * ;",
    "identifier = ... ;",
    "XAC-retained ... ;",
    "log file|only = * ;",
    "simulation = YES|no|analyse-closure|policy-closure-analyse ;",
    "CPU = yes|each-action|NO ;",
    "EAA = yes|NO ;",
    "NRP = yes|NO ;",
    "NEQ = yes|NO ;",
    "NDS = yes|NO ;",
    "NWR = yes|NO ;",
    "NUD = yes|NO ;",
    "NIR = yes|NO ;",
    "IZ1 = yes|NO ;",
    "KZ2 = yes|NO ;",
    "DWS = yes|NO ;",
    "RQF = * ;",
    "TWC = yes|NO ;",
    "NWE = yes|NO ;",
    "subintervals = * ;",
    "Auxiliary files = * ;",
    "BCV file = * ;",
    "NSC = yes|NO ;",
    "DPN = yes|NO ;",
    "D1C = yes|NO ;",
    "DOI = yes|NO ;",
    "NEL = yes|NO ;",
    "NSE = yes|NO ;",
    "M28 = yes|NO ;",
    "xwrite ... ;",
    "xdisplay ... ;",
    "xfile ... ;",
    "xset ... ;",
    "xsubset ... ;",
    "NAS = yes|NO ;",
    "NWT = yes|NO ;",
    "SUI = yes|NO ;",
    "automatic accuracy = yes|NO ;",
    "accuracy figures|percent|criterion = * ;",
    "minimum subinterval length|fails = * ;",
    "range test updated|initial values = updated|extrapolated|BOTH|no|YES|warn ;",
    "scale equations = yes|NO ;",
    "statements to shock variable with none exogenous are ok = yes|NO ;",
    "debug options = ... ;",
    "levels results = YES|no ;",
    "closure information file = * ;",
    "SVI file = * ;",
    "start with * = * ;",
    "check-on-read coefficients|sets|elements|all|exact = yes|warn|no ;",
    "ashock ... ;",
    "assertions = YES|no|warn ;",
    "subtotal ... ;",
    "slc file|system_coefficients = YES|no ;",
    "xtransfer ... ;",
    "tshock ... ;",
    "duplicate headers = DELETE|keep|warn|ignore ;",
    "randomize = YES|no ;",
    "set elements read style = MERQO|flexible ;",
    "complementarity steps_approx_run|do_approx_run|report_state_changes|redo_steps|redo_step_min_fraction|"
    "state/bound_error|do_acc_run|approx_as_subtot|subtotals|tolerance|expression_tolerance|variable_tolerance"
    " = ... ;",
    "auto_shocks = YES|no ;",
    "CVL file|system_coefficients = * ;",
    "UDC file = * ;",
    "AVC file = * ;",
    "final_level|change|percent_change|tfinal_level|achange|tchange|apercent_change|tpercent_change ... ;",
    "structurally singular solve modified equations = yes|NO ;",
    "initialise|initialize coefficients = * ;",
    "share_memory ... ;",
    "HolvardLU = YES|no ;",
    "HVLUSearchDepth = * ;",
    "HVLUEpsColFilter = * ;",
    "HVLUPivotReuseU = * ;",
    "HVLUOptimize = * ;",
    "HVLUMaxColDense = * ;",
    "Markowitz pivots in SU24 = yes|NO ;",
    "su24 use_original|compress|increase_mmnz = yes|no|few|slow|medium|fast|veryfast ;",
    "Newton shock|steps-per-euler|extra-steps-at-end = * ;",
    "report Newton errors|min_error = * ;",
    "xvodurar ... ;",
    "arithmetic problems = fatal|warn ;",
    "LU decompose transpose = yes|NO ;",
    "vodurar = YES|no ;",
    "WHS = YES|no ;",
    "ESH = yes|NO ;",
    "servants = no|1|2 ;",
    "condensation information file = * ;",
    "submatrix nonzeros information file = * ;",
    "pivots ... ;",
    "base analyse-closure file = * ;",
    "WriteHAV2 = Never|Always|IfNeeded ;",
    "homogeneity check|simulation = real|nominal ;",
    "WriteHAV3 = Never|Always|IfNeeded ;",
    "data job min|low memory = YES|no ;",
    "threads = * ;",
    "tear-case = * ;",
    "sx66-blocks = * ;",
};

}  // namespace

std::vector<std::string> command_prototypes() {
  std::vector<std::string> t;
  t.reserve(std::size(kTable));
  for (const char* p : kTable) {
    if (p != nullptr) {
      t.emplace_back(p);
    } else if (mgdebg().on(130)) {
      t.emplace_back("method = johansen|euler|midpoint|GRAGG|newton|path ;");
    } else {
      t.emplace_back("method = johansen|euler|midpoint|GRAGG|newton ;");
    }
  }
  return t;
}

void mgrcmf(bool prelim, std::string& errmes) {
  CallName cn(kMgrcmf);
  list_str options = create_list_str(std::nullopt, str("input_options"));
  for (const std::string& p : command_prototypes()) list_str_append(options, str(p));
  const std::int32_t n = list_str_size(options);
  if (n > mmscmd) {
    tf_set_message(errmes, "E-MSCMD too small");
    error_stop(kMgrcmf, errmes, prog_err_id);
    return;
  }
  std::vector<std::string> scmd;
  scmd.reserve(static_cast<std::size_t>(n));
  for (std::int32_t i = 1; i <= n; ++i) scmd.push_back(tf_fit(list_str_get(options, i).view(), 256));
  bool doneok = true;
  cmrdf(0, n, scmd, prelim, doneok, errmes);
  list_str_destroy(options);
  if (prelim) return;
  if (doneok) {
    Hvcm& cm = hvcm();
    if (!cm.cmflines_held) {
      error_stop(kMgrcmf, errmes, dealloc_err_id, 1);
      return;
    }
    cm.cmflinebuf = {};
    cm.cmflineend = {};
    cm.cmflines_held = false;
    command_file_stored(errmes);
    return;
  }
  hv_to_out('t', 0, "\\\\n There is at least one error in your Command file.");
  char logch = 'n';
  std::int32_t logun = 0;
  hvlog(logch, logun, errmes);
  if (logch != 'n') {
    hviefn(0, logun, "To see the error(s), look at the LOG file", errmes);
    hv_to_out('t', 0, "(Search for %% in this LOG file.)");
  }
  tf_set_message(errmes, "E-Error in command file input");
  error_stop(kMgrcmf, errmes, user_err_id);
}

}  // namespace hv
