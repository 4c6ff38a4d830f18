// The run loops of the main program (`mg_run_loops`): subintervals, within
// each the multi-step calculations, within each calculation the passes.
// The record `RunLoops` holds the loop counters, the subinterval fractions
// and the flags that live across passes; the sequence of one pass
// (run/pass_sequence.h), the sizing after the preliminary pass
// (run/after_prelim.h) and the end of the run (run/run_end.h) read and
// write it.
//
// A pass is chosen in this order: a VoduRar pass; a servant's skip of a
// subinterval or calculation that is not its own and the master's skip of
// a calculation given to a servant; the master's check of its servants'
// stop files and its wait for them; the preliminary pass for sets and
// subsets (first pass of calculation 1 of the first subinterval begun);
// the extrapolation; the pass of a program that cannot simulate; a
// numbered pass of a multi-pass calculation.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "run/pass_sequence.h"
#include "run/servant_launch.h"
#include "run/servant_watch.h"

namespace hv {

// An elapsed-time start point.
struct ElapsedPoint {
  std::int32_t year = 0, day = 0, seconds = 0;
};
void take_elapsed(ElapsedPoint& p, std::string& errmes);

struct RunLoops {
  std::int32_t ksint = 0, nsint = 1, ksinta = 0;
  std::int32_t kmstsl = 0, nmstsl = 1, nmstps = 1;
  std::int32_t kstep = 0, kstepa = 0, npass = 1, npassa = 1, nstep = 0;
  bool pgdoeq = false, pgdsim = false, extrap = false;
  bool fstpas = false, udcpas = false, isextp = false;
  bool calc1 = false;
  double sidone = 0.0, silen = 1.0, sitot = 1.0;
  bool ewk_rewind = false;  // rewind the Equations work file in pass 1
  bool ovok = true;         // range flag: cleared by a failed range check
  bool inivok = false;      // initial values range-tested in this pass
  bool contsi = true;       // continue the subinterval
  bool later_pass = false;
  bool todo_decided = false;  // `mgrftd` has decided for the later passes
  bool repmastservelapsed = true;
  bool orsng = false;       // the left-hand-side matrix was structurally singular
  bool told_to_stop = false;  // a servant was told to stop
  bool newton_report = false;  // Newton errors are reported in this pass
  std::int32_t nsmvc = 0;       // condensed variables when the show flags were last set
  bool nwnz = false;            // the Newton nonzero-count flag of the pass
  // VoduRar passes wanted, and an automated homogeneity check to be done.
  bool dovodurarpass1 = false, dovodurarpass3 = false;
  bool dohomocheck = false;
  std::int32_t numucs = 0;  // coefficients that are not system-initiated
  // The four shock-action codes of the pass preparation and their counts.
  std::array<std::string, 4> lsactp{"1 ", "1 ", "1 ", "1 "};
  std::array<std::int32_t, 4> lsacno{};
  // CPU readings (seconds) and elapsed-time start points.
  float cpu_run = 0.0f, cpu_sint = 0.0f, cpu_calc = 0.0f, cpu_pass = 0.0f, cpu_rfw = 0.0f;
  ElapsedPoint el_run, el_sint, el_calc, el_pass, el_rfw, el_master;
  // The complementarity state-change counts of this and the previous step.
  std::int32_t cpstch = 0, cpstchprev = 0;
  // The approximate-run report of complementarities: on, the fractions of
  // the approximate run done and done by the end of the next step, and the
  // step lengths.
  bool cprep_on = false;
  double cp_done = 0.0, cp_total = 0.0, cp_slen = 0.0, cp_slenprev = 0.0;
  // Settings of the pass (`dxinc1`): the zero-coefficient rule, the
  // right-hand sides of formulas, the base coefficient values.
  bool kzc = false, fmrhsc = false, docbc = false;
  // Figures of the simulation reported at the end of the run: the largest
  // residual ratios, and that the accuracy of the program was too low.
  float maxresidrat1wholesim = 0.0f, maxresidrat2wholesim = 0.0f, maxresidrat3wholesim = 0.0f;
  float maxresidratwholesim = 0.0f;
  bool programaccuracytoolow = false;
  // The count of not-satisfied warnings (`nwens`) when the subinterval
  // began.
  std::int32_t nwens_sint = 0;
  // Newton settings of the pass.
  bool dostep = true;
  char newtan = 'u';
  std::int32_t newtca = 0;
};
RunLoops& run_loops();
// Test aid: the record as at the start of a run.
void reset_run_loops();

// The whole of the loops; ends the run (never returns).
[[noreturn]] void mg_run_loops(std::string& errmes);

// The loop counts of the run (subintervals, calculations per subinterval,
// extrapolation) from the settings of the set-up, and the three loops:
// returns when the run is to end. `mg_run_loops` runs both between the
// preparations of the run's tables and files and the end of the run.
// A run that simulates goes on from subinterval to subinterval (with
// automatic accuracy, one that was not accepted, `contsi` cleared, is
// begun again); after the extrapolation of each subinterval kept, the
// accuracy faces of the subinterval and, at the last, of the whole
// simulation are shown and held to their minimum. Any other run makes one
// subinterval, except a servant that skips one that is not its own.
void settle_loop_counts(std::string& errmes);
void run_the_loops(std::string& errmes);

// Test seam: with `one_pass` set, each pass that the loops choose calls it
// in place of the sequence of one pass.
// With `launch` set, a master hands it the job of its servants in place
// of starting them; with `engine` set, the calls of the simulation and of
// the servants' exchange at the end of a calculation ("MGCSHS", "MGWSLO",
// "MGRSLO") are handed to it by name; with `master_watch` set, a master's
// test of its servants' stop files and its wait for them are handed to it,
// which fills in what they would report.
struct RunLoopsHooks {
  std::function<PassEnd()> one_pass;
  std::function<void(const ServantJob&)> launch;
  std::function<void(std::string_view routine)> engine;
  std::function<void(MasterStopOutputs& out)> master_watch;
};
RunLoopsHooks& run_loops_hooks();

// The position of the pass, its Newton action and right-hand-side setting,
// the step lengths of the approximate complementarity run and the solution
// method, copied into `step_shock_settings` for the shocks of a step. Made
// at the head of every pass and again once the pass has settled them.
void fill_step_shock_settings();

// What decides between the passes of a calculation, as a harness sees it:
// the number of passes, the first pass counter and the message that opens
// a pass.
std::int32_t passes_of_calculation();
std::int32_t first_pass_counter();
void write_pass_message(std::string& errmes);

}  // namespace hv
