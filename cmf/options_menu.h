// Option selection of a model program (`mgcop`): every option that the
// options menu or the Command file can change gets its default, then the
// run either opens the Command file named by "-cmf" at once, or shows the
// options menu (`mgdop`) and reads answers from the terminal or the
// Stored-input file: option codes to select ("neq") or deselect ("-neq"),
// "?" help, "/" to redraw, CMF to open a Command file, DTO for the display
// sub-menu, and an empty answer to finish. The sixteen basic options of
// every program of the suite are switched by `hvpbop`. The check-on-read
// letters live in the run-wide record `mgchel`.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cmf/display_menu.h"
#include "sys/basic_options.h"

namespace hv {

// Check-on-read letters for sets, elements, coefficients and exact matches:
// positions 1 to 3 "f" a discrepancy is fatal, "w" a warning, "n" no check;
// position 4 "y" or "n" (check exact matches).
struct Mgchel {
  std::string chstel = "wfnn";
};
Mgchel& mgchel();

// The settings `mgcop` returns, in its order of arguments; the main
// program hands the same values on to the Command-file option reader.
struct OptionSettings {
  bool ascpv = true;
  bool scpvoc = false;
  std::int32_t reqf = 0;      // figures of agreement required (0: not asked)
  bool kzc1 = false;          // keep zero coefficients in step 1
  bool kzc2 = false;          // keep zero coefficients in steps 2, 3 etc
  bool iscmdf = false;        // inputs come from a Command file
  std::int32_t cmdfun = 0;    // unit of the open Command file
  bool rcpu = true;           // report CPU times
  bool svslx = false;         // select variables on the XAC file later
  bool rupiv = true;          // reuse pivots
  bool itref = true;          // iterative refinement
  std::int32_t dsppw = 132;   // Display file page width
  std::int32_t dsppl = 58;    // Display file page length
  std::int32_t dspdec = 6;    // figures after the decimal point in displays
  bool dsalls = false;        // displays at all steps
  bool wtalls = false;        // terminal writes at all steps
  std::string wtmo = "row";   // order of terminal writes: "row" or "col"
  bool wrnens = true;         // warn how well the equations were solved
  std::int32_t nsint = 1;     // number of subintervals
  bool dspanp = false;        // every display on a new page
  bool dspoim = false;        // omit "identical" row messages
  bool d1drow = true;         // one-dimensional arrays as a row
  bool neltx = false;         // no element labels on ROW_ORDER/COL_ORDER files
  bool svef = false;
  bool tneq = false;          // do no equations
  bool tnds = false;          // no displays
  bool tnwr = false;          // no writes
  bool tnud = false;          // no final updates
  bool tnsm = false;          // no simulation
  char ceaa = ' ';            // echo all activity: "y", "n", blank not chosen
  bool use48 = true;          // solve with the SU24 routines
  bool tlogop = true;         // the temporary log of start-up is still open
  bool kptlog = false;        // keep the temporary log
  bool tnas = false;          // do no assertions
  bool usenwt = false;        // Newton's method
  bool suvfi = false;         // save updated formula(initial) data
};

// The state of the menu while it runs: the basic options (batch, brief
// prompts, stored input, inputs storing, log, report), the codes whose
// setting is the negation of a returned one, and the sub-menu's flags.
struct OptionsMenuState {
  BasicOptionsMenu basic;
  bool tnwe = false;  // NWE
  bool tssi = false;  // SSI
  bool tm28 = false;  // M28
  bool tcr = false;   // a check-on-read code other than the default
  DisplayMenuFlags display;
};

// `caller` "mg" (model program) or "dx" (interpreter); `prognv` the
// program's identification line; `mmdebg` and `debg` the debug switches
// that DEB sets. Every field of `s` is written.
void mgcop(std::string_view caller, OptionSettings& s, std::string_view prognv, std::int32_t mmdebg,
           std::span<std::int32_t> debg, std::string& errmes);

// Draws the options menu: the head and tail of the basic options menu
// around the fourteen lines of this program's options.
void mgdop(std::string_view caller, const OptionSettings& s, const OptionsMenuState& m, std::string& errmes);

}  // namespace hv
