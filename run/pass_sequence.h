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

// The replay of the extra actions of the EXS file (also for a pass that
// reads its base values from an existing BCV file).
void replay_extra_actions(std::string& errmes);

}  // namespace hv
