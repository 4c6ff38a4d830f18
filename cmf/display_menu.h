// The display and terminal options sub-menu of the options menu (code
// DTO): page width, page length and decimals of Display files, new pages
// and one-dimensional arrays in them, "identical" row messages, displays
// and terminal writes at every step, the order of terminal writes and the
// element labels of ROW_ORDER and COL_ORDER text files. `mgcxo1` runs the
// dialogue, `mgdxo1` draws the sub-menu. The flags and values belong to the
// options menu, which turns them into its settings when selection ends.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

// What the sub-menu changes; each `t...` flag tells that its code is in
// effect. `xdsppw`, `xdsppl` and `ddec` are the defaults that deselection
// restores.
struct DisplayMenuFlags {
  bool tdws = false;    // DWS: displays and terminal writes at all steps
  bool ttwc = false;    // TWC: terminal writes in column order
  bool tdpl = false;    // DPL: page length changed
  std::int32_t dsppl = 58;
  std::int32_t xdsppl = 58;
  bool tdpw = false;    // DPW: page width changed
  std::int32_t dsppw = 132;
  std::int32_t xdsppw = 132;
  bool tddc = false;    // DDC: figures after the decimal point changed
  std::int32_t dspdec = 6;
  std::int32_t ddec = 6;
  bool tdpn = true;     // DPN: a new page only when needed
  bool td1c = false;    // D1C: one-dimensional arrays as a column
  bool tdoi = false;    // DOI: no "identical" row messages
  bool tnel = false;    // NEL: no element labels on ROW_ORDER/COL_ORDER files
};

// The dialogue; returns at an empty answer. An invalid code is asked again
// at a terminal, and stops the run in batch (`tbat`) or with stored input
// (`tsti` not 'n').
void mgcxo1(bool tbat, char tsti, DisplayMenuFlags& d, std::string& errmes);

// Draws the sub-menu with "-->" on the codes in effect.
void mgdxo1(const DisplayMenuFlags& d);

// An invalid code at either menu: prints "Invalid option code" and returns
// at a terminal (no batch, no stored input); in batch or with stored input
// the run stops (routine `caller`, unexpected input in non-recovery mode).
// Batch means no input recovery, even before the menu has ended.
void invalid_option_code(const char* caller, bool tbat, char tsti, std::string& errmes);

}  // namespace hv
