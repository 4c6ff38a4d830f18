// The Header Array flag of a registry unit.
#include "har/hvishafile.h"

#include "core/state.h"
#include "core/stop.h"

namespace hv {

namespace {

// First handed-out slot holding the unit number, or -1.
int allocated_slot(std::int32_t unitnumber) {
  const auto& v = hvbas1();
  for (int i = 0; i < mmaxun; ++i) {
    const auto s = static_cast<std::size_t>(i);
    if (v.unitalloc[s] && v.hvunitnumber[s] == unitnumber) return i;
  }
  return -1;
}

}  // namespace

void sethvishafile(std::int32_t unitnumber, bool ishafile, std::string& /*errmes*/) {
  const int s = allocated_slot(unitnumber);
  if (s < 0) {
    error_stop("SetHVIsHAFile", "E-Unit not allocated", prog_err_id);
    return;
  }
  hvbas1().hvishafile[static_cast<std::size_t>(s)] = ishafile;
}

void gethvishafile(std::int32_t unitnumber, bool& ishafile, std::string& /*errmes*/) {
  const int s = allocated_slot(unitnumber);
  if (s < 0) {
    error_stop("GetHVISHAFile", "E-Unit not allocated", prog_err_id);
    return;
  }
  ishafile = hvbas1().hvishafile[static_cast<std::size_t>(s)];
}

}  // namespace hv
