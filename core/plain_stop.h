// Plain stop: ends the process at once, around the end-of-run processing.
// Beside it, the run-time library's stop for an allocation that the memory
// cannot hold.
// Raised floating-point exception flags are noted on standard error first,
// then "STOP " and the text when there is one. The exit status is 4, so that
// a stop on misuse never reads as a successful run.
#pragma once

#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

namespace hv {

inline constexpr int kPlainStopStatus = 4;

// The note on the raised floating-point flags, or "" when none is raised.
std::string plain_stop_flag_note();

[[noreturn]] void plain_stop();
[[noreturn]] void plain_stop(std::string_view text);

// An allocation the memory cannot hold: "Allocation would exceed memory
// limit" on standard error, exit status 1, around the end-of-run processing.
inline constexpr int kAllocationLimitStatus = 1;
[[noreturn]] void allocation_limit_stop();

// Runs `make`; no memory for what it allocates ends the process through
// allocation_limit_stop.
template <class F>
decltype(auto) within_memory(F&& make) {
  try {
    return make();
  } catch (const std::bad_alloc&) {
    allocation_limit_stop();
  } catch (const std::length_error&) {
    allocation_limit_stop();
  }
}

}  // namespace hv
