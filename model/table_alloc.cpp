// Action letters of the model-table allocators.
#include "model/table_alloc.h"

namespace hv {

// Maps action strings to cases and stops on unknown ones; "dnc" is tested before the single
// letters, since its "d" alone would mean keeping the entries.
TableAction table_action(std::string_view action) {
  if (action.substr(0, 3) == "dnc") return TableAction::grow_discard;
  if (action.empty()) return TableAction::unexpected;
  if (action[0] == 'p') return TableAction::prepare;
  if (action[0] == 'd') return TableAction::grow_keep;
  return TableAction::unexpected;
}

void table_bad_action(std::string_view routine, const std::string& errmes) {
  // Works on a copy, leaving the caller's message unchanged.
  std::string msg = errmes;
  tf_set_message(msg, "E-Unexpected ACTION");
  error_stop(routine, msg, prog_err_id);
}

}  // namespace hv
