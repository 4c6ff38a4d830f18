// The options menu of a model program: defaults, the answer loop with its
// codes, opening the Command file, the check-on-read explanation, the end
// of selection and the drawing of the menu.
#include "cmf/options_menu.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "cmf/option_help.h"
#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "sys/echo_switches.h"
#include "sys/open.h"
#include "sys/platform_params.h"
#include "sys/prompts.h"
#include "sys/switch_getters.h"
#include "sys/switches.h"
#include "sys/units.h"

namespace hv {
namespace {

// Runs the dialogue in which a user chooses the options of a run, and leaves the result in the
// caller's OptionSettings. mgcop sets the defaults, then loops: it draws the menu with mgdop when
// needed, takes an answer, sends help questions to mghop and other codes to handle_code, and acts
// on the Outcome that comes back. Some choices go straight into the settings, while others wait in
// a local OptionsMenuState and are carried over after the loop. A Command file that opens ends the
// loop at once. The command-line flags in hvbas1 decide whether anything is asked, and the
// check-on-read choice goes to the shared block behind mgchel.
constexpr char kMgcop[] = "MGCOP";
// Three characters, two backslashes and an n, and not a newline character. Texts for hv_to_out
// carry the same mark in their literals.
constexpr std::string_view kBreak = "\\\\n";
constexpr std::size_t kAnswerLength = 70;
constexpr std::size_t kMenuLineWidth = 79;
constexpr std::int32_t kDefaultDecimals = 6;

std::string nl(std::string_view text) { return std::string(kBreak) + std::string(text); }

// Both results are three characters wide, so the menu columns stay in place whether or not an
// option is in effect.
std::string mark(bool in_effect) { return in_effect ? "-->" : "   "; }

// Stops the run with `text` as the message (user error).
[[noreturn]] void stop_user(std::string_view text, std::string& errmes) {
  tf_set_message(errmes, text);
  error_stop(kMgcop, errmes, user_err_id);
  std::abort();  // a user error never returns
}

void explain_check_on_read() {
  hv_to_out('t', 0, "\\\\n There are several options related to how check-on-read\\\\n  discrepancies are treated.");
  hv_to_out('t', 0,
            "\\\\n You can select these options directly from the main\\\\n  options menu (even though they are not "
            "shown on it).");
  hv_to_out('t', 0, "\\\\n   Option      Meaning\\\\n    CRN       No check-on-read (ie, turned off)");
  hv_to_out('t', 0, "    CRW       Check-on-read discrepancies generate warnings\\\\n    CRF       Check-on-read "
                    "discrepancies are fatal\\\\n");
}

// CMF: asks the log question when it applies, takes a unit and opens the
// Command file (by its name from the command line, or asking for it).
// Returns true when it opened; a failed attempt gives its unit back.
bool open_command_file(OptionSettings& s, OptionsMenuState& m, std::string& errmes) {
  Hvbas1Variables& v = hvbas1();
  BasicOptionsMenu& b = m.basic;
  // 1.
  const bool ask_log = b.tlog && b.tsti == 'n' && !b.tbat && !b.tsif && !v.cmfcml;
  char logch = 'n';
  std::int32_t logun = 0;
  char mode = 'b';
  if (ask_log) {
    hvlog(logch, logun, errmes);
    hv_to_out('t', 0,
              " Do you want output to go both to the terminal and the log file   [B]  or just to the log file  [L]?  "
              "([B] is the default)");
    std::string c(1, ' ');
    ansck(c, "bl ", errmes);
    // A blank answer is accepted and counts as 'b', the default named in the question.
    mode = c[0] == 'l' ? 'l' : 'b';
  }
  // 2, 3.
  if (!v.cmfcml) hv_to_out('t', 0, nl(" Command file to use"));
  std::string desc = "CMDFUN";
  hvuni2("new", s.cmdfun, desc, errmes);
  // Switched off for the opening only. It is switched on again before openok is looked at, so a
  // failed attempt leaves it on as well.
  hvseci(false, errmes);
  // 4.
  bool openok = false;
  if (v.cmfcml) {
    open_input_lines(s.cmdfun, tf_trim(v.cmdfil), openok, errmes);
  } else {
    std::string fname(llfile, ' ');
    opfile(s.cmdfun, "old", "formatted", fname, openok, errmes);
    // The name the user typed is kept in the shared block at the fixed width llfile, the same
    // place a name from the command line comes from.
    v.cmdfil = tf_fit(fname, llfile);
  }
  hvseci(true, errmes);
  if (!openok) {
    // 6.
    hvunit("end", s.cmdfun, errmes);
    s.cmdfun = 0;
    // A name from the command line has to stop the run here. mgcop supplies the answer "cmf" by
    // itself on every pass, so returning false would try the same file again without end.
    if (v.cmfcml) stop_user("E-Unable to open Command file", errmes);
    return false;
  }
  // 5.
  s.iscmdf = true;
  hv_to_out('t', 0, " (Taking inputs from a command file.)");
  hvscmf(true, errmes);
  // From here on input comes from the file, so the session counts as batch.
  b.tbat = true;
  hvsrec(false, errmes);
  // The log answers take effect only after the file has opened; a failed attempt does not reach
  // this call.
  if (ask_log) hvslog(true, logun, mode, errmes);
  return true;
}

// Sets a flag and the confirmation of its selection or deselection.
void switch_flag(bool on, bool& flag, bool value_when_on, std::string_view mes_on, std::string_view mes_off,
                 std::string& mes) {
  // value_when_on covers options worded as "don't" whose field is positive: "nrp" passes false, so
  // choosing it sets rupiv to false and "-nrp" sets it to true.
  flag = on ? value_when_on : !value_when_on;
  tf_assign(mes, on ? mes_on : mes_off);
}

// What the loop does after a code: print its confirmation, go on without
// one, draw the menu again, end selection, or treat the code as invalid.
enum class Outcome { handled, quiet, redraw, finished, invalid };

// One code of the menu with the sign of the answer; leaves the confirmation
// in `mes` (blank for codes that have none).
Outcome handle_code(const std::string& code, bool on, OptionSettings& s,
                    OptionsMenuState& m, std::string_view prognv, std::int32_t mmdebg, std::span<std::int32_t> debg,
                    std::string& mes, std::string& errmes) {
  bool isbop = false;
  // Basic options are tested first, so a code that hvbop claims never reaches the chain below.
  hvbop(code, isbop);
  if (isbop) {
    hvpbop(on ? "+" : "-", code, m.basic, prognv, errmes);
    tf_assign(mes, m.basic.mes);
    return Outcome::handled;
  }
  Mgchel& cr = mgchel();
  if (code == "cmf") {
    if (!on) {
      tf_assign(mes, "Not taking inputs from a Command file");
      return Outcome::handled;
    }
    // Success ends option selection altogether. After a failure the user gets a message and stays
    // in the menu with the earlier choices intact.
    if (open_command_file(s, m, errmes)) return Outcome::finished;
    tf_assign(mes, "Unable to open command file");
    return Outcome::handled;
  }
  if (code == "eaa") {
    s.ceaa = on ? 'y' : 'n';
    tf_assign(mes, on ? "Echoing all activity" : "Not echoing all activity");
  } else if (code == "svx") {
    switch_flag(on, s.svslx, true, "Selecting variables on SLX file (later)", "Not selecting variables on SLX file",
                mes);
  } else if (code == "cpu") {
    switch_flag(on, s.rcpu, true, "Reporting CPU times", "Not reporting CPU times", mes);
  } else if (code == "rqf") {
    if (on) {
      hv_to_out('t', 0, nl(" Input number of figures required"));
      std::int32_t figures = 0;
      hvinnt(figures, errmes);
      // A negative figure becomes 0, the same value that deselecting gives, and the menu then
      // shows RQF without its mark.
      s.reqf = std::max(figures, 0);
      tf_assign(mes, "Default figures of accuracy changed");
    } else {
      s.reqf = 0;
      tf_assign(mes, "Not changing default figures of accuracy");
    }
  } else if (code == "nrp") {
    switch_flag(on, s.rupiv, false, "Not reusing pivots", "Reusing pivots", mes);
  } else if (code == "nir") {
    switch_flag(on, s.itref, false, "Not doing iterative refinement", "Doing iterative refinement", mes);
  } else if (code == "iz1") {
    // The two zero-coefficient options are worded in opposite ways: IZ1 ignores, so choosing it
    // clears kzc1, while KZ2 keeps, so choosing it sets kzc2.
    switch_flag(on, s.kzc1, false, "Ignoring zero coefficients in step 1", "Not ignoring zero coefficients in step 1",
                mes);
  } else if (code == "kz2") {
    switch_flag(on, s.kzc2, true, "Keeping zero coefficients in steps 2,3 etc",
                "Not keeping zero coefficients in steps 2,3 etc", mes);
  } else if (code == "neq") {
    switch_flag(on, s.tneq, true, "Not doing equations", "Doing equations", mes);
  } else if (code == "nds") {
    switch_flag(on, s.tnds, true, "Not doing displays", "Doing displays", mes);
  } else if (code == "nwr") {
    switch_flag(on, s.tnwr, true, "Not doing writes", "Doing writes", mes);
  } else if (code == "nud") {
    switch_flag(on, s.tnud, true, "Not doing updates", "Doing updates", mes);
  } else if (code == "nsm") {
    switch_flag(on, s.tnsm, true, "Not doing simulation", "Doing simulation", mes);
  } else if (code == "nwe") {
    switch_flag(on, m.tnwe, true, "Warnings will not be given re how well equations are solved",
                "Warnings will be given re how well equations are solved", mes);
  } else if (code == "ssi") {
    if (on) {
      hv_to_out('t', 0, nl(" How many subintervals?"));
      hvinim(s.nsint, 2, errmes);
      m.tssi = true;
      tf_assign(mes, "More than one subinterval");
    } else {
      // tssi drives the mark in the menu and nsint is the figure in the settings, so both have to
      // change together.
      m.tssi = false;
      s.nsint = 1;
      tf_assign(mes, "Only one subinterval");
    }
  } else if (code == "m28") {
    switch_flag(on, m.tm28, true, "Will use SU12 routines to solve equations",
                "Will use SU24 routines to solve equations", mes);
  } else if (code == "nwt") {
    switch_flag(on, s.usenwt, true, "Will use Newton's method to solve equations",
                "Will not use Newton's method to solve equations", mes);
  } else if (code == "nas") {
    switch_flag(on, s.tnas, true, "Not checking assertions", "Will check assertions", mes);
  } else if (code == "sui") {
    switch_flag(on, s.suvfi, true, "Saving updated values of data initialised via formula(initial)s",
                "Not saving updated values of data initialised via formula(initial)s", mes);
  } else if (code == "cr") {
    // CR only explains the related codes, so there is nothing to deselect and "-cr" is invalid.
    // The explanation is its own reply, hence no confirmation.
    if (!on) return Outcome::invalid;
    explain_check_on_read();
    return Outcome::quiet;
  } else if (code == "crn" || code == "crw" || code == "crf") {
    if (on) {
      m.tcr = true;
      if (code == "crn") {
        cr.chstel = "nnnn";
        tf_assign(mes, "Check-on-read turned off");
      } else if (code == "crw") {
        cr.chstel = "wwwn";
        tf_assign(mes, "Check-on-read discrepancies generate warnings");
      } else {
        cr.chstel = "fffn";
        tf_assign(mes, "Check-on-read discrepancies are fatal");
      }
    } else {
      // A minus before any of the three codes restores the defaults, whichever was chosen: "crf"
      // followed by "-crn" ends with "wfnn", the value mgcop starts from.
      m.tcr = false;
      cr.chstel = "wfnn";
      tf_assign(mes, "Check-on-read reverts to the default checks");
    }
  } else if (code == "deb") {
    if (!on) return Outcome::invalid;
    hvdbsl(mmdebg, debg, errmes);
    tf_assign(mes, "Debug options selected");
  } else if (code == "dto") {
    // The sign is not looked at, so "-dto" opens the sub-menu too. It changes m.display directly,
    // and the main menu is drawn again afterwards.
    mgcxo1(m.basic.tbat, m.basic.tsti, m.display, errmes);
    return Outcome::redraw;
  } else if (code == "nax") {
    stop_user("E-Option NAX no longer supported", errmes);
  } else if (code == "nsc" || code == "nse") {
    hv_to_out('t', 0,
              "\\\\n %% The options NSC and NSE are no longer available.\\\\n See section 14.4 of the Release 8 "
              "version of HVD-3.");
    stop_user("E-Options NSC/NSE no longer available", errmes);
  } else {
    return Outcome::invalid;
  }
  return Outcome::handled;
}

}  // namespace

// One block for the whole program, created on first use. It is not part of OptionSettings, so the
// check-on-read choice outlives the menu here.
Mgchel& mgchel() {
  static Mgchel block;
  return block;
}

void mgdop(std::string_view caller, const OptionSettings& s, const OptionsMenuState& m, std::string& errmes) {
  static constexpr char kName[] = "MGDOP";
  CallName cn(kName);
  const std::string title = tf_trim(caller) == "dx" ? "DORPAX" : "MERQO-GENERATED PROGRAM";
  hvdbop(title, "top", m.basic, errmes);
  // As wide as the left-hand labels, so that right-hand entries line up on rows that have no
  // option on the left.
  const std::string none(26, ' ');
  struct Line {
    bool left_mark;  // the left side is an option
    bool left_on;
    std::string left;
    int right_kind;  // 0 none, 1 with a mark, 2 without a mark
    bool right_on;
    std::string right;
  };
  // Marks follow the wording of the option and not the value of the field: NRP is marked when
  // rupiv is false.
  const std::array<Line, 14> lines = {{
      {false, false, none, 1, s.iscmdf, " CMF Take inputs from a Command file"},
      {true, s.ceaa == 'y', " EAA Echo all activity    ", 1, s.svslx, "   SVX Select variables on XAC file (later)"},
      {true, s.rcpu, " CPU Report CPU times     ", 1, s.reqf != 0, "   RQF Required figures agreement (extrap)"},
      {true, !s.rupiv, " NRP Don't reuse pivots   ", 1, !s.itref, " NIR Don't do solution iterative refinement"},
      {false, false, none, 1, !s.kzc1, " IZ1 Ignore zero coefficients in step 1"},
      {false, false, none, 1, s.kzc2, " KZ2 Keep zero coefficients in steps 2,3 etc"},
      {true, s.tneq, " NEQ Do no equations      ", 1, m.tnwe, " NWE Don't warn how well equations solved"},
      {true, s.tnds, " NDS Do no displays       ", 1, m.tssi, " SSI Several subintervals; extrap after each"},
      {true, s.tnwr, " NWR Do no writes         ", 1, m.tm28, " M28 Use SU12 routines (rather than SU24)"},
      {true, s.tnas, " NAS Do no assertions     ", 1, s.suvfi, " SUI Save updated formula(initial) data"},
      {true, s.tnud, " NUD Do no final updates  ", 2, false, "           Extra Options Screen"},
      {true, s.tnsm, " NSM Don't do simulation  ", 2, false, "           --------------------"},
      {true, s.usenwt, " NWT Use Newton's method  ", 2, false, "   DTO Display, Terminal/Text write Options"},
      {true, m.tcr, " CR  Check-on-read options ", 0, false, ""},
  }};
  for (const Line& l : lines) {
    // Two blanks, a mark of three, a label of 26 and one blank put the right-hand part at column
    // 33.
    std::string text = "  " + (l.left_mark ? mark(l.left_on) : std::string(3, ' ')) + l.left;
    if (l.right_kind != 0) {
      text += " ";
      if (l.right_kind == 1) text += mark(l.right_on);
      text += l.right;
    }
    hv_to_out('t', 0, std::string(tf_trim(tf_fit(text, kMenuLineWidth))));
  }
  hvdbop(" ", "bot", m.basic, errmes);
}

void mgcop(std::string_view caller, OptionSettings& s, std::string_view prognv, std::int32_t mmdebg,
           std::span<std::int32_t> debg, std::string& errmes) {
  CallName cn(kMgcop);
  // 1.
  const std::string_view word = tf_trim(caller);
  // Tested before the settings are reset, so a wrong caller leaves them as they were.
  if (word != "mg" && word != "dx") {
    tf_set_message(errmes, "E-Unexpected CALLER");
    error_stop(kMgcop, errmes, prog_err_id);
    return;
  }
  // 2.
  const Hvbas1Variables& v = hvbas1();
  s = OptionSettings();
  if (v.logcml || v.loncml) s.tlogop = false;
  std::int32_t page_width = 0, page_length = 0;
  hvbnf1("page width", page_width, errmes);
  hvbnf1("page length", page_length, errmes);
  mgchel().chstel = "wfnn";
  OptionsMenuState m;
  m.basic.tsti = v.sticml ? 'u' : 'n';
  m.basic.tlog = v.logcml || v.loncml;
  m.basic.tlogop = s.tlogop;
  m.basic.kptlog = s.kptlog;
  // A reference into the menu state, so changes made by the sub-menu are seen when the settings
  // are filled in after the loop.
  DisplayMenuFlags& d = m.display;
  d.dsppw = d.xdsppw = page_width;
  d.dsppl = d.xdsppl = page_length;
  d.dspdec = d.ddec = kDefaultDecimals;

  // Set again only by "/" or a return from the sub-menu; after other answers the user sees just
  // the reply and the next prompt.
  bool draw = true;
  for (;;) {
    // 3.
    if (draw) mgdop(caller, s, m, errmes);
    draw = false;
    // 4.
    std::string line(kAnswerLength, ' ');
    if (v.cmfcml) {
      // The answer is supplied without a prompt and then takes the same path as a typed one.
      tf_assign(line, "cmf");
      m.basic.tbat = true;
      hvsrec(false, errmes);
    } else {
      hv_to_out('t', 0, "Your selection >");
      hvincs(line, errmes);
      mqtrcs(line, "LOWER", errmes);
    }
    // 5.
    if (starts_with(line, "?cr")) tf_assign(line, "cr");
    // 6.
    if (tf_len_trim(line) == 0) break;
    if (line[0] == '/') {
      draw = true;
      continue;
    }
    if (line[0] == '?') {
      std::string lineop = line.substr(1);
      std::string option(3, ' ');
      mghop(caller, lineop, 3, option, errmes);
      continue;
    }
    const bool on = line[0] != '-';
    // Three characters count: "-eaa" gives "eaa" with on false, and "cpu times" gives "cpu".
    // Trimming lets the two-letter "cr" match.
    const std::string code(tf_trim(on ? line.substr(0, 3) : line.substr(1, 3)));
    // 7, 8.
    std::string mes(kAnswerLength, ' ');
    const Outcome outcome = handle_code(code, on, s, m, prognv, mmdebg, debg, mes, errmes);
    // Leaves the loop and not the function, so the choices made before the Command file was opened
    // are still carried over below.
    if (outcome == Outcome::finished) break;
    if (outcome == Outcome::redraw) {
      draw = true;
      continue;
    }
    if (outcome == Outcome::invalid) {
      invalid_option_code(kMgcop, m.basic.tbat, m.basic.tsti, errmes);
      continue;
    }
    if (outcome == Outcome::handled) hv_to_out('t', 0, std::string(tf_trim(mes)));
  }
  // 9.
  hvsbop2(m.basic.tbat, m.basic.tbpr, false, errmes);
  s.dsppw = d.dsppw;
  s.dsppl = d.dsppl;
  s.dspdec = d.dspdec;
  // One sub-menu option, DWS, sets both the display and the terminal-write field.
  s.dsalls = d.tdws;
  s.wtalls = d.tdws;
  s.wtmo = d.ttwc ? "col" : "row";
  // Several menu flags are worded the opposite way to their settings and are negated here: with
  // NWE chosen, tnwe is true and wrnens becomes false.
  s.wrnens = !m.tnwe;
  s.svef = false;
  s.dspanp = !d.tdpn;
  s.dspoim = d.tdoi;
  s.d1drow = !d.td1c;
  s.neltx = d.tnel;
  s.use48 = !m.tm28;
  // Copied back because the basic options work on the copies held in m.basic.
  s.tlogop = m.basic.tlogop;
  s.kptlog = m.basic.kptlog;
}

}  // namespace hv
