// The character work array of the model tables.
#include "model/work_arrays.h"

#include <new>

#include "core/callstack.h"
#include "core/stop.h"

namespace hv {

namespace hvcwk {

// Lends one shared array of blank lines to one borrower at a time. The `held` flag in this single
// state decides each call, so `hvacw` and `hvdcw` must alternate.
State& state() {
  static State s;
  return s;
}

}  // namespace hvcwk

void hvacw(std::int32_t n1, std::string& errmes) {
  CallName cn("HVACW");
  auto& s = hvcwk::state();
  s.dcwork = n1;
  if (s.held) {
    error_stop("HVACW ", errmes, alloc_err_id, 5014);
    return;
  }
  try {
    s.cwork.assign(n1 > 0 ? static_cast<std::size_t>(n1) : 0, std::string(hvcwk::kLineLength, ' '));
  } catch (const std::bad_alloc&) {
    s.cwork.clear();
    error_stop("HVACW ", errmes, alloc_err_id, 5014);
    return;
  }
  // Set last, so a failed allocation leaves the array empty and not held.
  s.held = true;
}

void hvdcw(std::string& errmes) {
  CallName cn("HVDCW");
  auto& s = hvcwk::state();
  if (!s.held) {
    error_stop("HVDCW ", errmes, dealloc_err_id, 1);
    return;
  }
  s.cwork.clear();
  s.cwork.shrink_to_fit();
  s.held = false;
}

}  // namespace hv
