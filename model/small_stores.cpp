// Allocators of the in-memory Command file.
#include "model/small_stores.h"

#include <new>

#include "cmf/hvcm.h"
#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {

namespace {
constexpr char kHvalcmfl[] = "HVALCMFL";
constexpr char kHvalcm[] = "HVALCM";
constexpr std::int32_t kAllocStatus = 5014;
constexpr std::int32_t kDeallocStatus = 1;

// A count below 1 becomes 0 here, since a negative number cast to the unsigned size would turn
// into a huge request.
std::size_t entries(std::int32_t n) { return n < 1 ? 0 : static_cast<std::size_t>(n); }
}  // namespace

void hvalcmfl(std::int32_t nlines, std::string& errmes) {
  CallName cn(kHvalcmfl);
  Hvcm& cm = hvcm();
  // No held test comes first, so unlike `hvalcm` this routine can be called again at any time; the
  // old lines are lost.
  cm.cmflinebuf = {};
  cm.cmflineend = {};
  cm.cmflines_held = false;
  cm.dimcmflines = nlines;
  try {
    cm.cmflineend.assign(entries(nlines), 0);
  } catch (const std::bad_alloc&) {
    error_stop(kHvalcmfl, errmes, alloc_err_id, kAllocStatus);
    return;
  }
  cm.cmflines_held = true;
}

void hvalcm(std::string_view action, std::int32_t n1, std::int32_t n2, std::string& errmes) {
  CallName cn(kHvalcm);
  Hvcm& cm = hvcm();
  const std::string_view act = tf_trim(action);
  if (act != "p" && act != "d") {
    std::string msg = errmes;
    tf_set_message(msg, "E-Unexpected ACTION");
    error_stop(kHvalcm, msg, prog_err_id);
    return;
  }
  // "d" only adds the release and then shares the path of "p". It clears `store_held`, so the held
  // test further down can stop only a "p".
  if (act == "d") {
    if (!cm.store_held) {
      error_stop(kHvalcm, errmes, dealloc_err_id, kDeallocStatus);
      return;
    }
    cm.cmst = {};
    cm.cmen = {};
    cm.cmch = {};
    cm.store_held = false;
  }
  // The limits take the raw arguments, even below 1, and are set before the held test: a second
  // "p" has already replaced them and emptied the count when it stops.
  cm.mmcm = n1;
  cm.mmcmch = n2;
  cm.ncm = 0;
  cm.store_changed();
  if (cm.store_held) {
    error_stop(kHvalcm, errmes, alloc_err_id, kAllocStatus);
    return;
  }
  try {
    cm.cmst.assign(entries(n1), 0);
    cm.cmen.assign(entries(n1), 0);
    cm.cmch.assign(entries(n2), ' ');
  } catch (const std::bad_alloc&) {
    error_stop(kHvalcm, errmes, alloc_err_id, kAllocStatus);
    return;
  }
  cm.store_held = true;
}

}  // namespace hv
