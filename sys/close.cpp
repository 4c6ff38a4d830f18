// Closing, rewinding and positioning: clfile, clseq, endseq, hvrew, hvbsp,
// hvwndf and hvefer.
#include "sys/close.h"

#include <array>
#include <cstring>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/termination.h"
#include "core/textfield.h"
#include "har/hvishafile.h"
#include "sys/fileio.h"
#include "sys/inquire.h"
#include "sys/open.h"
#include "sys/oscmd.h"
#include "sys/switch_getters.h"
#include "sys/units.h"

namespace hv {

namespace {

// Closes, rewinds and positions units through the file layer, and turns a nonzero status into a
// printed report plus a message in the caller's errmes. clseq is the longer close: it checks the
// unit, rewinds it, lets the hook drop the index, hands over to clfile and then clears the Header
// Array flag. clfile settles whether the file stays, closes it, and afterwards clears the
// temporary-copy mark and the file handle. Whether the run is stopping, and whether errmes held an
// error on entry, decide how much is reported and which failures cut the work short.
constexpr char kClseq[] = "CLSEQ";
// Counts the first attempt too, so at most three waits lie between the tries.
constexpr int kCloseTries = 4;

// Right-aligned in six columns: 52 gives four blanks and "52". Asterisks stand in when format_int
// yields no text.
std::string i6(std::int32_t v) { return fmt::format_int(v, "I6").value_or("******"); }

// The first character alone decides, so an empty or blank-padded field counts as no error.
bool pending(const std::string& errmes) { return !errmes.empty() && errmes[0] == 'E'; }

// The registry's temporary-copy mark of the unit is "y".
bool is_temp_copy(std::int32_t unit, bool quiet) {
  const int s = registry_slot(unit);
  if (s < 0) return false;
  const char mark = hvbas1().istempcopyopen[static_cast<std::size_t>(s)];
  // Quietly (error situation or stopping) a slot without a valid mark is
  // not asked about: the question would stop the run a second time.
  if (quiet && mark != 'y' && mark != 'n') return false;
  std::string answer(1, ' ');
  // A message field of its own keeps what the question reports out of the caller's errmes.
  std::string own(70, ' ');
  std::int32_t u = unit;
  hvuni2("tempc?", u, answer, own);
  return answer[0] == 'y';
}

void set_not_temp_copy(std::int32_t unit) {
  // A unit outside the registry has no mark to clear, so hvuni2 is not asked about it.
  if (registry_slot(unit) < 0) return;
  std::string desc(6, ' ');
  std::string own(70, ' ');
  std::int32_t u = unit;
  hvuni2("nottempc", u, desc, own);
}

bool slot_handed_out(std::int32_t unit) {
  const int s = registry_slot(unit);
  return s >= 0 && hvbas1().unitalloc[static_cast<std::size_t>(s)];
}

// A file whose writes failed stops the run with its name and the system's
// reason, as a failed line of the output channel does.
void stop_on_failed_writes(std::int32_t unit) {
  // Returns without effect when the unit is unknown or none of its writes failed, so callers can
  // put it ahead of their own report.
  const auto& units = fio::state().units;
  const auto it = units.find(unit);
  if (it == units.end() || it->second.write_errno == 0) return;
  output_write_failed(unit, it->second.name, std::strerror(it->second.write_errno));
}

}  // namespace

void clfile(std::int32_t unit, std::string_view status, std::string& errmes) {
  // Both conditions are read before hvflatun is handed errmes, so errsit means an error that came
  // in from the caller, not one raised here.
  const bool stopping = hvistp();
  const bool errsit = pending(errmes);
  bool attached = false;
  hvflatun(unit, true, "internal", attached, errmes);

  const std::string_view st = tf_trim(status);
  bool remove = false;
  bool do_close = true;
  if (st == "keep") {
    // "keep" still removes a temporary copy; for other files the question answers false and the
    // file stays.
    remove = is_temp_copy(unit, errsit || stopping);
  } else if (st == "delete") {
    remove = true;
  } else if (errsit) {
    // The status is matched by case, so "KEEP" lands here. With an error pending it falls back to
    // keeping instead of stopping the run again.
    hv_to_out('t', 0, " (In subroutine CLFILE,");
    hv_to_out('t', 0, "  status set to 'keep' for file in fatal error situation.)");
    remove = is_temp_copy(unit, true);
  } else {
    hv_to_out('t', 0, " Status must be lowercase 'keep' or 'delete'");
    tf_set_message(errmes, "E-Unexpected status");
    peretm("CLFILE", errmes);
    if (!stopping) {
      error_stop("CLFILE", errmes, prog_err_id);
      return;
    }
    // While stopping, the close is skipped but the mark and the handle are still cleared below.
    do_close = false;
  }

  int tries_used = 0;
  if (do_close) {
    int ios = 0;
    // Copied before the close, since the unit's entry may be gone afterwards and the name is
    // needed to match failed_name.
    std::string name;
    {
      const auto& units = fio::state().units;
      const auto it = units.find(unit);
      if (it != units.end()) name = it->second.name;
    }
    // Two failures followed by a success give tries_used 3 and two waits; the last try is not
    // followed by a wait.
    for (int t = 1; t <= kCloseTries; ++t) {
      tries_used = t;
      ios = fio::close(unit, remove ? fio::Disposal::remove : fio::Disposal::keep);
      if (ios == 0) break;
      // A close that failed has still let the file go: another try would
      // find nothing to close and hide the failure.
      if (!fio::is_open(unit)) break;
      if (t < kCloseTries) hvsleep(15);
    }
    if (ios != 0) {
      if (errsit) return;
      // What was written did not all reach the file: the run has failed.
      const fio::FileLayerState& fs = fio::state();
      // Lost output matters just for a file that is kept, and the name ties the recorded failure
      // to this file.
      if (!remove && !stopping && !name.empty() && fs.failed_name == name) {
        output_write_failed(unit, fs.failed_name, fs.failed_reason);
        return;
      }
      hv_to_out('t', 0, " ");
      hv_to_out('t', 0, "   ** ERROR closing file attached to unit number ", i6(unit), ".");
      hv_to_out('t', 0, "      (IOSTAT value is ", i6(ios), ".)");
      hvtios(ios);
      tf_set_message(errmes, "E-Error closing unit");
      peretm("CLFILE", errmes);
      // Leaves before the mark and the handle are cleared, so the handle can still be found after
      // a failed close.
      return;
    }
  }
  set_not_temp_copy(unit);
  // The count is 0 when the close was skipped and 1 when it worked at once; neither is worth a
  // line.
  if (tries_used > 1) {
    hv_to_out('t', 0, " [CLFILE. Success with ThisTry=", std::to_string(tries_used), ". UNIT=", std::to_string(unit),
              ".]");
  }
  delete_file_handle(unit);
}

void clseq(std::int32_t unit, std::string_view status, std::string& errmes) {
  CallName cn(kClseq);
  const bool stopping = hvistp();
  auto& hooks = open_state().hooks;
  // With an error pending on entry the steps run through without checks between them, so a further
  // failure does not keep the file from being closed.
  if (pending(errmes)) {
    bool attached = false;
    hvflatun(unit, true, "internal", attached, errmes);
    hvrew(unit, errmes);
    if (hooks.remove_har_file_index) hooks.remove_har_file_index(unit);
    clfile(unit, status, errmes);
    if (slot_handed_out(unit)) sethvishafile(unit, false, errmes);
    return;
  }
  // Each step: an error ends the close here, unless the run is stopping.
  auto failed = [&]() {
    // While stopping this answers false even for an error, so the remaining steps still run.
    if (!pending(errmes) || stopping) return false;
    peret("CLSEQ");
    return true;
  };
  bool attached = false;
  hvflatun(unit, true, "internal", attached, errmes);
  if (failed()) return;
  hvrew(unit, errmes);
  if (failed()) return;
  if (hooks.remove_har_file_index) hooks.remove_har_file_index(unit);
  clfile(unit, status, errmes);
  if (failed()) return;
  if (stopping && !slot_handed_out(unit)) return;
  sethvishafile(unit, false, errmes);
  // The result is not needed: the call adds CLSEQ to the error trace if clearing the flag failed.
  failed();
}

// endok turns true just before the successful returns, so an early return leaves it false.
void endseq(std::int32_t unit, std::string_view ftype, bool& endok, std::string& errmes) {
  endok = false;
  const bool header = eq_ic(ftype, "header");
  const bool formatted = eq_ic(ftype, "formatted");
  const bool unformatted = eq_ic(ftype, "unformatted");
  if (!header && !formatted && !unformatted) {
    tf_set_message(errmes, "E-UNEXPECTED FILE TYPE");
    error_stop("ENDSEQ", "E-UNEXPECTED FILE TYPE", user_err_id);
    return;
  }
  // The file layer returns a negative status at end of file and a positive one for an error; this
  // handles the negative case.
  auto premature = [&]() {
    hv_to_out('t', 0, "\\\\n Premature end-of-file on second pass");
    error_stop("ENDSEQ", errmes, end_in_read_err_id, std::nullopt, unit);
  };
  int ios = fio::rewind(unit);
  if (ios != 0) {
    error_stop("ENDSEQ", errmes, read_err_id, ios, unit);
    return;
  }
  if (header) {
    fio::UnitInquiry ui;
    ios = fio::inquire_unit(unit, ui);
    if (ios != 0) {
      error_stop("ENDSEQ", errmes, read_err_id, ios, unit);
      return;
    }
    if (ui.size >= 2) {
      std::array<char, 4> last{};
      // Reading the last four bytes leaves the position at the end: in a file of 12 bytes the read
      // starts at offset 8 and stops at 12.
      ios = fio::read_bytes(unit, last.data(), last.size(), ui.size - 4);
      if (ios < 0) {
        premature();
        return;
      }
      if (ios > 0) {
        error_stop("ENDSEQ", errmes, read_err_id, ios, unit);
        return;
      }
    }
    endok = true;
    return;
  }
  std::string rec;
  long count = 0;
  // The first pass counts records by running into the end of file. The second reads exactly that
  // many, so the unit stands after the last record without having met the end again. An empty file
  // gives 0 and stays at its start.
  for (;;) {
    ios = fio::read_record(unit, rec);
    if (ios < 0) break;
    if (ios > 0) {
      error_stop("ENDSEQ", errmes, read_err_id, ios, unit);
      return;
    }
    ++count;
  }
  ios = fio::rewind(unit);
  if (ios != 0) {
    error_stop("ENDSEQ", errmes, read_err_id, ios, unit);
    return;
  }
  for (long k = 0; k < count; ++k) {
    ios = fio::read_record(unit, rec);
    if (ios < 0) {
      premature();
      return;
    }
    if (ios > 0) {
      error_stop("ENDSEQ", errmes, read_err_id, ios, unit);
      return;
    }
  }
  endok = true;
}

void hvrew(std::int32_t un, std::string& errmes) {
  const int ios = fio::rewind(un);
  // The rewind has been tried by now; with an error pending its failure is dropped, so the earlier
  // message survives.
  if (ios == 0 || pending(errmes)) return;
  stop_on_failed_writes(un);
  hv_to_out('t', 0, " ");
  hv_to_out('t', 0, "   ** ERROR rewinding file attached to unit number ", i6(un), ".");
  hvtun(un);
  hv_to_out('t', 0, "      (IOSTAT value is ", i6(ios), ".)");
  hvtios(ios);
  tf_set_message(errmes, "E-ERROR REWINDING FILE");
  peretm("HVREW", errmes);
}

void hvbsp(std::int32_t un, std::int32_t ntimes, std::string& errmes) {
  // Zero or a negative count does nothing, and the first failure ends the loop.
  for (std::int32_t k = 0; k < ntimes; ++k) {
    const int ios = fio::backspace(un);
    if (ios == 0) continue;
    stop_on_failed_writes(un);
    hv_to_out('t', 0, "\\\\n  ** ERROR backspacing file attached to unit number ", std::to_string(un),
              ".\\\\n     (IOSTAT value is ", std::to_string(ios), ".)");
    hvtun(un);
    hvtios(ios);
    tf_set_message(errmes, "E-ERROR backspacing file");
    error_stop("HVBSP", "E-ERROR backspacing file", user_err_id);
    return;
  }
}

void hvwndf(std::int32_t un, std::string& errmes) {
  const int ios = fio::endfile(un);
  if (ios == 0) return;
  stop_on_failed_writes(un);
  hvefer(un, ios, errmes);
  peretm("HVWNDF", errmes);
}

// Prints and returns, leaving the next step to the caller. A message already pending is kept.
void hvefer(std::int32_t un, std::int32_t ios, std::string& errmes) {
  hv_to_out('t', 0, "\\\\n  **STOP since error putting ENDFILE record on unit number ", std::to_string(un),
            ".\\\\n     (IOSTAT value is ", std::to_string(ios), ".)");
  hvtios(ios);
  if (!pending(errmes)) tf_set_message(errmes, "E-ENDFILE error");
}

}  // namespace hv
