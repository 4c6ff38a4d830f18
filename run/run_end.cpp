// The end of a run.
#include "run/run_end.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cmf/data_files.h"
#include "cmf/mgondf.h"
#include "cmf/result_units.h"
#include "cmf/run_settings.h"
#include "cmf/run_summary.h"
#include "core/format.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "help/manual_refs.h"
#include "model/engine_counts.h"
#include "model/engine_work_files.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/pass_state.h"
#include "model/warning_summaries.h"
#include "run/main_program.h"
#include "run/mslave.h"
#include "run/run_loops.h"
#include "run/setup_sequence.h"
#include "sim/accuracy_faces.h"
#include "sim/mgcshs.h"
#include "sim/mgmnz.h"
#include "sim/mgtmem.h"
#include "sim/sim_sizes.h"
#include "sim/wkwens.h"
#include "sys/clock.h"
#include "sys/platform.h"
#include "sys/run_files.h"
#include "sys/switch_getters.h"
#include "sys/switches.h"

namespace hv {

namespace {

// Brings a run to its close in a fixed order: the CPU total, the closing of files and the
// summaries, the checks that can stop the run, and last the normal stop. mg_run_end drives the
// sequence and close_and_summarise does the part that servants leave out. Both work from what the
// set-up and the run loops left in shared records such as run_loops and main_program, so the loops
// must have ended and the start times must have been taken. A check that stops the run does so
// through the local stop helper, and nothing after it is then done.
constexpr const char* kCaller = mgprog::kProgramKind;

[[noreturn]] void stop(std::string& errmes, std::string_view text, std::int32_t cls) {
  stop_as(kCaller, errmes, text, cls);
}

// The field is 12 wide with 2 decimals, and the blanks on both sides are cut so that the figure
// sits inside a sentence: 3.5 gives "3.50". If the formatting yields no value the text is empty.
std::string cpu_text(float seconds) {
  return std::string(tf_trim_left(tf_trim(fmt::format_real(seconds, "F12.2").value_or(""))));
}

// The larger of two reals; a NaN gives way to the other.
float larger(float a, float b) {
  // std::max alone would not do: its comparison with a NaN is false, so it would hand back its
  // first argument, NaN or not. With these tests larger(NaN, 0.5) and larger(0.5, NaN) both give
  // 0.5; only two NaNs give a NaN.
  if (std::isnan(a)) return b;
  if (std::isnan(b)) return a;
  return std::max(a, b);
}

// Step 2: a run that is not a servant and was not told to stop.
void close_and_summarise(std::string& errmes) {
  RunLoops& r = run_loops();
  MainProgram& mp = main_program();
  const MgondfArgs& a = mp.ondf;
  SimSizes& z = sim_sizes();
  Hvbas1Variables& bas = hvbas1();
  RunFileFacts facts;
  // These facts describe the last pass and calculation made, as the loops left them; they go to
  // mgcdfe together with the four work units.
  facts.vodurarpass1 = psimmod1().vodurarpass1;
  facts.isextp = r.isextp;
  facts.cpdoap = run_settings().cpdoap;
  for (int k = 0; k < 4; ++k) facts.uxun[k] = work_units().uxun[static_cast<std::size_t>(k)];
  mgcdfe(mqmgcom1(), mgrun1(), setup_state().head.extif, facts, errmes);
  // The CPU figures are used only when the CPU times are known; the same flag guards the
  // reallocation times below.
  const bool known = bas.pgknowscputimes;
  if (known && bas.totalcpuforcompressionssu24a > 150.0f) {
    hv_to_out('t', 0, "\\\\n Total CPU time for compressions in SU24A was about ",
              cpu_text(bas.totalcpuforcompressionssu24a),
              " seconds.\\\\n  You might like to consider not allowing compressions\\\\n   (though larger values of MMNZ may "
              "then be needed).");
    manreftt("hvd5.5.2.1", "[See section 5.2.1 of HVD-5.]", errmes);
  }
  const Mgmnz& nz = mgmnz();
  if (r.pgdsim) {
    // Without use48 the third minimum takes the value of the second. This has to come before the
    // message and the report file, which both print minnz2.
    if (!mp.opt.use48) z.minnz2 = z.minnz1;
    hv_to_out('t', 0, "\\\\n (Minimum values for successful completion seem to be:\\\\n   MMNZ=", std::to_string(z.minnz),
              ", MMNZ1=", std::to_string(z.minnz1), ", MMNZ2=", std::to_string(z.minnz2), ".)");
    if (tf_trim(bas.compresssu24a) != "no")
      hv_to_out('t', 0, "  (But if you reset these parameters,\\\\n    ideally set them a few percent higher.)");
    if (nz.numnwalnz > 0) {
      hv_to_out('t', 0, "\\\\n %% ADVICE. During this run MMNZ,MMNZ1 were\\\\n      reallocated ",
                std::to_string(nz.numnwalnz), " times. This may have\\\\n    slowed down this run considerably.");
      const float re = bas.totalcpuforreallocatessu24;
      // The time is worth a line above 200 seconds; debug switch 178 lowers that limit to anything
      // above zero. At exactly 200 seconds without the switch nothing is written.
      if (known && (re > 200.0f || (mgdebg().on(178) && re > 0.0f)))
        hv_to_out('t', 0, "  These reallocations added about ", cpu_text(re),
                  " seconds to\\\\n   the total CPU time for this run.");
      hv_to_out('t', 0,
                "  We strongly suggest that you include an appropriate\\\\n    statement of the form \"start with mmnz = "
                "<value> ;\"\\\\n      in your Command file.");
      manreftt("hvd3.13.3", "[See section 13.3 of HVD-3.]", errmes);
      hv_to_out('t', 0, "  [Be guided by the minimum values shown just above.]");
    }
  }
  // A run that only saves its environment (svef) comes here too, without the advice above, which
  // is for simulations.
  if (r.pgdsim || mp.opt.svef) {
    // hvrpt answers through both arguments: whether there is a report file, and its unit. The unit
    // is used only when the flag comes back true.
    bool isrpt = false;
    std::int32_t rptun = 0;
    hvrpt(isrpt, rptun, errmes);
    if (isrpt) {
      hv_to_out('f', rptun, "MINNZ = ", std::to_string(z.minnz));
      hv_to_out('f', rptun, "MINNZ1 = ", std::to_string(z.minnz1));
      hv_to_out('f', rptun, "MINNZ2 = ", std::to_string(z.minnz2));
      hv_to_out('f', rptun, "NUMNWALNZ = ", std::to_string(nz.numnwalnz));
      hv_to_out('f', rptun, "MMNZUSE = ", std::to_string(z.mmnzbig));
      hv_to_out('f', rptun, "MMNZ1USE = ", std::to_string(z.mmnz1big));
      hv_to_out('f', rptun, "MMNZ2USE = ", std::to_string(z.mmnz2big));
      // The cast drops the fraction, so 12.9 seconds is reported as 12.
      if (known)
        hv_to_out('f', rptun, "TotalCPUForReallocatesSU24 = ",
                  std::to_string(static_cast<std::int64_t>(bas.totalcpuforreallocatessu24)));
    }
    MgtmemArgs t;
    t.autacc = a.autacc;
    t.nsint = r.nsint;
    t.pgdsim = r.pgdsim;
    t.svef = mp.opt.svef;
    t.mmnz = nz.mmnz;
    t.mmnz1 = nz.mmnz1;
    t.mmnz2 = nz.mmnz2;
    t.mmnzbig = z.mmnzbig;
    t.mmnz1big = z.mmnz1big;
    t.mmnz2big = z.mmnz2big;
    t.use48 = mp.opt.use48;
    mgtmem(t, errmes);
    hv_to_out('t', 0, " [The likely maximum memory used in this run has \\\\n   been reported earlier - search for \"most "
                      "memory\".]",
              "\\\\n");
  }
  // Needed only when the solution may be made of several subintervals. The order matters when the
  // work file is in use: mgarmv comes before mgwmve and mgwdmv after it, and both depend on the
  // same switch.
  if (a.autacc || r.nsint > 1) {
    if (engine_work_files().usemvwk) mgarmv(true, errmes);
    mgwmve(dxinc1().numbvc, dxinc1().bvcncp, dxinc5().tbcol, dxinc5().mvsint.all(), errmes);
    if (engine_work_files().usemvwk) mgwdmv(errmes);
  }
  mgerwa(errmes);
  if (r.programaccuracytoolow) mgface("veryend", "b", r.nmstsl, a.autacc, r.ksint, r.nsint, 0, {}, {}, errmes);
}

}  // namespace

void mg_run_end(std::string& errmes) {
  RunLoops& r = run_loops();
  MainProgram& mp = main_program();
  const MgondfArgs& a = mp.ondf;
  MslaveState& sl = mslave();
  // 1, 2: a servant that was told to stop goes straight to the check of
  // structural singularity.
  if (!(sl.isslave && r.told_to_stop)) {
    // The total is counted from cpu_run, the reading taken before the loops started.
    float now = 0.0f;
    hvcpu(now, errmes);
    if (mp.opt.rcpu) hv_to_out('t', 0, " [Total CPU is ", cpu_text(now - r.cpu_run), " seconds.]");
    if (!sl.isslave) close_and_summarise(errmes);
  }
  // 3.
  if (r.orsng) {
    hv_to_out('t', 0,
              "\\\\n %% LHS Matrix was structurally singular and have\\\\n   modified one or more equations in order to "
              "solve the model.");
    manreftt("hvd3.15.2", "[See section 15.2 of HVD-3.]", errmes);
    hv_to_out('t', 0,
              "  Check the LOG file to see the details.\\\\n  Keep this in mind when looking at the simulation\\\\n   "
              "results and updated data.\\\\n");
    // The run ends here as a user error, so the residuals, the mgcmf summary and the later checks
    // are not reached. The files were already dealt with above.
    stop(errmes, "E-LHS Structurally Singular", user_err_id);
  }
  // 4 to 6.
  if (r.pgdsim) {
    // The three ratios are reduced pairwise: with NaN, 0.5 and 0.2 the inner call gives 0.5 and
    // the outer one keeps 0.5. One ratio that is not a number therefore does not hide the other
    // two.
    r.maxresidratwholesim =
        larger(larger(r.maxresidrat1wholesim, r.maxresidrat2wholesim), r.maxresidrat3wholesim);
    const std::string v = std::string(tf_trim_left(tf_trim(fmt::format_real(r.maxresidratwholesim, "G15.6").value_or(""))));
    if (sl.isslave) {
      hv_to_out('t', 0, "\\\\n Maximum residual ratio from this servant is \\\\n", v, "\\\\n");
    } else {
      hv_to_out('t', 0, "\\\\n Maximum residual ratio across whole simulation is ", v, "\\\\n");
    }
  }
  // Set for a servant whether or not it simulates, and ahead of the summary and the final stop.
  if (sl.isslave) mglg1().kpsln = mglg1().kpslx = true;
  if (mgdebg().on(95)) {
    float mb = 0.0f;
    hvhmem("at the end", mb, errmes);
  }
  // 7.
  MgcmfArgs c;
  // The argument record mixes values as read from the Command file with values the loops may have
  // changed: nmstsl and nsint come from the loops, since automatic accuracy moves nsint as it
  // goes, while mstsl comes from the settings.
  c.usoebc = a.usoebc;
  c.pgdsim = r.pgdsim;
  c.pgdoud = setup_state().plan.pgdoud;
  c.iscmdf = mp.opt.iscmdf;
  c.method = a.method;
  c.rdtun = a.rdtun;
  c.rdtop = a.rdtop;
  c.dolev = mp.cmfargs.dolev;
  c.nsubto = dxinc5().nsubto;
  c.nsint = r.nsint;
  c.nmstsl = r.nmstsl;
  c.mstsl = a.mstsl;
  c.numcp = dxcomp().numcp;
  c.autacc = a.autacc;
  mgcmf(c, errmes);
  // 8, 9.
  if (r.pgdsim && mp.opt.wrnens) {
    // The message buffer starts blank, so a first letter E can only come from the call. Too many
    // warnings count as a user error, any other message as a program error.
    std::string ensmes(kErrmesLength, ' ');
    // The count of warnings from kept subintervals is passed only with automatic accuracy, where a
    // subinterval can be redone and its warnings left out; otherwise it is 0.
    wkrens(wkwens().nwens, a.autacc, a.autacc ? wkwens().nwensalloksubint : 0, ensmes);
    if (starts_with(ensmes, "E"))
      stop(errmes, tf_trim(ensmes), tf_trim(ensmes) == kWkrensTooMany ? user_err_id : prog_err_id);
  }
  const Shsolcheck& sc = shsolcheck();
  if (sc.shsolcheckfatalerror) {
    hv_to_out('t', 0, " ");
    // Blank lines of the stored message are skipped, so an unfilled entry prints nothing.
    for (const std::string& line : sc.shsolcheckmess)
      if (tf_len_trim(line) > 0) hv_to_out('t', 0, std::string(tf_trim(line)));
    hv_to_out('t', 0, " [Size of error is ",
              std::string(tf_trim_left(tf_trim(fmt::format_real(sc.shsolcheckerrorreal, "G15.6").value_or("")))), ".]");
    if (sc.numshsolfatalerrors > 1)
      hv_to_out('t', 0, "There were a total of ", std::to_string(sc.numshsolfatalerrors),
                " such errors during the run.The information above relates to the first of these.");
    hv_to_out('t', 0, "Sorry, the above probably indicates a bug in this program.");
    // Debug switch 30 lets the run go on to its normal end after the message; without it the run
    // stops here as a program error.
    if (mgdebg().on(30)) {
      hv_to_out('t', 0, " [Suppress the associated fatal error.]");
    } else {
      stop(errmes, "E-Shock/Solution check problem", prog_err_id);
    }
  }
  // 10, 11.
  if (sl.isslave && r.repmastservelapsed) {
    // This point was taken before the loops, so the time covers the servant's whole run.
    const ElapsedPoint& s = r.el_run;
    hvrelaps("Elapsed time for servant to do this", " " + std::to_string(r.npass) + "-pass calculation is:", "", "",
             s.year, s.day, s.seconds, errmes);
  }
  // The message is cleared first so that the final stop starts with none left from earlier calls.
  // hvstop is the last step, as this function is declared not to return.
  tf_set_message(errmes, "");
  hvstop(errmes);
}

}  // namespace hv
