// The sequence of one pass (`mg_one_pass`), after the run loops have
// chosen it: the preparations and the message that opens it, the settings
// of the pass (echo, random numbers, which file set is read and written,
// updated values, Newton and complementarity state), the do-flags of the
// statements, the statement pass `m00001` with the replay of the Command
// file's extra actions from the EXS file, the pass's files, its CPU
// report, the coefficient-value files and where the run goes next; after
// the preliminary pass the sizing of run/after_prelim.h.
#pragma once

#include <string>

namespace hv {

// Where the run goes after a pass: the end-of-pass decision of the run
// loops, the end of the calculation, or the end of the run.
enum class PassEnd { pass, calculation, run };

PassEnd mg_one_pass(std::string& errmes);

// Two settings of a pass on their own, as the pass makes them: the Newton
// errors cleared outside the preliminary pass and whether this pass
// reports them, with the Newton variable shown when they are reported or
// Newton's method is used; and, with complementarities, the variables
// shown (`smnd`) in pass 1 of calculation 1 of a later subinterval or of
// the accurate run.
void newton_errors_of_pass();
void complementarity_show_flags();

// The replay of the extra actions of the EXS file (also for a pass that
// reads its base values from an existing BCV file).
void replay_extra_actions(std::string& errmes);

}  // namespace hv
