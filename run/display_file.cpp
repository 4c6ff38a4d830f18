// One display on the Display file: page settings, heading lines, the page
// of a part with an empty set, and the hand-over to the table layout.
#include "run/display_file.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/callstack.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/arg_texts.h"
#include "har/data_types.h"
#include "har/size_text.h"
#include "har/wrparl.h"
#include "sys/platform_params.h"

namespace hv {
namespace {

constexpr char kName[] = "MGDSP";
constexpr std::size_t kDims = 15;
// Equal to the largest display width mgdsp accepts, so a heading line can fill the page.
constexpr std::size_t kLine = 200;
// Capacities of the page heading, page footer and matrix heading.
constexpr std::int32_t kPhead = 5, kPfoot = 4, kMhead = 8;
// Set-and-element texts: room for 15 arguments of quoted 12-character
// names with their separators and brackets.
constexpr std::size_t kSetText = 256;

// Turns a position counted from 1 into an index; 0 is not allowed, as it would wrap round.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

void stop_in(std::string& errmes, std::string_view text, std::int32_t cls = prog_err_id) {
  tf_set_message(errmes, text);
  error_stop(kName, errmes, cls);
}

// Builds the bracketed list of sets and elements that follows a name. An element number of 0
// stands for the whole set at that position. The padding is cut off at the length hvses3i8
// reports, and a negative length counts as 0.
std::string set_text(std::int32_t cdim, std::span<const std::int32_t> sets, std::span<const std::int64_t> elts,
                     const DisplayNames& n, std::string& errmes) {
  std::string sech(kSetText, ' ');
  std::int32_t len = 0;
  hvses3i8(cdim, ",", static_cast<std::int32_t>(kDims), sets, elts, n.mmnst, n.stnm, n.stelst, n.elad, n.mmel,
           n.stel, sech, len, errmes);
  return sech.substr(0, static_cast<std::size_t>(std::max(len, 0)));
}

bool whole_array(const DisplayArray& a, std::span<const std::int32_t> big, std::span<const std::int32_t> small,
                 std::span<const std::int64_t> elts) {
  // One dimension that differs makes the display a part: it starts past 1, has a fixed element,
  // writes 3 of 5 entries, or runs over a smaller set. Without dimensions the answer is true.
  for (std::int32_t k = 1; k <= a.adim; ++k) {
    if (a.stposarray[at(k)] != 1 || elts[at(k)] != 0 || a.hmtowritearray[at(k)] < a.dimarray[at(k)] ||
        big[at(k)] != small[at(k)])
      return false;
  }
  return true;
}

// A heading record: `capacity` lines of blanks, or more when the lines to
// go in need them.
std::vector<std::string> record(std::int32_t capacity, std::size_t lines) {
  // With 3 labels the page heading needs 3 + 3 = 6 lines, more than its usual 5, so the record
  // grows and no label is lost.
  return std::vector<std::string>(std::max(static_cast<std::size_t>(capacity), lines), std::string(kLine, ' '));
}

}  // namespace

// Hands out a reference to one shared record, made on the first call, so a change through it is
// seen by later callers.
Mgdsp& mgdsp_settings() {
  static Mgdsp s;
  return s;
}

void reset_mgdsp_settings() { mgdsp_settings() = Mgdsp(); }

void start_mgdsp_settings(const OptionSettings& o) {
  Mgdsp& s = mgdsp_settings();
  s.dsppw = o.dsppw;
  s.dsppl = o.dsppl;
  s.dspdec = o.dspdec;
  s.dspcpn = 1;
  s.dspcln = 15;
  s.dspanp = o.dspanp;
  s.dspoim = o.dspoim;
  s.d1drow = o.d1drow;
}

// Puts together the heading texts, then either writes a short page itself, when a set is empty, or
// passes the texts to wrrimt for the table. The page and line position goes in and comes back
// through dspcpn and dspcln, so that displays sharing a page can follow one another.
void mgdsp(std::string_view caller, std::int32_t dspun, std::string_view cname, const DisplayArray& a,
           std::span<const std::int32_t> bigsetnoarray, std::span<const std::int32_t> smallsetnoarray,
           std::span<const std::int64_t> eltnoarray, const DisplayNames& names, std::int32_t nlabel,
           std::span<const std::string> label, bool dspanp, bool dspoim, bool d1drow, std::int32_t& dspcpn,
           std::int32_t& dspcln, std::int32_t dspwid, std::int32_t dsplpg, std::int32_t& ndec, std::string& errmes) {
  CallName cn(kName);
  // 1. Settings.
  if (dspwid < 70 || dspwid > 200 || dsplpg < 20) stop_in(errmes, "E-DSPWID or DSPLPG not as expected");
  // The limited value goes back to the caller as well: 12 becomes 10 and -1 becomes 0.
  ndec = std::clamp(ndec, 0, 10);
  // Entries 2 and 4 hold the page and line. They start from the caller's position when displays
  // share pages and from 0 when each begins a new page.
  std::array<std::int32_t, 6> pgefmt = {dsplpg, dspwid, dspanp ? 0 : dspcpn, dspanp ? 3 : 0, dspanp ? 0 : dspcln, 9};
  std::array<std::int32_t, 4> cntfmt = {1, 1, 1, 1};
  std::array<std::int32_t, 5> valfmt = {9, ndec, 1, dspoim ? 0 : 1, 1};
  std::array<std::int32_t, 1> outfmt = {1};

  // 2. Whole array or part, and the set texts.
  const std::int32_t cdim = a.adim;
  // A scalar counts as whole without a look at the set lists.
  const bool whole = cdim < 1 || whole_array(a, bigsetnoarray, smallsetnoarray, eltnoarray);
  const std::string_view trimmed = tf_trim(cname);
  const std::string name = trimmed.empty() ? std::string(" ") : std::string(trimmed);
  std::string bigexpr, smallexpr;
  if (cdim >= 1) {
    // With no element fixed, this text names the full sets of the array.
    const std::array<std::int64_t, kDims> none{};
    bigexpr = set_text(cdim, bigsetnoarray, none, names, errmes);
    if (!whole) smallexpr = set_text(cdim, smallsetnoarray, eltnoarray, names, errmes);
  }

  // 3. Title line.
  const std::string page_word = dspanp ? "Page %1 of " : "";
  // The title of a part breaks off after "part of" and the size line goes on with the full name,
  // so the two have to stay next to each other.
  const std::string title = whole ? page_word + "Display of (all of) '" + name + bigexpr + "'."
                                  : page_word + "Display of the " + name + smallexpr + " part of";

  // 4. Size line.
  std::string size = "1";
  if (cdim >= 1) {
    std::string chr(kLine, ' ');
    std::int32_t lchar = 0, acdim = cdim;
    hvcxsz2i8(acdim, a.hmtowritearray, chr, lchar, errmes);
    size = chr.substr(0, static_cast<std::size_t>(std::max(lchar, 0)));
  }
  // The first flag that is set decides; if none is, there is no data type to describe and the run
  // stops.
  const char* code = a.usesingle ? "rl" : a.usedouble ? "dl" : a.useint ? "il" : nullptr;
  if (code == nullptr) stop_in(errmes, "E-Should not get here");
  std::string words(20, ' ');
  std::int32_t lwords = 0;
  descdatatype(code, words, lwords);
  const std::string tail = " This " + std::string(whole ? "coefficient" : "part") + " is of size " + size + ". " +
                           words.substr(0, static_cast<std::size_t>(lwords)) + " data.";
  const std::string size_line = whole ? tail : " '" + name + bigexpr + "'." + tail;

  std::vector<std::string> labels;
  // Blank labels are dropped here, so the line counts below rest on nlab and not on nlabel.
  for (std::int32_t k = 1; k <= nlabel && at(k) < label.size(); ++k)
    if (tf_len_trim(label[at(k)]) > 0) labels.push_back(label[at(k)]);
  const auto nlab = static_cast<std::int32_t>(labels.size());
  const std::string dashes(static_cast<std::size_t>(dspwid - 4), '-');

  // 5-6. Heading records.
  std::vector<std::string> phead, pfoot, mhead;
  std::int32_t nphead = 0, npfoot = 0, nmhead = 0, nemhst = 0;
  // A display with pages of its own carries its title in the page heading and footer, so it is
  // repeated on every page. Otherwise the title goes into the matrix heading, and the page heading
  // just numbers the file's pages.
  if (dspanp) {
    phead = record(kPhead, static_cast<std::size_t>(3 + nlab));
    phead[0] = title;
    phead[1] = size_line;
    for (std::int32_t k = 0; k < nlab; ++k) phead[static_cast<std::size_t>(2 + k)] = labels[static_cast<std::size_t>(k)];
    phead[static_cast<std::size_t>(2 + nlab)] = dashes;
    nphead = 3 + nlab;
    pfoot = record(kPfoot, 2);
    pfoot[0] = dashes;
    pfoot[1] = title;
    npfoot = 2;
    mhead = record(kMhead, 0);
  } else {
    mhead = record(kMhead, static_cast<std::size_t>(4 + nlab));
    mhead[0] = std::string(kLine, '+');
    mhead[1] = title;
    mhead[2] = size_line;
    for (std::int32_t k = 0; k < nlab; ++k) mhead[static_cast<std::size_t>(3 + k)] = labels[static_cast<std::size_t>(k)];
    nmhead = nemhst = 4 + nlab;
    if (caller != "mg") stop_in(errmes, "E-Unexpected CALLER");
    phead = record(kPhead, 2);
    phead[0] = "Page %1 of this Display file";
    phead[1] = dashes;
    nphead = 2;
    pfoot = record(kPfoot, 0);
  }

  // 7. A part with an empty set: its page written here.
  bool empty = false;
  // One dimension of size 0 is enough to leave nothing to show.
  for (std::int32_t k = 1; k <= cdim && k <= static_cast<std::int32_t>(kDims); ++k)
    empty = empty || a.hmtowritearray[at(k)] == 0;
  if (empty) {
    std::array<std::string, 1> pars;
    std::array<std::int32_t, 1> lenpar{};
    std::int32_t page = dspcpn, line = dspcln;
    if (dspanp) {
      // 12 is the ASCII form feed, which stands unless hvbnf1 puts another value here.
      std::int32_t ff = 12;
      hvbnf1("ff", ff, errmes);
      hv_to_out('f', dspun, std::string(1, static_cast<char>(ff)));
      page = 1;
      line = 0;
      pars[0] = "1";
      lenpar[0] = 1;
      wrparl(dspun, static_cast<std::int32_t>(phead.size()), phead, 1, nphead, pars, 1, lenpar, dspwid, errmes);
      line += nphead;
    } else {
      hv_to_out('f', dspun, "\\\\n\\\\n\\\\n ");
      pars[0] = std::to_string(page);
      lenpar[0] = static_cast<std::int32_t>(pars[0].size());
      wrparl(dspun, static_cast<std::int32_t>(mhead.size()), mhead, 1, nmhead, pars, 1, lenpar, dspwid, errmes);
      // Adds the three line breaks written ahead of the heading.
      line += nmhead + 3;
    }
    const std::int32_t before = line;
    hv_to_out('u', dspun, "\\\\n\\\\n  (There is no data to show since one of the sets is empty.)\\\\n\\\\n");
    line += 5;
    if (dspanp && dspun != 0) {
      // Blank lines push the footer down to the end of the page: 60 lines with a 3-line heading
      // give 60 - 3 - 8 = 49. A negative number writes none.
      for (std::int32_t k = 0; k < dsplpg - before - 8; ++k) hv_to_out('f', dspun, " ");
      wrparl(dspun, static_cast<std::int32_t>(pfoot.size()), pfoot, 1, npfoot, pars, 1, lenpar, dspwid, errmes);
    }
    // Given back so that the next display knows where this page ended.
    dspcpn = page;
    dspcln = line;
    return;
  }

  // 8. The table.
  std::string result(70, ' ');
  bool intflg = false;
  char intres = 'c';
  DisplayHeadings h;
  h.mphead = kPhead;
  h.mpfoot = kPfoot;
  h.mmhead = kMhead;
  h.nphead = nphead;
  h.npfoot = npfoot;
  h.nmhead = nmhead;
  h.phead = phead;
  h.pfoot = pfoot;
  h.mhead = mhead;
  h.nemhst = nemhst;
  DisplayLabels l;
  l.usesei = true;
  l.cname = cname;
  // The table is labelled with the sets and elements shown, not with the full sets of the array.
  l.setnoarray = smallsetnoarray;
  l.eltnoarray = eltnoarray;
  l.lenstringsinstel = 12;
  l.names = names;
  wrrimt(a, outfmt, pgefmt, cntfmt, valfmt, h, dspun, result, intflg, intres, true, l, d1drow, errmes);
  // wrrimt reports trouble through this text, and blank means success. Its first character is
  // overwritten with E, which the error texts here start with.
  if (tf_len_trim(result) > 0) {
    result[0] = 'E';
    error_stop(kName, result, user_err_id);
  }
  // wrrimt has moved the position on in pgefmt, and the next display on a shared page has to start
  // from there. With pages of its own, a display leaves the caller's position alone here.
  if (!dspanp) {
    dspcpn = pgefmt[2];
    dspcln = pgefmt[4];
  }
}

}  // namespace hv
