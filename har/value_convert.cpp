// The stop of a value that no 4-byte integer can hold.
#include "har/value_convert.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "core/stop.h"
#include "har/record_checks.h"

namespace hv::har {

void int4_conversion_stop(std::string_view caller, double v, bool in_copy) {
  std::string text;
  if (std::isnan(v)) {
    text = "NaN";
  } else if (std::isinf(v)) {
    text = v < 0 ? "-Infinity" : "Infinity";
  } else {
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);  // shortest exact form
    text.assign(buf, r.ptr);
  }
  std::string msg = "E-Value " + text + " cannot be held as a 4-byte integer";
  if (!in_copy) {
    const str& h = rw_error_state().headname;
    msg += " (header " + std::string(h.is_set() ? h.view() : std::string_view("\"\"")) + ")";
  }
  error_stop(caller, msg, user_err_id);
  std::abort();
}

}  // namespace hv::har
