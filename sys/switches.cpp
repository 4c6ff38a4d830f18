// Run-control switch stores and the getters and setters of the log mode,
// prompts, Command-file input, binary files of other compilers, header-array
// echo, program name and program version.
#include "sys/switches.h"

#include "core/callstack.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "sys/interruption.h"

namespace hv {
namespace {

bool error_pending(const std::string& errmes) { return starts_with(errmes, "E"); }

// The stop of a getter or setter: the message into errmes, then the stop.
void stop_with(const char* routine, std::string& errmes, std::string_view message, std::int32_t error_class) {
  // errmes is filled first because error_stop is given it as the text of the stop.
  tf_set_message(errmes, message);
  error_stop(routine, errmes, error_class);
}

// The repair of a bad letter: n into the position, then the report unless
// an error is already pending.
void repair(int position, const char* routine, std::string& errmes, std::string_view message) {
  // The repair comes before the pending-error test, so the position becomes valid even when the
  // report is held back, and the next read finds 'n'.
  hvrun().pos(position) = 'n';
  if (error_pending(errmes)) return;
  stop_with(routine, errmes, message, prog_err_id);
}

}  // namespace

// The store is built on the first call, whether or not start-up has run, and its constructor sets
// the log mode to 'n'. Everyone gets a reference to this one object, so a change made through it
// is seen by all later getters.
RunControl& hvrun() {
  static RunControl rc;
  return rc;
}

void hvlog(char& logch, std::int32_t& logun, std::string& errmes) {
  RunControl& rc = hvrun();
  const char c = rc.pos(19);
  if (c == 'b' || c == 'l') {
    logch = c;
    logun = rc.slot(3);
    return;
  }
  if (c == 'n') {
    // logun is left as the caller had it, here and after a repair, so it means something only when
    // logch comes back as 'b' or 'l'.
    logch = 'n';
    return;
  }
  // Repair, then report unless the caller is already handling an error.
  rc.pos(19) = 'n';
  logch = 'n';
  if (starts_with(errmes, "E")) return;
  tf_set_message(errmes, "E-Unexpected LOG info in HVRCON(19:19)");
  error_stop("HVLOG", errmes, prog_err_id);
}

void hvslog(bool on, std::int32_t logun, char mode, std::string& errmes) {
  static constexpr char kName[] = "HVSLOG";
  CallName cn(kName);
  RunControl& rc = hvrun();
  // When switching off, logun and mode are ignored, so even an invalid mode such as 'x' is
  // accepted and slot 3 keeps the last unit.
  if (!on) {
    rc.pos(19) = 'n';
    interruption_files_changed();
    return;
  }
  // The unit is stored before the mode is checked; position 19 changes only once the mode has
  // proved valid.
  rc.slot(3) = logun;
  if (mode != 'l' && mode != 'b') {
    tf_set_message(errmes, "E-Unexpected OUTCH");
    error_stop("HVSLOG", errmes, prog_err_id);
    return;
  }
  rc.pos(19) = mode;
  // Called after the store has changed, on switching on as well as off, so that anything reading
  // the log switches from there finds the new setting. Keep this order when adding a path.
  interruption_files_changed();
}

void hvsfpr(bool full, std::string& /*errmes*/) {
  static constexpr char kName[] = "HVSFPR";
  CallName cn(kName);
  hvrun().pos(5) = full ? 'f' : 'b';
}

void hvfprt(bool& full, std::string& errmes) {
  static constexpr char kName[] = "HVFPRT";
  CallName cn(kName);
  const char c = hvrun().pos(5);
  if (c == 'f' || c == 'b') {
    full = c == 'f';
    return;
  }
  // The bad letter is left in place and full is not written. The stop is of the user-error class,
  // while the other getters here use the internal-error class, and so gives a different exit
  // status.
  stop_with(kName, errmes, "E-UNEXPECTED VALUE OF HVRCON(5:5)", user_err_id);
}

void hvscmf(bool iscmf, std::string& /*errmes*/) {
  static constexpr char kName[] = "HVSCMF";
  CallName cn(kName);
  hvrun().pos(7) = iscmf ? 'y' : 'n';
}

void hvcmdf(bool& iscmf, std::string& errmes) {
  static constexpr char kName[] = "HVCMDF";
  CallName cn(kName);
  const char c = hvrun().pos(7);
  if (c == 'y' || c == 'n') {
    iscmf = c == 'y';
    return;
  }
  stop_with(kName, errmes, "E-UNEXPECTED VALUE OF HVRCON(7:7)", prog_err_id);
}

void hvstlf(bool testlf, std::string& /*errmes*/) {
  static constexpr char kName[] = "HVSTLF";
  CallName cn(kName);
  hvrun().pos(10) = testlf ? 'y' : 'n';
}

void hvtlf(bool& testlf, std::string& errmes) {
  static constexpr char kName[] = "HVTLF";
  CallName cn(kName);
  const char c = hvrun().pos(10);
  if (c == 'y' || c == 'n') {
    testlf = c == 'y';
    return;
  }
  testlf = false;
  repair(10, kName, errmes, "E-Unexpected Report info in HVRCON(10:10)");
}

void hvsclf(bool convert, bool echo, std::string& /*errmes*/) {
  static constexpr char kName[] = "HVSCLF";
  CallName cn(kName);
  // One letter holds both flags: conversion with echo is 'Y', without echo 'y'. An echo request
  // without conversion is lost, so (false, true) stores 'n' and reads back as false, false.
  hvrun().pos(12) = !convert ? 'n' : (echo ? 'Y' : 'y');
}

void hvclf(bool& convert, bool& echo, std::string& errmes) {
  static constexpr char kName[] = "HVCLF";
  CallName cn(kName);
  echo = false;
  const char c = hvrun().pos(12);
  if (c == 'y' || c == 'Y') {
    convert = true;
    echo = c == 'Y';
    return;
  }
  // Set before the test for 'n', so a bad letter also gives no conversion; echo is already false
  // by then.
  convert = false;
  if (c == 'n') return;
  repair(12, kName, errmes, "E-Unexpected Report info in HVRCON(12:12)");
}

void hvseha(std::string_view eha, std::string& errmes) {
  static constexpr char kName[] = "HVSEHA";
  CallName cn(kName);
  // The raw size counts, trailing blanks included: "local " has 6 characters and is refused here,
  // although the padded comparison below would accept it.
  if (eha.size() > 5) {
    stop_with(kName, errmes, "E-LEN(EHA) problem", prog_err_id);
    return;
  }
  char c = ' ';
  // Trailing blanks do not matter but case does: "on   " is taken and "ON" falls through to the
  // stop. The store is written only after a match, so a refused text leaves position 13 unchanged.
  if (tf_equal(eha, "on")) {
    c = 'y';
  } else if (tf_equal(eha, "off")) {
    c = 'n';
  } else if (tf_equal(eha, "local")) {
    c = 'l';
  } else {
    stop_with(kName, errmes, "E-Unexpected EHA", prog_err_id);
    return;
  }
  hvrun().pos(13) = c;
}

void hveha(std::string& eha, std::string& errmes) {
  static constexpr char kName[] = "HVEHA";
  CallName cn(kName);
  // The size must be exactly 5 because the answers are assigned as 5-character texts; a field of
  // another size would silently change length.
  if (eha.size() != 5) {
    stop_with(kName, errmes, "E-LLEHA problem", prog_err_id);
    return;
  }
  switch (hvrun().pos(13)) {
    case 'y': eha = "on   "; return;
    case 'n': eha = "off  "; return;
    case 'l': eha = "local"; return;
    default: stop_with(kName, errmes, "E-UNEXPECTED VALUE OF HVRCON(13:13)", prog_err_id);
  }
}

void hvsprn(std::string_view name, std::string& errmes) {
  // Cutting or padding to 8 comes first, so the loop below can read prn[0] to prn[7] for any name.
  // An empty name stores 8 blanks.
  std::string prn = tf_fit(name, 8);
  mqtrcs(prn, "UPPER", errmes);
  RunControl& rc = hvrun();
  for (int i = 0; i < 8; ++i) rc.pos(31 + i) = prn[static_cast<std::size_t>(i)];
}

void hvprn(std::string& prname) {
  const RunControl& rc = hvrun();
  // Position p is element p-1, so positions 31 to 38 are elements 30 to 37, and the end iterator
  // at 38 is one past the last.
  const std::string stored(rc.hvrcon.begin() + 30, rc.hvrcon.begin() + 38);
  tf_assign(prname, stored);
}

void hvspvi(std::int32_t version) {
  static constexpr char kName[] = "HVSPVI";
  CallName cn(kName);
  hvrun().slot(15) = version;
}

std::int32_t hvpvi() {
  static constexpr char kName[] = "HVPVI";
  CallName cn(kName);
  const std::int32_t v = hvrun().slot(15);
  // The -1 of a reset slot reads as version 1, while a stored 0 is returned as 0. The slot itself
  // is not changed.
  return v < 0 ? 1 : v;
}

}  // namespace hv
