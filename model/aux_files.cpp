// Opening the Auxiliary Statement and Table files.
#include "model/aux_files.h"

#include <algorithm>

#include <span>

#include "cmf/hvreps.h"
#include "cmf/values.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "har/data_get.h"
#include "model/axs_splitting.h"
#include "run/mslave.h"
#include "sys/close.h"
#include "sys/echo_switches.h"
#include "sys/filenames.h"
#include "sys/open.h"
#include "sys/switches.h"
#include "sys/units.h"

namespace hv {

namespace {

// Finds the names of the Statement and Table files, opens both and leaves them open on new units
// for the caller. `mgoaxf` takes the names from the servant state, the program path, the Command
// file or, through `dx_dialogue`, the user. The Statement file is opened on trial, closed, passed
// to `split_axs_loops` and only then opened to stay; the Table file comes after it. Each open flag
// turns true only after its file has opened, and the Table file must be open for the closing line
// that tells what created it.
constexpr char kName[] = "MGOAXF";

// Written after the line naming the file that would not open and before the stop, so that the user
// knows which Command file supplied the inputs.
void cmf_line() {
  hv_to_out('t', 0, "\\\\n Inputs have been taken from the Command file: ", std::string(tf_trim(hvbas1().cmdfil)));
}

// Opens a known name with the suffix appended; the fail flag is set.
bool open_known(std::int32_t unit, std::string_view name, std::string_view ftype, std::string_view suf,
                std::string& errmes) {
  std::int32_t acrecl = 0;
  // A name formed from a long program folder is taken whole.
  std::string usnam(std::max<std::size_t>(512, tf_len_trim(name) + suf.size()), ' ');
  std::int32_t lusnam = 0;
  bool ok = false;
  // The result comes back in `ok`, so the caller can write its own message; the full name put in
  // `usnam` is not passed on.
  opsfl(unit, true, tf_trim(name), "old", ftype, true, suf, false, "", 0, acrecl, usnam, lusnam, true, ok, errmes);
  return ok;
}

// Whether a file opens as an old unformatted sequential file; closed again.
bool test_open(std::int32_t unit, const std::string& fname, std::string& errmes) {
  std::int32_t acrecl = 0;
  bool ok = false;
  opseq(unit, fname, "old", "unformatted", 0, acrecl, ok, errmes);
  // Closed only if it did open, and with "keep" so that the file stays on disk. The unit is then
  // free for the later open.
  if (ok) clseq(unit, "keep", errmes);
  return ok;
}

// Gives the stops of this file the same routine name and the user error class.
void stop(const char* text) {
  error_stop(kName, text, user_err_id);
}

// The interpreter's dialogue without a Command file.
void dx_dialogue(std::int32_t axsun, std::int32_t axtun, std::string& axsfil, std::string& axtfil, bool& axsop,
                 bool& axtop, const std::string& sufs, const std::string& suft, std::string& errmes) {
  hv_to_out('t', 0, "\\\\n DORPAX STATEMENT FILE\\\\n ---------------------");
  std::int32_t acrecl = 0;
  std::string usnam(512, ' ');
  std::int32_t lusnam = 0;
  bool ok = false;
  // No name is passed in. The one that was opened comes back in `usnam`, with its length in
  // `lusnam`.
  opsfl(axsun, false, "", "old", "unformatted", true, sufs, false, "", 0, acrecl, usnam, lusnam, false, ok, errmes);
  if (!ok) stop("E-DORPAX Statement file not opened");
  // The name must be longer than the suffix, because the suffix is cut off below. A length of 9
  // with a suffix of 4 leaves 5 characters; a name no longer than the suffix would leave nothing.
  if (lusnam <= static_cast<std::int32_t>(sufs.size())) stop("E-Auxiliary file name problem");
  const std::string full = usnam.substr(0, static_cast<std::size_t>(lusnam));
  // The file is closed while `split_axs_loops` works on it, and opened again afterwards under its
  // full name.
  clseq(axsun, "keep", errmes);
  split_axs_loops(axsun, full);
  opsfpn(axsun, full, "old", "unformatted", 0, acrecl, ok, errmes);
  if (!ok) stop("E-DORPAX Statement file not opened");
  axsop = true;
  // The name goes back to the caller without its suffix. The Table file is then looked for under
  // the same name with its own suffix.
  tf_assign(axsfil, full.substr(0, full.size() - sufs.size()));
  axtfil = axsfil;
  opsfl(axtun, true, tf_trim(axtfil), "old", "header", true, suft, false, "", 0, acrecl, usnam, lusnam, true, ok,
        errmes);
  if (!ok) stop("E-DORPAX Table file not opened");
  axtop = true;
}

}  // namespace

void mgoaxf(std::string_view caller, std::string& axsfil, std::string& axtfil, std::int32_t& axsun,
            std::int32_t& axtun, bool& axsop, bool& axtop, bool iscmdf, Hvcm& cm, std::string& errmes) {
  CallName cn(kName);
  Hvbas1Variables& bas = hvbas1();
  // Both flags start false, so a value left from an earlier call cannot pass for an open file.
  axsop = false;
  axtop = false;

  // 1.
  std::string desc = "AXSUN ";
  hvuni2("new", axsun, desc, errmes);
  desc = "AXTUN ";
  hvuni2("new", axtun, desc, errmes);

  // 2.
  const bool mg = caller.substr(0, 2) == "mg";
  const bool dx = caller.substr(0, 2) == "dx";
  const std::string sufs = hvsuf_text(mg ? "axs" : "dxs", errmes);
  const std::string suft = hvsuf_text(mg ? "axt" : "dxt", errmes);
  const std::string title = mg ? "Auxiliary" : "DORPAX";
  // Stays off while the Statement file is opened and is turned on again before the Table file is
  // opened to stay, or after the dialogue.
  hvseci(false, errmes);

  // 3. The names: a servant takes those its master gave it.
  bool dialogue = false;
  const MslaveState& sl = mslave();
  // The order of these branches is the order of precedence: the master's names come before the
  // program path, and that path before the Command file.
  if (sl.isslave) {
    axsfil = sl.thisslavexsfile;
    axtfil = sl.thisslavextfile;
  } else if (mg && bas.programfullpathnameknown) {
    std::size_t L = tf_len_trim(bas.programfullpathname);
    // Longer than 4 characters, so that the last four can be taken and a name is left in front of
    // them: "model.exe" gives "model".
    if (L > 4) {
      bool isexe = false;
      iccheq(std::string_view(bas.programfullpathname).substr(L - 4, 4), ".exe", isexe, errmes);
      if (isexe) L -= 4;
      // The program's folder whole, however long its name.
      if (L > axsfil.size()) axsfil.assign(L, ' ');
      tf_assign(axsfil, std::string_view(bas.programfullpathname).substr(0, L));
    }
    axtfil = axsfil;
  } else if (iscmdf) {
    bool found = false;
    std::string cval(512, ' ');
    std::int32_t ival = -1;
    float rval = -1.0f;
    cmpsc(cm, "auxiliary files =", "c", 4, found, cval, ival, rval, errmes);
    if (found) {
      mgecmf(cval, errmes);
      tf_assign(axsfil, tf_trim(cval));
      tf_assign(axtfil, tf_trim(cval));
    } else if (dx) {
      // Only a "dx" caller stops here. An "mg" caller without this Command file line goes on with
      // the names it passed in.
      hv_to_out('t', 0, "\\\\n %% Auxiliary file names not specified\\\\n");
      stop("E-Auxiliary file names not specified");
    }
  } else if (dx) {
    // The dialogue is reached only by a "dx" caller that is not a servant and has no Command file.
    dialogue = true;
  }

  if (dialogue) {
    dx_dialogue(axsun, axtun, axsfil, axtfil, axsop, axtop, sufs, suft, errmes);
  } else {
    // 4.
    hv_to_out('t', 0, "\\\\n ", title, " Statement File\\\\n ---------------------");
    const std::string sname = std::string(tf_trim(axsfil)) + sufs;
    // A trial open, so that a file that cannot be opened is reported under its full name before
    // `split_axs_loops` is given it.
    if (!test_open(axsun, sname, errmes)) {
      hv_to_out('t', 0, "\\\\n %% Unable to open Auxiliary Statement file: ", sname);
      cmf_line();
      stop("E-Unable to open Auxiliary Statement file");
    }
    // 5.
    split_axs_loops(axsun, sname);
    // The trial open closed the file again, so this is the open that stays. It passes the name and
    // the suffix separately, where the trial joined them.
    if (!open_known(axsun, axsfil, "unformatted", sufs, errmes)) {
      hv_to_out('t', 0, "\\\\n Unable to open Auxiliary Statement file.");
      stop("E-Unable to open Auxiliary Statement file");
    }
    axsop = true;
    // 6.
    hv_to_out('t', 0, "\\\\n ", title, " Table File\\\\n -----------------");
    const std::string tname = std::string(tf_trim(axtfil)) + suft;
    // The same trial for the Table file. The Statement file is already open by now, and `axsop` is
    // true if this stops the run.
    if (!test_open(axtun, tname, errmes)) {
      hv_to_out('t', 0, "\\\\n %% Unable to open Auxiliary Table file: ", tname);
      cmf_line();
      stop("E-Unable to open Auxiliary Table file");
    }
    hvseci(true, errmes);
    // Opened as a "header" file, although the trial above opened it as plain unformatted.
    if (!open_known(axtun, axtfil, "header", suft, errmes)) {
      hv_to_out('t', 0, "\\\\n Unable to open Auxiliary Table file.");
      stop("E-Unable to open Auxiliary Table file");
    }
    axtop = true;
  }

  // 7.
  hvseci(true, errmes);
  std::string eha(5, ' ');
  // The present setting is fetched before it is turned off, so that it can be put back after the
  // header is read.
  hveha(eha, errmes);
  hvseha("off", errmes);
  std::string text[1] = {std::string(40, ' ')};
  std::string lname(70, ' ');
  // Reads a single text of 40 characters, the size `text` was given above.
  getcvc(axtun, "DTXT", std::span<std::string>(text), 1, 1, 1, 40, lname, errmes);
  hv_to_out('t', 0, title, " Table File was created by MERQO ", std::string(tf_trim(text[0])));
  // Puts back the setting saved in `eha`, so the caller finds it unchanged.
  hvseha(eha, errmes);
}

}  // namespace hv
