// Unit registry: hvuni2 and its front end hvunit.
#include "sys/units.h"

#include <algorithm>

#include "core/callstack.h"
#include "core/format.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"

namespace hv {

namespace {

// Keeps a table of slots in the run-wide record, where slot i stands for unit 51 + i. A call to
// hvuni2 trims the action, deals first with those that need no existing unit, then looks up the
// slot of lunit and reads or changes its fields. hvunit filters out some actions and passes the
// rest on with a blank description. Errors go through error_stop with a user or program error
// class.
constexpr char kHvuni2[] = "HVUNI2";
constexpr char kHvunit[] = "HVUNIT";

bool is_one_of(std::string_view a, std::initializer_list<std::string_view> list) {
  return std::find(list.begin(), list.end(), a) != list.end();
}

}  // namespace

// Unit 51 gives slot 0 and unit 1074 gives slot 1023.
int registry_slot(std::int32_t unit) {
  return (unit >= kFirstRegistryUnit && unit <= kLastRegistryUnit) ? unit - kFirstRegistryUnit : -1;
}

void hvuni2(std::string_view action, std::int32_t& lunit, std::string& undesc, std::string& errmes) {
  CallName cn(kHvuni2);
  auto& v = hvbas1();
  // The numbers are refilled on each call, so the lookup below does not depend on an earlier
  // "begin".
  for (int i = 0; i < mmaxun; ++i) v.hvunitnumber[static_cast<std::size_t>(i)] = 51 + i;

  const std::string_view act = tf_trim(action);
  // Must come before the width branch, which accepts whatever starts with "w" and would try to
  // read "?" as a number.
  if (act == "w?") {
    hv_to_out('t', 0, " HVUNI2 called with invalid action = (w?)");
    error_stop("HVUNI2", "E - bad HVUNIT action (w?)", prog_err_id);
    return;
  }
  if (act == "begin") {
    v.unitalloc.fill(false);
    v.istempcopyopen.fill('?');
    return;
  }
  if (act == "new") {
    // The search starts at slot 0, so the lowest free unit is handed out and a returned number is
    // soon used again.
    for (std::size_t i = 0; i < static_cast<std::size_t>(mmaxun); ++i) {
      if (v.unitalloc[i]) continue;
      v.unitalloc[i] = true;
      v.unitwidth[i] = unitwide;
      v.undsc[i] = tf_fit(undesc, 6);
      v.istempcopyopen[i] = 'n';
      v.hvishafile[i] = false;
      lunit = v.hvunitnumber[i];
      return;
    }
    error_stop("HVUNI2", "E - No unit numbers left", user_err_id);
    return;
  }
  if (!is_one_of(act, {"end", "desc", "tempcopy", "nottempc", "tempc?"}) && !starts_with(act, "w")) {
    error_stop("HVUNI2", std::string("E - Unexpected Action - ") + std::string(action), user_err_id);
    return;
  }
  // Only the number is checked, not whether the unit is handed out, so ending a free unit passes.
  const auto* it = std::find(v.hvunitnumber.begin(), v.hvunitnumber.end(), lunit);
  if (it == v.hvunitnumber.end()) {
    error_stop("HVUNI2", "E - LUNIT does not exist", user_err_id);
    return;
  }
  const auto s = static_cast<std::size_t>(it - v.hvunitnumber.begin());

  // Width and description stay in the slot until "new" overwrites them.
  if (act == "end") {
    v.unitalloc[s] = false;
    v.istempcopyopen[s] = '?';
    v.hvishafile[s] = false;
  } else if (act == "width") {
    lunit = v.unitwidth[s];
  } else if (act[0] == 'w') {
    // "w612" stores 612; larger values are cut to unitnwide. The exact word "width" has to be
    // tested before this branch.
    std::int32_t width = 0;
    hvchti(act.substr(1), width, errmes);
    v.unitwidth[s] = std::min(width, unitnwide);
  } else if (act == "desc") {
    if (!undesc.empty()) tf_assign(undesc, v.undsc[s]);
  } else if (act == "tempcopy") {
    v.istempcopyopen[s] = 'y';
  } else if (act == "nottempc") {
    v.istempcopyopen[s] = 'n';
  } else {  // "tempc?"
    // Neither 'y' nor 'n' means the slot has been ended, or not handed out since "begin".
    const char mark = v.istempcopyopen[s];
    if (mark != 'y' && mark != 'n') {
      hv_to_out('t', 0, " ");
      hv_to_out('t', 0, "HVUNI2. ACTION=tempc?. UNIT=", fmt::format_int(lunit, "I6").value_or("******"),
                ". UNDESC=", tf_fit(v.undsc[s], 6));
      tf_set_message(errmes, std::string("E-Unexpected value \"") + mark + "\" in IsTempCopyOpen array");
      error_stop("HVUNI2", errmes, prog_err_id);
      return;
    }
    if (!undesc.empty()) tf_assign(undesc, std::string(1, mark));
  }
}

void hvunit(std::string_view action, std::int32_t& lunit, std::string& errmes) {
  CallName cn(kHvunit);
  const std::string_view act = tf_trim(action);
  // "desc" and "tempc?" answer through the description, which is only a local here, so their
  // result would be lost.
  if (is_one_of(act, {"desc", "tempcopy", "nottempc", "tempc?"})) {
    error_stop("HVUNIT", std::string("E-Unexpected ACTION:") + std::string(act), prog_err_id);
    return;
  }
  std::string desc(6, ' ');
  hvuni2(action, lunit, desc, errmes);
}

}  // namespace hv
