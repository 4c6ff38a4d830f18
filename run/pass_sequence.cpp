// One pass of the run, from its preparations to the decision on what
// follows it.
#include "run/pass_sequence.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "cmf/data_files.h"
#include "cmf/mgondf.h"
#include "cmf/result_units.h"
#include "cmf/run_settings.h"
#include "core/callstack.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/sequential_headers.h"
#include "model/action_times.h"
#include "model/bcv_fit.h"
#include "model/bcv_sets.h"
#include "model/capacity_growth.h"
#include "model/coef_alloc.h"
#include "model/engine_counts.h"
#include "model/engine_work_files.h"
#include "model/extra_actions.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/pass_todo.h"
#include "model/set_tables.h"
#include "model/string_store.h"
#include "model/subset_map_store.h"
#include "model/updated_copies.h"
#include "model/value_dumps.h"
#include "run/after_prelim.h"
#include "run/avc_file.h"
#include "run/cvl_files.h"
#include "run/main_program.h"
#include "run/mgrssl.h"
#include "run/mslave.h"
#include "run/run_loops.h"
#include "run/setup_sequence.h"
#include "run/trevo12_statements.h"
#include "run/variable_args.h"
#include "sim/condensed_calls.h"
#include "sim/mgnewt.h"
#include "sim/pass_reset.h"
#include "sim/shock_work_read.h"
#include "sim/step_shocks.h"
#include "sim/step_work_files.h"
#include "sys/clock.h"
#include "sys/close.h"
#include "sys/echo_switches.h"
#include "sys/fileio.h"
#include "sys/run_files.h"
#include "sys/switches.h"

