// One pass of a simulation of a model with equations (`mgsim_opt`): the
// linear system of the step (full matrix from the Equations file, right-hand
// sides from the shocks of the step, the matrix cut to the endogenous
// columns, optionally transposed and scaled), its LU decomposition (LU file,
// PWK file of a redone subinterval, or a fresh one), the solves of every
// right-hand-side column, the size of the solution change against the
// previous pass, and at the end of a first step the shocks of the next
// step. `output_sim_info` writes the start-of-pass lines.
//
// What the driver reads besides its arguments: the engine stores of
// `dxinc1` and `dxinc5`, the variable tables of `mqmgcom1`, the workspace
// of `mgmnz`, the units of `mgun1` and `work_units`, the LU-file flags of
// `mglg1`, the complementarity flags of `run_settings` with the step
// length of `step_shock_settings`, the debug switches of `mgdebg`, and the
// record below, which the caller keeps up to date.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "sim/shock_partition.h"

namespace hv {

struct MgsimHv {
  // Where the run stands: the step `kstep` of `nstep`, the subinterval
  // `ksint` of `nsint`, the calculation `kmstsl` of `nmstsl` with its
  // steps `mstsl`. The pass's own `kstepa`, `autacc`, `sidone` and `silen`
  // come from the arguments.
  StepPosition pos;
  bool usoebc = false;  // the run uses an existing Equations file
  // Options of the pass: CPU times, pivot reuse, iterative refinement,
  // residual warnings, the pivot threshold.
  bool rcpu = false, rupiv = true, itref = true, wrnens = true;
  float usu12 = 0.1f;
  // Automatic accuracy asked for the run; the previous step's length and
  // whether a complementarity state changed in it.
  bool autac0 = false;
  double cpslenpreviousstep = 0.0;
  bool cpstatechprevstep = false;
  // Cleared at the start of every attempt at a pass.
  bool nwalnz = false;
};
MgsimHv& mgsim_hv();
// Test aid: the record as at the start of a run.
void reset_mgsim_hv();

// One pass; the arguments in their order (`ssl`, `lhsnz1`, the two Command
// file names and `likeserv1`, `likeserv2` are not used).
void mgsim_opt(std::string_view caller, bool lhrhdn, bool& use48, bool& scaleq, bool rustp1, std::string_view ssl,
               std::span<const std::string> sbtdes, bool ludecomposetranspose, std::string_view newtan,
               std::int32_t kstepa, std::int32_t npassa, std::int32_t& newtcn, std::int32_t ksinta, bool autacc,
               double sidone, double silen, bool rhonew, std::int32_t strhnz, std::int32_t lhsnz1, float& prevas,
               std::string_view keepaddingrupivcmffile, std::string_view modifypivotinfocmffile, bool likeserv1,
               bool likeserv2, std::string& errmes);

// The start-of-pass lines.
void output_sim_info(std::int32_t kstepa, std::int32_t npassa, std::int32_t ksint, std::int32_t nsint,
                     std::int32_t eqnz);

}  // namespace hv
