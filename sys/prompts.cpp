// Prompted value readers and their answer checks.
#include "sys/prompts.h"

#include <array>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "core/words.h"
#include "sys/array_input.h"
#include "sys/open.h"
#include "sys/switch_getters.h"
#include "sys/terminal.h"

namespace hv {
namespace {

// The switch is asked for again at each refused answer, not held across the loops, so a change
// made between two answers takes effect.
bool recovery(std::string& errmes) {
  bool isrec = false;
  hvrec(isrec, errmes);
  return isrec;
}

}  // namespace

void hvincs(std::string& chstr, std::string& errmes) {
  static constexpr char kName[] = "HVINCS";
  CallName cn(kName);
  bool doneok = false;
  hvinc2(0, chstr, doneok, errmes);
  // doneok starts false, so the reader has to confirm the answer; without that the run stops
  // instead of returning a doubtful text in chstr.
  if (!doneok) {
    tf_set_message(errmes, "E-DONEOK problem");
    error_stop(kName, errmes, prog_err_id);
  }
}

void hvpaus(std::string& ans, std::string& errmes) {
  static constexpr char kName[] = "HVPAUS";
  CallName cn(kName);
  hvincs(ans, errmes);
}

void hvinnt(std::int32_t& value, std::string& errmes) {
  static constexpr char kName[] = "HVINNT";
  CallName cn(kName);
  // The array reader fills ranges of an array, so one integer travels through an array of one
  // element that starts with the caller's value.
  std::array<std::int32_t, 1> arr{value};
  hvinia(1, arr, 1, 1, 1, errmes);
  value = arr[0];
}

void hvinim(std::int32_t& value, std::int32_t minval, std::string& errmes) {
  static constexpr char kName[] = "HVINIM";
  CallName cn(kName);
  // The loop ends with a value of at least minval or with the stop. Under recovery a refused value
  // is simply overwritten by the next answer.
  for (;;) {
    hvinnt(value, errmes);
    if (value >= minval) return;
    hv_to_out('t', 0, "\\\\n Your response must be greater than or equal to ", str_from_int(minval), ".");
    if (recovery(errmes)) {
      hv_to_out('t', 0, " Please enter your response again.");
    } else {
      error_stop(kName, errmes, inp_non_recov_err_id);
    }
  }
}

void hvbet(std::int32_t low, std::int32_t high, std::int32_t& value, std::string& errmes) {
  static constexpr char kName[] = "HVBET";
  CallName cn(kName);
  // The bounds are compared before anything is read, because no answer could satisfy reversed
  // ones. Equal bounds pass: 3 and 3 accept just the answer 3.
  tstlei(low, high, "E 1 110", errmes);
  if (starts_with(errmes, "E")) {
    error_stop(kName, errmes, user_err_id);
    return;
  }
  for (;;) {
    hvinnt(value, errmes);
    if (value >= low && value <= high) return;
    if (value < low) {
      hv_to_out('t', 0, "\\\\n Your input ", str_from_int(value), " is lower than expected.\\\\n  It must be at least ",
                str_from_int(low), ".");
    } else {
      hv_to_out('t', 0, "\\\\n Your input ", str_from_int(value),
                " is larger than expected.\\\\n  It must not be more than ", str_from_int(high), ".");
    }
    if (!recovery(errmes)) {
      tf_set_message(errmes, "E-INVALID INPUT IN NON-RECOVERY MODE");
      error_stop(kName, errmes, user_err_id);
      return;
    }
    hv_to_out('t', 0, "\\\\n Please input the integer again.\\\\n  (It must be between ", str_from_int(low), " and ",
              str_from_int(high), ".)");
  }
}

void ansck(std::string& choice, std::string_view chlist, std::string& errmes) {
  // The code below looks at choice[0] alone and assigns a one-character text, so any other size is
  // reported and leaves before an answer is read.
  tsteqi(static_cast<std::int32_t>(choice.size()), 1, "E 1 130", errmes);
  if (choice.size() != 1) return;
  for (;;) {
    hvincs(choice, errmes);
    // The answer is tried as typed before its case is swapped, so a list holding both cases of a
    // letter tells them apart. With "yn", a typed "Y" fails here, matches as "y" below and is
    // returned as "y".
    if (chlist.find(choice[0]) != std::string_view::npos) return;
    std::string swapped(1, ' ');
    chcs(choice, swapped, errmes);
    if (chlist.find(swapped[0]) != std::string_view::npos) {
      choice = swapped;
      return;
    }
    hv_to_out('t', 0, " Your choice '", std::string(tf_trim(choice)), "' is not one of those expected.");
    // Lists of up to 20 characters are shown, each character after two blanks; with 21 the user
    // sees just the refusal.
    if (chlist.size() <= 20) {
      hv_to_out('t', 0, " Your choice must be one of the following:");
      std::string list;
      for (char c : chlist) {
        list += "  ";
        list += c;
      }
      hv_to_out('t', 0, std::string(tf_trim(list)));
    }
    if (recovery(errmes)) {
      hv_to_out('t', 0, "Please enter your choice again.");
    } else {
      tf_set_message(errmes, "E-Unexpected choice in batch");
      error_stop("ANSCK", errmes, user_err_id);
      return;
    }
  }
}

void hvdfnm(bool& tryag, std::string& errmes) {
  static constexpr char kName[] = "HVDFNM";
  CallName cn(kName);
  // The stop comes before the question, so a run without recovery does not use up an input line as
  // the reply.
  if (!recovery(errmes)) error_stop(kName, errmes, inp_non_recov_err_id);
  hv_to_out('t', 0, "\\\\n Do you wish to enter a different file name?    [Y/n]");
  std::string answer(1, ' ');
  // The blank in the list lets an empty line count as yes. ansck returns the list's spelling, so
  // the test for 'n' below covers a typed "N" too.
  ansck(answer, " yn", errmes);
  if (answer[0] == 'n') {
    hv_to_out('t', 0, "  (Not attempting again to open the file.)");
    tryag = false;
  } else {
    tryag = true;
  }
}

// Until this has run, the openers' two hooks do not lead to the readers here. The lambdas capture
// nothing and so depend on no object's lifetime.
void install_prompt_hooks() {
  FileHooks& h = open_state().hooks;
  h.hvincs = [](std::string& chstr, std::string& errmes) { hvincs(chstr, errmes); };
  h.hvdfnm = [](bool& tryag, std::string& errmes) { hvdfnm(tryag, errmes); };
}

}  // namespace hv
