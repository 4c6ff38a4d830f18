// Manual references in messages: the entry points `manreftt` (print) and
// `manrefr2l` (two lines for the option help), and `hvwhichmanref`, which
// chooses the section number and title between the built-in table and the
// local manual by their dates and makes the version notes.
#include "help/manual_refs.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/arith.h"
#include "core/output.h"
#include "core/str.h"
#include "core/textfield.h"
#include "help/local_manual.h"
#include "help/manual_store.h"
#include "help/ref_layout.h"

namespace hv {
namespace {

constexpr std::int32_t kNoteLines = 10;    // note lines the entry points provide
constexpr std::size_t kNoteWidth = 80;     // width of a note line
constexpr std::size_t kWorkLine = 99;      // working lines of manreftt
constexpr std::int32_t kPrintMaxll = 79;   // layout of printed references
constexpr std::int32_t kPrintMargin1 = 2;
constexpr std::int32_t kPrintMargin2 = 3;

// Puts `text` into a field, keeping the field's size (`width` when unsized).
void put(std::string& field, std::string_view text, std::size_t width) {
  if (field.empty()) field.assign(width, ' ');
  tf_assign(field, text);
}

template <std::size_t W>
std::string_view whole(const std::array<char, W>& field) {
  return std::string_view(field.data(), W);
}

}  // namespace

namespace manref {
namespace {

// The choice of hvwhichmanref; false when the help id has no row (the stop
// for it returned), so that nothing may be laid out.
bool which_manref(std::string_view manrefid, std::string& secno, std::string& longtext,
                  bool& haveextramess, std::int32_t mmextramess, std::span<std::string> extramess,
                  std::string_view errmes) {
  const Hvmanref& st = hvmanref();
  haveextramess = false;
  const std::size_t nlines =
      std::min(extramess.size(), static_cast<std::size_t>(std::max(mmextramess, 0)));
  for (std::size_t i = 0; i < nlines; ++i) put(extramess[i], "", kNoteWidth);
  put(secno, "", manref_sectionno_length);
  put(longtext, "", manref_text_length);

  std::int32_t row = 0;
  hvfindmanrefid(manrefid, row, errmes);
  if (row < 1) return false;
  const auto at = static_cast<std::size_t>(row - 1);
  put(secno, whole(st.manref_sectionno[at]), manref_sectionno_length);
  put(longtext, whole(st.manref_text[at]), manref_text_length);

  std::vector<std::string> notes;
  const std::string d(st.mr_cd_pstring.substr(0, static_cast<std::size_t>(st.len_mr_cd_pstring)));
  const std::string e(
      st.htm_mr_cd_pstring.substr(0, static_cast<std::size_t>(st.len_htm_mr_cd_pstring)));
  const std::string f(tf_trim(st.fullnamehvhtmmanfile.substr(
      0, static_cast<std::size_t>(std::max(st.lenfullnamehvhtm, 0)))));
  const std::string& w = st.hvmanwebaddress;
  const std::string first = "  The reference given above is for the version of HVMANUAL.HTM dated";

  if (!st.havehtmmanrefs) {
    notes = {first, "  " + d + ". A local copy of HVMANUAL.HTM was not found. Download",
             "  the appropriate version at:", "    " + w + "."};
  } else if (st.htm_manref_creation_date == st.manref_creation_date) {
    // The same edition: the local row at the same position, when it is
    // there and names the same help id.
    if (row <= std::min(st.htm_nmanref, mmnmanref) &&
        tf_equal(manrefid, whole(st.htm_manref_id[at]))) {
      put(secno, whole(st.htm_manref_sectionno[at]), manref_sectionno_length);
      put(longtext, whole(st.htm_manref_text[at]), manref_text_length);
    }
  } else {
    bool found = false;
    std::int32_t hrow = 0;
    hvfindhtmmanrefid(manrefid, found, hrow, errmes);
    if (!found) {
      notes = {first, "  " + d + ". The local file", "    " + f,
               "  is dated " + e + " and does not contain the reference given above.",
               "  Download the appropriate version at:", "    " + w + "."};
    } else {
      const auto hat = static_cast<std::size_t>(hrow - 1);
      if (tf_equal_ic(whole(st.manref_text[at]), whole(st.htm_manref_text[hat]))) {
        put(secno, whole(st.htm_manref_sectionno[hat]), manref_sectionno_length);
      } else {
        notes = {first, "  " + d + ". The local file", "    " + f,
                 "  is dated " + e + " and may be significantly different at the",
                 "  given reference. Download the appropriate version at:", "    " + w + "."};
      }
    }
  }
  if (notes.empty()) return true;
  haveextramess = true;
  for (std::size_t i = 0; i < notes.size() && i < nlines; ++i)
    tf_assign(extramess[i], notes[i]);
  return true;
}

}  // namespace

void hvwhichmanref(std::string_view manrefid, std::string& secno, std::string& longtext,
                   bool& haveextramess, std::int32_t mmextramess, std::span<std::string> extramess,
                   std::string_view errmes) {
  which_manref(manrefid, secno, longtext, haveextramess, mmextramess, extramess, errmes);
}

}  // namespace manref

void manreftt(std::string_view manrefid, std::string_view /*oldmess*/, std::string_view errmes) {
  std::string line1(kWorkLine, ' '), line2(kWorkLine, ' ');
  bool writetwolines = false;
  manref::hvmanref_ready(errmes);

  std::string secno, longtext;
  bool haveextramess = false;
  std::vector<std::string> extramess(kNoteLines, std::string(kNoteWidth, ' '));
  if (!manref::which_manref(manrefid, secno, longtext, haveextramess, kNoteLines, extramess,
                            errmes))
    return;

  std::int32_t len1 = 0, len2 = 0;
  manref::hvfmtmrtts(manrefid, secno, longtext, kPrintMaxll, kPrintMargin1, line1, len1,
                     kPrintMargin2, line2, len2, writetwolines, errmes);
  hv_to_out_1('t', 0, str_from_line_char(tf_trim(line1.substr(0, static_cast<std::size_t>(len1)))));
  if (writetwolines)
    hv_to_out_1('t', 0,
                str_from_line_char(tf_trim(line2.substr(0, static_cast<std::size_t>(len2)))));
  if (!haveextramess) return;
  for (const std::string& note : extramess) {
    if (tf_len_trim(note) == 0) continue;
    hv_to_out_1('t', 0, str_from_line_char(tf_trim(note)));
  }
}

void manrefr2l(std::string_view manrefid, std::string_view /*oldmess*/, std::int32_t reqmaxll,
               std::int32_t lhmargin1, std::string& manrefmess1, std::int32_t& lenmanrefmess1,
               std::int32_t lhmargin2, std::string& manrefmess2, std::int32_t& lenmanrefmess2,
               std::string_view errmes) {
  manrefmess1.assign(manrefmess1.size(), ' ');
  manrefmess2.assign(manrefmess2.size(), ' ');
  lenmanrefmess1 = 0;
  lenmanrefmess2 = 0;
  manref::hvmanref_ready(errmes);

  std::string secno, longtext;
  bool haveextramess = false;
  std::vector<std::string> extramess(kNoteLines, std::string(kNoteWidth, ' '));
  if (!manref::which_manref(manrefid, secno, longtext, haveextramess, kNoteLines, extramess,
                            errmes))
    return;

  bool writetwolines = false;
  manref::hvfmtmrtts(manrefid, secno, longtext, reqmaxll, lhmargin1, manrefmess1, lenmanrefmess1,
                     lhmargin2, manrefmess2, lenmanrefmess2, writetwolines, errmes);
}

void register_manual_ref_hooks() {
  arith_hooks().manreftt = [](std::string_view manrefid, std::string_view oldmess, std::string_view errmes) {
    manreftt(manrefid, oldmess, errmes);
  };
}

namespace {
// Set at program start in every program that links the manual references.
const bool kManualRefHooksRegistered = (register_manual_ref_hooks(), true);
}  // namespace

}  // namespace hv
