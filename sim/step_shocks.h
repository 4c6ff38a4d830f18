// The shocks of one step of a simulation (`mgprs`): every column of the
// condensed system classed endogenous "n", exogenous "x" or shocked "s",
// for the whole simulation and per subtotal (`shenv`); the shocks of the
// step read from the shock work file and cut to the step's share
// (`xshock`, and `xshoc2`, `xshoc3` for the first steps of the other
// multi-step calculations); the map of the endogenous columns (`lhsmap`);
// the running sums of the pass cleared and, at the start, which model
// variables are solved for (`smnd`). The right-hand sides themselves are
// made later, from the full matrix, by `mgsim1`.
#pragma once

#include <cstdint>
#include <string>

#include "sim/shock_partition.h"

namespace hv {

// `swkun` the shock work file, `sbtun` the subtotal work file; `newtan`
// the Newton action of the pass; with neither `fmrhsc` nor `strhs` only
// `shenv` is made.
void mgprs(std::int32_t totrow, std::int32_t totcol, std::int32_t swkun, std::int32_t sbtun,
           const StepPosition& pos, char newtan, bool fmrhsc, bool strhs, std::string& errmes);

// The run's form: the sizes of the condensed system (`condensed_totals`),
// the shock and subtotal work units (`work_units`), and the step position,
// Newton action and right-hand-side setting of the pass that the run loops
// keep in `step_shock_settings`.
void mgprs(std::string& errmes);

// `smnd` of the model variables: "y" for a condensed variable with an
// endogenous or a shocked component, "n" for every other. Returns the
// number of condensed variables.
std::int32_t mark_solved_variables();

}  // namespace hv
