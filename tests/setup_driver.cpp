// Test driver of the set-up of a run.
#include "setup_driver.h"

#include <array>
#include <cstdio>
#include <fstream>

#include "cmf/hvcm.h"
#include "cmf/load.h"
#include "cmf/run_settings.h"
#include "cmf/result_files.h"
#include "cmf/result_units.h"
#include "cmf/run_summary.h"
#include "cmf/solution_method.h"
#include "cmf/data_files.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/testing_child.h"
#include "core/textfield.h"
#include "har/data_put.h"
#include "har/header_transfer.h"
#include "sys/creation.h"
#include "har/har_hooks.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "run/mslave.h"
#include "sys/close.h"
#include "sys/filetest_support.h"
#include "sys/open.h"
#include "sys/oscmd.h"
#include "sys/prompts.h"
#include "sys/switch_getters.h"
#include "sys/switches.h"
#include "sys/units.h"

namespace hv::setup_driver {

namespace {

// Rebuilds the model's file table from nothing on each call. Rows count from 1, and
// LogicalFiles::at turns a row number into the index used in both the source list and the table.
// Text is fitted to the fixed widths 20, 3 and 40.
void fill_table(const RunSetup& s) {
  reset_mqmgcom1();
  Mqmgcom1& m = mqmgcom1();
  const auto n = static_cast<std::int32_t>(s.files.size());
  // With capacity 0 and three files the table gets 4 rows, so one row stays beyond the model's own
  // files. A positive capacity is taken as given and must be at least the number of files, since
  // the loop writes every one of them.
  m.size_to(s.capacity > 0 ? s.capacity : n + 1);
  m.numfl = n;
  for (std::int32_t i = 1; i <= n; ++i) {
    const FileRow& r = s.files[LogicalFiles::at(i)];
    const auto k = LogicalFiles::at(i);
    m.fllnam[k] = tf_fit(r.name, 20);
    m.fltyp[k] = tf_fit(r.type, 3);
    m.flfm[k] = r.form;
    m.fludst[k] = r.udst;
    m.flrls[k] = r.recl;
    m.flsm[k] = r.in_use;
    // A row without a name of its own keeps the status and actual name it had after sizing,
    // leaving the name to be settled by the stage under test.
    if (!r.actual.empty()) {
      m.flstat[k] = 'a';
      m.flanam[k] = tf_fit(r.actual, 40);
    }
  }
  // The update flag goes on the row after the last file, and only if the table has one. With three
  // files and capacity 3 the test is 4 <= 3, so the flag has no effect.
  if (n + 1 <= m.mmnfl && s.terminal_data_updated) m.fludst[LogicalFiles::at(n + 1)] = 'y';
}

// The servant's job file, holding the master's Command-file name.
void write_job_file(const std::string& master_cmf) {
  std::int32_t u = filetest::new_unit("JOBWR ");
  // A local message string keeps anything these calls write out of the run's own errmes.
  std::string e(70, ' ');
  bool ok = false;
  opflpn(u, "job.ha", "new", "header", ok, e);
  // putcv takes an array of strings, hence the array of one. The width 512 has to agree with the
  // element length given in the call.
  const std::string name[1] = {tf_fit(master_cmf, 512)};
  putcv(u, "MCMF", name, 1, 1, 1, 512, "Master Command file", e);
  clseq(u, "keep", e);
  hvunit("end", u, e);
}

}  // namespace

// Mixes its arguments with the run-wide stores mgrun1 and niouf, so it must be called while they
// still hold what the stage left.
std::string dump_name_table(const LogicalFiles& fl, const DataFileJob& job) {
  std::string out = "numfl=" + std::to_string(fl.numfl) + " mmnfl=" + std::to_string(fl.mmnfl) + "\n";
  // Goes up to mmnfl rather than numfl, so that spare rows and their flags show up in the dump
  // too.
  for (std::int32_t i = 1; i <= fl.mmnfl; ++i) {
    const auto k = LogicalFiles::at(i);
    std::string afs;
    // A blank slot status is shown as a dot, which keeps the field kFileSlots characters long and
    // each slot at its own position.
    for (int s = 1; s <= kFileSlots; ++s) afs += fl.afs(i, s) == ' ' ? '.' : fl.afs(i, s);
    out += std::to_string(i) + " " + std::string(tf_trim(fl.fllnam[k])) + " afs=" + afs +
           " flrls=" + std::to_string(fl.flrls[k]) + " tempcopy=" + fl.fltempcopy[k] +
           " flntru=" + std::to_string(fl.flntru[k]) + "\n";
    // Slot names are listed only where they are not blank. The slot number is printed first
    // because gaps are possible.
    for (int s = 1; s <= kFileSlots; ++s)
      if (tf_len_trim(fl.afn(i, s)) != 0)
        out += "  " + std::to_string(s) + ": " + std::string(tf_trim(fl.afn(i, s))) + "\n";
  }
  out += "suifil=" + std::string(tf_trim(job.suifil)) + " suvfi=" + (job.suvfi ? "T" : "F") + "\n";
  const Mgrun1& r = mgrun1();
  out += "lfnord=" + std::to_string(r.lfnord) + " lfnowr=" + std::to_string(r.lfnowr) + " lffowr='" + r.lffowr +
         "' nioufl=" + std::to_string(niouf().nioufl) + "\n";
  return out;
}

namespace {

// The run as the main program has it when the configuration stages begin.
void set_up_run(const RunSetup& s, std::string& errmes) {
  // The stores are process-wide, so they are put back to their starting values first and filled
  // from the RunSetup afterwards. Values set before this call can be lost.
  testing_child::start_run_state();
  for (int p : {10, 12, 15, 17}) hvrun().pos(p) = 'n';
  filetest::reset_registry();
  init_callinfo(0.0f, false, 0);
  callinfo_push("MG_PROGRAM");
  register_har_file_hooks();
  install_prompt_hooks();
  // The openers' waits between tries are not made.
  os_state().sleep_seconds = [](std::int32_t) {};
  reset_hvcm();
  reset_mgbas1();
  // All debug switches are cleared before the requested ones are set, so the listed ones are the
  // only ones this function turns on.
  mgdebg() = Mgdebg();
  for (int d : s.debug) mgdebg().at(d) = 1;
  mgrun1() = Mgrun1();
  niouf() = Niouf();
  mslave() = MslaveState();
  {
    // The inner block closes the stream, which puts the answers on disk before stdin is pointed at
    // the same file.
    std::ofstream a("answers.txt", std::ios::binary);
    a << s.answers;
  }
  // From here every read of standard input takes the prepared answers, in order. If the
  // redirection fails the child aborts instead of waiting for a keyboard.
  if (std::freopen("answers.txt", "r", stdin) == nullptr) std::abort();

  hvseha("off", errmes);
  mgbas1().axsfil = tf_fit(s.axs, 512);
  mgbas1().axtfil = tf_fit(s.axt, 512);
  if (s.report) {
    std::int32_t u = filetest::new_unit("REPORT");
    bool ok = false;
    opflpn(u, "report.txt", "new", "formatted", ok, errmes);
    hvsrpt(true, u, errmes);
  }
  // The job file is written and closed before its name is stored, and the name given here must
  // match the one used in write_job_file.
  if (s.servant) {
    write_job_file(s.master_cmf);
    mslave().isslave = true;
    mslave().thisslavekmstsl = s.kmstsl;
    mslave().thisslavejobinfofile = tf_fit("job.ha", 512);
    mslave().thisslavefinishedfile = tf_fit("servant-finished.ms0", 512);
  }
  // An empty cmf selects the run with typed names: no Command file is stored or read, and the
  // answers come from the redirected stdin.
  if (!s.cmf.empty()) {
    hvscmf(true, errmes);
    hvbas1().cmdfil = tf_fit(s.cmf, 512);
    read_command_file(s.cmf, errmes);
  } else {
    hvscmf(false, errmes);
  }
  // The file table is built here and replaces whatever mqmgcom1 held, so changes a caller wants to
  // make to it belong after set_up_run.
  fill_table(s);
  hvsrec(s.recovery, errmes);
}

}  // namespace

void run_mgoadf(const RunSetup& s) {
  std::string errmes(70, ' ');
  set_up_run(s, errmes);
  // The setup is const, so the stage works on a copy of the job. The dump then prints that copy
  // with the stage's results in it.
  DataFileJob job = s.job;
  mgoadf(mqmgcom1(), mgrun1(), job, hvcm(), errmes);
  {
    // The block ends the stream's life before hvstop. The run does not come back from there, so
    // text still in an open stream's buffer could be lost.
    std::ofstream dump("name-table.txt", std::ios::binary);
    dump << dump_name_table(mqmgcom1(), job);
  }
  // Text left by the stage is blanked so that it is not handed to hvstop as the message of the
  // run.
  tf_set_message(errmes, "");
  hvstop(errmes);
}

// Only part of the dump comes from the arguments. The Newton settings and unit numbers are read
// from run-wide stores, so the call belongs directly after the stage.
std::string dump_solution(const MgondfArgs& a, const MgondfState& st, const Hvcm& cm) {
  const auto yn = [](bool b) { return std::string(b ? "T" : "F"); };
  std::string out = "method='" + a.method + "' usenwt=" + yn(a.usenwt) + " nmstsl=" + std::to_string(a.nmstsl) +
                    " mstsl=";
  // Stops at three entries whatever nmstsl says: a value of 5 still prints only the first three
  // step counts.
  for (std::int32_t k = 0; k < a.nmstsl && k < 3; ++k)
    out += (k > 0 ? "," : "") + std::to_string(a.mstsl[static_cast<std::size_t>(k)]);
  out += " extrap=" + yn(a.extrap) + " nsint=" + std::to_string(a.nsint) + "\n";
  out += "scaleq=" + yn(a.scaleq) + " autacc=" + yn(a.autacc) + " accfig=" + std::to_string(a.accfig) +
         " accpc=" + std::string(tf_trim(s2c(str_from_re(a.accpc)))) + " acctst=" + a.acctst +
         " minsil=" + std::string(tf_trim(s2c(str_from_re(a.minsil)))) + " minsfl=" + a.minsfl +
         " udrtst=" + a.udrtst + " inrtst=" + a.inrtst + "\n";
  const RunSettings& rs = run_settings();
  out += "nwtucd=" + std::string(1, rs.newtc.nwtucd) + " nwtcad=" + std::to_string(rs.newti.nwtcad) +
         " nwtext=" + std::to_string(rs.newti.nwtext) + " nwmeth=" + yn(rs.newtl.nwmeth) +
         " nwtask=" + yn(rs.newtl.nwtask) + "\n";
  const Mgun1& g = mgun1();
  const WorkUnits& w = work_units();
  out += "units eqs=" + std::to_string(g.eqsun) + " dsp=" + std::to_string(w.dspun) +
         " bcv=" + std::to_string(g.bcvun) + " cwk=" + std::to_string(w.cwkun) + " swk=" + std::to_string(w.swkun) +
         " pwk=" + std::to_string(w.pwkun) + " sln=" + std::to_string(g.slnun) + " dwk=" + std::to_string(w.dwkun) +
         " iwk=" + std::to_string(w.iwkun) + " slx=" + std::to_string(g.slxun) + " ewk=" + std::to_string(w.ewkun) +
         " uw=" + std::to_string(w.uwun) + " env=" + std::to_string(w.envun) + " sh=" + std::to_string(w.shun) +
         " ux=" + std::to_string(w.uxun[0]) + "," + std::to_string(w.uxun[1]) + "," + std::to_string(w.uxun[2]) +
         "," + std::to_string(w.uxun[3]) + " rdt=" + std::to_string(a.rdtun) + " e2k=" + std::to_string(e2wk().e2kun) +
         " pns=" + std::to_string(w.pnsun) + " ens=" + std::to_string(w.ensun) + " sbt=" + std::to_string(w.sbtun) +
         " smd=" + std::to_string(w.smdun) + " stp=" + std::to_string(w.stpun) + "\n";
  out += "mmi=" + std::to_string(a.mmi) + " mmr=" + std::to_string(a.mmr) + " mmc=" + std::to_string(a.mmc) +
         " mmrdr=" + std::to_string(a.mmrdr) + " nioufl=" + std::to_string(niouf().nioufl) + "\n";
  out += "suffixes";
  // The suffixes are printed without labels, so their place in this list is what identifies them.
  // Reordering it changes the expected dumps. Each text is cut to its recorded length.
  for (const MgondfState::Suffix* x : {&st.eq, &st.smd, &st.stp, &st.sln, &st.xac, &st.cwk, &st.ewk, &st.uwk, &st.swk,
                                       &st.pwk, &st.dwk, &st.iwk, &st.slc, &st.bcv, &st.rdt, &st.dis})
    out += " " + x->text.substr(0, static_cast<std::size_t>(x->len));
  out += "\ncmroot='" + std::string(tf_trim(st.cmroot)) + "' lcmroot=" + std::to_string(st.lcmroot) +
         " cmrtok=" + yn(st.cmrtok) + "\n";
  // A taken statement reads like "3* text" and one still in the store like "3: text", which shows
  // what the reader consumed.
  for (std::int32_t k = 1; k <= cm.ncm; ++k)
    out += std::to_string(k) + (cm.taken(k) ? "* " : ": ") + std::string(cm.text(k)) + "\n";
  return out;
}

void run_mgondf_first_half(const RunSetup& s, const MethodStage& m) {
  std::string errmes(70, ' ');
  set_up_run(s, errmes);
  // Replaces the recovery mode that set_up_run took from the RunSetup: for this stage the
  // MethodStage value counts.
  hvsrec(m.recovery, errmes);
  reset_result_units();
  reset_run_settings();
  // Must follow reset_run_settings, which would undo it. One flag sets both nwtask and nwtopt;
  // when it is false they keep their reset values, whereas nwtyes is assigned in either case.
  if (m.newton_flag) run_settings().newtl.nwtask = run_settings().newtl.nwtopt = true;
  run_settings().newtl.nwtyes = m.nwt_yes;
  MgondfArgs a = m.args;
  MgondfState st;
  mgondf_method_steps(a, st, hvcm(), errmes);
  {
    std::ofstream dump("solution.txt", std::ios::binary);
    dump << dump_solution(a, st, hvcm());
  }
  tf_set_message(errmes, "");
  hvstop(errmes);
}

namespace {

// The Auxiliary Table file, written by the library's own puts, and opened
// as the run has it while it is set up.
void write_and_open_axt(bool stamp, std::string& errmes) {
  // Writing and reading use separate units. The file is finished and closed on the first, then
  // opened as an old file on the second, which stays open for the run.
  std::int32_t w = filetest::new_unit("AXTWRT");
  bool ok = false;
  opflpn(w, "sim.axt", "new", "header", ok, errmes);
  // Leaving the stamp out gives a file without the DTXT header, while the other three headers are
  // still written.
  if (stamp) wrtmdt(w, "unformatted", tf_fit("at 09:08:07 on 06-MAY-2026", 40), "DTXT", "when the tables were created", errmes);
  const std::array<std::string, 1> mq{tf_fit("equation e1 (all,i,COM) x(i) = y(i);", 40)};
  putcv(w, "MQFL", mq, 1, 1, 1, 40, "Model file", errmes);
  const std::array<std::string, 1> stf{tf_fit("stored statements", 40)};
  putcv(w, "STFL", stf, 1, 1, 1, 40, "Stored statements", errmes);
  const std::array<std::string, 2> ts{tf_fit("sim.tab", 256), tf_fit("sim.sti", 256)};
  putcv(w, "TSFN", ts, 2, 1, 2, 256, "Model file and stored-input file names", errmes);
  clnwhf(w, "keep", errmes);
  // Replaces the name set_up_run stored from the RunSetup, so s.axt has no effect on this stage.
  mgbas1().axtfil = tf_fit("sim.axt", 512);
  mgun1().axtun = filetest::new_unit("AXTUN ");
  opflpn(mgun1().axtun, "sim.axt", "old", "header", ok, errmes);
  mglg1().axtop = ok;
}

// Reads the stage's arguments together with several run-wide stores. Names are trimmed of their
// padding, so a blank one shows as nothing after the equals sign.
std::string dump_result_files(const MgondfArgs& a) {
  const auto yn = [](bool b) { return std::string(b ? "T" : "F"); };
  const auto nm = [](const std::string& f) { return std::string(tf_trim(f)); };
  const Mgbas1& b1 = mgbas1();
  const Mglg1& lg = mglg1();
  const EngineWorkFiles& ew = engine_work_files();
  std::string out = "model='" + nm(a.model) + "' vers=" + std::to_string(a.vers) + " modid='" + nm(a.modid) + "'\n";
  out += "inrtst=" + std::string(1, a.inrtst) + " pgdoeq=" + yn(a.pgdoeq) + " svef=" + yn(a.svef) +
         " usoebc=" + yn(a.usoebc) + " nsint=" + std::to_string(a.nsint) + "\n";
  out += "eqsfil=" + nm(b1.eqsfil) + " leqsf=" + std::to_string(a.leqsf) + "\n";
  out += "bcvfil=" + nm(b1.bcvfil) + "\n";
  out += "slnfil=" + nm(b1.slnfil) + " lslnf=" + std::to_string(a.lslnf) + "\n";
  out += "ewkfil=" + nm(b1.ewkfil) + " uwfil=" + nm(b1.uwfil) + "\n";
  out += "doslc=" + yn(a.doslc) + " slcop=" + yn(mgslc1().slcop) + " delnewslc=" + yn(mgslc1().delnewslc) +
         " slcfil=" + nm(a.slcfil) + "\n";
  out += "wrudc=" + yn(a.wrudc) + " udcfil=" + nm(a.udcfil) + " wravc=" + yn(a.wravc) + " avcfil=" + nm(a.avcfil) +
         "\n";
  out += "wrcvl=" + yn(a.wrcvl) + " cvlfil=" + nm(a.cvlfil) + "\n";
  out += "slxop=" + yn(lg.slxop) + " dspop=" + yn(lg.dspop) + " kpdsp=" + yn(lg.kpdsp) + " dspfil=" + nm(b1.dspfil) +
         " ldspf=" + std::to_string(a.ldspf) + "\n";
  out += "rdtop=" + yn(a.rdtop) + " assertfail=" + nm(b1.assertfailfilename) + "\n";
  // The kpeqs value shown is the one mgondf left, because the caller turns the keep flags on only
  // after the dump.
  out += "open swk=" + yn(lg.swkop) + " pwk=" + yn(lg.pwkop) + " dwk=" + yn(lg.dwkop) + " iwk=" + yn(lg.iwkop) +
         " ewk=" + yn(lg.ewkop) + " e2k=" + yn(e2wk().e2kop) + " pns=" + yn(lg.pnsop) + " ens=" + yn(lg.ensop) +
         " sbt=" + yn(lg.sbtop) + " css=" + yn(a.cstsop) + " kpeqs=" + yn(lg.kpeqs) + "\n";
  out += "doaal=" + yn(ew.doaal) + " aalfil=" + nm(ew.aalfil) + " cndwkfil=" + nm(ew.cndwkfil) + "\n";
  out += "shared fga=" + yn(ew.fgawkop) + " mv=" + yn(ew.mvwkop) + " sol1=" + yn(ew.sol1wkop) +
         " mstsol=" + yn(ew.mstsolwkop) + " sim=" + yn(ew.simwkop) + "\n";
  out += "dumpcuv=" + yn(ew.dumpcuvallsteps) + " " + nm(ew.dumpcuvallstepsfile) + "\n";
  out += "nioufl=" + std::to_string(niouf().nioufl) + "\n";
  return out;
}

}  // namespace

void run_mgondf_result_files(const RunSetup& s, const MethodStage& m, RunEnd end) {
  std::string errmes(70, ' ');
  set_up_run(s, errmes);
  hvsrec(m.recovery, errmes);
  reset_result_units();
  reset_run_settings();
  hvbas1().programeqfilewritetype = "ha";
  hvbas1().programslfilewritetype = "ha";
  hvbas1().hvcommandline = tf_fit("trevo12 -cmf " + s.cmf, lenhvcommandline);
  write_and_open_axt(m.axt_stamp, errmes);
  // These settings stand in for earlier readers, so they are made after the reset and before
  // mgondf looks at them.
  RunSettings& rs = run_settings();
  rs.cpskac = m.cpskac;
  rs.mgmemwf.csshm = m.csshm;
  rs.mgmemwf.nzshm = m.nzshm;
  e2wk().use2un = m.use2un;
  // Without a stem the servant's file names stay as set_up_run left them. With the stem "run1" the
  // work file becomes "run1.pwk", while the output file gets the bare stem with no suffix.
  if (!m.servant_stem.empty()) {
    MslaveState& sv = mslave();
    const auto named = [&](const char* suffix) { return tf_fit(m.servant_stem + suffix, 512); };
    sv.thisslaveoutputfile = named("");
    sv.thisslaveslcinfofile = named(".slc");
    sv.thisslavepwkfile = named(".pwk");
    sv.thisslaveiwkfile = named(".iwk");
    sv.thisslavepnsfile = named(".pn0");
    sv.thisslaveensfile = named(".en0");
    sv.thisslavesbtfile = named(".sbt");
  }
  MgondfArgs a = m.args;
  mgondf(a, hvcm(), errmes);
  {
    // Written before the closing steps below, which change flags and close a file that the dump
    // reports on.
    std::ofstream dump("result-files.txt", std::ios::binary);
    dump << dump_result_files(a);
  }
  // What the run's writers do before its end: the CVL file is written and
  // closed at once; the new files are complete.
  if (a.wrcvl) clnwhf(mgslc1().slcun, "keep", errmes);
  // The keep flags are set as if the writers had finished their files. They have to be in place
  // before mgcmf runs.
  mglg1().kpeqs = mglg1().kpsln = mglg1().kpslx = true;
  mgslc1().kpslc = true;
  // Carries over what mgondf settled, including the units and the subtotal and step counts, so
  // that mgcmf ends the same run that was set up.
  MgcmfArgs c;
  c.usoebc = a.usoebc;
  c.pgdsim = a.pgdsim;
  c.method = a.method;
  c.rdtun = a.rdtun;
  c.rdtop = a.rdtop;
  c.dolev = true;
  c.nmstsl = a.nmstsl;
  c.mstsl = a.mstsl;
  c.nsint = a.nsint;
  c.nsubto = a.nsubto;
  c.autacc = a.autacc;
  hvcmdf(c.iscmdf, errmes);
  // The Equations file loses its keep flag here, while the Solution, XAC and SLC flags stay on.
  // The message is set before mgcmf because mgcmf receives it, and error_stop then ends the run,
  // so the lines below serve the normal end only.
  if (end == RunEnd::error) {
    mglg1().kpeqs = false;
    tf_set_message(errmes, "E-The run failed");
    mgcmf(c, errmes);
    error_stop("DRIVER", errmes, user_err_id);
  }
  mgcmf(c, errmes);
  tf_set_message(errmes, "");
  hvstop(errmes);
}

}  // namespace hv::setup_driver
