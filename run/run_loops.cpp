// The run loops: subintervals, calculations and passes, the choice of each
// pass, the message that opens it and the end of a calculation.
#include "run/run_loops.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "cmf/data_files.h"
#include "cmf/mgondf.h"
#include "cmf/result_units.h"
#include "cmf/run_settings.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "help/manual_refs.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/range_warnings.h"
#include "run/main_program.h"
#include "run/mgrjsl.h"
#include "run/mgslst.h"
#include "run/mslave.h"
#include "run/pass_sequence.h"
#include "run/run_end.h"
#include "run/servant_output.h"
#include "run/servant_watch.h"
#include "run/setup_sequence.h"
#include "run/solution_top.h"
#include "sim/accuracy_faces.h"
#include "sim/accuracy_figures.h"
#include "sim/complementarity.h"
#include "sim/condensed_calls.h"
#include "sim/homogeneity_check.h"
#include "sim/mgcshs.h"
#include "sim/mgsin1.h"
#include "sim/shock_partition.h"
#include "sim/wkwens.h"
#include "sys/clock.h"
#include "sys/prompts.h"
#include "sys/switches.h"
#include "sys/templog.h"

namespace hv {

// Runs a simulation as three nested loops: subintervals, the calculations of each, and the passes
// of each calculation. mg_run_loops readies the counts, calls run_the_loops and ends in
// mg_run_end; inside, begin_subinterval, calculation_loop, pass_loop and end_subinterval hand
// control outwards through small exit codes. Their shared state is the one RunLoops record
// returned here, with some counters copied to mgrun1 for other code. Counters are raised before
// use, so each starts one below its first value. Masters, servants and automatic accuracy alter
// which parts are done, not the nesting.
RunLoops& run_loops() {
  static RunLoops record;
  return record;
}

// Assigns a fresh record in place, so references already taken stay valid. The hooks and the saved
// open flags are kept apart and are not reset.
void reset_run_loops() { run_loops() = RunLoops(); }

// A hook that is set replaces the real call at its place in the loops: launching servants,
// watching them, the engine routines and the pass itself. An empty hook leaves the real call in
// force.
RunLoopsHooks& run_loops_hooks() {
  static RunLoopsHooks record;
  return record;
}

// Stores a starting point; hvrelaps later gets the same three parts to report the time since.
void take_elapsed(ElapsedPoint& p, std::string& errmes) { hvielaps(p.year, p.day, p.seconds, errmes); }

namespace {

constexpr const char* kCaller = mgprog::kProgramKind;

[[noreturn]] void stop(std::string& errmes, std::string_view text, std::int32_t cls) {
  stop_as(kCaller, errmes, text, cls);
}

std::string cpu_text(float seconds) {
  return std::string(tf_trim_left(tf_trim(fmt::format_real(seconds, "F12.2").value_or(""))));
}

// Both flags are needed. The answer settles the number of calculations and passes, and whether a
// further subinterval may follow.
bool simulates(const RunLoops& r) { return r.pgdoeq && r.pgdsim; }

// The open flags of the PNS and ENS files as the set-up left them.
bool saved_pnsop = false, saved_ensop = false;

void before_loops(std::string& errmes) {
  RunLoops& r = run_loops();
  MainProgram& mp = main_program();
  Mqmgcom1& m = mqmgcom1();
  r.pgdoeq = setup_state().plan.pgdoeq;
  // Taken before any other work, since the end of the run measures its totals from these two
  // readings.
  hvcpu(r.cpu_run, errmes);
  take_elapsed(r.el_run, errmes);
  // 1 to 5.
  if (r.pgdoeq)
    for (std::int32_t v = 1; v <= m.numvc; ++v) m.smnd[static_cast<std::size_t>(v - 1)] = 'y';
  // The counters here run from 1 as in the rest of the model, the arrays from 0, hence the
  // subtraction.
  for (std::int32_t k = 1; k <= m.numrd; ++k) m.rdtxor[static_cast<std::size_t>(k - 1)] = ' ';
  // Stays off until the matching "on" call below; anything put between the two runs with it off.
  hvseha("off  ", errmes);
  {
    // The number of coefficients that are not system-initiated, for the
    // do-flags of the passes.
    std::vector<std::int32_t> v(1, 0);
    std::string lname(70, ' ');
    // Reads a 1 by 1 integer header, so a vector of one element is enough; its value becomes
    // numucs.
    getimc(mgun1().axtun, "NUCS", v, 1, 1, 1, 1, lname, errmes);
    r.numucs = v[0];
  }
  if (!dxinc1().runtcs) incpar(static_cast<std::int32_t>(m.vcwkst.size()), dxinc5().mbncol, "DSMRES", errmes);
  hvtlg(mp.opt.tlogop, mp.opt.kptlog, errmes);
  hvseha("on   ", errmes);
}

}  // namespace

void settle_loop_counts(std::string& errmes) {
  RunLoops& r = run_loops();
  MainProgram& mp = main_program();
  const SetupState& st = setup_state();
  MgondfArgs& a = mp.ondf;
  r.pgdoeq = st.plan.pgdoeq;
  r.pgdsim = dxinc1().pgdsim;
  r.extrap = a.extrap;
  r.nmstsl = a.nmstsl;
  r.nsint = a.nsint;
  // 6 to 11.
  r.nmstps = r.nmstsl + 1;
  if (!simulates(r)) {
    r.nmstps = 1;
    r.extrap = false;
  }
  CmfRunArgs& ca = mp.cmfargs;
  // Tested before the options are cleared for a single solution, so a run with several
  // subintervals stops here even when it has only one solution.
  if (r.nsint > 1 && (ca.tssl != 'n' || ca.tsup != 'n')) {
    hv_to_out('t', 0,
              "\\\\n %% Options SSL and SUP are not   allowed when you have more than one subinterval.");
    manreftt("hvd3.7.7.1", "[See section 7.7.1 of HVD-3.]", errmes);
    stop(errmes, "E-SSL/SUP incompatible with more than one subinterval", user_err_id);
  }
  if (r.nmstsl == 1) ca.tssl = ca.tsup = 'n';
  r.lsactp.fill("1 ");
  r.lsacno.fill(0);
  if (a.autacc) {
    // The opening guess with automatic accuracy: an nsint of 4 gives a first subinterval from 0 to
    // 0.25. begin_subinterval does not work these out itself in that case.
    r.sidone = 0.0;
    r.silen = r.sitot = 1.0 / r.nsint;
  }
  // Both counters start at 0 and are raised as a subinterval begins, so the first one is number 1.
  r.ksinta = 0;
  r.ksint = 0;
  r.todo_decided = false;
  // Kept because an approximate run may turn both flags off, and the accurate run after it needs
  // them back.
  saved_pnsop = mglg1().pnsop;
  saved_ensop = mglg1().ensop;
}

namespace {

// Steps 2 to 9 of a subinterval. False: a servant skips this subinterval.
bool begin_subinterval(std::string& errmes) {
  RunLoops& r = run_loops();
  MainProgram& mp = main_program();
  MgondfArgs& a = mp.ondf;
  MslaveState& sl = mslave();
  RunSettings& rs = run_settings();
  Psimmod1& ps = psimmod1();
  if (!rs.cpdoap && (a.autacc || r.nsint > 1) && !ps.vodurarjob && (!sl.isslave || r.ksint == sl.thisslaveksint))
    hv_to_out('t', 0, "\\\\n +++>  Beginning subinterval number ", std::to_string(r.ksint), ".");
  if (!a.autacc) {
    // Equal shares of the simulation: with nsint 4 and ksint 2, sidone is 0.25, silen 0.25 and
    // sitot 0.5. Written as doubles, as a quotient of integers would be cut to 0.
    r.sidone = static_cast<double>(r.ksint - 1) / r.nsint;
    r.silen = 1.0 / r.nsint;
    if (r.ksint < r.nsint) {
      r.sitot = static_cast<double>(r.ksint) / r.nsint;
    } else if (r.ksint == r.nsint) {
      r.sitot = 1.0;
    }
    r.ewk_rewind = false;
  } else {
    // With automatic accuracy the rewind is asked for, except under debug switch 74 or in the
    // first subinterval when the environment is saved.
    r.ewk_rewind = !mgdebg().on(74) && !(r.ksint == 1 && mp.opt.svef);
  }
  // Counts subintervals begun, not numbered ones. When number 1 is redone, ksint is 1 again but
  // ksinta is 2, and this is how later code tells a first start from a repeat.
  ++r.ksinta;
  mgrun1().ksinta = r.ksinta;
  if (sl.isslave) {
    // A servant reads its job once, in subinterval 1, which it enters whatever its own number is.
    // With automatic accuracy the bounds read here stay in force until its own subinterval;
    // otherwise they are worked out again from ksint.
    if (r.ksint == 1) {
      JobFileValues job;
      mgrjsl("ksint", 0, r.nsint, job, errmes);
      sl.thisslaveksint = job.ksinttodo;
      r.sidone = job.sidone;
      r.silen = job.silen;
      r.sitot = job.sitot;
    }
    if (r.ksint != sl.thisslaveksint) {
      // Subinterval 1 must still be entered for its preliminary pass; pass_loop leaves it after
      // that. Any other foreign subinterval is refused here, and run_the_loops moves on to the
      // next number.
      if (r.ksint == 1) {
        hv_to_out('t', 0, "Is a servant but will do preliminary pass\\\\n   and then skip rest of subinterval number 1.");
      } else {
        hv_to_out('t', 0, "Is a servant, only doing subinterval number ", std::to_string(sl.thisslaveksint),
                  ".\\\\n So are skipping subinterval number ", std::to_string(r.ksint), ".");
        return false;
      }
    }
  }
  if (a.autacc) {
    // A total within rounding of 1 is set to exactly 1 and makes this the last subinterval.
    // Otherwise nsint is kept one ahead, so that end_subinterval sees more to do: at ksint 3, a
    // sitot of 0.6 gives nsint 4, while 0.9999997 gives nsint 3.
    if (r.sitot >= static_cast<double>(0.9999995f)) {
      r.sitot = 1.0;
      r.nsint = r.ksint;
    } else {
      r.nsint = r.ksint + 1;
    }
  }
  if (!ps.vodurarjob) {
    const SetupState& st = setup_state();
    if (st.pgdocp) {
      // Successive begins alternate: one that finds the approximate run made turns to the accurate
      // run, and one that does not prepares a new approximate run.
      if (rs.cpdoap) {
        rs.cpdoap = false;
        rs.cpdoac = true;
      } else {
        Dxinc1& d1 = dxinc1();
        Dxinc5& d5 = dxinc5();
        // Skipped on the first begin, when there is no earlier run to work from.
        if (r.ksinta > 1) {
          mgcpep(std::string_view(d5.cpxnap.v.data(), d5.cpxnap.v.size()),
                 std::string_view(d5.cpshap.v.data(), d5.cpshap.v.size()), d1.numcvc, d1.cvcncp, d5.mmlist,
                 CpList{d1.excmp, d5.texlst, d5.exlst.all()}, CpList{d1.endcmp, d5.tndlst, d5.endlst.all()},
                 CpList{d1.shcomp, d5.tshlst, d5.shlst.all()}, errmes);
        }
        // The step counts go in through this local array and are read back from it after the call,
        // not from the settings record.
        std::array<std::int32_t, 3> mstsl = a.mstsl;
        CpRunSettings s;
        s.method = a.method;
        s.nmstsl = r.nmstsl;
        s.mstsl = mstsl;
        s.nmstps = r.nmstps;
        s.extrap = r.extrap;
        s.autacc = a.autacc;
        s.svef = mp.opt.svef;
        s.dsalls = mp.opt.dsalls;
        s.wtalls = mp.opt.wtalls;
        s.dowr = mgrun1().dowr;
        s.dods = setup_state().plan.pgdods;
        mgcppr("approx", mp.cmfargs.cpstar, rs.cpskac, s, r.nsint, mp.cmfargs.dolev, a.usoebc, r.ksinta,
               errmes);
        // mgcppr may change the method, the numbers of solutions and calculations, extrapolation
        // and automatic accuracy, so these are copied back before anything below uses them. The
        // other settings are input only.
        a.method = s.method;
        r.nmstsl = s.nmstsl;
        a.mstsl = mstsl;
        r.nmstps = s.nmstps;
        r.extrap = s.extrap;
        a.autacc = s.autacc;
        rs.cpdoap = true;
        rs.cpdoac = false;
        // Unless debug switch 182 is on, the approximate run has no fixed number of passes:
        // pass_loop goes on until cp_done reaches 1, so the progress must restart from 0.
        if (!mgdebg().on(182)) {
          r.cprep_on = true;
          r.cp_done = r.cp_total = 0.0;
        }
      }
    }
    Dxinc5& d5 = dxinc5();
    // The subtotals are counted on the accurate run, and on the approximate
    // run when the subtotals are to be calculated there.
    if (rs.cpdoac || rs.cpsubtotonapprox) {
      // The subtotal count comes from the set-up again because the approximate run may have put it
      // to 0. The file flags are restored only when there are subtotals to write.
      d5.nsubto = st.nsubtoac;
      if (d5.nsubto > 0) {
        mglg1().pnsop = saved_pnsop;
        mglg1().ensop = saved_ensop;
      }
    } else if (rs.cpdoap) {
      // No subtotals on this approximate run, so both files are marked as not open until an
      // accurate run restores the saved flags.
      d5.nsubto = 0;
      mglg1().pnsop = mglg1().ensop = false;
    }
  }
  hvcpu(r.cpu_sint, errmes);
  take_elapsed(r.el_sint, errmes);
  if (ps.vodurarjob) r.nmstsl = 1;
  return true;
}

}  // namespace

// Copies the position of the current pass from the loops into the record used by the step and
// shock code. pass_loop calls it after raising the pass counters and just before the pass; a later
// change to the loops does not show there until it is called again.
void fill_step_shock_settings() {
  const RunLoops& r = run_loops();
  const MgondfArgs& a = main_program().ondf;
  StepShockSettings& s = step_shock_settings();
  StepPosition& p = s.pos;
  p.kstep = r.kstep;
  p.kstepa = r.kstepa;
  p.nstep = r.nstep;
  p.ksint = r.ksint;
  p.nsint = r.nsint;
  p.kmstsl = r.kmstsl;
  p.nmstsl = r.nmstsl;
  p.mstsl = a.mstsl;
  p.autacc = a.autacc;
  p.sidone = r.sidone;
  p.silen = r.silen;
  s.newtan = r.newtan;
  s.fmrhsc = r.fmrhsc;
  s.cpvrsl = r.cprep_on;
  s.cpslen = r.cp_slen;
  s.cpsdon = r.cp_done;
  s.meth0 = setup_state().meth0;
}

std::int32_t passes_of_calculation() {
  RunLoops& r = run_loops();
  const MgondfArgs& a = main_program().ondf;
  r.isextp = false;
  if (!simulates(r)) return 1;
  // The extrapolation stands in the last place and takes a single pass. The early returns leave
  // nstep as the previous calculation set it.
  if (r.extrap && r.kmstsl == r.nmstps) {
    r.isextp = true;
    return 1;
  }
  if (r.nmstsl == 1 && r.kmstsl == 2) return 1;
  // The clamp keeps the index inside the three step counts.
  r.nstep = a.mstsl[static_cast<std::size_t>(std::clamp(r.kmstsl, 1, 3) - 1)];
  // Gragg's method needs one pass beyond its steps: 4 steps make 5 passes, while the other methods
  // make 4.
  return r.nstep + (tf_trim(a.method) == "gragg" ? 1 : 0);
}

std::int32_t first_pass_counter() {
  const RunLoops& r = run_loops();
  // pass_loop raises the counter before use, so -1 makes the first pass number 0, the preliminary
  // one, and 0 starts at pass 1. Only the first calculation of the first subinterval begun can
  // have a preliminary pass, and an accurate run goes without it.
  if (r.kmstsl == 1 && r.ksinta == 1 && dxinc1().dopre) return run_settings().cpdoac ? 0 : -1;
  return 0;
}

void write_pass_message(std::string& errmes) {
  const RunLoops& r = run_loops();
  const bool d240 = mgdebg().on(240);
  // Date stamps appear only under debug switch 240; the date is not even fetched otherwise.
  const auto stamp = [&](const char* what) {
    if (!d240) return;
    std::string tmdate(40, ' ');
    hvtdc(tmdate, errmes);
    hv_to_out('t', 0, std::string(tf_trim(tmdate)), what);
  };
  if (dxinc1().prelim) {
    hv_to_out('t', 0, "\\\\n --->  Beginning the preliminary pass (aimed at sets and subsets).");
    stamp(" -- starting PRELIMINARY PASS [mgdxcod3]");
    return;
  }
  // The extrapolation and any calculation past the last solution open without a message. The
  // preliminary pass has returned above, so it is announced in all cases.
  if (r.isextp || r.kmstsl > r.nmstsl) return;
  if (!r.pgdsim) {
    hv_to_out('t', 0, "\\\\n --->  Beginning the reads, formulas (etc).");
    stamp(" -- starting READs & FORMULAs [mgdxcod3]");
    return;
  }
  if (r.nsint == 1) {
    hv_to_out('t', 0, "\\\\n --->  Beginning pass number ", std::to_string(r.kstepa), " of ", std::to_string(r.npassa),
              "-pass calculation.");
    // The message counts by kstepa, which need not equal the step number, so the step is given
    // separately when usenwt is set.
    if (main_program().ondf.usenwt)
      hv_to_out('t', 0, " [This is actual Euler step number ", std::to_string(r.kstep), ".]");
  } else {
    hv_to_out('t', 0, "\\\\n --->  Beginning pass number ", std::to_string(r.kstepa), " of ", std::to_string(r.npassa),
              "-pass calculation, subinterval ", std::to_string(r.ksint), ".");
  }
  stamp(" -- starting A PASS [mgdxcod3]");
}

namespace {

// How a pass loop hands control back.
enum class LoopExit { calculation_done, next_calculation, next_subinterval, end_run };

// Does nothing except in a vodurarjob run, where the pass count from passes_of_calculation gives
// way to 3 or 1. With neither choice set the run stops.
void prepare_passes(std::string& errmes) {
  RunLoops& r = run_loops();
  Psimmod1& ps = psimmod1();
  if (!ps.vodurarjob) return;
  if (r.dovodurarpass3) {
    r.npass = r.npassa = 3;
  } else if (r.dovodurarpass1) {
    r.npass = r.npassa = 1;
  } else {
    stop(errmes, "E-Unexpected DoVodurar values", prog_err_id);
  }
}

LoopExit pass_loop(std::string& errmes) {
  RunLoops& r = run_loops();
  MainProgram& mp = main_program();
  Psimmod1& ps = psimmod1();
  MslaveState& sl = mslave();
  Mqmgcom1& m = mqmgcom1();
  // Cleared once per calculation, so the extra pass at the end of the loop can be made at most
  // once in each.
  r.udcpas = false;
  prepare_passes(errmes);
  for (;;) {
    ++r.kstep;
    mgrun1().kstep = r.kstep;
    // At most one of the three flags is set for a pass, and they are cleared first so that the
    // previous pass leaves nothing behind.
    ps.vodurarpass1 = ps.vodurarpass2 = ps.vodurarpass3 = false;
    if (ps.vodurarjob) {
      if (r.kstep == 1) {
        ps.vodurarpass1 = true;
      } else if (r.kstep == 2) {
        ps.vodurarpass2 = true;
        // Has to run between the first and second passes; likewise mgssim comes between the second
        // and third.
        if (r.pgdsim) mgetsp(errmes);
      } else if (r.kstep == 3) {
        ps.vodurarpass3 = true;
        mgssim("juststss", errmes);
        if (r.dohomocheck) mgthsim(mgun1().slnun, mglg1().slnop, errmes);
      }
    }
    // State of a single pass: cleared here so that each pass starts without the marks of the one
    // before.
    r.inivok = false;
    r.nwnz = false;
    mgsin1().lhsing = false;
    // Pass number 0 is the preliminary one. The servant tests below and the opening message rely
    // on this flag, so it is set before them.
    dxinc1().prelim = r.kstep == 0;
    ++r.kstepa;
    mgrun1().kstepa = r.kstepa;
    std::fill(m.csrangecheckedthisstep.begin(), m.csrangecheckedthisstep.end(), 'n');

    bool skip_to_end = false;
    if (sl.isslave) {
      if (!dxinc1().prelim) {
        // True only in subinterval 1, as begin_subinterval turns away the other foreign ones. The
        // preliminary pass has been done by then.
        if (r.ksint != sl.thisslaveksint) {
          hv_to_out('t', 0, "Is a servant, only doing subinterval number ", std::to_string(sl.thisslaveksint),
                    ".\\\\n So are skipping rest of subinterval number ", std::to_string(r.ksint), ".");
          return LoopExit::next_subinterval;
        }
        if (r.kmstsl < sl.thisslavekmstsl) return LoopExit::next_calculation;
        // Cannot be reached in order, because end_calculation ends the run as soon as the
        // servant's own calculation is done.
        if (r.kmstsl > sl.thisslavekmstsl) stop(errmes, "E-Should not get here with servant program", prog_err_id);
      }
      if (mgdebg().on(142)) {
        hv_to_out('t', 0, "Is servant doing KMSTSL=", std::to_string(sl.thisslavekmstsl), ". C/R to continue");
        std::string line(80, ' ');
        hvincs(line, errmes);
        bool muststop = false;
        mgslst(muststop, errmes);
        if (muststop) {
          // mg_run_end reads this mark and leaves out the CPU line and the closing summaries.
          r.told_to_stop = true;
          return LoopExit::end_run;
        }
      }
    }
    if (sl.ismaster) {
      // The servants start at the first numbered pass of each subinterval.
      if (r.kstep == 1 && r.kmstsl == 1) {
        const ServantJob job{r.ksint, r.ksinta, r.sidone, r.silen, r.sitot, r.dovodurarpass1};
        if (run_loops_hooks().launch) {
          run_loops_hooks().launch(job);
        } else {
          launch_servants(job, errmes);
        }
      }
      if (mgdebg().on(142)) {
        hv_to_out('t', 0, "Is master. C/R to continue");
        std::string line(80, ' ');
        hvincs(line, errmes);
      }
      MasterStopOutputs out;
      if (run_loops_hooks().master_watch) {
        run_loops_hooks().master_watch(out);
      } else {
        mgmsse(r.nmstsl, mp.ondf.autacc, out, errmes);
        // mgmsse is asked at every pass; mgmwsf is called only when the master must stop or has
        // come to the last calculation, where the servants' solutions are needed.
        if (out.mastermuststop || r.kmstsl == r.nmstps)
          mgmwsf(r.nmstsl, mp.ondf.autacc, r.repmastservelapsed, out, errmes);
      }
      if (out.mastermuststop) {
        const std::string_view target = tf_trim(out.masterjumpsto);
        // The target comes back as text, and one value is known here: it leaves out the work of
        // this pass and goes straight to the test for the end of the pass. Any other value stops
        // the run.
        if (target == "8260") {
          skip_to_end = true;
        } else {
          stop(errmes, "E-Unexpected MasterJumpsTo:" + std::string(out.masterjumpsto), prog_err_id);
        }
      }
      if (!skip_to_end) {
        if (r.kmstsl == r.nmstps) {
          // In the last calculation the master fetches the solutions that servants made, before
          // the pass that uses them. Those it made itself are passed over.
          for (std::int32_t k = 1; k <= r.nmstsl && k <= 3; ++k) {
            if (!sl.dokmstslbyslave[static_cast<std::size_t>(k - 1)]) continue;
            if (run_loops_hooks().engine) {
              run_loops_hooks().engine("MGRSLO");
            } else {
              mgrslo(k, r.ksint, dxcomp().numcp, dxinc5().mbncol, errmes);
            }
          }
        } else if (r.kmstsl >= 1 && r.kmstsl <= 3 && sl.dokmstslbyslave[static_cast<std::size_t>(r.kmstsl - 1)] &&
                   !(r.kmstsl == 1 && r.kstepa <= 1)) {
          // A calculation given to a servant is left at once, except that the master makes the
          // preliminary pass and pass 1 of the first calculation itself: at kmstsl 1 and kstepa 1
          // it goes on, at kstepa 2 it leaves.
          return LoopExit::next_calculation;
        }
      }
    }
    if (!skip_to_end) {
      // Must follow the servant and master tests, which can leave the loop, and come just before
      // the pass that depends on the record.
      fill_step_shock_settings();
      const PassEnd e = run_loops_hooks().one_pass ? run_loops_hooks().one_pass() : mg_one_pass(errmes);
      if (e == PassEnd::run) return LoopExit::end_run;
      if (e == PassEnd::calculation) return LoopExit::calculation_done;
    }
    // End of the pass.
    if (r.cprep_on) {
      // The total is not known in advance here, so it is kept at least one above the pass just
      // made: after kstep 6 with npassa 6 it becomes 7.
      r.npassa = std::max(r.kstep + 1, r.npassa);
      if (r.cp_done < 1.0) continue;
    } else if (r.kstep < r.npass) {
      continue;
    }
    // Reached only when the calculation would otherwise be complete. Debug switch 161 then adds
    // one more pass; udcpas is set before going round again, so the second arrival here falls
    // through and the loop ends.
    if (mgdebg().on(161) && !r.isextp && !r.udcpas && !(run_settings().cpdoap && !run_settings().cpskac)) {
      hv_to_out('t', 0, "\\\\n [Doing extra pass to get updated coefficient values\\\\n   from this solution.]");
      prepare_passes(errmes);
      r.udcpas = true;
      continue;
    }
    return LoopExit::calculation_done;
  }
}

// The end of a calculation. True when the run ends (a servant's own
// calculation).
bool end_calculation(std::string& errmes) {
  RunLoops& r = run_loops();
  MslaveState& sl = mslave();
  MainProgram& mp = main_program();
  const auto& engine = run_loops_hooks().engine;
  // Not for the extrapolation, which makes no solution of its own by steps, nor for a vodurarjob
  // run.
  if (r.pgdsim && !r.isextp && !psimmod1().vodurarjob) {
    if (engine) {
      engine("MGCSHS");
    } else {
      mgcshs("endmstsl", work_units().swkun, r.kmstsl, r.ksint, false, r.sidone, r.silen, errmes);
    }
  }
  if (!sl.isslave && !r.isextp && r.repmastservelapsed) {
    std::string text(80, ' ');
    tf_assign(text, sl.ismaster ? "Elapsed time for master to do after-first-LU-decomp part"
                                : "Elapsed time to do after-first-LU-decomp part");
    hvrelaps(text, " of this " + std::to_string(r.npass) + "-pass calculation is:", "", "", r.el_master.year,
             r.el_master.day, r.el_master.seconds, errmes);
  }
  float now = 0.0f;
  hvcpu(now, errmes);
  if (!r.isextp && mp.opt.rcpu) {
    // The steps are read from the settings rather than from npass, which Gragg's method and the
    // extra passes can make larger.
    const std::string steps = std::to_string(mp.ondf.mstsl[static_cast<std::size_t>(std::clamp(r.kmstsl, 1, 3) - 1)]);
    hv_to_out('t', 0, "[CPU for all of this ", steps, "-step calculation is ", cpu_text(now - r.cpu_calc),
              " seconds.]");
    hvrelaps("Elapsed time for all this " + steps + "-step calculation is:", "", "", "", r.el_calc.year,
             r.el_calc.day, r.el_calc.seconds, errmes);
  }
  if (sl.isslave && r.kmstsl == sl.thisslavekmstsl) {
    if (engine) {
      engine("MGWSLO");
    } else {
      mgwslo(dxcomp().numcp, dxinc5().mbncol, errmes);
    }
    // Marks the whole simulation as done before the loops are left, as a servant makes no other
    // calculation.
    r.sidone = r.sitot = 1.0;
    return true;
  }
  return false;
}

}  // namespace

// The settings must be read into the loop record before the loops start. mg_run_end does not
// return, so neither does this function.
void mg_run_loops(std::string& errmes) {
  before_loops(errmes);
  settle_loop_counts(errmes);
  run_the_loops(errmes);
  mg_run_end(errmes);
}

namespace {

// How the calculations of a subinterval ended.
enum class SubintervalExit { done, next_subinterval, end_run };

// The start of a subinterval begun (again): nothing found wrong in it yet,
// no accurate figures counted, the warnings so far belong to earlier
// subintervals.
void start_subinterval() {
  RunLoops& r = run_loops();
  r.contsi = true;
  // The running count of warnings at the start; keep_subinterval_warnings adds only what has come
  // since.
  r.nwens_sint = wkwens().nwens;
  clear_subinterval_figures();
}

// The warnings raised since the subinterval began are of one that is kept.
void keep_subinterval_warnings() {
  RunLoops& r = run_loops();
  Wkwens& w = wkwens();
  // With 4 warnings at the start and 7 now, 3 are added. The mark then moves up to 7, so a second
  // call adds nothing. For a rejected subinterval this is not called, and its warnings stay out of
  // the total.
  w.nwensalloksubint += w.nwens - r.nwens_sint;
  r.nwens_sint = w.nwens;
}

SubintervalExit calculation_loop(bool& extrapolated, std::string& errmes) {
  RunLoops& r = run_loops();
  extrapolated = false;
  // Fixed before the loop, since nmstps can change inside it. Places beyond a lowered nmstps are
  // passed over when the matrix was found singular.
  const std::int32_t last = r.nmstps;
  for (r.kmstsl = 1; r.kmstsl <= last; ++r.kmstsl) {
    mgrun1().kmstsl = r.kmstsl;
    if (r.kmstsl > r.nmstps && r.orsng) continue;
    hvcpu(r.cpu_calc, errmes);
    take_elapsed(r.el_calc, errmes);
    // Needs kmstsl, and also settles isextp and nstep, which the lines below use.
    r.npass = passes_of_calculation();
    if (psimmod1().vodurarjob) r.isextp = false;
    r.npassa = r.npass;
    r.kstep = r.kstepa = first_pass_counter();
    // The first step is an equal share: nstep 4 gives 0.25. cp_total starts with that share only
    // when a preliminary pass is still to come in the very first calculation.
    if (r.cprep_on && r.nstep > 0) {
      r.cp_slen = 1.0 / r.nstep;
      if (r.ksinta == 1 && r.kmstsl == 1 && r.kstep == -1 && r.cp_total == 0.0) r.cp_total = 1.0 / r.nstep;
      r.cp_slenprev = 1.0 / r.nstep;
    }
    const LoopExit e = pass_loop(errmes);
    if (e == LoopExit::end_run) return SubintervalExit::end_run;
    if (e == LoopExit::next_subinterval) return SubintervalExit::next_subinterval;
    // Goes on without end_calculation, as the calculation was made elsewhere or is not this
    // program's to make.
    if (e == LoopExit::next_calculation) continue;
    if (end_calculation(errmes)) return SubintervalExit::end_run;
    if (r.isextp) extrapolated = true;
  }
  return SubintervalExit::done;
}

// The end of a subinterval whose calculations are done. True when another
// subinterval follows: with automatic accuracy, the same one again when it
// was not accepted, or the next while the accuracy routines leave part of
// the simulation to do; without it, the next while `ksint` < `nsint`. Only
// a simulation goes on; any other run makes one subinterval.
bool end_subinterval(bool extrapolated, std::string& errmes) {
  RunLoops& r = run_loops();
  const MgondfArgs& a = main_program().ondf;
  // These runs make no further subinterval, but their warnings still count.
  if (!simulates(r) || psimmod1().vodurarjob || mslave().isslave) {
    keep_subinterval_warnings();
    return false;
  }
  if (a.autacc && !r.contsi) {
    // Redone: what it counted does not make the solution.
    drop_subinterval_figures();
    // run_the_loops raises ksint again, so the same number is begun once more: 3 becomes 2 and
    // then 3. Figures are dropped first, and the warnings are not kept.
    --r.ksint;
    return true;
  }
  keep_subinterval_warnings();
  // Works for both kinds of run, since with automatic accuracy begin_subinterval holds nsint one
  // ahead until the total reaches 1.
  const bool last = r.ksint >= r.nsint;
  if (extrapolated) {
    // The faces of the subinterval's accuracy summary, and at the last
    // those of the whole simulation's; the data face only when updated
    // data are summarised.
    const AccuracyFigures& f = accuracy_figures();
    const char* kase = setup_state().plan.doud ? "b" : "v";
    mgface("endint", kase, r.nmstsl, a.autacc, r.ksint, r.nsint, AccuracyFigures::mmfig, f.dnpfig_sint,
           f.vnpfig_sint, errmes);
    if (last)
      mgface("end", kase, r.nmstsl, a.autacc, r.ksint, r.nsint, AccuracyFigures::mmfig, f.dnpfig, f.vnpfig, errmes);
  }
  return !last;
}

}  // namespace

void run_the_loops(std::string& errmes) {
  RunLoops& r = run_loops();
  for (;;) {
    // Raised at the top so that each way round the loop, a skipped subinterval included, moves to
    // the next number; only a redo lowers it beforehand.
    ++r.ksint;
    mgrun1().ksint = r.ksint;
    if (!begin_subinterval(errmes)) continue;
    start_subinterval();
    bool extrapolated = false;
    const SubintervalExit e = calculation_loop(extrapolated, errmes);
    // The servant has made its preliminary pass in a subinterval that is not its own.
    // end_subinterval is passed by, because it would end the loop for a servant before its own
    // subinterval came.
    if (e == SubintervalExit::next_subinterval) {
      keep_subinterval_warnings();
      continue;
    }
    if (e == SubintervalExit::end_run) {
      keep_subinterval_warnings();
      return;
    }
    if (!end_subinterval(extrapolated, errmes)) return;
  }
}

}  // namespace hv
