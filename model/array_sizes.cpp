// Number of values of a coefficient or variable.
#include "model/array_sizes.h"

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "model/mqmgcom1.h"

namespace hv {

namespace {
[[noreturn]] void size_stop(std::string& errmes, std::string_view text) {
  std::string msg = errmes;
  tf_set_message(msg, text);
  error_stop("MGCVSIZI8", msg, prog_err_id);
  std::abort();
}
}  // namespace

std::int64_t mgcvsizi8(std::string_view kind, std::int32_t number, std::string& errmes) {
  CallName cn("MGCVSIZI8");
  const Mqmgcom1& m = mqmgcom1();
  const std::vector<std::int32_t>* list = nullptr;
  std::int32_t nind = 0, start = 0;
  if (kind.substr(0, 2) == "cs") {
    if (number < 1 || number > m.numcs) size_stop(errmes, "E - csno out of range");
    nind = m.csnind[static_cast<std::size_t>(number - 1)];
    start = m.csstnp[static_cast<std::size_t>(number - 1)];
    list = &m.csstn;
  } else if (kind.substr(0, 2) == "vc") {
    if (number < 1 || number > m.numvc) size_stop(errmes, "E - vcno out of range");
    nind = m.vcnind[static_cast<std::size_t>(number - 1)];
    start = m.vcstnp[static_cast<std::size_t>(number - 1)];
    list = &m.vcstn;
  } else {
    size_stop(errmes, "E-bad csvctp (cs/vc)");
  }
  std::int64_t size = 1;
  for (std::int32_t k = 0; k < nind; ++k) {
    const std::int32_t set = (*list)[static_cast<std::size_t>(start - 1 + k)];
    const std::int32_t ssz = m.ssz[static_cast<std::size_t>(set - 1)];
    if (ssz < 0) size_stop(errmes, "E-Set size should not be negative");
    size *= ssz;
  }
  return size;
}

}  // namespace hv
