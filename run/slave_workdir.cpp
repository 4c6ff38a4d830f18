// A master's removal of a servant's work folder.
#include "run/slave_workdir.h"

#include <filesystem>
#include <system_error>

#include "core/callstack.h"
#include "core/textfield.h"
#include "run/mslave.h"
#include "sys/oscmd.h"

namespace hv {

void masterdeleteslaveworkfiles(std::int32_t k, std::string& errmes) {
  CallName cn("MASTERDELETESLAVEWORKFILES");
  if (k < 1 || k > 3) return;
  const std::string dir(tf_trim(mslave().slaveworkdir[static_cast<std::size_t>(k - 1)]));
  if (dir.empty()) return;
  hvdfld(dir, errmes);
  // The folder goes once empty; what happens is not looked at.
  std::error_code ec;
  std::filesystem::remove(dir, ec);
}

}  // namespace hv
