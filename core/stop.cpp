// The fatal-error stop, the end of every run, the warning counter, the
// internal-error banner and the report of a routine called out of place.
#include "core/stop.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/arith.h"
#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/plain_stop.h"
#include "core/state.h"
#include "core/termination.h"
#include "core/textfield.h"
#include "sys/clock.h"
#include "sys/close.h"
#include "sys/end_policies.h"
#include "sys/fileio.h"
#include "sys/fresh_outputs.h"
#include "sys/inquire.h"
#include "sys/open.h"
#include "sys/output_check.h"
#include "sys/switch_getters.h"
#include "sys/switches.h"
#include "sys/unit_io.h"
#include "sys/units.h"

namespace hv {

namespace {

// The test is case-sensitive and looks at the first character alone, so "E-..." and "E2..." both
// count as errors, while "W-..." and a blank message do not. hvstop uses it to choose its wording
// and the fate of files, in step with exit_status_for.
bool begins_e(std::string_view s) { return starts_with(s, "E"); }

// The message with its leading blanks moved to the end.
std::string left_adjusted(std::string_view s) {
  const std::string_view body = tf_trim_left(s);
  // The length is kept, so four characters holding two blanks and "ab" become "ab" and two blanks.
  // The body is never longer than the input, so the subtraction cannot wrap.
  return std::string(body) + std::string(s.size() - body.size(), ' ');
}

std::string blank_message(std::size_t len = llerrmes) { return std::string(len, ' '); }

// The units of the run-control files, taken off the termination list.
void take_run_control_files_off(std::string& working) {
  // One variable serves all five queries, and each handle is deleted for whatever unit the query
  // before it left there; the yes/no answers are not looked at. Keep each query and its deletion
  // together.
  std::int32_t unit = -1;
  char sti = 'n';
  hvsti(sti, unit, working);
  delete_file_handle(unit);
  bool dfro = false;
  std::string name(512, ' ');
  hvdfro("?o", dfro, unit, name, working);
  delete_file_handle(unit);
  hvdfro("?e", dfro, unit, name, working);
  delete_file_handle(unit);
  char logch = 'n';
  hvlog(logch, unit, working);
  delete_file_handle(unit);
  bool isrpt = false;
  hvrpt(isrpt, unit, working);
  delete_file_handle(unit);
}

// Closes every registered file with its node's action.
void walk_termination_list(std::string& working) {
  StopState& st = stop_state();
  // Set before the first close, not after the last: if closing a file raises another error,
  // nested_stop sees the flag and does not start the walk again from the top.
  st.files_walked = true;
  file_termination* node = termination_state().ft_start.get();
  while (node != nullptr) {
    // The successor is read before the file is closed, so the walk does not depend on this node
    // still being there after clfile.
    file_termination* next = node->next.get();
    const std::int32_t unit = node->unit_nr;
    // A node whose action is neither "keep" nor "delete" is passed over here. If it is still
    // listed and open at the end of hvstop, close_remaining_files closes it with "keep".
    const std::string_view action = tf_trim(node->faction);
    if (action == "keep") {
      clfile(unit, "keep", working);
    } else if (action == "delete") {
      clfile(unit, "delete", working);
    }
    node = next;
  }
  // The files the run made and had not finished; the outputs written
  // beside their names go (those kept at every end are put in place).
  remove_made_files();
  settle_fresh_outputs(false);
}

// The report of an error class; puts its own message into `working`.
void class_report(std::int32_t error_type, std::optional<std::int32_t> iostatus, std::optional<std::int32_t> unit_nr,
                  std::string& working) {
  // A missing status or unit is reported as 0. The write-error case must therefore test unit_nr
  // itself, because 0 no longer tells an absent unit from a given one.
  const std::int32_t ios = iostatus.value_or(0);
  const std::int32_t unit = unit_nr.value_or(0);
  switch (error_type) {
    case int_write_err_id: hviwer(ios, working); break;
    case end_in_read_err_id: hveofe(unit, working); break;
    case write_err_id:
      // Without a unit the caller has named the file and kept its message.
      if (unit_nr) {
        hvwerr(unit, ios, working);
      } else {
        // hvswer works on a copy, so whatever it does to its argument leaves the caller's wording
        // in `working`.
        std::string quiet = working;
        hvswer(true, quiet);
      }
      break;
    case read_err_id: hvrerr(unit, ios, working); break;
    case alloc_err_id: hvaerr(ios, working); break;
    case dealloc_err_id: hvderr(ios, working); break;
    default: break;
  }
}

// A second error met while the run is already stopping: reported once, then
// the process ends with the first stop's status (an error status when the
// first stop was going to end without one).
[[noreturn]] void nested_stop(std::string_view caller, std::string& working, std::int32_t error_type,
                              std::optional<std::int32_t> iostatus, std::optional<std::int32_t> unit_nr) {
  StopState& st = stop_state();
  // This flag bounds the depth: the first stop may meet a second error, which is reported here,
  // but a third one raised during that report skips the block and goes straight to ending the
  // process.
  if (!st.in_nested) {
    st.in_nested = true;
    if (error_type == prog_err_id) hvpger(0, working);
    class_report(error_type, iostatus, unit_nr, working);
    print_original_err_format(caller, working);
    if (!st.files_walked) walk_termination_list(working);
  }
  // Example: hvstop began with a blank message and a write then failed. The first message gives 0,
  // so the status is taken from the second one, "E-...", and becomes 1. If the first stop had
  // "E2...", its 2 stands. An internal error gives 4 in either case.
  int status = exit_status_for(st.stop_message, hvbas1().hvinternalerroroccurred);
  if (status == kExitOk) status = exit_status_for(working, hvbas1().hvinternalerroroccurred);
  end_process(status);
}

// The elapsed time since the run's start point, on the monotonic clock, in
// the closing line " Total elapsed time is:".
void report_elapsed_monotonic(std::chrono::steady_clock::time_point start) {
  const auto secs = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
  // Negative values are raised to 0 before the count is narrowed to 32 bits.
  const std::int32_t e = static_cast<std::int32_t>(std::max<std::int64_t>(0, secs));
  std::string msg = blank_message();
  bool isrpt = false;
  std::int32_t rptun = 0;
  hvrpt(isrpt, rptun, msg);
  if (isrpt) hv_to_out('f', rptun, "TotalElapsedSeconds = ", str_from_int(e));
  const std::string text = elapsed_text(e);
  const std::string closing = " Total elapsed time is:";
  // The heading has 23 characters, so an elapsed text of up to 55 stays on the same line (23 + 55
  // = 78); one of 56 goes on a line of its own. The blank between the two is not counted.
  if (text.size() + closing.size() <= 78) {
    hv_to_out('t', 0, closing, " ", text);
  } else {
    hv_to_out('t', 0, closing);
    hv_to_out('t', 0, "  ", text);
  }
}

void close_remaining_files() {
  std::string msg(80, ' ');
  file_termination* node = termination_state().ft_start.get();
  while (node != nullptr) {
    file_termination* next = node->next.get();
    // Many listed units have been closed by earlier steps, so each one is checked before clfile is
    // called. As in the termination walk, the next node is fetched first.
    if (fio::is_open(node->unit_nr)) clfile(node->unit_nr, "keep", msg);
    node = next;
  }
}

}  // namespace

// ---- public routines ---------------------------------------------------------

int exit_status_for(std::string_view stop_message, bool internal_error) {
  // The order of the tests carries the rule. The internal-error flag outranks any message, and
  // "E2" must be tried before "E", since it also begins with "E" and would otherwise give 1.
  if (internal_error) return kExitInternalError;
  if (starts_with(stop_message, "E2")) return kExitError2;
  if (starts_with(stop_message, "E")) return kExitError;
  return kExitOk;
}

StopState& stop_state() {
  static StopState state;
  return state;
}

StopHooks& stop_hooks() {
  static StopHooks hooks;
  return hooks;
}

// Assigning a new StopState also resets the support contact, the run's start point and the
// information-file unit. The stop hooks and the end-process hook are kept elsewhere and stay as
// they were.
void reset_stop_state() {
  StopState& st = stop_state();
  st = StopState{};
}

// Once this is set, hvstop measures elapsed time with the steady clock, which changes to the
// system time do not disturb.
void mark_run_start() { stop_state().run_start = std::chrono::steady_clock::now(); }

namespace {
EndProcessHook end_process_hook = nullptr;
}  // namespace

void set_end_process_hook(EndProcessHook hook) { end_process_hook = hook; }

// The status can still change here: if it is 0 but the fresh outputs cannot be settled, it becomes
// 1. That is why settling comes before the hook and the exit, which receive the final value. A
// status that is already an error is left alone. A hook that returned would fall through to
// std::exit.
void end_process(int status) {
  unit_io::flush(-1);
  if (stop_hooks().remove_own_folders) stop_hooks().remove_own_folders();
  if (!settle_fresh_outputs(status == kExitOk) && status == kExitOk) status = kExitError;
  std::fflush(nullptr);
  if (end_process_hook) end_process_hook(status);
  std::exit(status);
}

void error_stop(std::string_view caller, std::string_view errmes, std::int32_t error_type,
                std::optional<std::int32_t> iostatus, std::optional<std::int32_t> unit_nr) {
  StopState& st = stop_state();
  // Read before in_stop is set below, otherwise every stop would look nested. hvstop sets the same
  // flag, so an error raised during the closing steps of a normal run counts as nested too.
  const bool nested = st.in_stop;

  // 1. The program is stopping.
  hvsstp(true);

  // 2. The working message, with room for "E-".
  const std::size_t cap = errmes.size() + 6;
  std::string working;
  // A message already beginning with "E" keeps its prefix, which lets an "E2" text reach exit
  // status 2. Otherwise "E-" is put in front: "Bad file" (8 characters) gets a field of 14,
  // holding "E-Bad file" and four blanks.
  if (starts_with(errmes, "E")) {
    working = tf_fit(left_adjusted(errmes), cap);
  } else {
    working = tf_fit("E-" + left_adjusted(errmes), cap);
  }

  // nested_stop does not return, so everything below runs for a first stop alone.
  if (nested) nested_stop(caller, working, error_type, iostatus, unit_nr);
  st.in_stop = true;
  // Recorded this early so that an error met in any later step can still end with this stop's
  // status.
  st.stop_message = working;

  // 3. Error modes, the most recent first.
  TerminationState& ts = termination_state();
  for (std::int32_t i = list_str_size(ts.extra_output); i >= 1; --i) {
    const std::string name = list_str_get(ts.extra_output, i).chars();
    // Only the first 30 characters of the entry are compared, without trailing blanks. The hook
    // runs once for each entry that matches, and an unset hook is skipped.
    if (tf_trim(std::string_view(name).substr(0, 30)) == "IsSlave" && stop_hooks().servant_fatal)
      stop_hooks().servant_fatal(working);
  }

  // 4. What the class adds.
  if (error_type == prog_err_id) {
    // The banner goes to the terminal and log, then again to the information file if one is open.
    // hvpger also sets the internal-error flag, so the run ends with status 4 whatever the message
    // says.
    hvpger(0, working);
    if (st.infun != 0 && fio::is_open(st.infun)) hvpger(st.infun, working);
  } else if (error_type == inp_non_recov_err_id) {
    bool isrec = false;
    hvrec(isrec, working);
    if (isrec) {
      // With recovery on, control goes back to the caller. The flag and message are cleared so
      // that the next error_stop is handled as a first stop and not as a nested one.
      st.in_stop = false;
      st.stop_message.clear();
      return;
    }
    // The caller's text is replaced, so the final status is 1 even if that text began with "E2".
    tf_assign(working, "E-Unexpected input in non-recovery mode");
  } else {
    class_report(error_type, iostatus, unit_nr, working);
  }
  st.stop_message = working;

  // 5, 6. Registered files: the run-control files are left to hvstop.
  take_run_control_files_off(working);
  // The run-control units must be off the list by now. The walk would otherwise close the log and
  // report files before hvstop writes its closing lines to them, and settle the "?o" and "?e"
  // files before hvstop chooses between keeping and deleting them.
  walk_termination_list(working);

  // 7, 8.
  print_original_err_format(caller, working);
  hvstop(working);
}

void print_original_err_format(std::string_view caller, std::string_view errmes) {
  hv_to_out('t', 0, "");
  hv_to_out('t', 0, "(ERROR RETURN FROM ROUTINE:", std::string(caller), ")");
  hv_to_out('t', 0, "(", std::string(tf_trim(tf_trim_left(errmes))), ")");
}

void hvstop(std::string& errmes) {
  StopState& st = stop_state();
  // A normal end comes here without error_stop, so the flag is set again. An error_stop raised
  // from any step below then takes the nested path instead of starting hvstop a second time.
  st.in_stop = true;
  st.in_hvstop = true;
  st.stop_message = errmes;
  Hvbas1Variables& bas = hvbas1();

  // 1. Duplicate headers.
  std::string dupfat(1, ' '), dupocc(1, ' ');
  hvdphs("m", dupfat, dupocc, 0, errmes);

  // 2. An arithmetic problem still pending.
  bool isprob = false;
  std::string prbdsc(128, ' ');
  // The query gets its own message field, so the stop message is not involved in it.
  std::string amsg = blank_message();
  hvaprb(true, isprob, prbdsc, amsg);
  if (isprob) {
    if (bas.arithmeticproblemfatal) {
      hv_to_out('t', 0, "%% Have encountered the arithmetic problem:");
      hv_to_out('t', 0, std::string(tf_trim(prbdsc)));
      // An existing error message is kept, as it names the first cause. In a run without one, the
      // fatal setting turns the end into an error with status 1, while the "W-" text in the other
      // branch leaves the status at 0.
      if (!begins_e(errmes)) tf_assign(errmes, "E-Arithmetic problem");
    } else {
      hv_to_out('t', 0, "%%WARNING. Have encountered the arithmetic problem:");
      hv_to_out('t', 0, std::string(tf_trim(prbdsc)));
      if (!begins_e(errmes)) tf_assign(errmes, "W-Arithmetic problem");
    }
  }

  // 3. The count of arithmetic problems.
  if (!bas.arithmeticproblemfatal && bas.numberarithmeticproblemsfound > 0) {
    hv_to_out('t', 0, "");
    hv_to_out('t', 0, " %%WARNING. There have been ", str_from_int(bas.numberarithmeticproblemsfound),
              " arithmetic problems.");
    // With exactly 20 problems the log is said to show them all; from 21 on the text speaks of the
    // first 20.
    if (bas.numberarithmeticproblemsfound <= maxarithmeticproblemwarnings) {
      hv_to_out('t', 0, " Search for \"arithmetic problem\" in your LOG file to see them.");
    } else {
      hv_to_out('t', 0, " Search for \"arithmetic problem\" in your LOG file");
      hv_to_out('t', 0, "  to see the first ", str_from_int(maxarithmeticproblemwarnings), " of these.");
    }
    if (!begins_e(errmes)) {
      // The whole group adds one "general" warning, whether there were 2 problems or 200, and none
      // when the run already ends in error. The message set next replaces a "W-Arithmetic problem"
      // from step 2.
      hvwrn("in", 1);
      tf_assign(errmes, "W-Have been arithmetic problems");
    }
  }
  st.stop_message = errmes;

  // Queries below are given a copy of the stop message: quiet after an error.
  std::string qmsg = tf_fit(errmes, std::max<std::size_t>(errmes.size(), 1));

  // 4. Stored-input file.
  char sti = 'n';
  std::int32_t stiun = 0;
  hvsti(sti, stiun, qmsg);
  if (sti != 'n') clseq(stiun, "keep", qmsg);

  // 5. File of stored inputs.
  bool issif = false;
  std::int32_t sifun = 0;
  hvsif(issif, sifun, qmsg);
  // An error stop may have closed it with the files of the termination list.
  if (issif && fio::is_open(sifun)) {
    hviefn(0, sifun, "Inputs are stored on file", qmsg);
    clseq(sifun, "keep", qmsg);
  }

  // 6, 7. Files to delete after a run without or with an error.
  {
    bool dfro = false;
    std::int32_t dfroun = 0;
    std::string name(512, ' ');
    hvdfro("?o", dfro, dfroun, name, qmsg);
    if (dfro) {
      // The "?o" file goes after a good run and stays after an error; the "?e" file below is
      // treated the other way round. Both are closed in either case.
      if (begins_e(errmes)) {
        clseq(dfroun, "keep", qmsg);
      } else {
        hv_to_out('t', 0, "");
        hv_to_out('t', 0, "(Ran ok so deleting specified file)");
        hv_to_out('t', 0, "(Specified file is ", std::string(tf_trim(name)));
        clseq(dfroun, "delete", qmsg);
      }
    }
    hvdfro("?e", dfro, dfroun, name, qmsg);
    if (dfro) {
      if (begins_e(errmes)) {
        hv_to_out('t', 0, "");
        hv_to_out('t', 0, "(Ran with error so deleting specified file)");
        hv_to_out('t', 0, "(Specified file is ", std::string(tf_trim(name)));
        clseq(dfroun, "delete", qmsg);
      } else {
        clseq(dfroun, "keep", qmsg);
      }
    }
  }

  // Called before the log query below, so a log that the hook opens is found there and gets the
  // closing lines.
  if (stop_hooks().pending_log) stop_hooks().pending_log(qmsg);

  // 8. The closing lines reach the terminal even with the log-only mode.
  char logch = 'n';
  std::int32_t logun = 0;
  std::string lmsg = tf_fit(qmsg, 20);
  hvlog(logch, logun, lmsg);
  bool issil = false;
  hvsil(issil, qmsg);
  if (!issil && logch == 'l') hvslog(true, logun, 'b', qmsg);

  // 9. A run whose files did not take all that was written has failed.
  if (!begins_e(errmes) && !st.in_nested) check_output_writes();
  // The outputs written beside their names take them (after an error stop
  // only those kept at every end are left).
  if (!settle_fresh_outputs(!begins_e(errmes)) && !begins_e(errmes)) {
    // The message turns into an error before the closing line is chosen, so that line, the
    // report's status and the exit status all agree.
    tf_assign(errmes, "E-Output file not put in place");
    st.stop_message = errmes;
  }
  hv_to_out('t', 0, "");
  hv_to_out('t', 0, begins_e(errmes) ? " (The program terminated with an error.)"
                                     : " (The program has completed without error.)");

  // 10, 11. Warning summary; the dictionary goes.
  print_warning_summary(errmes);
  // The counts must have been printed by now. Destroying the dictionary and emptying the optional
  // leaves a state in which a later hvwrn would create a new one.
  if (st.warning_count) {
    dict_str_int_destroy(*st.warning_count);
    st.warning_count.reset();
  }

  // 12. Temporary copies still open.
  for (int i = 0; i < mmaxun; ++i) {
    const std::int32_t unit = bas.hvunitnumber[static_cast<std::size_t>(i)];
    // A unit number of 0 marks a table entry to skip. A copy already closed is skipped as well,
    // and the rest are deleted, not kept.
    if (bas.istempcopyopen[static_cast<std::size_t>(i)] == 'y' && unit != 0 && fio::is_open(unit)) {
      clseq(unit, "delete", qmsg);
    }
  }

  // 13. Elapsed time.
  if (st.run_start) {
    report_elapsed_monotonic(*st.run_start);
  } else {
    hvrelaps(" Total elapsed time is:", "", "", "", bas.runstartyear, bas.runstartdayno, bas.runstartsecondsno,
             qmsg);
  }

  // 14. Log file.
  if (logch == 'l' || logch == 'b') {
    hvslog(false, logun, 'b', qmsg);
    if (!issil) hviefn(0, logun, "Output has also been written to log file", qmsg);
    std::string tmdate(75, ' ');
    hvtdc(tmdate, qmsg);
    hv_to_out('f', logun, "");
    // The opening words take 16 of the 75 characters, so at most 59 of the date text are kept.
    hv_to_out('f', logun, tf_fit(" This run ended " + tmdate, 75));
    clseq(logun, "keep", qmsg);
  }

  // 15. Report file status block.
  bool isrpt = false;
  std::int32_t rptun = 0;
  hvrpt(isrpt, rptun, qmsg);
  // This block comes after the elapsed-time step because that step writes its own line to the same
  // report file, which is closed at the end of the block.
  if (isrpt) {
    if (bas.programfullpathnameknown) {
      hv_to_out('f', rptun, "Full path name of EXE known = yes");
      hv_to_out('f', rptun, "Full path name of EXE = ", std::string(tf_trim(bas.programfullpathname)));
    } else {
      hv_to_out('f', rptun, "Full path name of EXE known = no");
    }
    if (bas.currentdirectoryknown) {
      hv_to_out('f', rptun, "Current directory known = yes");
      hv_to_out('f', rptun, "CurrentDirectory = ", std::string(tf_trim(bas.currentdirectory)));
    } else {
      hv_to_out('f', rptun, "Current directory known = no");
    }
    // This line comes from the flag and the status line from the message; they are independent.
    hv_to_out('f', rptun, bas.hvinternalerroroccurred ? "Internal error = yes" : "Internal error = no");
    if (begins_e(errmes)) {
      hv_to_out('f', rptun, "Status = error");
      hv_to_out('f', rptun, "Error = ", std::string(tf_trim(errmes)));
    } else {
      hv_to_out('f', rptun, "Status = ok");
    }
    clseq(rptun, "keep", qmsg);
  }

  // 16. Whatever is still open.
  close_remaining_files();
  st.files_walked = true;

  // 17. A servant's Finished file.
  st.stop_message = errmes;
  // The hook receives the message by reference, and the exit status is worked out afterwards, so a
  // change it makes to the message counts.
  if (stop_hooks().servant_finished) stop_hooks().servant_finished(errmes);

  // 18.
  end_process(exit_status_for(errmes, bas.hvinternalerroroccurred));
}

void print_warning_summary(std::string_view stop_message) {
  StopState& st = stop_state();
  // No dictionary means that hvwrn was not called, and then nothing is printed, not even the line
  // about no warnings.
  if (!st.warning_count || dict_str_int_size(*st.warning_count) < 1) return;
  std::vector<str_int_key_val> items;
  dict_str_int_items(*st.warning_count, items);
  // A single zero entry arises when a count was set but nothing added to it, for instance by
  // hvwrn("st", 0).
  if (items.size() == 1 && items[0].val == 0) {
    hv_to_out('t', 0, " (The program has completed without warnings.)\\\\n");
    return;
  }
  for (const str_int_key_val& kv : items) {
    if (kv.val == 0) continue;
    if (kv.val == 1) {
      hv_to_out('t', 0, " (There was ", str_from_int(1), " ", kv.key, " warning.)");
    } else {
      hv_to_out('t', 0, " (There were ", str_from_int(kv.val), " ", kv.key, " warnings.)");
    }
  }
  hv_to_out('t', 0, " (If you have a LOG file, search for '%%W' to see them.)");
  std::string apn(1, ' ');
  hvapn(apn);
  if (apn[0] == 'T') hv_to_out('t', 0, " (Alternatively, search the Information file for '%%W'.)");
  if (starts_with(stop_message, "W")) {
    hv_to_out('t', 0, " (The last was:");
    const std::size_t last = tf_len_trim(stop_message);
    // The two-character prefix is dropped: "W-Arithmetic problem" has length 20, so 18 characters
    // from position 2 are taken. A message of two characters or fewer would leave nothing, and one
    // blank stands in.
    const std::string rest = last > 2 ? std::string(stop_message.substr(2, last - 2)) : std::string(" ");
    // A 70-character message fits: 68 characters remain after the prefix, and the quotes, blanks
    // and bracket bring the line to 73 of the 75 allowed.
    hv_to_out('t', 0, tf_trim(tf_fit("  '" + rest + "')", 75)));
  }
}

void hvwrn(std::string_view action, std::int32_t counter, std::optional<std::string_view> wtype) {
  StopState& st = stop_state();
  if (!st.warning_count) st.warning_count = hv_dict_str_int::create_dict(20, str("WARNINGS"));
  const str key(wtype ? *wtype : std::string_view("general"));
  if (action == "in") {
    // A kind not yet counted starts from 0. Two "in" calls with 1 give 2, and a following "st"
    // with 5 gives 5, not 7.
    dict_str_int_set(*st.warning_count, key, dict_str_int_get(*st.warning_count, key, 0) + counter);
  } else if (action == "st") {
    dict_str_int_set(*st.warning_count, key, counter);
  } else {
    hv_to_out('t', 0, "Unknown argumnet in HVWRN for action: ", std::string(action));
    plain_stop();
  }
}

void hvpger(std::int32_t unit, std::string& /*errmes*/) {
  static constexpr char kName[] = "HVPGER";
  CallName cn(kName);
  const SupportContact& c = stop_state().contact;
  const std::string pct = "  " + std::string(56, '%');
  const std::vector<std::string> lines = {
      "",
      pct,
      "  A fatal error has occurred while running this program.",
      " This is probably the result of an internal program error.",
      " Please notify " + c.suppliers + " about this error,",
      " so that " + c.suppliers + " can correct it.",
      " To do this, please send email to",
      "   " + c.email,
      " Please keep a copy of all relevant files EXACTLY as they",
      "  are now in case they are needed to reproduce the error.",
      "  (Ideally ZIP them into a single ZIP file now",
      "   and attach that ZIP file to your email.)",
      pct,
      "  ",
  };
  for (const std::string& line : lines) hv_to_out('u', unit, line);
  // The banner itself does not end the run. This flag makes exit_status_for return 4 later, and
  // nothing here clears it.
  hvbas1().hvinternalerroroccurred = true;
}

void hvncal(std::string_view subr, std::string& errmes) {
  hv_to_out('t', 0, "\\\\n Subroutine '", std::string(tf_trim(subr)), "' should not be called in this setting.");
  tf_set_message(errmes, "E-Routine should not be called");
  peretm("HVNCAL", errmes);
}

void stop_as(std::string_view caller, std::string& errmes, std::string_view text, std::int32_t cls) {
  tf_set_message(errmes, text);
  error_stop(caller, errmes, cls);
  // Reached when error_stop returns because input recovery is on. Returning from a [[noreturn]]
  // function is undefined behaviour, so the process is aborted, without the flushing and closing
  // steps of hvstop.
  std::abort();
}

}  // namespace hv