namespace hv {

namespace {

// Carries one pass of the run from its preparations to a PassEnd value that tells the caller what
// follows. mg_one_pass sets the pass flags in shared records such as run_loops, mgrun1 and dxinc1,
// then picks the file sets and do-flags, runs the model's statements and any extra ones, and
// closes the pass. Preliminary, servant and extrapolation passes can leave early, before any
// statement runs. The order matters: the statements and the closing steps read flags that the
// earlier steps have set.
constexpr const char* kCaller = mgprog::kProgramKind;

// Ends the run under the program's own name; because it does not return, the code after a failed
// test needs no exit of its own.
[[noreturn]] void stop(std::string& errmes, std::string_view text, std::int32_t cls) {
  stop_as(kCaller, errmes, text, cls);
}

// Turns a 1-based number into an index. The number must be at least 1: 0 becomes -1, which wraps
// to a huge unsigned value.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// Formats in 12 columns and strips the padding, so 3.5 gives "3.50"; a value that cannot be
// formatted gives an empty text.
std::string cpu_text(float seconds) {
  return std::string(tf_trim_left(tf_trim(fmt::format_real(seconds, "F12.2").value_or(""))));
}

// The settings of displays and writes as the set-up left them, restored by
// VoduRar pass 3.
struct SavedSwitches {
  // Set at the first call of mg_one_pass, so that later passes cannot overwrite the saved values
  // with switches already turned off.
  bool taken = false;
  bool dowr = false, pgdods = false;
};
SavedSwitches& saved_switches() {
  static SavedSwitches s;
  return s;
}

// Step 7: the sets and subset maps, with debug switch 141.
void list_sets() {
  const Mqmgcom1& m = mqmgcom1();
  const Dxinc3& el = dxinc3();
  hv_to_out('t', 0, " NUMST=", std::to_string(m.numst), ", NUMSS=", std::to_string(m.numss));
  hv_to_out('t', 0, " TPSTEL=", std::to_string(dxinc1().tpstel), ", NSSMP=", std::to_string(dxinc6().nssmp));
  for (std::int32_t i = 1; i <= m.numst; ++i) {
    if (m.stelst[at(i)] != 'k') continue;
    hv_to_out('t', 0, "I=", std::to_string(i), ", STNM(I)=\"", std::string(tf_trim(m.stnam[at(i)])),
              "\", ELAD(I)=", std::to_string(m.stadd[at(i)]));
    for (std::int32_t j = 1; j <= m.ssz[at(i)]; ++j) {
      // Start 5 with three elements visits positions 5, 6 and 7 of the element table.
      const std::int32_t k = m.stadd[at(i)] + j - 1;
      // The test k >= 1 must come first, since at(0) would wrap. A position outside the table
      // prints an empty name instead of reading past the end.
      const std::string name = k >= 1 && at(k) < el.stel.size() ? std::string(tf_trim(el.stel[at(k)])) : "";
      hv_to_out('t', 0, "J=", std::to_string(j), ", STEL(TMPI1)=\"", name, "\"");
    }
  }
  const Dxinc6& d6 = dxinc6();
  for (std::int32_t i = 1; i <= m.numss; ++i) {
    const std::int32_t small = m.ssltsn[at(i)], big = m.ssbgsn[at(i)];
    hv_to_out('t', 0, "Subset mapping from ", std::string(tf_trim(m.stnam[at(small)])), " to ",
              std::string(tf_trim(m.stnam[at(big)])));
    const std::int64_t start = m.ssmpst[at(i)];
    hv_to_out('t', 0, "This is subset mapping ", std::to_string(i), ". SSMPST=", std::to_string(start));
    for (std::int32_t j = 1; j <= m.ssz[at(small)]; ++j) {
      const std::int64_t k = start + j - 1;
      // A map position outside the store is listed as 0, a value no 1-based map entry has.
      const std::int64_t v = k >= 1 && static_cast<std::size_t>(k - 1) < d6.ssmp.size() ? d6.ssmp[static_cast<std::size_t>(k - 1)] : 0;
      hv_to_out('t', 0, "J=", std::to_string(j), ", SSMP(TMPI1)=", std::to_string(v));
    }
  }
}

// Step 24: the model's sets from an existing BCV file.
void sets_from_bcv(std::string& errmes) {
  Mqmgcom1& m = mqmgcom1();
  const std::int32_t bcvun = mgun1().bcvun;
  std::int32_t numstf = 0, numssf = 0, nssmpf = 0;
  // The file's counts are fetched first, because the set, subset and map tables have to be sized
  // for them before the contents are read.
  mgntb1(bcvun, m.numst, m.numss, numstf, numssf, nssmpf, errmes);
  incpar(m.mmnst, numstf, "MMNSTMMNSS", errmes);
  allst("d", std::max(numstf, 1), errmes);
  incpar(m.mmnss, numssf, "MMNSS", errmes);
  allss("d", std::max(numssf, 1), errmes);
  // The subset count now follows the file, while numst keeps the model's own count and is passed
  // to mgszub beside the file's.
  m.numss = numssf;
  Dxinc6& d6 = dxinc6();
  d6.nssmp = nssmpf;
  allssm(d6.held ? "d" : "p", std::max(nssmpf, 1), errmes);
  // dssmp is the room held and nssmp the room needed; going on with less would let the maps
  // overrun the store.
  if (d6.dssmp < d6.nssmp) stop(errmes, "E-NSSMP/DSSMP error", prog_err_id);
  std::vector<std::int32_t> szubf(static_cast<std::size_t>(std::max(m.mmnst, 1)), 0);
  std::int32_t neltf = 0;
  const bool echo1 = dxinc1().echo1;
  mgrtb1(bcvun, numstf, szubf, echo1, neltf, errmes);
  mgszub("e", m.mmnst, m.numst, numstf, m.ssz, m.stszub, szubf, errmes);
  Dxinc3& el = dxinc3();
  // The element names are read by mgrtb2 with mmel as the limit, so the table grows before that
  // call.
  if (neltf > el.mmel) allel("d", neltf, errmes);
  mgrtb2(bcvun, m.mmnst, m.numst, m.ssz, m.stszub, m.stadd, m.stelst, el.mmel, el.stel, echo1, errmes);
}

// Step 21: the file sets of the pass.
void file_sets() {
  RunLoops& r = run_loops();
  Mgrun1& run = mgrun1();
  Psimmod1& ps = psimmod1();
  const MgondfArgs& a = main_program().ondf;
  SetupState& st = setup_state();
  if (r.kstep == 1) {
    r.calc1 = r.kmstsl == 1;
    // Subinterval 1 reads file set 1; later ones alternate, 2 reading set 8, 3 reading set 9 and 4
    // set 8 again.
    run.rdfsno = r.ksint == 1 ? 1 : (r.ksint % 2 == 0 ? 8 : 9);
  } else {
    r.calc1 = false;
    // Later steps alternate too: kstepa 2 reads set 3 and kstepa 3 reads set 4. The preliminary
    // pass leaves rdfsno as it was.
    if (!dxinc1().prelim) run.rdfsno = r.kstepa % 2 == 0 ? 3 : 4;
  }
  run.calc1 = r.calc1;
  SavedSwitches& sv = saved_switches();
  if (ps.vodurarjob) {
    Mqmgcom1& m = mqmgcom1();
    if (ps.vodurarpass1) {
      run.rdfsno = 3;
      // Picks the set that a subinterval after the last one would start from: with nsint = 1 this
      // is 8, with nsint = 2 it is 9, matching the alternation used for step 1.
      const std::int32_t from = (r.nsint - 1) % 2 + 8;
      for (std::int32_t i = 1; i <= m.numfl; ++i) {
        const std::string_view tp = m.fltyp[at(i)];
        if (!m.flsm[at(i)] || !(tp.substr(0, 3) == "old" || tp.substr(0, 3) == "wuv")) continue;
        if (m.flfm[at(i)] == 'h') {
          // These files do not take part in the alternation: their name comes from set 2 when
          // fludst is 'y' and from set 1 otherwise.
          m.afn(i, 3) = m.afn(i, m.fludst[at(i)] == 'y' ? 2 : 1);
        } else {
          m.afn(i, 3) = m.afn(i, from);
        }
        m.afs(i, 3) = 'k';
      }
      // The slot just past the last file gets a set 3 name as well, provided the tables have room
      // for it.
      if (m.numfl < m.mmnfl) {
        m.afn(m.numfl + 1, 3) = m.afn(m.numfl + 1, from);
        m.afs(m.numfl + 1, 3) = 'k';
      }
      // Pass 1 runs with writes and displays off and no write set. These are the switches saved
      // beforehand, which pass 3 puts back.
      run.dowr = false;
      st.plan.pgdods = false;
      run.wrfsno = 0;
    } else {
      run.rdfsno = 1;
      run.wrfsno = 1;
      if (ps.vodurarpass2) run.dowr = false;
      if (ps.vodurarpass3) {
        run.dowr = sv.dowr;
        st.plan.pgdods = sv.pgdods;
      }
    }
    // Leaving here keeps the write set chosen for the VoduRar pass; the assignment below would
    // replace it.
    return;
  }
  // Write set 1 applies to step 1 of the first calculation, unless an old equations file is
  // reused; other steps get 0.
  run.wrfsno = r.kstep == 1 && r.kmstsl == 1 && !a.usoebc ? 1 : 0;
}

// Step 25: the do-flags of the pass.
void decide_todo(std::string& errmes) {
  RunLoops& r = run_loops();
  MainProgram& mp = main_program();
  const SetupState& st = setup_state();
  const Psimmod1& ps = psimmod1();
  const MgondfArgs& a = mp.ondf;
  RunSettings& rs = run_settings();
  if (r.isextp) return;
  // Flags decided earlier stay in force, except in a VoduRar job or a pass with udcpas set, which
  // decide them afresh.
  if (r.todo_decided && !ps.vodurarjob && !r.udcpas) return;
  PassTodoInput in;
  in.prelim = dxinc1().prelim;
  in.dopre = dxinc1().dopre;
  in.vodurarpass1 = ps.vodurarpass1;
  in.vodurarpass2 = ps.vodurarpass2;
  in.vodurarpass3 = ps.vodurarpass3;
  in.kstep = r.kstep;
  in.kmstsl = r.kmstsl;
  in.ksint = r.ksint;
  in.doalli = mgdebg().on(14);
  in.dowr = mgrun1().dowr;
  in.dods = st.plan.pgdods;
  in.doas = st.plan.pgdoas;
  in.dowro = st.head.dowro;
  in.dodso = st.head.dodso;
  in.doaso = st.head.doaso;
  in.wtalls = mp.opt.wtalls;
  in.dsalls = mp.opt.dsalls;
  in.pgdsim = r.pgdsim;
  in.doeq = r.pgdoeq;
  // Holds in the first pass of the run when one of three outputs needs values: doslc, wrcvl or
  // isfnlv.
  in.alluc1 = r.fstpas && (a.doslc || a.wrcvl || mp.isfnlv);
  in.alluc2 = a.wrudc && r.udcpas;
  in.slcasc = a.slcasc;
  in.dolev = mp.cmfargs.dolev;
  in.numigo = st.head.numigo;
  in.numucs = r.numucs;
  in.inrtst = a.inrtst;
  in.cpdoac = rs.cpdoac;
  in.cpfstpasdoneaccrun = rs.cpfstpasdoneaccrun;
  in.axtun = mgun1().axtun;
  mgrftd(in, errmes);
  // From the second pass on, the decision is kept for later passes. Without complementarity it is
  // kept only if neither Newton's method nor the end-of-run error report is on, so those runs
  // decide again at each pass.
  if (!in.prelim && r.kstepa > 1 && (st.pgdocp || (!a.usenwt && !rs.newtrptlog.rnwterrend))) r.todo_decided = true;
  if (a.usoebc && r.kstepa == 1) r.todo_decided = true;
}

// Step 26.5: one EXS record (tag, action code, statement number).
void read_exs_record(std::int32_t exsun, std::string& actp, std::int32_t& igno, std::string& errmes) {
  std::string rec;
  const int ios = fio::read_record(exsun, rec);
  if (ios == fio::ios_eof) {
    hveofe(exsun, errmes);
    stop(errmes, "E--END OF FILE DURING READ", user_err_id);
  }
  // A record holds a 4-byte tag, a 2-character code and a 4-byte integer, 10 bytes in all; a
  // shorter one is treated as a read error.
  if (ios != 0 || rec.size() < 10) {
    hvrerr(exsun, ios != 0 ? ios : fio::ios_record_short, errmes);
    stop(errmes, "E-Read error", user_err_id);
  }
  actp = rec.substr(4, 2);
  // Copied bytewise because offset 6 in the string need not be aligned for an integer.
  std::memcpy(&igno, rec.data() + 6, sizeof igno);
}

// The run's settings of the coefficient-value files.
MgwacvArgs coefficient_file_args() {
  // Built anew at each call, since the loop counters and fstpas change between passes. Both the
  // normal file step and the temporary "udctmp" write start from it.
  const RunLoops& r = run_loops();
  const MgondfArgs& a = main_program().ondf;
  MgwacvArgs w;
  w.udcun = a.udcun;
  w.udcfil = a.udcfil;
  w.avcun = a.avcun;
  w.kmstsl = r.kmstsl;
  w.numucs = r.numucs;
  w.echo1 = dxinc1().echo1;
  w.fstpas = r.fstpas;
  w.numcp = dxcomp().numcp;
  w.wrcvl = a.wrcvl;
  w.cvlfil = a.cvlfil;
  w.slcasc = a.slcasc;
  w.dovodurarpass1 = psimmod1().dovodurarpass1;
  w.dovodurarpass3 = psimmod1().dovodurarpass3;
  w.wravc = a.wravc;
  return w;
}

// Step 31: the coefficient-value files.
void coefficient_files(std::string& errmes) {
  const RunLoops& r = run_loops();
  const MgondfArgs& a = main_program().ondf;
  CoefficientFilesPass p;
  p.base = coefficient_file_args();
  p.slc = a.doslc;
  p.udc = a.wrudc;
  // True in the opening pass of a subinterval group, that is kstepa and ksinta both 1, whatever
  // the calculation number.
  p.first = r.kstepa == 1 && r.ksinta == 1;
  p.dovodurarpass2 = psimmod1().dovodurarpass2;
  p.slcfil = a.slcfil;
  coefficient_value_files(p, errmes);
}

// Step 34.
PassEnd after_preliminary_pass(std::string& errmes) {
  // A servant left mg_one_pass before any statement ran, so its sets must come from the master's
  // file before the remaining set-up uses them.
  if (mslave().isslave) mgrssl(errmes);
  if (run_settings().mgmemwf.csshm) mgdaac(errmes);
  mg_after_prelim(errmes);
  return PassEnd::pass;
}

// Steps 26.6 to 33, from the check of a program with equations on.
PassEnd finish_pass(std::string& errmes);

}  // namespace

// Prepares the Newton error terms of a pass and decides whether they are reported; does nothing
// when the model has none (delnewtl false).
void newton_errors_of_pass() {
  RunLoops& r = run_loops();
  const SetupState& st = setup_state();
  if (!st.delnewtl) return;
  if (!dxinc1().prelim) {
    // The errors of the previous pass are cleared before this pass runs its statements; the
    // preliminary pass leaves the array alone.
    EngineArray<float>& e = dxinc5().newterr;
    std::fill(e.v.begin(), e.v.end(), 0.0f);
  }
  const auto& nr = run_settings().newtrptlog;
  const bool first = r.kstepa == 1 && r.kmstsl == 1;
  // With the subinterval report on, subinterval 2 reports at kstepa 1 of calculation 1, but not at
  // kstepa 2 unless another switch asks for it. The end report compares with npassa, which step 11
  // may have lowered just before.
  r.newton_report = (first && ((nr.rnwterrinit && r.ksint == 1) || (nr.rnwterrsubint && r.ksint > 1))) ||
                    (nr.rnwterrend && r.kstepa >= r.npassa) || nr.rnwterrall;
  Mqmgcom1& m = mqmgcom1();
  // delnewti is a 1-based number, and both ends are tested before smnd is changed.
  if (st.delnewti >= 1 && static_cast<std::size_t>(st.delnewti) <= m.smnd.size())
    m.smnd[at(st.delnewti)] = r.newton_report || main_program().ondf.usenwt ? 'y' : 'n';
}

void complementarity_show_flags() {
  RunLoops& r = run_loops();
  const RunSettings& rs = run_settings();
  if (!setup_state().pgdocp || r.kstepa != 1 || r.kmstsl != 1) return;
  // The first pass of the whole run is left out, unless cpdoac is on and cpskac is off.
  if (r.fstpas && !(rs.cpdoac && !rs.cpskac)) return;
  r.nsmvc = mark_solved_variables();
  r.todo_decided = false;
}

void replay_extra_actions(std::string& errmes) {
  RunLoops& r = run_loops();
  MainProgram& mp = main_program();
  const std::int32_t exsun = mgun1().exsun;
  // The same records are replayed on each pass that uses them, so reading has to restart at the
  // top of the file.
  hvrew(exsun, errmes);
  for (;;) {
    std::string actp;
    std::int32_t igno = 0;
    read_exs_record(exsun, actp, igno, errmes);
    // The record "dn" is the normal way out; reaching the end of the file without it stops the run
    // in read_exs_record.
    if (actp == "dn") return;
    if (actp == "ss" || actp == "tr" || actp == "st" || actp == "rd" || actp == "wr" || actp == "ds") {
      // The low-memory flag here is the program's own (AXS head), not the data-job memory mode.
      mgdeac("mg", actp, igno, setup_state().head.lowmem, mp.cmfargs.sertab, r.lsactp[0], r.lsacno[0],
             setup_state().plan.doud, errmes);
      continue;
    }
    stop(errmes, "E-Unexpected ThisACTP on extra (EXS) file: " + actp, prog_err_id);
  }
}

namespace {

// Closes the statement part of a pass: equations must be complete, then the data files, timings
// and coefficient files are dealt with. It needs cpu_rfw and el_rfw as set before the statements.
PassEnd finish_pass(std::string& errmes) {
  RunLoops& r = run_loops();
  MainProgram& mp = main_program();
  const MgondfArgs& a = mp.ondf;
  Psimmod1& ps = psimmod1();
  Mqmgcom1& m = mqmgcom1();
  Mgrun1& run = mgrun1();
  // 26.6 and 26.7 (the call name is popped by the caller).
  if (r.pgdoeq && r.fstpas) stop(errmes, "E-Expect SZENDN  true", prog_err_id);
  // 27.
  RunFileFacts facts;
  facts.vodurarpass1 = ps.vodurarpass1;
  facts.isslave = mslave().isslave;
  facts.cpdoap = run_settings().cpdoap;
  facts.isextp = r.isextp;
  for (int k = 0; k < 4; ++k) facts.uxun[k] = work_units().uxun[static_cast<std::size_t>(k)];
  mgcdf('c', m, run, setup_state().head.extif, setup_state().head.ucshm, a.autacc, r.contsi, facts, errmes);
  // 28 to 30.
  if (run_settings().cpdoac) run_settings().cpfstpasdoneaccrun = true;
  if (run_settings().mgrun1.rcpueachact) mgcpu1act("fm", 0.0, -1, 0, errmes);
  float now = 0.0f;
  hvcpu(now, errmes);
  if (mp.opt.rcpu) {
    // The figure is a difference: a clock of 3.50 at the start and 5.75 now prints 2.25 seconds.
    hv_to_out('t', 0, "[CPU for reads, formulas etc is ", cpu_text(now - r.cpu_rfw), " seconds.]");
    hvrelaps("Elapsed time for reads, formulas etc is:", "", "", "", r.el_rfw.year, r.el_rfw.day, r.el_rfw.seconds,
             errmes);
  }
  // 31, 32.
  coefficient_files(errmes);
  if (engine_work_files().dumpcuvallsteps) {
    mgdcuvalls("cs", errmes);
    if (ps.vodurarpass3) mgdcuvalls("uc", errmes);
  }
  return PassEnd::pass;
}

// Step 33.
PassEnd where_the_pass_goes(std::string& errmes) {
  // Chooses the PassEnd from the state the pass has left. The order of the tests is the rule: a
  // reused equations file comes first, then VoduRar jobs, and the range check is reached by the
  // passes that remain.
  RunLoops& r = run_loops();
  const MgondfArgs& a = main_program().ondf;
  const Psimmod1& ps = psimmod1();
  if (a.usoebc && r.kstep == 1 && r.kmstsl == 1 && r.ksinta == 1) return PassEnd::pass;
  if (ps.vodurarjob) {
    // Pass 1 ends the run when no pass 3 is wanted and no step is left: kstep 2 of npass 3 goes
    // on, kstep 3 of 3 ends it.
    if (ps.vodurarpass1) return r.dovodurarpass3 || r.kstep < r.npass ? PassEnd::pass : PassEnd::run;
    if (ps.vodurarpass2) {
      // Pass 2 has built sets as a preliminary pass does, so it needs the same follow-up, though
      // without the servant's set file.
      mg_after_prelim(errmes);
      return PassEnd::pass;
    }
    return PassEnd::run;
  }
  if (a.wrudc && r.udcpas) {
    MgwacvArgs w = coefficient_file_args();
    // The common settings are kept and just the action is changed, to write all values to the
    // temporary file.
    w.acttp = "udctmp";
    w.stssact = "all";
    mgwacv(w, errmes);
    // With the end-of-run error report on, control falls through to the range check instead of
    // going straight to the calculation.
    if (!run_settings().newtrptlog.rnwterrend) return PassEnd::calculation;
  }
  if (!r.ovok) {
    // ovok is filled by the statements through a pointer, so a bad value lets the pass finish
    // before the run stops here.
    hv_to_out('t', 0,
              "\\\\n Values of at least one coefficient are not in the required range.\\\\n (See the earlier message.)");
    stop(errmes, "E-Coeff out of range", user_err_id);
  }
  if (!dxinc1().prelim) return PassEnd::pass;
  return after_preliminary_pass(errmes);
}

}  // namespace

// Runs the numbered steps in order and returns early where a pass has no statements to run. The
// loop counters in run_loops must already be set for this pass.
PassEnd mg_one_pass(std::string& errmes) {
  RunLoops& r = run_loops();
  MainProgram& mp = main_program();
  MgondfArgs& a = mp.ondf;
  Psimmod1& ps = psimmod1();
  MslaveState& sl = mslave();
  Dxinc1& d1 = dxinc1();
  RunSettings& rs = run_settings();
  const SetupState& st = setup_state();
  SavedSwitches& sv = saved_switches();
  // Has to precede file_sets, which turns dowr and pgdods off in VoduRar pass 1.
  if (!sv.taken) {
    sv.taken = true;
    sv.dowr = mgrun1().dowr;
    sv.pgdods = st.plan.pgdods;
  }
  const bool prelim = d1.prelim;
  // 1 to 3.
  if (!sl.isslave && r.kstepa == 1 && r.repmastservelapsed) take_elapsed(r.el_master, errmes);
  if (prelim) {
    // Skipped when an old equations file is reused; the allocations after it are made in either
    // case.
    if (!a.usoebc) mgbpre(errmes);
    allchcsmem("p", 1, errmes);
    allchcsmemps("p", 1, errmes);
    allcow("p", 1, errmes);
    allssm("p", 1, errmes);
  }
  if (r.ewk_rewind && r.kstepa <= 1 && r.kmstsl == 1) {
    // The preliminary pass uses the rewind request up, while any other pass sets it again for the
    // next subinterval.
    r.ewk_rewind = false;
    hvrew(work_units().ewkun, errmes);
    if (!prelim) r.ewk_rewind = true;
  }
  // 4 to 6.
  write_pass_message(errmes);
  hvcpu(r.cpu_pass, errmes);
  take_elapsed(r.el_pass, errmes);
  // Recomputed at each pass, because the file sets, the seed and the echo all depend on it; mgrun1
  // carries a copy that must agree.
  r.fstpas = r.kstepa == 1 && r.kmstsl == 1 && r.ksint == 1;
  mgrun1().fstpas = r.fstpas;
  r.later_pass = r.kstepa > 1 || r.ksint > 1;
  // 7.
  // The sets as the preliminary pass (or VoduRar pass 2) built them.
  if (mgdebg().on(141) && (r.fstpas || ps.vodurarpass3)) list_sets();
  // 8.
  if (sl.isslave) {
    // A servant skips the statements of the preliminary pass and loads the resulting sets instead.
    if (prelim) return after_preliminary_pass(errmes);
    if (r.kstep == 1) {
      // A servant handles a single calculation, so a different loop number means that the loops
      // and the job disagree.
      if (r.kmstsl != sl.thisslavekmstsl) stop(errmes, "E-Expect KMSTSL=ThisSlaveKMSTSL", prog_err_id);
      if (r.pgdsim) {
        mgpreq(errmes);
        mgcvc("c", errmes);
        mgbvc1(errmes);
        mgresl(work_units().swkun, errmes);
        std::int32_t n = 0;
        mgarmstsol(false, n, mgdebg().on(123), errmes);
        mgprs(errmes);
        mgwdmstsol(n, mgdebg().on(123), errmes);
      }
      d1.echo1 = st.plan.echall || (r.kstepa == 1 && r.ksinta == 1);
      r.calc1 = mgrun1().calc1 = false;
      // Step 1 of a servant ends here, without statements or file sets; later steps carry on with
      // the common path.
      return PassEnd::pass;
    }
  }
  // 9.
  if (r.kstepa > 1) {
    // The previous count is saved before the reset, as the new pass starts counting from 0.
    r.cpstchprev = r.cpstch;
    r.cpstch = 0;
  }
  if (r.pgdoeq)
    mgnewt(r.isextp, r.pgdoeq, r.dostep, a.usenwt, r.newtan, r.newtca, r.kstepa, r.npassa, a.method, r.kmstsl,
           r.nmstsl, r.ksint, r.nsint, prelim, r.pgdsim, errmes);
  // 10, 11.
  if (ps.vodurarpass1)
    hv_to_out('t', 0,
              "\\\\n [On this pass, do all reads and formulas, starting from the updated data.\\\\n  This finds the "
              "post-simulation values of all Coefficients.]");
  if (ps.vodurarpass2)
    hv_to_out('t', 0,
              "\\\\n [On this pass, do all sets, subsets and mappings\\\\n  defined in the VoduRar part of the KDL "
              "file.]");
  if (ps.vodurarpass3)
    hv_to_out('t', 0,
              "\\\\n [On this pass, carry out all actions (reads, formulas, writes etc)\\\\n  in the VoduRar part of the "
              "KDL file.]");
  if (r.cprep_on && r.kstepa > 1) {
    const auto frac = [](double v) { return std::string(tf_trim_left(tf_trim(fmt::format_real(v, "F10.6").value_or("")))); };
    hv_to_out('t', 0, "\\\\n Have completed ", frac(r.cp_done),
              " of the approximate run so far.\\\\n If do not redo this next step, will have done\\\\n   ",
              frac(r.cp_total), " by the end of this next step.");
    // Once this step brings the approximate run to the full share of 1.0, the remaining steps are
    // dropped: npassa 8 at kstepa 5 becomes 5.
    if (rs.cpdoap && r.cp_total == 1.0 && r.kstepa < r.npassa) {
      hv_to_out('t', 0, "\\\\n  [Reducing number of steps from ", std::to_string(r.npassa), " to ",
                std::to_string(r.kstepa), ".]", "\\\\n");
      r.npassa = r.kstepa;
    }
  }
  // 12.
  if (!ps.vodurarpass2 && !ps.vodurarpass3 && !prelim && (ps.vodurarpass1 || r.kstepa > 1 || r.ksint > 1))
    mgutcall(errmes);
  // 13 to 17.
  newton_errors_of_pass();
  // The first pass of a subinterval takes kzc1 and later passes take kzc2.
  r.kzc = r.kstepa == 1 ? mp.opt.kzc1 : mp.opt.kzc2;
  if (prelim || ps.vodurarjob) {
    d1.echo1 = true;
  } else if (r.pgdsim) {
    // Without echall, a simulation echoes in step 1 of the first subinterval of a group, for
    // calculation 1 or for a servant.
    d1.echo1 = st.plan.echall || (r.kstep == 1 && r.ksinta == 1 && (sl.isslave || r.kmstsl == 1));
  } else {
    d1.echo1 = st.plan.echall;
  }
  if (ps.vodurarpass2) hvsrnd(mgun1().axtun, mp.cmfargs.randst, errmes);
  if (prelim || r.fstpas || ps.vodurarjob) {
    ClockState& cs = clock_state();
    // Restarts the random numbers from the stored seed, taken from seed_store when one is
    // installed and from origseedvalues otherwise.
    random_seed_put(cs.seed_store ? cs.seed_store() : cs.origseedvalues);
  }
  // Becomes false if any one of these holds: subinterval 1 with a reused equations file, the first
  // pass with svef or the homogeneity check, debug switch 12, or no simulation.
  r.fmrhsc = !((r.ksint == 1 && a.usoebc) ||
               (r.kstep == 1 && r.kmstsl == 1 && r.ksint == 1 && (mp.opt.svef || r.dohomocheck)) ||
               mgdebg().on(12) || !r.pgdsim);
  // Subtotals are refused with both options before any file set is chosen or statement run.
  if (dxinc5().nsubto > 0) {
    if (a.usoebc) stop(errmes, "E-Subtotals and reusing old Eq file not compatible", prog_err_id);
    if (a.usenwt) stop(errmes, "E-Subtotals and Newton's method not compatible", prog_err_id);
  }
  // 18 to 20.
  complementarity_show_flags();
  fill_step_shock_settings();
  hvsefo(d1.echo1, errmes);
  // These passes run no statements: after the subtotal work they go directly to the decision on
  // what follows.
  if ((r.nmstsl == 1 && r.kmstsl == 2) || r.isextp) {
    if (st.pgdocp && dxinc5().nsubto > 0 && rs.cpdoap && st.nsubtoac != dxinc5().nsubto)
      stop(errmes, "E-Expect NSUBTO=NSUBTOAC here", prog_err_id);
    if (!prelim && mglg1().pnsop)
      mgceps(dxinc5().mbncol, dxinc5().pndsol.all(), work_units().ensun, work_units().pnsun, mglg1().ensop,
             mglg1().pnsop, dxinc5().tbcol, dxinc5().nsubto, a.autacc, r.contsi, r.ksint, errmes);
    if (r.isextp) {
      hv_to_out('t', 0, "\\\\n ---> Beginning the extrapolation.");
      if (mgdebg().on(240)) {
        std::string tmdate(40, ' ');
        hvtdc(tmdate, errmes);
        hv_to_out('t', 0, std::string(tf_trim(tmdate)), " -- starting EXTRAPOLATION [mgdxcod4]");
      }
    }
    return where_the_pass_goes(errmes);
  }
  // 21, 22.
  file_sets();
  hvseha(d1.echo1 ? "on   " : "off  ", errmes);
  // 23, 24.
  bool statement_pass = true;
  // In later subintervals of an accurate run the first step goes through mgrwcv on the work file,
  // and the statements are passed over.
  if (r.kmstsl == 1 && r.ksint > 1 && rs.cpdoac && r.kstep == 1) {
    mgrwcv("r", "b", work_units().iwkun, mgbas1().iwkfil, r.ksint, r.kmstsl, mglg1().uwkop, false, errmes);
    r.docbc = false;
    return where_the_pass_goes(errmes);
  } else if ((r.kmstsl == 2 || r.kmstsl == 3) && r.kstep == 1) {
    r.docbc = false;
    // Calculations 2 and 3 have nothing to evaluate in their first step, so neither the do-flags
    // nor the closing steps are touched.
    return PassEnd::pass;
  } else if (a.usoebc && prelim) {
    r.docbc = false;
    // didpre tells that the sets are already in place; otherwise they are taken from the file,
    // before anything that depends on them.
    if (!d1.didpre) sets_from_bcv(errmes);
    return after_preliminary_pass(errmes);
  } else if (a.usoebc && r.kstep == 1 && r.ksinta == 1) {
    r.docbc = false;
    if (!d1.didpre) sets_from_bcv(errmes);
    mgrwcv("r", "b", mgun1().bcvun, mgbas1().bcvfil, r.ksint, r.kmstsl, mglg1().uwkop, false, errmes);
    clseq(mgun1().bcvun, "keep", errmes);
    mglg1().bcvop = false;
    // The statements are skipped, but the do-flags, extra actions and closing steps still run for
    // this pass.
    statement_pass = false;
  } else {
    r.docbc = true;
    hvseha(d1.echo1 ? "on   " : "off  ", errmes);
    r.fstpas = mgrun1().fstpas = r.kstepa == 1 && r.kmstsl == 1 && r.ksint == 1;
  }
  // 25.
  decide_todo(errmes);
  // 26.
  std::string tempch(4, ' ');
  posfil(mgun1().axsun, "BCBC", tempch, errmes);
  // Both clocks start here; finish_pass subtracts them for the time spent on reads and formulas.
  hvcpu(r.cpu_rfw, errmes);
  take_elapsed(r.el_rfw, errmes);
  if (rs.mgrun1.rcpueachact) clear_formula_times();
  {
    // The inner block limits the call name to the statements, so it is gone before finish_pass
    // starts.
    CallName cn("read_formula_write");
    if (statement_pass) {
      if ((r.pgdoeq || st.doclos) && r.kstepa == 1) {
        bool flag = false;
        mglssw(false, r.lsactp[0], r.lsacno[0], flag, errmes);
        mglssw(mp.isfnlv, r.lsactp[1], r.lsacno[1], flag, errmes);
      }
      trevo12::StatementPassArgs sp;
      sp.ksinta = r.ksinta;
      sp.kmstsl = r.kmstsl;
      sp.kstepa = r.kstepa;
      // Passed as pointers because the statements report back: ovok is tested after the pass, and
      // inivok and contsi stay in run_loops.
      sp.ovok = &r.ovok;
      sp.inivok = &r.inivok;
      sp.contsi = &r.contsi;
      sp.autacc = a.autacc;
      sp.silen = r.silen;
      sp.minsil = a.minsil;
      sp.minsfl = a.minsfl;
      sp.udrtst = a.udrtst;
      sp.inrtst = a.inrtst;
      sp.axtun = mgun1().axtun;
      sp.sertab = mp.cmfargs.sertab;
      sp.fstpas = r.fstpas;
      trevo12::m00001(sp, errmes);
      // A message that begins with 'E' counts as a failure even though the call has returned.
      if (!errmes.empty() && errmes[0] == 'E') error_stop(kCaller, errmes, user_err_id);
    }
    // Extra statements come after the module's own, so they see the values computed in this pass.
    if (st.exsuse) replay_extra_actions(errmes);
  }
  // Its result is not used; where_the_pass_goes gives the answer, so it must come last.
  finish_pass(errmes);
  return where_the_pass_goes(errmes);
}

}  // namespace hv
