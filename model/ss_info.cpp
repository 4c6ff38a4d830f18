// Reference counting of the subset-information records.
#include "model/ss_info.h"

namespace hv {

void ss_info_type_retain(ss_info_type*& info_source, ss_info_type* info_target) {
  // Must precede the release: with a count of 1, releasing first would delete the very record
  // about to be retained.
  if (info_source == info_target) return;
  ss_info_type_release(info_source);
  if (info_target != nullptr) {
    info_target->ref_count += 1;
    info_source = info_target;
  }
}

void ss_info_type_release(ss_info_type*& info) {
  if (info == nullptr) return;
  ss_info_type* p = info;
  // A null target in `ss_info_type_retain` relies on this to leave its handle empty.
  info = nullptr;
  p->ref_count -= 1;
  if (p->ref_count > 0) return;
  delete p;
}

}  // namespace hv
