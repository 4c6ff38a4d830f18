// Submatrix headings of text data files and the component text of a slice
// (`txsmhd`).
#include "har/text_headings.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/arg_texts.h"
#include "har/text_values.h"

namespace hv {
namespace {

// Announces a two-dimensional slice of a larger array with a comment line and builds the slice's
// component text. Set and element details arrive as parallel arrays and go on to hvses3, which
// renders the arguments. The meln entries of the two varying dimensions steer that rendering: -1
// for the heading, 0 for the component text. The caller's own array is changed, and the heading
// has to be finished before the component text is begun.
constexpr char kName[] = "TXSMHD";
constexpr std::size_t kHeadingWidth = 78;
// With its gap of one blank, a heading of 72 characters still gets 5 plus signs up to column 78.
// The plain form's 70 with two blanks gets at least 6.
constexpr std::size_t kNamedOneLine = 72;
constexpr std::size_t kPlainOneLine = 70;
constexpr std::size_t kArgTextLength = 78;
constexpr std::size_t kLongText = 1024;

[[noreturn]] void stop_prog(std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(kName, errmes, prog_err_id);
  std::abort();
}

// Trimmed, at least one character.
std::string at_least_one(std::string_view text) {
  const std::string_view t = tf_trim(text);
  return t.empty() ? std::string(1, ' ') : std::string(t);
}

// `line` followed by `gap` blanks and "+" to the heading width.
std::string filled(std::string line, std::size_t gap) {
  // A text of 48 characters with a gap of 2 gets 28 plus signs. One that reaches column 78 with
  // its gap comes back unchanged, without the blanks.
  const std::size_t from = line.size() + gap;  // blanks, then "+" from here on
  if (from < kHeadingWidth) {
    line.append(gap, ' ');
    line.append(kHeadingWidth - from, '+');
  }
  return line;
}

// Set numbers count from 1. A number outside stnm, or a blank name, gives one blank, so the
// heading is still written.
std::string set_name(std::span<const std::string> stnm, std::int32_t s) {
  if (s < 1 || static_cast<std::size_t>(s) > stnm.size()) return std::string(1, ' ');
  return at_least_one(stnm[static_cast<std::size_t>(s - 1)]);
}

// The argument text of `hvses3` over the first `csdim` dimensions.
std::string argument_text(std::int32_t csdim, std::string_view sep, std::span<const std::int32_t> stn,
                          std::span<const std::int32_t> meln, std::int32_t mmnst, std::span<const std::string> stnm,
                          std::string_view stelst, std::span<const std::int32_t> elad, std::int32_t mmel,
                          std::span<const std::string> stel, std::size_t room, std::string& errmes) {
  std::string sech(room, ' ');
  std::int32_t lsech = 0;
  // Entry 0 of stn and meln is no dimension, so both are passed from entry 1 on.
  hvses3(csdim, sep, 15, stn.subspan(1), meln.subspan(1), mmnst, stnm, stelst, elad, mmel, stel, sech, lsech, errmes);
  return sech.substr(0, static_cast<std::size_t>(lsech));
}

}  // namespace

void txsmhd(bool dowrite, std::int32_t actun, std::int32_t csdim, bool usesei, std::string_view csname,
            std::string_view sep, std::span<const std::int32_t> stn, std::span<std::int32_t> meln,
            std::span<const std::int32_t> rqmap, std::span<const std::int32_t> rqsz, std::int32_t mmnst,
            std::span<const std::string> stnm, std::string_view stelst, std::span<const std::int32_t> elad,
            std::int32_t mmel, std::span<const std::string> stel, std::string& csexp, std::int32_t& lcsexp,
            std::string& errmes) {
  // A varying dimension of 0 means there is none, and its meln entry is then left alone. The clamp
  // also keeps the index within the 16 entries.
  const auto d1 = static_cast<std::size_t>(std::clamp(rqmap[0], 0, 15));
  const auto d2 = static_cast<std::size_t>(std::clamp(rqmap[1], 0, 15));
  const std::string name = at_least_one(csname);
  if (dowrite) {
    // 1.
    if (d1 > 0) meln[d1] = -1;
    if (d2 > 0) meln[d2] = -1;
    std::string first;
    std::string rest;
    std::size_t gap = 1;
    std::size_t oneline = kNamedOneLine;
    if (usesei) {
      // 1.1 The named form.
      first = "! The matrix " + name +
              argument_text(csdim, sep, stn, meln, mmnst, stnm, stelst, elad, mmel, stel, kArgTextLength, errmes);
      rest = " with %1 in " + set_name(stnm, stn[d1]) + " and %2 in " + set_name(stnm, stn[d2]) + ".";
    } else {
      // 1.2 The plain form; one too long for a line is split as the named
      // form is.
      std::string pos(kLongText, ' ');
      std::int32_t lpos = 0;
      std::vector<std::int32_t> starts(meln.begin() + 1, meln.end());
      const std::vector<std::int32_t> ones(starts.size(), 1);
      hvcpsz2(csdim, static_cast<std::int32_t>(starts.size()), starts, ones, pos, lpos, errmes);
      first = "! The " + pos.substr(0, static_cast<std::size_t>(lpos)) + " submatrix";
      rest = " with %1=1-" + std::to_string(rqsz[0]) + ", %2=1-" + std::to_string(rqsz[1]) + ".";
      gap = 2;
      oneline = kPlainOneLine;
    }
    // The named form gets a second blank before "with". The length test covers the text alone,
    // since the gap and the plus signs are added afterwards.
    const std::string whole = first + (usesei ? " " : "") + rest;
    if (whole.size() <= oneline) {
      hv_to_out('u', actun, filled(whole, gap));
    } else {
      hv_to_out('u', actun, first);
      hv_to_out('u', actun, filled("!  " + rest, gap));
    }
  }
  // This part does not depend on dowrite: a call that writes no heading still gets the component
  // text and has its meln entries set to 0.
  if (usesei) {
    // 2.
    if (d1 > 0) meln[d1] = 0;
    if (d2 > 0) meln[d2] = 0;
    const std::string text =
        name + argument_text(csdim, sep, stn, meln, mmnst, stnm, stelst, elad, mmel, stel, kLongText, errmes);
    tf_assign(csexp, text);
    // The size of csexp is the room the caller gives. A text that does not fit stops the run, so
    // lcsexp never exceeds that room.
    if (csexp.size() < text.size()) stop_prog(errmes, "E-CSEXP too short");
    lcsexp = static_cast<std::int32_t>(text.size());
  }
}

}  // namespace hv
