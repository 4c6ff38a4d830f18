// The set-expression evaluator and the rendering of stored expressions.
#include "model/setexp_eval.h"

#include "core/stop.h"

namespace hv {

namespace setexp_eval {
State& state() {
  static State s;
  return s;
}
}  // namespace setexp_eval

void mgstexp(std::string_view, std::int32_t, std::int32_t, bool, bool, std::int32_t, const MqStatementContext&,
             bool& doneok, std::string&, std::int32_t&, std::int32_t&, std::string&) {
  doneok = false;
  error_stop("MGSTEXP", "E-MGSTEXP not available", prog_err_id);
}

void mgstexp1(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::span<const std::string>,
              bool& isset, std::string&, std::string&) {
  isset = false;
  error_stop("MGSTEXP1", "E-MGSTEXP1 not available", prog_err_id);
}

}  // namespace hv
