// The test program's run: set-up, loops and the values after each pass.
#include "sim_program.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cmf/data_files.h"
#include "cmf/debug_options.h"
#include "cmf/hvcm.h"
#include "cmf/load.h"
#include "cmf/lu_options.h"
#include "cmf/mgondf.h"
#include "cmf/options_menu.h"
#include "cmf/result_units.h"
#include "cmf/run_settings.h"
#include "cmf/run_switches.h"
#include "cmf/solution_method.h"
#include "cmf/values.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "har/hvflwt.h"
#include "har/har_hooks.h"
#include "model/engine_arrays.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "sim/condensed_calls.h"
#include "sim/mgmnz.h"
#include "sim/mgsim_hv.h"
#include "sim/shock_work_read.h"
#include "sim/shock_work_test_support.h"
#include "sim/sim_sizes.h"
#include "sim/step_shocks.h"
#include "sim/step_work_files.h"
#include "sim/wkwens.h"
#include "sim_autoacc.h"
#include "sim_levels.h"
#include "sim_solution.h"
#include "sim_system.h"
#include "sim_work.h"
#include "sys/filetest_support.h"
#include "sys/open.h"

namespace hv::simprog {

namespace {

using V = std::vector<std::int32_t>;

// kCols must equal the sum of the model's ncp and the number of values from start_values; kRows
// must equal the number of endogenous components in each closure. kRoom is the workspace size used
// where the Command file gives none.
constexpr std::int32_t kCols = 12, kRows = 8, kRoom = 400;

// The columns' kinds, variable after variable of the fixture model.
Columns columns(const simfix::SimModel& m) {
  Columns c;
  for (std::size_t v = 0; v < m.vcnam.size(); ++v)
    for (std::int32_t k = 0; k < m.ncp[v]; ++k) c.type.push_back(m.vclev[v] ? 'p' : 'c');
  return c;
}

// The start values: levels 1 for q and s, X0 for x1 and x2, their sum for
// y; changes from 0.
std::vector<double> start_values(const simfix::SimModel& m) {
  // The order must follow the columns. run relies on places 8 and 9, counted from 0, being x1 and
  // x2 when it forms the system for the next pass.
  return {1.0, 1.0, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0, m.x0[0], m.x0[1], m.x0[0] + m.x0[1], 0.0};
}

shockwork::ShockFile closure(const Options& o) {
  shockwork::ShockFile f;
  // Each first list counts the chosen components of every variable; the second names them where
  // only part of a variable is chosen. The third variable has 3 components: number 2 is exogenous
  // here, 1 and 3 endogenous. The counts sum to 4 exogenous and 8 endogenous, together the 12
  // columns.
  f.orex = {{0, 2, 1, 0, 0, 0, 0, 1}, {2}};
  f.ornd = {{2, 0, 2, 1, 1, 1, 1, 0}, {1, 3}};
  f.shck = {{0, 2, 1, 0, 0, 0, 0, 0}, {2}};
  f.shoc = {static_cast<float>(o.shocks[0]), static_cast<float>(o.shocks[1]), static_cast<float>(o.shocks[2])};
  f.uval = 0.1f;
  // "unused": the standard closure, q("manu") in no equation; "equal": the
  // standard closure, y's column equal to x1's (the model's part).
  if (o.closure == "standard" || o.closure == "unused" || o.closure == "equal") return f;
  // The Newton column (stored zeros) endogenous in place of y.
  if (o.closure == "zerocol") {
    f.orex = {{0, 2, 1, 0, 0, 0, 1, 0}, {2}};
    f.ornd = {{2, 0, 2, 1, 1, 1, 0, 1}, {1, 3}};
    return f;
  }
  // Four columns in three rows: z and every d endogenous, y exogenous.
  if (o.closure == "overfull") {
    f.orex = {{0, 2, 0, 0, 0, 0, 1, 1}, {}};
    f.ornd = {{2, 0, 3, 1, 1, 1, 0, 0}, {}};
    f.shck = {{0, 2, 0, 0, 0, 0, 0, 0}, {}};
    // The counts in shck now sum to 2, both in the second variable, so the third shock value has
    // to go for values and components to match.
    f.shoc.pop_back();
    return f;
  }
  std::fprintf(stderr, "unknown closure %s\n", o.closure.c_str());
  std::exit(2);
}

void install_tables(const simfix::SimModel& m) {
  Mqmgcom1& mq = mqmgcom1();
  const auto nvc = static_cast<std::int32_t>(m.vcnam.size());
  // The same variables go into both tables, all with status 'c', so the two counts are equal and
  // must stay so. The names are fitted to 15 characters in both.
  mq.numvc = mq.mmnvc = nvc;
  mq.vcnam.clear();
  for (const std::string& n : m.vcnam) mq.vcnam.push_back(tf_fit(n, 15));
  mq.vcstat.assign(static_cast<std::size_t>(nvc), 'c');
  mq.smnd.assign(static_cast<std::size_t>(nvc), '?');
  mq.vcnind = m.vcnind;
  mq.vcnind.push_back(0);
  mq.vcstn = m.vcstn;
  mq.nvcstn = mq.dvcstn = static_cast<std::int32_t>(m.vcstn.size());
  Dxinc1& d1 = dxinc1();
  d1.numcvc = d1.mmncvc = nvc;
  d1.cvcncp = m.ncp;
  d1.cvctp.clear();
  for (std::int32_t l : m.vclev) d1.cvctp.push_back(l ? 'p' : 'c');
  d1.cvcvpqtype = m.vcvpqtype;
  d1.cvcnam.clear();
  for (const std::string& n : m.vcnam) d1.cvcnam.push_back(tf_fit(n, 15));
  d1.dcvcsn = static_cast<std::int32_t>(m.vcstn.size());
  d1.cvcnin.assign(static_cast<std::size_t>(nvc), 0);
  d1.cvcstn.assign(static_cast<std::size_t>(d1.dcvcsn), 0);
  d1.pgdsim = true;
  sim_sizes().mmcomp = kCols;
  condensed_totals().totrow = kRows;
  condensed_totals().totcol = kCols;
}

void allocate(std::int32_t nsubto, std::string& e) {
  Dxinc5& d5 = dxinc5();
  // run passes nsubto as 0, yet mmsbt never falls below 1.
  d5.mmsbt = std::max(nsubto, 1);
  d5.dmstsl = 3;
  d5.mmncol = kCols;
  d5.mmnrow = kRows;
  d5.mbncol = kRows;
  d5.dkeep1 = 10 * kRows + 7;
  d5.nsubto = nsubto;
  allmnc(kCols, e);
  allmnr(kRows, e);
  all_mstsol(kRows, e);
  all_sim1(kRows, e);
  all_scal(kRows, e);
  allsrw(4 * kRows, e);
  allmli(20, e);
  allsh(20, e);
  // The workspace at the start sizes of the Command file, if any.
  const auto& st = run_settings().mgstmnz;
  // A size of zero or less counts as not given: 0 becomes 400, while 1000 stays 1000.
  // load_full_matrix aborts when the matrix does not fit the room there is.
  const auto size = [](std::int32_t v) { return v > 0 ? v : kRoom; };
  allmnz2("p", size(st.stmnz), size(st.stmnz1), size(st.stmnz2), e);
}

// The LU files named in the Command file.
void lu_files(std::string& e) {
  std::string v(512, ' ');
  if (mgondf_text_value(hvcm(), "use lu file", 4, v, e)) {
    work_units().envun = open_unit(std::string(tf_trim(v)), "old", "unformatted");
    mglg1().luop = true;
  }
  if (mgondf_text_value(hvcm(), "save lu file", 4, v, e)) {
    const std::int32_t u = open_unit(std::string(tf_trim(v)), "new", "unformatted");
    // hvflwt gets a variable, and what that holds after the call is what is recorded as the write
    // type.
    std::string wt = "4b";
    hvflwt("wr", u, wt, e);
    hvbas1().programenvfilewritetype = wt;
    mgun1().saveun = u;
    mglg1().savelu = true;
  }
}

// The change of every column from the pass's cumulative solution.
std::vector<double> pass_solution() {
  // Call this after the driver has solved the pass, since hand_over_ready uses the same cumcol
  // column for the right-hand side. An endogenous column takes its row of the solution, a shocked
  // one its shock, and an exogenous column without a shock stays at 0.
  const Dxinc5& d5 = dxinc5();
  std::vector<double> s(kCols, 0.0);
  for (std::int32_t j = 1; j <= kCols; ++j) {
    const std::int32_t r = d5.lhsmap(j);
    if (r > 0)
      s[static_cast<std::size_t>(j - 1)] = d5.cumcol(r, 1);
    else if (d5.shenv(j, 1) == 's')
      s[static_cast<std::size_t>(j - 1)] = d5.xshock(j);
  }
  return s;
}

std::string line_of(const std::string& label, const std::vector<double>& v) {
  std::ostringstream o;
  o << label << ":";
  char b[40];
  for (double x : v) {
    // 17 significant digits let a double be read back exactly; with sign, point and exponent the
    // text stays well within the 40 characters.
    std::snprintf(b, sizeof b, " %.17g", x);
    o << b;
  }
  return o.str();
}

}  // namespace

void run(const Options& o) {
  std::string e(70, ' ');
  testing_child::start_run_state();
  for (int p : {10, 12, 15, 17}) hvrun().pos(p) = 'n';
  filetest::reset_registry();
  init_callinfo(0.0f, false, 0);
  callinfo_push("MG_PROGRAM");
  register_har_file_hooks();
  hvseha("off", e);
  hvscmf(true, e);
  hvbas1().cmdfil = tf_fit("sim.cmf", 512);
  read_command_file("sim.cmf", e);
  cmdbop(hvcm(), mgdebg(), e);

  // The solution method, accuracy and LU settings.
  MgondfArgs a;
  a.pgdoeq = a.pgdsim = a.pgdms = true;
  MgondfState st;
  mgondf_method_steps(a, st, hvcm(), e);  // with the accuracy settings
  OptionSettings os;
  CmfRunArgs ca;
  opcf::Call call{"mg", os, ca, hvcm(), "TREVO12 test", e};
  opcf::lu_family(call);
  mgsnz("mg", true, hvcm(), e);
  lu_files(e);
  const bool gragg = tf_trim(a.method) == "gragg";
  step_shock_settings().meth0 = tf_fit(a.method, 6);

  // The model, its stores and files.
  simfix::SimModel model;
  if (o.closure == "unused") model.no_equation = {2};
  // Columns count from 1 here: 9 is x1 and 11 is y, at places 8 and 10 of the value vectors.
  if (o.closure == "equal") model.equal_columns = {{9, 11}};
  install_tables(model);
  allocate(0, e);
  // An Equations file that is already there is used as it stands, so it has to fit this model and
  // its start levels.
  if (!std::filesystem::exists("sim.ha")) write_equations_file(model, "sim.ha", "ha");
  mgun1().eqsun = eqfile::open_old("sim.ha", "ha");
  mglg1().eqsop = true;
  work_units().swkun = shockwork::write_shock_file("sim.swk", closure(o));
  mglg1().swkop = true;
  if (a.autacc) {
    work_units().pwkun = open_unit("sim.pwk", o.oldpwk ? "old" : "new", "unformatted");
    if (o.oldpwk) mgdebg().debg[52] = 1;  // switch 53: no PWK file written
    mglg1().pwkop = true;
  }

  mgresl(work_units().swkun, mgsim_hv().usu12, e);
  MgsimHv& h = mgsim_hv();
  h.usoebc = !o.lhrhdn;
  // No iterative refinement ("NIR = yes ;"), no residual warnings ("NWE =
  // yes ;").
  bool nir = false, nwe = false;
  cmpyn(hvcm(), "NIR", nir, "Not doing iterative refinement of solutions", "Doing iterative refinement of solutions", e);
  cmpyn(hvcm(), "NWE", nwe, "Not warning how well equations are solved", "Warning how well equations are solved", e);
  // The Command file words are negative and the driver's flags positive, hence the inversions:
  // "NIR = yes ;" turns itref off.
  h.itref = !nir;
  h.wrnens = !nwe;
  h.autac0 = a.autacc;
  const Columns cols = columns(model);
  std::ofstream out("levels.txt");
  std::vector<double> start = start_values(model);
  bool use48 = false;
  bool scaleq = a.scaleq;
  float prevas = 0.0f;
  std::int32_t newtcn = 0, ksinta = 0;
  const std::int32_t nmstsl = a.nmstsl;
  // One extra round of the calculation loop does the extrapolation: three calculations give 4
  // rounds, a single one without extrapolation gives 1.
  const std::int32_t nmstps = nmstsl + (a.extrap || nmstsl > 1 ? 1 : 0);
  AutoAccuracy acc;
  if (a.autacc) acc = start_automatic_accuracy(model, e);
  double sidone = 0.0, silen = 1.0 / a.nsint;
  std::int32_t ksint = 1, nsint = a.nsint;
  bool redoing = false;       // the subinterval is done again from its start
  std::int32_t attempts = 0;  // of the current subinterval
  while (ksint <= nsint) {
    // ksinta counts every attempt, while ksint moves on only when a subinterval is kept. One
    // subinterval done twice leaves ksinta one ahead.
    ++ksinta;
    ++attempts;
    // With automatic accuracy the total is not known beforehand, so nsint is set to make ksint ==
    // nsint true just for the subinterval that reaches the end. In subinterval 2, 0.5 done and a
    // length of 0.25 give nsint 3; 0.5 done and a length of 0.5 give 2. The bound just under 1
    // absorbs rounding in the summed lengths.
    if (a.autacc) nsint = sidone + silen >= static_cast<double>(0.9999995f) ? ksint : ksint + 1;
    // Computed from ksint rather than summed, so doing a subinterval again cannot shift its start:
    // with length 0.25, subinterval 3 begins at 0.5.
    if (!a.autacc) sidone = (ksint - 1) * silen;
    if (nsint > 1 || a.autacc) hv_to_out('t', 0, "\\\\n +++>  Beginning subinterval number ", std::to_string(ksint), ".");
    const std::int32_t nwens0 = wkwens().nwens;
    std::vector<std::int32_t> steps;
    std::vector<std::vector<double>> results;
    for (std::int32_t kmstsl = 1; kmstsl <= nmstps; ++kmstsl) {
      if (kmstsl > nmstsl) {
        const std::vector<double> x = extrapolate(steps, results, gragg);
        out << line_of("extrapolated " + std::to_string(ksint), x) << "\n";
        // The extrapolated values come last, so results.back() below is the subinterval's end.
        // steps gets no entry for them and is then one shorter than results.
        results.push_back(x);
        continue;
      }
      const std::int32_t nstep = a.mstsl[static_cast<std::size_t>(kmstsl - 1)];
      // Gragg's method needs one pass more than it has steps: 4 steps take 5 passes, the fifth
      // being the end step.
      const std::int32_t npass = nstep + (gragg ? 1 : 0);
      if (a.autacc) start_coefficients(acc, ksint, kmstsl, e);
      // Every calculation leaves from the same start, so their results differ through the step
      // count alone, which the extrapolation depends on.
      Path path{start, start};
      for (std::int32_t kstepa = 1; kstepa <= npass; ++kstepa) {
        hv_to_out('t', 0, "\\\\n --->  Beginning pass number ", std::to_string(kstepa), " of ", std::to_string(npass),
                  "-pass calculation.");
        StepPosition& p = h.pos;
        p.kstep = p.kstepa = kstepa;
        p.nstep = nstep;
        p.ksint = ksint;
        p.nsint = nsint;
        p.kmstsl = kmstsl;
        p.nmstsl = nmstsl;
        p.mstsl = a.mstsl;
        p.autacc = a.autacc;
        p.sidone = sidone;
        p.silen = silen;
        StepShockSettings& ss = step_shock_settings();
        ss.pos = p;
        ss.newtan = 'u';
        ss.fmrhsc = true;
        mgrun1().kstepa = kstepa;
        mgrun1().kstep = kstepa;
        mgrun1().kmstsl = kmstsl;
        mgrun1().ksinta = ksinta;
        mgrun1().calc1 = kmstsl == 1;
        dxinc5().nmstsl = nmstsl;
        for (std::size_t i = 0; i < 3; ++i) dxinc5().mstsl[i] = a.mstsl[i];
        // The system at the levels the pass starts from: with automatic
        // accuracy, at the current values of the coefficients. The first
        // pass of a subinterval done again reads it in the driver (the
        // Equations file in the first subinterval, else the Equations work
        // file); a first pass done afresh keeps it on the work file.
        const bool first = kstepa == 1 && kmstsl == 1;
        // Reads back what the previous pass wrote to the Update Work file, so it must come before
        // current_values is asked for the levels.
        if (a.autacc && kstepa > 1) mgrwcv("r", "u", acc.uwun, acc.uwfil, ksint, kmstsl, mglg1().uwkop, false, e);
        const std::array<float, 2> cv = current_values();
        const simfix::SimModel at =
            a.autacc ? model_at(model, cv[0], cv[1]) : model_at(model, path.cur[8], path.cur[9]);
        if (!(redoing && first)) load_full_matrix(at);
        // The count is kept in acc because an attempt that does the subinterval again skips this
        // write but still hands strhnz to the driver.
        if (a.autacc && first && !redoing) acc.strhnz = write_equations_work_file(work_units().ewkun, at);
        // False in subinterval 1 even when redoing, as its first matrix comes from the Equations
        // file and not from the work file.
        const bool rhonew = a.autacc && redoing && ksint > 1;
        mgprs(e);
        // This follows load_full_matrix because it writes the left-hand side over the same
        // coefficient and row arrays.
        if (o.lhrhdn) hand_over_ready(at, kRows, kCols, first, nmstsl);
        const std::vector<std::string> sbtdes;
        mgsim_opt("mg", o.lhrhdn, use48, scaleq, redoing, " ", sbtdes, ca.ludecomposetranspose, "u", kstepa, npass,
                  newtcn, ksinta, a.autacc, sidone, silen, rhonew, acc.strhnz, 0, prevas, "", "", false, false, e);
        // The solution has to be applied before the next pass, whose system is formed at the new
        // path.cur.
        apply_pass(cols, path, pass_solution(), kstepa, nstep, gragg);
        if (a.autacc) {
          set_updated_values(path.cur[8], path.cur[9]);
          // The last pass has no successor, so it sets only the updated values, which are written
          // once the pass loop ends.
          if (kstepa < npass) {
            set_current_values(path.cur[8], path.cur[9]);
            mgrwcv("w", "u", acc.uwun, acc.uwfil, ksint, kmstsl, mglg1().uwkop, false, e);
          }
        }
      }
      out << line_of("calculation " + std::to_string(ksint) + " " + std::to_string(nstep), path.cur) << "\n";
      if (a.autacc) mgrwcv("w", "U", 0, " ", ksint, kmstsl, mglg1().uwkop, false, e);
      steps.push_back(nstep);
      results.push_back(path.cur);
    }
    const std::vector<double>& end = results.back();
    out << line_of("subinterval " + std::to_string(ksint), end) << "\n";
    // "redo": the subinterval once more, from where it started.
    const bool forced = o.redo == ksint && attempts == 1;
    if (!a.autacc) {
      if (!forced) {
        // start moves only when the subinterval is kept; a repeat therefore leaves from the old
        // values.
        start = end;
        ++ksint;
        attempts = 0;
      }
      redoing = forced;
      continue;
    }
    const Subinterval si{ksint, ksinta, nsint, silen, forced, nwens0};
    if (!end_of_subinterval(acc, a, si, cols, start_values(model), start, steps, results, gragg, e)) {
      // A rejected subinterval leaves ksint and sidone alone; only the length changes, and nsint
      // is worked out again at the top of the loop.
      silen = acc.next_silen;
      redoing = true;
      continue;
    }
    redoing = false;
    attempts = 0;
    sidone += silen;
    if (ksint == nsint) break;
    start = end;
    set_current_values(end[8], end[9]);
    // The file is for the next subinterval, hence ksint + 1 while ksint itself has not moved yet.
    mgrwcv("w", "b", work_units().iwkun, acc.iwfil, ksint + 1, 1, mglg1().uwkop, false, e);
    // Cuts the length to what is left: with 0.75 done, 0.5 becomes 0.25. sidone must already
    // include the subinterval just kept.
    silen = std::min(silen, 1.0 - sidone);
    ++ksint;
  }
  if (a.autacc) end_of_run(a, ksint, h.wrnens, e);
  // hvstop ends the process without returning, so the destructor of out would not run; closing
  // here gets the buffered lines onto disk.
  out.close();
  if (!o.solution.empty()) write_solution_file(o.solution, model, a, start_values(model), start, e);
  tf_set_message(e, "");
  hvstop(e);
}

}  // namespace hv::simprog
