// The Command-file root.
#include "sys/run_files.h"

#include "core/callstack.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {

namespace {
constexpr char kMgcmrt[] = "MGCMRT";
}

void mgcmrt2(std::string_view cmffilenametouse, bool& cmrtok, std::string& cmroot, std::int32_t& lcmroot,
             std::string& errmes) {
  CallName cn(kMgcmrt);
  const std::string_view name = tf_trim(cmffilenametouse);
  cmrtok = false;
  tf_assign(cmroot, "");
  lcmroot = 0;
  if (name.size() <= 4 || !eq_ic(name.substr(name.size() - 4), ".cmf")) return;
  const std::string_view root = name.substr(0, name.size() - 4);
  if (root.size() > cmroot.size()) {
    tf_set_message(errmes, "E-CMROOT not long enough");
    error_stop(kMgcmrt, errmes, prog_err_id);
    return;
  }
  cmrtok = true;
  tf_assign(cmroot, root);
  lcmroot = static_cast<std::int32_t>(root.size());
}

void mgcmrt(bool& cmrtok, std::string& cmroot, std::int32_t& lcmroot, std::string& errmes) {
  mgcmrt2(hvbas1().cmdfil, cmrtok, cmroot, lcmroot, errmes);
}

}  // namespace hv
