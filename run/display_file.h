// The Display file (`mgdsp`): one display of a coefficient, whole or the
// part a DISPLAY statement names, laid out in pages. `mgdsp` checks the
// page settings, builds the heading lines (page heading, title, size line,
// labels, footer), writes the page of a part with an empty set itself and
// hands every other display to the table layout `wrrimt`. With it the
// run's display settings (`mgdspi`, `mgdspl`): page width and length,
// decimals, the page and line reached, and the layout switches.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cmf/options_menu.h"
#include "run/display_tables.h"

namespace hv {

// The run's display settings, set from the options menu or the Command
// file; the page and line reached carry from one display to the next.
struct Mgdsp {
  std::int32_t dsppw = 132;  // page width
  std::int32_t dsppl = 58;   // page length
  std::int32_t dspdec = 6;   // figures after the decimal point
  std::int32_t dspcpn = 1;   // current page
  std::int32_t dspcln = 15;  // current line on that page
  bool dspanp = false;       // every display on a new page
  bool dspoim = false;       // omit "identical" row messages
  bool d1drow = true;        // one-dimensional arrays as a row
};
Mgdsp& mgdsp_settings();
void reset_mgdsp_settings();
// The settings the options menu or the Command file gave, with page 1 and
// line 15, as the set-up of a run starts them.
void start_mgdsp_settings(const OptionSettings& o);

// Writes the display of one array to unit `dspun`. `a.adim` is the
// coefficient's dimension count (0 for a scalar); `bigsetnoarray` the sets
// it is declared over, `smallsetnoarray` the sets or subsets shown,
// `eltnoarray` any fixed element per dimension; `label` the first `nlabel`
// label lines (blank ones add nothing). `ndec` comes back clamped to 0..10;
// `dspcpn` and `dspcln` come back as the page and line reached when pages
// break only where needed. Every failure stops the run.
void mgdsp(std::string_view caller, std::int32_t dspun, std::string_view cname, const DisplayArray& a,
           std::span<const std::int32_t> bigsetnoarray, std::span<const std::int32_t> smallsetnoarray,
           std::span<const std::int64_t> eltnoarray, const DisplayNames& names, std::int32_t nlabel,
           std::span<const std::string> label, bool dspanp, bool dspoim, bool d1drow, std::int32_t& dspcpn,
           std::int32_t& dspcln, std::int32_t dspwid, std::int32_t dsplpg, std::int32_t& ndec, std::string& errmes);

}  // namespace hv
