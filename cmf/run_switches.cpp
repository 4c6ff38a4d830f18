// The Command-file option reader `mgopcf`: its step order, the log file and
// the run switches, assertions, accuracy figure, display layout, Newton
// reports, levels and closure statements and the information files.
#include "cmf/run_switches.h"

#include <cstdlib>

#include "cmf/hvreps.h"
#include "cmf/run_inputs.h"
#include "cmf/values.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "core/words.h"
#include "help/manual_refs.h"
#include "model/mgbas1.h"
#include "run/mslave.h"
#include "sys/clock.h"
#include "sys/creation.h"
#include "sys/fileio.h"
#include "sys/log_file.h"
#include "sys/open.h"
#include "sys/output_check.h"
#include "sys/run_files.h"
#include "sys/switch_getters.h"
#include "sys/switches.h"
#include "sys/templog.h"
#include "sys/units.h"

namespace hv {

namespace {

constexpr char kMgopcf[] = "MGOPCF";

std::string trim(std::string_view s) { return std::string(tf_trim(s)); }

// The log file must not replace a file the run reads (the Command file, a
// servant's master Command file, the Stored-input and Auxiliary files, the
// program, a file the Command file names) nor another of its outputs, nor
// a log another run holds.
void check_log_not_input(opcf::Call& c, std::string_view logname) {
  // The run's own files have to be noted before the name is judged against them. An empty refusal
  // means the name is accepted.
  note_run_inputs();
  const std::string refusal = log_refusal(logname);
  // When the log is held by another run, the temporary log is dropped before the stop rather than
  // left open behind it.
  if (refusal == kLogHeld && c.o.tlogop) drop_shown_temporary_log();
  if (!refusal.empty()) opcf::stop(c, refusal, user_err_id);
}

}  // namespace

namespace opcf {

void stop(Call& c, std::string_view text, std::int32_t cls) {
  // An empty text keeps the message already in errmes, which callers use when a callee has set it
  // or when the explanation has just been printed.
  if (!text.empty()) tf_set_message(c.errmes, text);
  error_stop(kMgopcf, c.errmes, cls);
  // error_stop comes back only for an answer that may be given again; a
  // Command-file statement cannot be.
  if (tf_trim(c.errmes).empty() || c.errmes[0] != 'E') tf_set_message(c.errmes, "E-Invalid Command-file statement");
  hvstop(c.errmes);
}

void echo(std::string_view text) { hv_to_out('t', 0, "\\\\n (", text, ".)"); }

// ---- step 3: the log file ---------------------------------------------------------

void log_file(Call& c) {
  auto& bas = hvbas1();
  bool fndlog = false, fndlon = false;
  std::int32_t ival = 0;
  float rval = 0.0f;
  std::string logfil(512, ' ');
  std::string lonfil(512, ' ');
  cmpsc(c.cm, "log file", "c", 4, fndlog, logfil, ival, rval, c.errmes);
  cmpsc(c.cm, "log only", "c", 4, fndlon, lonfil, ival, rval, c.errmes);
  bas.logfil = logfil;

  char mode = ' ';
  // Tested before the servant case, so a servant too stops when its Command file holds both
  // statements.
  if (fndlog && fndlon) {
    hv_to_out('t', 0, "\\\\n \"LOG FILE =\" and \"LOG ONLY =\" cannot both occur.");
    stop(c, "", inp_non_recov_err_id);
  }
  // A servant logs to the name held in its servant settings, whatever the statements say, and
  // always in mode 'b'.
  if (mslave().isslave) {
    mode = 'b';
    bas.logfil = tf_fit(mslave().thisslavelogfile, 512);
  } else if (fndlog) {
    mode = 'b';
  } else if (fndlon) {
    mode = 'l';
    bas.logfil = lonfil;
  } else {
    return;
  }

  char logch = 'n';
  std::int32_t logun = 0;
  hvlog(logch, logun, c.errmes);
  // An open log is acceptable only when it is the temporary one, which tlogop marks; that one is
  // taken over or replaced below.
  if (!c.o.tlogop && logch != 'n') {
    hv_to_out('t', 0, "\\\\n %% LOG file command invalid since a log file is already open..");
    stop(c, "E-Log command invalid", user_err_id);
  }
  std::int32_t unit = 0;
  std::string desc = "LOGUN ";
  hvuni2("new", unit, desc, c.errmes);
  hv_to_out('t', 0,
            mode == 'b' ? "\\\\n (Writing output to log file, and also to the terminal.)"
                        : "\\\\n (Writing output to log file only.)");
  // The name may be rewritten in place here, so the test for "yes" and the later checks have to
  // follow this call.
  hvreps("cmf", c.cmrtok, c.cmroot, bas.logfil, c.errmes);
  // "yes" asks for a log named after the Command file: run1.cmf gives run1.log. The root is padded
  // to 512 characters and must be trimmed before the ending is added. A servant's name is used
  // literally.
  if (!mslave().isslave && tf_equal_ic(tf_trim(bas.logfil), "yes")) {
    if (c.cmrtok) {
      bas.logfil = tf_fit(trim(c.cmroot) + ".log", 512);
    } else {
      hv_to_out('t', 0,
                mode == 'b' ? "\\\\n %% \"log file = yes ;\" statement not allowed"
                            : "\\\\n %% \"log only = yes ;\" statement not allowed",
                "\\\\n    because Command file name does not end with \".CMF\".");
      stop(c, "E-\"Log=yes\" problem", user_err_id);
    }
  }
  // A log named like the temporary log takes it over.
  if (c.o.tlogop && take_over_temporary_log(bas.logfil, mode)) {
    // After a takeover the unit reserved above is not needed, so it is returned. Clearing tlogop
    // records that the log is no longer temporary.
    hvuni2("end", unit, desc, c.errmes);
    c.o.tlogop = false;
    return;
  }
  check_log_not_input(c, bas.logfil);
  std::string name = trim(bas.logfil);
  const bool openok = open_run_log(unit, name, {kMgopcf, mode, c.o.tlogop, c.prognv, {}}, c.errmes);
  // The more specific stop for a log held elsewhere is tried first; the general message covers the
  // other failures to open.
  if (!openok) stop_if_log_held(kMgopcf, bas.logfil, c.errmes, c.o.tlogop);
  if (!openok) stop(c, "E-Unable to open log file", user_err_id);
  // Cleared only after a successful open, because both the open and the failure handling above
  // still need to know about the temporary log.
  c.o.tlogop = false;
}

// ---- step 4: the run switches ----------------------------------------------------

namespace {

// A yes/no statement whose setting is the opposite of its answer.
void negated_yn(Call& c, std::string_view key, bool& setting, std::string_view ymes, std::string_view nmes) {
  // The answer starts as the inverse of the setting, so an absent statement is undone by the
  // second negation. With the setting true, absence leaves t false and the setting true; "NIR =
  // yes" makes t true and the setting false.
  bool t = !setting;
  cmpyn(c.cm, key, t, ymes, nmes, c.errmes);
  setting = !t;
}

// An option-letter statement: the letter, or blank when absent.
char letter(Call& c, std::string_view key, std::int32_t wrdno, std::string_view opts) {
  // wrdno is the position of the option in the statement, counting the equals sign as a word:
  // "simulation = yes" has it at 3 and "report newton errors = all" at 5.
  bool found = false;
  std::string v(20, ' ');
  cmpsoc(c.cm, key, wrdno, opts, found, v, c.errmes);
  // The blank falls through to the default case of the callers' switches, which is how an absent
  // statement leaves a setting untouched.
  return found ? v[0] : ' ';
}

// An integer statement: found and the value.
bool int_value(Call& c, std::string_view key, std::int32_t wrdno, std::int32_t& value) {
  bool found = false;
  std::string cval(80, ' ');
  float rval = 0.0f;
  // The value has a meaning only when the result is true, so callers test the result before they
  // use it.
  cmpsc(c.cm, key, "i", wrdno, found, cval, value, rval, c.errmes);
  return found;
}

void cpu_statement(Call& c) {
  bool found = false;
  std::string word(32, ' ');
  std::int32_t ival = 0;
  float rval = 0.0f;
  cmpsc(c.cm, "CPU =", "c", 3, found, word, ival, rval, c.errmes);
  if (!found) return;
  // Lower case is forced first, so the comparisons below hold for capitals as well.
  mqtrcs(word, "LOWER", c.errmes);
  const std::string w = trim(word);
  bool settrue = false;
  auto& r = run_settings().mgrun1;
  if (w == "yes" || w == "ye" || w == "y") {
    c.o.rcpu = true;
    settrue = true;
  } else if (w == "no" || w == "n") {
    // Reporting is turned off, but settrue stays false so that the confirming line above the "not
    // reporting" one is skipped.
    c.o.rcpu = false;
  } else if (!w.empty() && w[0] == 'e') {
    r.rcpueachact = true;
    c.o.rcpu = true;
    settrue = true;
  } else {
    stop(c, "E-Unexpected word \"" + w + "\" after \"CPU =\" in Command file", user_err_id);
  }
  if (settrue) hv_to_out('t', 0, " [Reporting CPU times]");
  if (!w.empty() && w[0] == 'n') hv_to_out('t', 0, " [Not reporting CPU times]");
  if (r.rcpueachact) hv_to_out('t', 0, " [Reporting CPU times for each action]");
}

void nsc_nse(Call& c) {
  bool fnsc = false, fnse = false;
  std::string w(80, ' ');
  std::int32_t ival = 0;
  float rval = 0.0f;
  cmpsc(c.cm, "nsc =", "c", 3, fnsc, w, ival, rval, c.errmes);
  cmpsc(c.cm, "nse =", "c", 3, fnse, w, ival, rval, c.errmes);
  // Finding either statement is enough to stop the run, whether its answer is yes or no.
  if (!fnsc && !fnse) return;
  hv_to_out('t', 0, "\\\\n %% The statements \"NSC = yes|no ;\" and \"NSE = yes|no ;\"\\\\n  are no longer available.");
  manreftt("hvd3.14.4", "[See section 14.4 of HVD-3.]", c.errmes);
  stop(c, "E-NSC/NSE statements no longer available", user_err_id);
}

void display_layout(Call& c) {
  std::int32_t v = 0;
  if (int_value(c, "display width =", 4, v)) {
    // Both ends are accepted: 70 and 200 pass, 69 and 201 stop the run. The value is stored after
    // the test, so a refused width does not reach the settings.
    if (v < 70 || v > 200) {
      hv_to_out('t', 0, "\\\\n %% Display width must be between 70 and 200.");
      stop(c, "", inp_non_recov_err_id);
    }
    c.o.dsppw = v;
    hv_to_out('t', 0, "\\\\n (Display file width set to ", std::to_string(v), ".)");
  }
  if (int_value(c, "display length =", 4, v)) {
    // Length has a lower limit but no upper one here.
    if (v < 20) {
      hv_to_out('t', 0, "\\\\n %% Display length must be at least 20.");
      stop(c, "", inp_non_recov_err_id);
    }
    c.o.dsppl = v;
    hv_to_out('t', 0, "\\\\n (Display file length set to ", std::to_string(v), ".)");
  }
  if (int_value(c, "display decimals =", 4, v)) {
    // 0 is valid and gives whole numbers in the display files; 11 is refused.
    if (v < 0 || v > 10) {
      hv_to_out('t', 0, "\\\\n %% Display decimals must be between 0 and 10.");
      stop(c, "", inp_non_recov_err_id);
    }
    c.o.dspdec = v;
    hv_to_out('t', 0, "\\\\n (", std::to_string(v), " figures after decimal place in display files.)");
  }
}

void newton_reports(Call& c) {
  auto& rs = run_settings();
  auto& nr = rs.newtrptlog;
  {
    bool found = false;
    std::string cval(80, ' ');
    std::int32_t ival = 0;
    float rval = 0.0f;
    cmpsc(c.cm, "report newton min_error =", "r", 5, found, cval, ival, rval, c.errmes);
    // Giving a threshold also turns on the report at the start. The letter statement is read
    // afterwards, so "report newton errors = no" can still switch that report off while the
    // threshold stays stored.
    if (found) {
      rs.newtr.nwtres = rval;
      nr.rnwterrinit = true;
      hv_to_out('t', 0, "(Will only report equations where Newton residual exceeds ", str_from_re(rval), ".)");
    }
  }
  // The letters i, f, s and a each set the flags of the one before and one more: f is start and
  // end, s adds each subinterval, a adds the rest. They only set flags and clear none; n is the
  // one that clears the four.
  switch (letter(c, "report newton errors =", 5, "ifsan")) {
    case 'i':
      nr.rnwterrinit = true;
      hv_to_out('t', 0, "(Report Newton errors at the start)");
      break;
    case 'f':
      nr.rnwterrinit = nr.rnwterrend = true;
      hv_to_out('t', 0, "(Report Newton errors after the simulation)");
      break;
    case 's':
      nr.rnwterrinit = nr.rnwterrsubint = nr.rnwterrend = true;
      hv_to_out('t', 0, "(Report Newton errors after each subinterval)");
      break;
    case 'a':
      nr.rnwterrinit = nr.rnwterrsubint = nr.rnwterrend = nr.rnwterrall = true;
      hv_to_out('t', 0, "(Report Newton errors at all stages)");
      break;
    case 'n':
      nr.rnwterrinit = nr.rnwterrsubint = nr.rnwterrend = nr.rnwterrall = false;
      hv_to_out('t', 0, "(Do not report Newton errors)");
      break;
    default:
      break;
  }
}

void information_file(Call& c, std::string_view key, std::int32_t wrdno, bool& flag, std::string& name) {
  std::int32_t ival = 0;
  float rval = 0.0f;
  // The name is reset to 512 blanks even when the statement is absent, so an earlier name does not
  // survive the call. Whether the file is wanted is told by flag, not by the name.
  name.assign(512, ' ');
  cmpsc(c.cm, key, "c", wrdno, flag, name, ival, rval, c.errmes);
  hvreps("cmf", c.cmrtok, c.cmroot, name, c.errmes);
}

}  // namespace

// Reads the statements in a fixed order, and some later ones build on earlier ones: the assertions
// statement can override NAS, and the Newton report statements can undo what NWT switched on.
// Moving a statement can therefore change the resulting settings.
void switches(Call& c) {
  OptionSettings& o = c.o;
  RunSettings& rs = run_settings();
  switch (letter(c, "simulation", 3, "ynap")) {
    case 'y':
      o.tnsm = false;
      hv_to_out('t', 0, "\\\\n (Doing a simulation.)");
      break;
    case 'n':
      o.tnsm = true;
      hv_to_out('t', 0, "\\\\n (Not doing a simulation.)");
      break;
    // The two closure analyses set their own flag and leave tnsm as it was, unlike yes and no.
    case 'a':
      rs.solnisclosurepluszeros = true;
      hv_to_out('t', 0, "\\\\n (Creating SLC and SL4 files for closure analysis.)");
      break;
    case 'p':
      rs.analysepolclosure = true;
      hv_to_out('t', 0, "\\\\n (Creating SLC and SL4 files for analysis of Policy closure.)");
      break;
    default:
      break;
  }
  negated_yn(c, "NIR", o.itref, "Not doing iterative refinement of solutions",
             "Doing iterative refinement of solutions");
  cpu_statement(c);
  nsc_nse(c);
  switch (letter(c, "EAA", 3, "yn")) {
    case 'y':
      o.ceaa = 'y';
      hv_to_out('t', 0, "\\\\n (Echoing all activity.)");
      break;
    case 'n':
      o.ceaa = 'n';
      hv_to_out('t', 0, "\\\\n (Not echoing all activity.)");
      break;
    default:
      break;
  }
  negated_yn(c, "NRP", o.rupiv, "Not reusing pivots", "Reusing pivots");
  negated_yn(c, "NWE", o.wrnens, "Not warning how well equations are solved", "Warning how well equations are solved");
  negated_yn(c, "IZ1", o.kzc1, "Ignoring zero coefficients on step 1", "Not ignoring zero coefficients on step 1");
  cmpyn(c.cm, "KZ2", o.kzc2, "Keeping zero coefficients on steps 2,3 etc",
        "Not keeping zero coefficients on steps 2,3 etc", c.errmes);
  cmpyn(c.cm, "DWS", o.wtalls, "Doing displays and writes to terminal at all steps",
        "Not doing displays and writes to terminal at all steps", c.errmes);
  // Displays follow the same switch as writes. The copy is made whether or not DWS was given, so
  // dsalls ends equal to wtalls in both cases.
  o.dsalls = o.wtalls;
  {
    // cmpyn works on a bool, so the text setting is turned into one and back again. A value other
    // than "col" therefore comes out as "row", even without a TWC statement.
    bool col = tf_trim(o.wtmo) == "col";
    cmpyn(c.cm, "TWC", col, "Writes to the terminal will be in column order",
          "Writes to the terminal will be in row order", c.errmes);
    o.wtmo = col ? "col" : "row";
  }
  cmpyn(c.cm, "NEQ", o.tneq, "Doing no equations", "Doing equations", c.errmes);
  cmpyn(c.cm, "NDS", o.tnds, "Doing no displays", "Doing displays", c.errmes);
  cmpyn(c.cm, "NWR", o.tnwr, "Doing no writes", "Doing writes", c.errmes);
  cmpyn(c.cm, "NUD", o.tnud, "Not doing the final updates", "Doing the final updates", c.errmes);
  cmpyn(c.cm, "NAS", o.tnas, "Doing no assertions", "Doing assertions", c.errmes);
  // This comes after NAS and wins over it: "NAS = yes" with "assertions = warn" ends with tnas
  // false and doasch 'w'.
  switch (letter(c, "assertions =", 3, "ywn")) {
    case 'y':
      mgbas1().doasch = 'y';
      o.tnas = false;
      hv_to_out('t', 0, "(Assertion failures will be treated as fatal.)");
      break;
    case 'w':
      mgbas1().doasch = 'w';
      o.tnas = false;
      hv_to_out('t', 0, "(Will only warn about assertion failures.)");
      break;
    case 'n':
      mgbas1().doasch = 'n';
      o.tnas = true;
      hv_to_out('t', 0, "(Will ignore any assertion failures.)");
      break;
    default:
      // Without the statement the handling follows NAS: 'n' when assertions are skipped, otherwise
      // 'y', which makes failures fatal.
      mgbas1().doasch = o.tnas ? 'n' : 'y';
      break;
  }
  {
    std::int32_t v = 0;
    if (int_value(c, "RQF =", 3, v)) {
      o.reqf = v;
      hv_to_out('t', 0, "\\\\n (Requiring ", std::to_string(v), " figures accuracy.)");
    }
  }
  display_layout(c);
  negated_yn(c, "DPN", o.dspanp, "New page will be started on display file only when needed",
             "New page will be started on display file for each coefficient");
  negated_yn(c, "D1C", o.d1drow, "Will display 1-dimensional arrays as columns",
             "Will display 1-dimensional arrays as rows");
  cmpyn(c.cm, "DOI", o.dspoim, "\"Identical\" row messages will be suppressed in displays",
        "\"Identical\" row messages will be shown in displays", c.errmes);
  cmpyn(c.cm, "NEL", o.neltx, "No element labels will be written on text files",
        "Element labels will be written on text files", c.errmes);
  cmpyn(c.cm, "NWT", rs.newtl.nwtyes, "Using Newtons method", "Not using Newtons method", c.errmes);
  // Tests the setting and not the statement, so the three companions are also set when nwtyes was
  // already true. It has to stand before newton_reports, which may turn the initial report off
  // again.
  if (rs.newtl.nwtyes) {
    rs.newtrptlog.rnwterrinit = true;
    o.usenwt = true;
    rs.newtl.nwtask = true;
  }
  cmpyn(c.cm, "SUI", o.suvfi, "Saving updated formula(initial) data", "Not saving updated formula(initial) data",
        c.errmes);
  newton_reports(c);
  // A blank means the statement is absent, and the program's own letter is then kept.
  if (const char l = letter(c, "SSL", 3, "aln"); l != ' ') c.a.tssl = l;
  if (const char l = letter(c, "SUP", 3, "aln"); l != ' ') c.a.tsup = l;
  cmpyn(c.cm, "Statements to shock variable with none exogenous are ok", rs.sh0xok,
        "\"Shock <x> = select from ..\" ok even if <x> has none exogenous",
        "\"Shock <x> = select from ..\" not ok if <x> has none exogenous", c.errmes);
  cmpyn(c.cm, "levels results", c.a.dolev, "Will put levels results on Solution file",
        "Will not put levels results on Solution file", c.errmes);
  auto& r = rs.mgrun1;
  // The number is the position of the file name among the words: 5 after "closure information file
  // =", 4 after "SVI file =", 6 after "submatrix nonzeros information file =".
  information_file(c, "closure information file =", 5, r.wrcli, r.clifil);
  information_file(c, "SVI file =", 4, r.wrsvi, r.svifil);
  information_file(c, "condensation information file =", 5, r.wrcdi, r.cdifil);
  information_file(c, "submatrix nonzeros information file =", 6, r.wrsmz, r.smzfil);
}

}  // namespace opcf

void mgopcf(std::string_view caller, OptionSettings& o, CmfRunArgs& a, Hvcm& cm, std::string_view prognv,
            std::string& errmes) {
  CallName cn(kMgopcf);
  // Call holds references, so what a step changes is changed directly in the caller's settings,
  // statements and message; there is nothing to copy back at the end.
  opcf::Call c{caller, o, a, cm, prognv, errmes};
  if (caller != "mg" && caller != "dx") opcf::stop(c, "E-Unexpected CALLER", prog_err_id);
  // Must run before the steps: the log file and the information files use the Command-file root,
  // and "log file = yes" depends on cmrtok.
  mgcmrt(c.cmrtok, c.cmroot, c.lcmroot, errmes);
  // The log comes first so that the echoes and refusals of the later steps can be written to it.
  opcf::log_file(c);
  opcf::switches(c);
  opcf::checks_and_complementarity(c);
  opcf::singular_equations(c);
  opcf::initial_values(c);
  opcf::lu_family(c);
  opcf::run_modes_and_servants(c);
  opcf::pivots(c);
  opcf::output_switches(c);
}

}  // namespace hv
