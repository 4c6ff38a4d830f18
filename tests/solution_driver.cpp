// Test driver: a simulating program up to its Solution file.
#include "solution_driver.h"

#include <array>
#include <cstdio>
#include <filesystem>

#include "cmf/load.h"
#include "cmf/mgondf.h"
#include "cmf/options_menu.h"
#include "cmf/result_units.h"
#include "cmf/run_settings.h"
#include "cmf/run_summary.h"
#include "core/callstack.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "har/data_put.h"
#include "har/har_hooks.h"
#include "har/header_transfer.h"
#include "model/engine_counts.h"
#include "model/mgbas1.h"
#include "run/setup_sequence.h"
#include "run/solution_top.h"
#include "run/verbal_description.h"
#include "sim/shock_work_test_support.h"
#include "sys/close.h"
#include "sys/creation.h"
#include "sys/filetest_support.h"
#include "sys/open.h"
#include "sys/oscmd.h"
#include "sys/switch_getters.h"
#include "sys/switches.h"
#include "sys/terminal.h"

namespace hv::soldriver {

namespace {

// The Auxiliary Table file as far as the file opener copies from it.
void write_and_open_axt(std::string& errmes) {
  // The file is written through one unit and closed, then opened again as "old" through a second,
  // which stays open for the run. `ok` is overwritten by the second open, so `axtop` tells whether
  // that one succeeded.
  std::int32_t w = filetest::new_unit("AXTWRT");
  bool ok = false;
  opflpn(w, "sim.axt", "new", "header", ok, errmes);
  wrtmdt(w, "unformatted", tf_fit("at 09:08:07 on 06-MAY-2026", 40), "DTXT", "when the tables were created", errmes);
  const std::array<std::string, 1> mq{tf_fit("equation e1 (all,c,COM) q(c) = s(c);", 40)};
  putcv(w, "MQFL", mq, 1, 1, 1, 40, "Model file", errmes);
  clnwhf(w, "keep", errmes);
  mgbas1().axtfil = tf_fit("sim.axt", 512);
  mgun1().axtun = filetest::new_unit("AXTUN ");
  opflpn(mgun1().axtun, "sim.axt", "old", "header", ok, errmes);
  mglg1().axtop = ok;
}

// The Stored-input file of the typed answers, in place of the Command file.
void typed_answers(const Spec& spec, std::string& errmes) {
  filetest::put("sim.sti", spec.typed);
  const std::int32_t u = filetest::new_unit("STIUN ");
  bool ok = false;
  opflpn(u, "sim.sti", "old", "formatted", ok, errmes);
  hvssti("u", u, errmes);
  std::string ch(1, ' ');
  std::int32_t i = 0;
  hvstil("b", "n", ch, i, i, i, errmes);
  hvsrec(spec.recovery, errmes);
  hvsfpr(true, errmes);
  // Turns off the Command file switch that run() turned on before loading "sim.cmf". The
  // statements are already loaded by then; only the set-up that follows sees a run without a
  // Command file.
  hvscmf(false, errmes);
}

// The shock work file as the closure and shock statements leave it, the
// shock values after the lists.
void shock_work_file(const Spec& spec) {
  // Each pair is a count per variable and a list of component numbers. In the fixture models the
  // list covers only variables that are partly in: a variable with all its components in adds to
  // the counts but not to the list.
  shockwork::ShockFile f;
  f.orex.counts = spec.model.excmp;
  f.orex.entries = spec.model.exlst;
  f.ornd.counts = spec.model.endcmp;
  f.ornd.entries = spec.model.endlst;
  f.shck.counts = spec.model.shcomp;
  f.shck.entries = spec.model.shlst;
  f.shoc = spec.work_shocks;
  // The run's own shock work file gives way to the one written here.
  if (fio::is_open(work_units().swkun)) fio::close(work_units().swkun, fio::Disposal::remove);
  // The set-up finds the file through this unit, so it must be replaced before mgssim is called.
  work_units().swkun = shockwork::write_shock_file("sim.swk", f);
}

}  // namespace

simres::Results standard_results(const std::vector<float>& cums) {
  simres::Results r;
  r.cums = cums;
  // Levels of y alone (the fifth VARS variable).
  r.lvok = {'n', 'n', 'n', 'n', 'y', 'n', 'n'};
  // One value before and one after, as only y has levels. With the tests' usual result of 3 for y,
  // 100 becomes 103.
  r.levb = {100.0f};
  r.leva = {103.0f};
  simres::Subtotal food;
  food.description = "Shock to food";
  // One count per VARS variable. q has one of its two components here, so `list` names it; the
  // prices subtotal takes both components of s and needs no list.
  food.counts = {1, 0, 0, 0, 0, 0, 0};
  food.list = {1};
  simres::Subtotal prices;
  prices.description = "Shocks to prices";
  prices.counts = {0, 2, 0, 0, 0, 0, 0};
  // The shares 0.25 and 0.75 make the two subtotals add up to the cumulative result: 4 splits into
  // 1 and 3.
  for (float c : cums) {
    food.values.push_back(c * 0.25f);
    prices.values.push_back(c * 0.75f);
  }
  r.subtotals = {food, prices};
  return r;
}

// Works on global state and relative file names, and ends in hvstop, so it must run in a child
// whose current folder holds "sim.cmf". The order is: reset the state, load the Command file,
// create the files, install the model, run the set-up, add the results, end the run.
void run(const Spec& spec) {
  std::string errmes(70, ' ');
  testing_child::start_run_state();
  for (int p : {10, 12, 15, 17}) hvrun().pos(p) = 'n';
  filetest::reset_registry();
  init_callinfo(0.0f, false, 0);
  callinfo_push("MG_PROGRAM");
  register_har_file_hooks();
  // Waits return at once, so they cost the tests no time.
  os_state().sleep_seconds = [](std::int32_t) {};
  reset_hvcm();
  reset_mgbas1();
  mgdebg() = Mgdebg();
  // Set after the switches are cleared and before the file types are chosen below, where switch
  // 184 is read.
  for (int d : spec.debug) mgdebg().at(d) = 1;
  reset_result_units();
  reset_run_settings();
  reset_engine_counts();
  reset_verbal_description();
  reset_solution_top();
  hvseha("off", errmes);
  hvscmf(true, errmes);
  hvbas1().cmdfil = tf_fit("sim.cmf", 512);
  read_command_file("sim.cmf", errmes);
  hvbas1().programeqfilewritetype = "ha";
  hvbas1().programslfilewritetype = mgdebg().on(184) ? "4b" : "ha";
  hvbas1().hvcommandline = tf_fit("trevo12 -cmf sim.cmf", lenhvcommandline);
  // Comes before mgondf, which copies from the open Auxiliary Table file.
  write_and_open_axt(errmes);

  // The run configuration: the result and work files.
  MgondfArgs a;
  a.pgdoeq = a.pgdsim = a.pgdms = true;
  a.dsppw = 80;
  a.prognv = tf_fit("TREVO12 test", 70);
  // The method and step list that mgondf leaves in `a` are handed on below to the set-up and to
  // the closing call.
  mgondf(a, hvcm(), errmes);

  // The model and the simulation settings of the set-up.
  simfix::install_solution_model(spec.model, spec.mmshk, spec.mmlist);
  SetupState& su = setup_state();
  su.nmsts0 = a.nmstsl;
  su.mstsl0 = a.mstsl;
  su.meth0 = a.method;
  su.nsubtoac = spec.nsubtoac;
  solution_top().in = solution_top_inputs(a, OptionSettings{});
  run_settings().solnisclosurepluszeros = spec.analyse_closure;
  run_settings().analysepolclosure = spec.policy_closure;
  run_settings().cpdoac = spec.cpdoac;
  // Must follow the assignment of `in` as a whole, which would overwrite it.
  solution_top().in.svslx = spec.svslx;
  if (!spec.typed.empty()) typed_answers(spec, errmes);
  // Without work shocks the set-up takes the shocks of the installed model; with them it is told
  // to read the work file.
  const bool lhrhdn = !spec.work_shocks.empty();
  if (lhrhdn) shock_work_file(spec);
  // All actions write to the same Solution file, so their order shows in it: "notstss" then
  // "juststss" puts the set headers last. An action may also end the run here, as the closure
  // analyses do, and then nothing below happens.
  for (const std::string& action : spec.actions) mgssim(action, lhrhdn, spec.ssl, 0, a.autacc, errmes);
  if (spec.results) simres::write_results(mgun1().slnun, spec.res, errmes);
  // Copied before the closing calls, under a fixed name the tests know. If the set-up stops the
  // run, no copy appears.
  const std::string cnd(tf_trim(engine_work_files().cndwkfil));
  if (std::filesystem::exists(cnd)) std::filesystem::copy_file(cnd, "cnd-copy.cdk");

  // The end of the run.
  mglg1().kpeqs = mglg1().kpsln = mglg1().kpslx = true;
  mgslc1().kpslc = true;
  MgcmfArgs c;
  c.pgdsim = true;
  c.method = a.method;
  c.dolev = true;
  c.nmstsl = a.nmstsl;
  c.mstsl = a.mstsl;
  c.nsint = a.nsint;
  c.autacc = a.autacc;
  c.iscmdf = true;
  mgcmf(c, errmes);
  // Empties the message so that no text left by an earlier call reaches hvstop.
  tf_set_message(errmes, "");
  hvstop(errmes);
}

}  // namespace hv::soldriver
