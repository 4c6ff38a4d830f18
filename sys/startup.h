// Program start-up (`hvstrt`): the run-control switches to their defaults,
// the start of the run's clocks, the temporary log, the general
// command-line keys and the options they select, and the start banner. The
// main program calls it once, first of all, after it has created the
// call-name stack and set its limit of extra command-line words.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// `prognv`: the identification line (70 characters); `menuatstart`: offer
// the basic options menu; `prname`: the program kind ("MGPROG" for a
// generated model program); `prveri`: the program version integer.
// `errmes` is blanked on entry. Every failure ends the run.
void hvstrt(std::string_view prognv, bool menuatstart, std::string_view prname, std::int32_t prveri,
            std::string& errmes);

// The English name of a month 1 to 12, blank-padded to 12 characters; 12
// blanks for any other number.
std::string inttomonthstr(std::int32_t month);

}  // namespace hv
