// Getters and setters of the run-control switches read at the end of a run.
#include "sys/switch_getters.h"

#include "core/callstack.h"
#include "core/errors.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "sys/switches.h"

namespace hv {
namespace {

// Only a leading "E" counts as pending; a blank errmes, or a message with another first letter,
// does not hold back a report.
bool error_pending(const std::string& errmes) { return starts_with(errmes, "E"); }

// Repair of a bad letter: the caller has already stored the valid letter;
// report unless an error is pending.
void repair_report(std::string_view routine, std::string& errmes, std::string_view message) {
  // Returning before errmes is written keeps the first error's text, and avoids starting a second
  // stop while the caller is still dealing with the first.
  if (error_pending(errmes)) return;
  tf_set_message(errmes, message);
  error_stop(routine, errmes, prog_err_id);
}

}  // namespace

void hvsrec(bool isrec, std::string& /*errmes*/) {
  static constexpr char kName[] = "HVSREC";
  CallName cn(kName);
  hvrun().pos(1) = isrec ? 'r' : 'n';
}

void hvrec(bool& isrec, std::string& errmes) {
  static constexpr char kName[] = "HVREC";
  CallName cn(kName);
  // A reference into the store, so the repair below changes the switch itself. A second call then
  // finds 'n' and reports nothing.
  char& c = hvrun().pos(1);
  if (c == 'r' || c == 'n') {
    isrec = c == 'r';
    return;
  }
  c = 'n';
  isrec = false;
  if (error_pending(errmes)) return;
  tf_set_message(errmes, "E-UNEXPECTED VALUE OF HVRCON(1:1)");
  // Unlike the repairs that go through repair_report, this one returns to the caller. errmes then
  // begins with "E", so later repairing getters given the same errmes stay silent until it is
  // cleared.
  peretm("HVREC", errmes);
}

// The empty case is tested first because reading apn[0] of an empty string_view is undefined.
void hvsapn(std::string_view apn) { hvrun().pos(2) = apn.empty() ? ' ' : apn[0]; }

void hvapn(std::string& apn) {
  // The caller's size is kept, so a 3-character field receives "T  " for the letter T. An empty
  // string grows to 1 character, which the write to apn[0] needs.
  const std::size_t len = apn.empty() ? 1 : apn.size();
  apn.assign(len, ' ');
  apn[0] = hvrun().pos(2);
}

void hvssil(bool issil, std::string& /*errmes*/) {
  static constexpr char kName[] = "HVSSIL";
  CallName cn(kName);
  hvrun().pos(8) = issil ? 's' : 'n';
}

void hvsil(bool& issil, std::string& errmes) {
  static constexpr char kName[] = "HVSIL";
  CallName cn(kName);
  char& c = hvrun().pos(8);
  if (c == 's' || c == 'n') {
    issil = c == 's';
    return;
  }
  c = 'n';
  issil = false;
  repair_report("HVSIL", errmes, "E-Unexpected Report info in HVRCON(8:8)");
}

// The letter is stored before it is checked, so a bad one is already in position 9 when the stop
// is made. Slot 1 changes for 'a' and 'u' only; with 'n' it keeps the unit of the previous state.
void hvssti(std::string_view state, std::int32_t unit, std::string& errmes) {
  static constexpr char kName[] = "HVSSTI";
  CallName cn(kName);
  RunControl& rc = hvrun();
  const char c = state.empty() ? ' ' : state[0];
  rc.pos(9) = c;
  if (c == 'a' || c == 'u') {
    rc.slot(1) = unit;
  } else if (c != 'n') {
    tf_set_message(errmes, "E-Unexpected ISSTI");
    error_stop("HVSSTI", errmes, prog_err_id);
  }
}

// The unit is handed over only for 'a' and 'u'. With 'n', or after a repair, the caller's variable
// keeps its old value, so test state before using unit.
void hvsti(char& state, std::int32_t& unit, std::string& errmes) {
  static constexpr char kName[] = "HVSTI";
  CallName cn(kName);
  RunControl& rc = hvrun();
  char& c = rc.pos(9);
  if (c == 'a' || c == 'u') {
    state = c;
    unit = rc.slot(1);
    return;
  }
  if (c == 'n') {
    state = 'n';
    return;
  }
  c = 'n';
  state = 'n';
  repair_report("HVSTI", errmes, "E-Unexpected STI info in HVRCON(9:9)");
}

void hvssif(bool issif, std::int32_t unit, std::string& /*errmes*/) {
  static constexpr char kName[] = "HVSSIF";
  CallName cn(kName);
  RunControl& rc = hvrun();
  if (issif) {
    rc.slot(2) = unit;
    rc.pos(11) = 'y';
  } else {
    // Switching off leaves slot 2 alone, and hvsif does not hand that old unit out while the
    // letter is 'n'.
    rc.pos(11) = 'n';
  }
}

void hvsif(bool& issif, std::int32_t& unit, std::string& errmes) {
  static constexpr char kName[] = "HVSIF";
  CallName cn(kName);
  RunControl& rc = hvrun();
  char& c = rc.pos(11);
  if (c == 'y') {
    issif = true;
    unit = rc.slot(2);
    return;
  }
  // Set before the letter is looked at further, so both the plain 'n' and the repaired letter give
  // false. unit stays untouched in both cases.
  issif = false;
  if (c == 'n') return;
  c = 'n';
  repair_report("HVSIF", errmes, "E-Unexpected SIF info in HVRCON(11:11)");
}

void hvsstp(bool isstop) {
  static constexpr char kName[] = "HVSSTP";
  CallName cn(kName);
  hvrun().pos(21) = isstop ? 'y' : 'n';
}

void hvistp(bool& isstop) {
  static constexpr char kName[] = "HVISTP";
  CallName cn(kName);
  // Any letter but 'y', including the '?' of a fresh reset, reads as not stopping. There is no
  // repair and no report, so asking this question cannot itself start a stop.
  isstop = hvrun().pos(21) == 'y';
}

bool hvistp() {
  bool isstop = false;
  hvistp(isstop);
  return isstop;
}

void hvsrpt(bool isrpt, std::int32_t unit, std::string& /*errmes*/) {
  static constexpr char kName[] = "HVSRPT";
  CallName cn(kName);
  RunControl& rc = hvrun();
  if (isrpt) {
    rc.slot(5) = unit;
    rc.pos(23) = 'y';
  } else {
    rc.pos(23) = 'n';
  }
}

void hvrpt(bool& isrpt, std::int32_t& rptun, std::string& errmes) {
  static constexpr char kName[] = "HVRPT";
  CallName cn(kName);
  RunControl& rc = hvrun();
  char& c = rc.pos(23);
  if (c == 'y') {
    isrpt = true;
    rptun = rc.slot(5);
    return;
  }
  if (c == 'n') {
    isrpt = false;
    return;
  }
  // The letter and the result are both put right before the report, so a caller with a pending
  // error gets false and carries on as if there were no report file.
  c = 'n';
  isrpt = false;
  repair_report("HVRPT", errmes, "E-Unexpected Report info in HVRCON(23:23)");
}

void hvswer(bool iswerr, std::string& /*errmes*/) {
  static constexpr char kName[] = "HVSWER";
  CallName cn(kName);
  hvrun().pos(25) = iswerr ? 'y' : 'n';
}

}  // namespace hv
