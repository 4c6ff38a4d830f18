// The display and terminal options sub-menu: its dialogue (`mgcxo1`), its
// drawing (`mgdxo1`) and the invalid-code rule that both menus share.
#include "cmf/display_menu.h"

#include <array>
#include <string_view>

#include "cmf/option_help.h"
#include "core/callstack.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "core/words.h"
#include "sys/prompts.h"
#include "sys/switch_getters.h"

namespace hv {
namespace {

// Runs the sub-menu as a loop: draw if asked, read an answer, then leave, redraw, give help or
// change one option. An option change updates the caller's flags and values at once, so there is
// no cancel step and an empty answer simply returns. The drawing reads the same flags, which is
// why a redraw shows the changes made so far. An invalid code goes to the shared rule, which
// either returns to the loop or stops the run.
constexpr std::string_view kBreak = "\\\\n";
constexpr std::size_t kAnswerLength = 70;
constexpr std::size_t kMenuLineWidth = 79;

// The marker is text that the output routine turns into a line break, so nesting two calls gives
// two breaks.
std::string nl(std::string_view text) { return std::string(kBreak) + std::string(text); }

// A confirmation that ends in a number, as `hvpitc` writes it.
std::string with_number(std::string_view text, std::int32_t value, std::string& errmes) {
  // Twelve places hold any 32-bit integer, since the longest, -2147483648, takes eleven.
  std::string digits(12, ' ');
  std::int32_t len = 0;
  hvpitc(value, digits, len, errmes);
  return std::string(text) + digits.substr(0, static_cast<std::size_t>(len));
}

// The prompt of a number: the text, the current value and ".)".
void ask_number(std::string_view text, std::int32_t current) {
  // The text passed in has to open the parenthesis closed here, as in "(Current value is 132.)".
  hv_to_out('t', 0, std::string(text), str_from_int(current), ".)");
}

// Both results are three characters wide, which keeps the option codes in one column.
std::string mark(bool in_effect) { return in_effect ? "-->" : "   "; }

}  // namespace

void invalid_option_code(const char* caller, bool tbat, char tsti, std::string& errmes) {
  hv_to_out('t', 0, nl(" Invalid option code"));
  // Returning takes both conditions: a terminal run that reads stored input stops as well, as
  // nobody is there to answer again.
  if (!tbat && tsti == 'n') return;
  // Batch chosen at this menu has not yet switched input recovery off.
  hvsrec(false, errmes);
  error_stop(caller, errmes, inp_non_recov_err_id);
}

void mgdxo1(const DisplayMenuFlags& d) {
  static constexpr char kName[] = "MGDXO1";
  CallName cn(kName);
  hv_to_out('t', 0, nl(nl(" " + std::string(60, '+'))));
  hv_to_out('t', 0, nl(nl("              DISPLAY/TERMINAL/TEXT FILE OPTIONS")));
  hv_to_out('t', 0, "              ( --> indicates those in effect )", kBreak, kBreak);
  // The array order is the order on the screen, and its size has to grow with any option added.
  const std::array<std::pair<bool, std::string_view>, 9> lines = {{
      {d.tdws, " DWS Displays, terminal writes at all steps of a multi-step sim"},
      {d.ttwc, " TWC Terminal writes in column order"},
      {d.tdpw, " DPW Change page width of display file"},
      {d.tdpl, " DPL Change page length of display file"},
      {d.tddc, " DDC Change number of figures after decimal point in displays"},
      {d.tdpn, " DPN New page in display files only if needed"},
      {d.td1c, " D1C In display files, show 1-dimensional array as a column"},
      {d.tdoi, " DOI In display files, omit \"identical\" row messages"},
      {d.tnel, " NEL No element labels on ROW_ORDER or COL_ORDER text files"},
  }};
  for (const auto& [flag, piece] : lines) {
    // Four blanks, the three-character mark and the option text are fitted to the menu width; the
    // trailing blanks this adds are trimmed before printing.
    const std::string line = tf_fit("    " + mark(flag) + std::string(piece), kMenuLineWidth);
    hv_to_out('t', 0, std::string(tf_trim(line)));
  }
  hv_to_out('t', 0, nl("  Select an option   :  <opt>      Deselect an option      : -<opt>"));
  hv_to_out('t', 0, "  Help for an option : ?<opt>      Help on all options     : ??");
  hv_to_out('t', 0, "  Redisplay options  : /           Return to other Options : Carriage return");
}

void mgcxo1(bool tbat, char tsti, DisplayMenuFlags& d, std::string& errmes) {
  static constexpr char kName[] = "MGCXO1";
  CallName cn(kName);
  // The menu is drawn on entry and after "/" only; other answers just bring back the prompt.
  bool draw = true;
  for (;;) {
    if (draw) mgdxo1(d);
    draw = false;
    hv_to_out('t', 0, nl("Your selection >"));
    std::string line(kAnswerLength, ' ');
    hvincs(line, errmes);
    // The codes below are compared in lower case, so "DWS" and "dws" must become the same here.
    mqtrcs(line, "LOWER", errmes);
    if (tf_len_trim(line) == 0) return;
    if (line[0] == '/') {
      draw = true;
      continue;
    }
    if (line[0] == '?') {
      std::string lineop = line.substr(1);
      std::string option(3, ' ');
      mghxo1(lineop, 3, option, errmes);
      continue;
    }
    const bool on = line[0] != '-';
    // Only three characters count, taken after the minus sign if there is one: "-dpw" gives "dpw"
    // with deselection, and "dwsx" is accepted as "dws".
    const std::string code(tf_trim(on ? line.substr(0, 3) : line.substr(1, 3)));
    // The message field holds 70 characters, which the longest message, the one for "nel", fills
    // exactly; a longer text would need a wider field.
    std::string mes(kAnswerLength, ' ');
    if (code == "dws") {
      d.tdws = on;
      tf_assign(mes, on ? "Doing displays and terminal writes at all steps"
                        : "Not doing displays and terminal writes at all steps");
    } else if (code == "twc") {
      d.ttwc = on;
      tf_assign(mes, on ? "Terminal writes will be in column order" : "Terminal writes will be in row order");
    } else if (code == "dpw") {
      if (on) {
        ask_number("\\\\n Please enter new page width (between 70 and 200).\\\\n  (Current value is ", d.dsppw);
        // The new width is read straight into the shared value, so the message has to be built
        // after this call to show it.
        hvbet(70, 200, d.dsppw, errmes);
        tf_assign(mes, with_number("Display page width changed to ", d.dsppw, errmes));
      } else {
        // Deselecting asks nothing: a width of 100 goes back to the default, 132 unless the caller
        // set another, and the mark disappears.
        d.dsppw = d.xdsppw;
        tf_assign(mes, with_number("Resetting display page width to its default value of ", d.dsppw, errmes));
      }
      d.tdpw = on;
    } else if (code == "dpl") {
      if (on) {
        ask_number("\\\\n Please enter new page length (at least 20).\\\\n  (Current value is ", d.dsppl);
        // Unlike the width, the length has a lower limit but no upper one in the prompt.
        hvinim(d.dsppl, 20, errmes);
        tf_assign(mes, with_number("Display page length changed to ", d.dsppl, errmes));
      } else {
        d.dsppl = d.xdsppl;
        tf_assign(mes, with_number("Resetting display page length to its default value of ", d.dsppl, errmes));
      }
      // The flag records that the option was selected, so it is set even when the number typed
      // equals the default.
      d.tdpl = on;
    } else if (code == "ddc") {
      if (on) {
        ask_number(
            "\\\\n Please enter number of figures after the decimal place (between 0 and 10).\\\\n  (Current value is ",
            d.dspdec);
        hvbet(0, 10, d.dspdec, errmes);
        tf_assign(mes, with_number("Resetting number of figures after decimal point indisplays to ", d.dspdec,
                                   errmes));
      } else {
        d.dspdec = d.ddec;
        tf_assign(mes, with_number("Resetting number of figures after decimal point in displays to ", d.dspdec,
                                   errmes));
      }
      d.tddc = on;
    } else if (code == "dpn") {
      // This flag starts as true in the structure, so "-dpn" is the answer that changes the
      // initial behaviour.
      d.tdpn = on;
      tf_assign(mes, on ? "Will start a new page on display file only when needed"
                        : "Each coefficient displayed will start on a new page");
    } else if (code == "d1c") {
      d.td1c = on;
      tf_assign(mes, on ? "Any one dimensional array will be displayed as a column"
                        : "Any one dimensional array will be displayed as a row");
    } else if (code == "doi") {
      d.tdoi = on;
      tf_assign(mes, on ? "\"Identical\" messages will be not be given in displays"
                        : "\"Identical\" messages will be given in displays");
    } else if (code == "nel") {
      d.tnel = on;
      tf_assign(mes, on ? "Element labels will be not written onROW_ORDER or COL_ORDER text files"
                        : "Element labels will be written onROW_ORDER or COL_ORDER text files.");
    } else {
      invalid_option_code(kName, tbat, tsti, errmes);
      // Reached when the user may try again; skipping the print below avoids an empty
      // confirmation, and no flag or value has changed.
      continue;
    }
    hv_to_out('t', 0, std::string(tf_trim(mes)));
  }
}

}  // namespace hv
