// The end-of-run file summary of a model program.
#include "cmf/run_summary.h"

#include <algorithm>

#include "cmf/result_units.h"
#include "core/callstack.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/header_transfer.h"
#include "model/mgbas1.h"
#include "run/mslave.h"
#include "run/slave_workdir.h"
#include "sys/close.h"
#include "sys/filenames.h"
#include "sys/inquire.h"
#include "sys/open.h"
#include "sys/switch_getters.h"
#include "sys/units.h"

namespace hv {

namespace {
constexpr char kMgcmf[] = "MGCMF";

// A message counts as an error when its first character is E. An empty string is tested first, so
// it reads as no error, and text with another first letter leaves the mode alone.
bool is_error(const std::string& errmes) { return !errmes.empty() && errmes[0] == 'E'; }

// Used where the open and keep flags contradict a run that reports no error. Being noreturn, it
// lets the lines after each call assume the error mode.
[[noreturn]] void stop(std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(kMgcmf, errmes, prog_err_id);
  std::abort();  // error_stop returns only for input recovery, which this class never is
}

// A negative value is handed on as 0, so -3 is written as 0. The result is cut to the length
// hvpitc gives back, leaving out the rest of the 12-character buffer.
std::string digits(std::int32_t v, std::string& errmes) {
  std::string ch(12, ' ');
  std::int32_t len = 0;
  hvpitc(v < 0 ? 0 : v, ch, len, errmes);
  return ch.substr(0, static_cast<std::size_t>(len));
}

// The solution settings, one line each on the report file.
void write_settings(const MgcmfArgs& a, std::int32_t rptun, std::string& errmes) {
  auto line = [&](const std::string& text) { hv_to_out('f', rptun, text); };
  auto yn = [](bool b) { return std::string(b ? "yes " : "no "); };
  line("Cumulative solutions = yes ");
  line("Individual solutions = no ");
  line("Subtotal solutions = " + yn(a.nsubto != 0));
  line("Levels solutions = " + yn(a.dolev));
  line("Levels STLV = yes ");
  line("Number multistep solutions = " + digits(a.nmstsl, errmes));
  // The second bound keeps the index inside the three slots of mstsl whatever nmstsl holds. With
  // nmstsl 2 and steps 2 and 4, the lines read "Solution steps 1 = 2" and "Solution steps 2 = 4";
  // with 0 there are none.
  for (std::int32_t i = 1; i <= a.nmstsl && i <= 3; ++i)
    line("Solution steps " + digits(i, errmes) + " = " + digits(a.mstsl[static_cast<std::size_t>(i - 1)], errmes));
  line("Number subintervals = " + digits(a.nsint, errmes));
  // Works on a copy because the arguments are const; the name is padded or cut to six characters.
  std::string m = a.method;
  m.resize(6, ' ');
  line("Solution method = " + m);
  line("Automatic accuracy = " + yn(a.autacc));
  line("Number complementarities = " + digits(a.numcp, errmes));
}
}  // namespace

void mgcmf(const MgcmfArgs& a, std::string& errmes) {
  CallName cn(kMgcmf);
  // The mode starts from the incoming message and can only go from normal to error, since note
  // sets it and nothing resets it. In normal mode a flag that contradicts a finished run stops the
  // program; in error mode the same state means an incomplete file, which is cleaned up instead.
  bool errmode = is_error(errmes);
  auto note = [&] {
    if (is_error(errmes)) errmode = true;
  };
  const char* const wstat = mgdebg().on(124) ? "keep" : "delete";
  Mgun1& un = mgun1();
  Mglg1& lg = mglg1();
  WorkUnits& wu = work_units();
  Mgbas1& b1 = mgbas1();
  // Closes `unit` with `status` when `open`, and clears the flag.
  auto close_if = [&](bool& open, std::int32_t unit, const char* status) {
    // The flag doubles as the guard against a second close. It is cleared even when clseq reports
    // an error, so one failed close does not hold up the files after it.
    if (!open) return;
    clseq(unit, status, errmes);
    open = false;
    note();
  };

  // 1. Auxiliary files.
  close_if(lg.axsop, un.axsun, "keep");
  close_if(lg.axtop, un.axtun, "keep");
  // 2. Coefficient work file and the RDT file.
  if (lg.cwkop) {
    // This close goes through clfile rather than clseq, so the steps of close_if are written out
    // by hand.
    clfile(wu.cwkun, "delete", errmes);
    lg.cwkop = false;
    note();
  }
  // The arguments are const, so the flag is copied for close_if to clear; the caller's rdtop keeps
  // its value.
  bool rdtop = a.rdtop;
  close_if(rdtop, a.rdtun, "delete");
  // 3. Assertion-failure file: kept only when something was written to it.
  close_if(b1.assertfailopen, b1.assertfailunit, b1.numheadassertfailwritten < 1 ? "delete" : "keep");
  // 4. Derivative work file.
  if (lg.dwkop) {
    clfile(wu.dwkun, "delete", errmes);
    lg.dwkop = false;
    note();
  }
  // 5. Equations file.
  if (lg.eqsop) {
    // An Equations file the run started from is an input, so it is kept whatever kpeqs says.
    if (a.usoebc) {
      close_if(lg.eqsop, un.eqsun, "keep");
    } else if (!lg.kpeqs) {
      // A new file not marked to be kept is an inconsistency in a normal run. After an error it is
      // just unfinished, so it is deleted and the user told.
      if (!errmode) stop(errmes, "E-EQS should be kept");
      close_if(lg.eqsop, un.eqsun, "delete");
      hv_to_out('t', 0, "(Incomplete new Equations file has been deleted.)");
    } else if (!mgdebg().on(9)) {
      // The file is identified by its unit, so its name has to be reported while that unit is
      // still connected, before the close.
      hviefn(0, un.eqsun, "New Equations file is", errmes);
      note();
      close_if(lg.eqsop, un.eqsun, "keep");
    } else {
      hviefn(0, un.eqsun, "Deleted new Equations file", errmes);
      note();
      close_if(lg.eqsop, un.eqsun, "delete");
    }
  }
  // 6. BCV file.
  if (lg.bcvop) {
    if (a.usoebc) {
      clseq(un.bcvun, "keep", errmes);
      note();
    } else {
      if (!errmode) stop(errmes, "E-BCVOP should not be true if USOEBC is false");
      lg.bcvop = false;
    }
  }
  // 7. Solution file.
  if (lg.slnop && (a.pgdsim || a.pgdoud)) {
    // The abandoned case is tested before kpsln, so the partial Solution file is deleted without
    // the stop below, even when no error was reported.
    if (a.abtsim) {
      close_if(lg.slnop, un.slnun, "delete");
    } else if (!lg.kpsln) {
      if (!errmode) stop(errmes, "E-SLN should be kept");
      close_if(lg.slnop, un.slnun, "delete");
    } else {
      hviefn(0, un.slnun, "Solution file is", errmes);
      note();
      hvfnrp("Solution file", un.slnun, errmes);
      note();
      bool isrpt = false;
      std::int32_t rptun = 0;
      hvrpt(isrpt, rptun, errmes);
      note();
      // The settings go out only when hvrpt says there is a report file, on the unit it returned.
      if (isrpt) write_settings(a, rptun, errmes);
      // A Solution file whose write type starts with "ha" is closed by clnwhf instead of clseq, so
      // the flag is cleared here by hand.
      if (tf_trim(hvbas1().programslfilewritetype).substr(0, 2) == "ha") {
        clnwhf(un.slnun, "keep", errmes);
        lg.slnop = false;
        note();
      } else {
        close_if(lg.slnop, un.slnun, "keep");
      }
    }
  }
  // 8. Coefficient values at every step.
  EngineWorkFiles& ew = engine_work_files();
  if (ew.dumpcuvallsteps) {
    clnwhf(ew.dumpcuvallstepsunit, "keep", errmes);
    note();
  }
  // 9.
  close_if(lg.swkop, wu.swkun, wstat);
  close_if(lg.pwkop, wu.pwkun, wstat);
  close_if(lg.exsop, un.exsun, "delete");
  // 10. Extrapolation accuracy file.
  if (lg.slxop) {
    if (!lg.kpslx) {
      // An abandoned simulation also accounts for a missing keep flag, so in that case the file is
      // deleted without a stop.
      if (!errmode && !a.abtsim) stop(errmes, "E-SLX should be kept");
      close_if(lg.slxop, un.slxun, "delete");
    } else {
      hviefn(0, un.slxun, "Extrapolation accuracy file is", errmes);
      note();
      hvfnrp("XAC file", un.slxun, errmes);
      note();
      close_if(lg.slxop, un.slxun, "keep");
    }
  }
  // 11. SLC file.
  Mgslc1& sc = mgslc1();
  if (sc.slcop) {
    // delnewslc outranks kpslc. The work-file status is used here, so debug switch 124 preserves
    // even an unwanted SLC file.
    if (!sc.kpslc || sc.delnewslc) {
      close_if(sc.slcop, sc.slcun, wstat);
    } else {
      hviefn(0, sc.slcun, "SLC file is", errmes);
      note();
      hvfnrp("SLC file", sc.slcun, errmes);
      note();
      close_if(sc.slcop, sc.slcun, "keep");
    }
  }
  // 12. Display file.
  if (lg.dspop) {
    hviefn(0, wu.dspun, "Display file is", errmes);
    note();
    close_if(lg.dspop, wu.dspun, "keep");
  }
  // 13.
  close_if(lg.iwkop, wu.iwkun, wstat);
  close_if(lg.ewkop, wu.ewkun, "delete");
  close_if(lg.uwkop, wu.uwun, wstat);
  E2wk& e2 = e2wk();
  close_if(e2.e2kop, e2.e2kun, "delete");
  close_if(lg.sbtop, wu.sbtun, wstat);
  close_if(lg.pnsop, wu.pnsun, "delete");
  close_if(lg.ensop, wu.ensun, wstat);
  // 14. LU file.
  close_if(lg.luop, wu.envun, "keep");
  // 15. Saved LU file.
  if (lg.savelu) {
    // A flag still set at this point means the new LU file was not completed, which is acceptable
    // only after an error.
    if (!errmode) stop(errmes, "E-SAVELU should be false");
    close_if(lg.savelu, un.saveun, "delete");
    hv_to_out('t', 0, "(Incomplete new LU file has been deleted.)");
  }
  // 16. Engine work files.
  auto engine = [&](bool use, bool& open, std::int32_t unit) {
    // Both flags must be true: the run uses this work file, and its unit is still open.
    if (use) close_if(open, unit, wstat);
  };
  engine(ew.usefgawk, ew.fgawkop, ew.fgawkun);
  engine(ew.usemvwk, ew.mvwkop, ew.mvwkun);
  engine(ew.usesol1wk, ew.sol1wkop, ew.sol1wkun);
  engine(ew.usemstsolwk, ew.mstsolwkop, ew.mstsolwkun);
  // 17. Condensation work file.
  if (ew.iscndwkfil && !errmode && !mgdebg().on(124)) {
    // The file is known here by name alone, so it is opened on a fresh unit simply to be closed
    // with delete. If the open fails there is nothing to delete, but the unit number is still
    // given back.
    std::int32_t u = 0;
    std::string desc = "CNDWKU";
    hvuni2("new", u, desc, errmes);
    bool ok = false;
    opflpn(u, tf_trim(ew.cndwkfil), "old", "unformatted", ok, errmes);
    if (ok) clseq(u, "delete", errmes);
    hvuni2("end", u, desc, errmes);
    note();
  }
  // 18.
  engine(ew.usesimwk, ew.simwkop, ew.simwkun);
  // 19. Work folders of a master's servants.
  if (mslave().ismaster && !errmode && !mgdebg().on(124)) {
    for (std::int32_t k = 1; k <= 3; ++k) {
      // k counts from 1 while the array counts from 0; a calculation that no servant did has no
      // folder to remove.
      if (!mslave().dokmstslbyslave[static_cast<std::size_t>(k - 1)]) continue;
      masterdeleteslaveworkfiles(k, errmes);
      note();
    }
  }
  // 20. Command file.
  if (!a.iscmdf) return;
  Hvbas1Variables& hb = hvbas1();
  // The full name takes the whole run folder, however long.
  std::string full(std::max<std::size_t>(512, hb.currentdirectory.size() + hb.cmdfil.size() + 1), ' ');
  if (!errmode) {
    if (hb.currentdirectoryknown) {
      hvflpn(hb.currentdirectory, hb.cmdfil, full, errmes);
      note();
    } else {
      full = hb.cmdfil;
    }
  }
  // The mode is tested again because hvflpn may just have failed. The else branch then prints the
  // name as given, without needing the full path.
  if (!errmode) {
    hv_to_out('t', 0, "\\\\n (Inputs have been taken from the Command file\\\\b \"", std::string(tf_trim(full)),
              "\")");
    if (b1.newcmffilewritten)
      hv_to_out('t', 0,
                " [This Command file was produced by inserting command-line parameter values    into the "
                "original Command file\\\\b \"",
                std::string(tf_trim(b1.origcmfname)), "\".] ");
  } else {
    hv_to_out('t', 0, " ");
    hv_to_out('t', 0, "Inputs have been taken from the Command file");
    std::string_view n = tf_trim(hb.cmdfil);
    // For a blank name one character is taken from the untrimmed field; substr from position 0 is
    // valid even on an empty string.
    if (n.empty()) n = std::string_view(hb.cmdfil).substr(0, 1);
    hv_to_out('t', 0, std::string(n));
  }
}

}  // namespace hv
