// The simulation-results array and the accuracy-summary lines.
#include "model/result_stores.h"

#include <algorithm>
#include <new>

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {

// Holds two process-wide stores, each created on first use and shared by reference, and sizes them
// for their users. The results array may be allocated once: while it is held, another request ends
// as an allocation error.
Simres0& simres0() {
  static Simres0 s;
  return s;
}

Hvaccsum& hvaccsum() {
  static Hvaccsum h;
  return h;
}

void allsmr(std::int32_t n, std::string& errmes) {
  CallName cn("ALLSMR");
  Simres0& s = simres0();
  s.dsmres = n;
  if (s.held) {
    error_stop("ALLSMR", errmes, alloc_err_id, 5014);
    return;
  }
  try {
    s.simres.assign(static_cast<std::size_t>(std::max(n, 0)), 0.0f);
  } catch (const std::bad_alloc&) {
    error_stop("ALLSMR", errmes, alloc_err_id, 5014);
    return;
  }
  s.held = true;
}

void mgacsall(std::string_view sumtype, std::int32_t numstrings, std::string& errmes) {
  CallName cn("MGACSALL");
  Hvaccsum& h = hvaccsum();
  // An empty type becomes a blank and is refused like any other unknown letter.
  const char t = sumtype.empty() ? ' ' : sumtype[0];
  if (t != 'v' && t != 'd') {
    std::string msg = errmes;
    tf_set_message(msg, "E-Unexpected SumType");
    error_stop("MGACSALL", msg, prog_err_id);
    return;
  }
  std::vector<std::string>& lines = t == 'v' ? h.varaccsumstrings : h.dataaccsumstrings;
  try {
    // A negative count gives no lines. Earlier lines are replaced, and the type and the count in
    // use are cleared only once this has succeeded.
    lines.assign(static_cast<std::size_t>(std::max(numstrings, 0)), std::string(132, ' '));
  } catch (const std::bad_alloc&) {
    error_stop("MGACSALL", errmes, alloc_err_id, 5014);
    return;
  }
  (t == 'v' ? h.varaccsumtype : h.dataaccsumtype) = ' ';
  (t == 'v' ? h.numvarsumstrings : h.numdatasumstrings) = 0;
}

}  // namespace hv
