// The stop of a routine that this build does not carry yet: it names the
// routine, reports an internal error under the routine's name and ends
// the run. Only runs that simulate reach such routines.
#pragma once

#include <string>

namespace hv {

[[noreturn]] void stand_in_stop(const char* name, std::string& errmes);

}  // namespace hv
