// Plain stop: the floating-point flag note, "STOP <text>" on standard error,
// and the end of the process with status 4; the stop for an allocation the
// memory cannot hold.
#include "core/plain_stop.h"

#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(__x86_64__) || defined(__i386__)
#include <xmmintrin.h>
#endif

namespace hv {

namespace {
bool denormal_raised() {
#if defined(__x86_64__) || defined(__i386__)
  // Denormal-operand flag (bit 1) of the SSE unit's control and status
  // register and of the x87 unit's status word; the floating-point
  // environment holds the latter, which the standard flags leave out.
  std::fenv_t env;
  const bool x87 = std::fegetenv(&env) == 0 && (env.__status_word & 0x0002u) != 0;
  return (_mm_getcsr() & 0x0002u) != 0 || x87;
#else
  return false;
#endif
}
}  // namespace

std::string plain_stop_flag_note() {
  std::string names;
  if (std::fetestexcept(FE_INVALID)) names += " IEEE_INVALID_FLAG";
  if (std::fetestexcept(FE_DIVBYZERO)) names += " IEEE_DIVIDE_BY_ZERO";
  if (std::fetestexcept(FE_OVERFLOW)) names += " IEEE_OVERFLOW_FLAG";
  if (std::fetestexcept(FE_UNDERFLOW)) names += " IEEE_UNDERFLOW_FLAG";
  if (denormal_raised()) names += " IEEE_DENORMAL";
  if (names.empty()) return {};
  return "Note: The following floating-point exceptions are signalling:" + names;
}

namespace {
[[noreturn]] void stop_with(const std::string* text) {
  const std::string note = plain_stop_flag_note();
  std::fflush(stdout);
  if (!note.empty()) std::fprintf(stderr, "%s\n", note.c_str());
  if (text) {
    std::fputs("STOP ", stderr);
    std::fwrite(text->data(), 1, text->size(), stderr);
    std::fputc('\n', stderr);
  }
  std::fflush(stderr);
  // exit() flushes and closes every open stream of the file layer.
  std::exit(kPlainStopStatus);
}
}  // namespace

void plain_stop() { stop_with(nullptr); }

void allocation_limit_stop() {
  std::fflush(stdout);
  std::fputs("Allocation would exceed memory limit\n", stderr);
  std::fflush(stderr);
  std::exit(kAllocationLimitStatus);
}

void plain_stop(std::string_view text) {
  const std::string t(text);
  stop_with(&t);
}

}  // namespace hv
