// Plain stop: ends the process at once, around the end-of-run processing.
// Raised floating-point exception flags are noted on standard error first,
// then "STOP " and the text when there is one. The exit status is 4, so that
// a stop on misuse never reads as a successful run.
#pragma once

#include <string>
#include <string_view>

namespace hv {

inline constexpr int kPlainStopStatus = 4;

// The note on the raised floating-point flags, or "" when none is raised.
std::string plain_stop_flag_note();

[[noreturn]] void plain_stop();
[[noreturn]] void plain_stop(std::string_view text);

}  // namespace hv
