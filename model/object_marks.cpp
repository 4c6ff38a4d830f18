// Marking the coefficients, set mappings or variables of a stretch of a
// token stream.
#include "model/object_marks.h"

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {

namespace {
constexpr char kMqtoix[] = "MQTOIX";
}

void mqtoix(const TokenStore& exp, std::int32_t start, std::int32_t end, std::string_view sptktp,
            std::string_view logval, std::span<std::string> logarr, std::string& errmes) {
  CallName cn(kMqtoix);
  const std::string kind = tf_fit(sptktp, 2);
  std::int32_t p = start;
  do {
    TokenRead tk;  // operator field of 6, text field of 24 characters
    mqnxpt(exp, p, end, tk, errmes);
    p = tk.nxtpos;
    if (tk.tktp != kind) continue;
    if (tk.tkint < 1 || static_cast<std::size_t>(tk.tkint) > logarr.size()) {
      std::string msg = errmes;
      tf_set_message(msg, "E-TKINT out of range");
      error_stop(kMqtoix, msg, prog_err_id);
      return;
    }
    tf_assign(logarr[static_cast<std::size_t>(tk.tkint - 1)], logval);
  } while (p <= end);
}

}  // namespace hv
