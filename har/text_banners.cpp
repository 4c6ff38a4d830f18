// The banner of a new text data file, character arrays and set mappings on
// text data files (`txtbgf`, `txwcar`, `wrmptx`).
#include "har/text_banners.h"

#include <algorithm>
#include <cstdlib>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "sys/unit_io.h"

namespace hv {
namespace {

// Writes three kinds of content to text data files: a fixed comment banner, a run of strings, and
// a set mapping with explanatory comments. The strings and the mapping each begin with a statement
// giving the count and form of the values, followed by one line per value. That count must match
// the lines that follow, so a mapping value outside its range still gets its own line. The
// routines share no state beyond the output unit and the message text passed in.
constexpr std::int32_t kMaxStringLength = 2048;
constexpr std::size_t kLongNameLength = 70;
constexpr std::size_t kMapLineLength = 128;

// The abort keeps the noreturn promise even if `error_stop` were to come back.
[[noreturn]] void stop_prog(const char* routine, std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(routine, errmes, prog_err_id);
  std::abort();
}

std::string num(std::int64_t v) { return std::to_string(v); }

}  // namespace

void txtbgf(std::string_view action, std::int32_t outun, std::string& errmes) {
  static constexpr char kName[] = "TXTBGF";
  CallName cn(kName);
  // Only trailing or padding blanks are forgiven in the action; the stop comes before any line is
  // written.
  if (tf_trim(action) != "top") stop_prog(kName, errmes, "E-Unexpected ACTION");
  static constexpr std::string_view kBanner[] = {
      "*",
      "* In what follows, any part of a line beginning with !",
      "* is treated as a comment.",
      "* [This is the HOLVARD comment style.]",
      "*",
      " ",
      "$offeolcom",
      "$eolcom !",
      " ",
  };
  for (std::string_view line : kBanner) {
    const int ios = unit_io::write_line(outun, line);
    // The status is tested after each line, so a failure is reported with its own code and unit at
    // the line where it occurs.
    if (ios != 0) error_stop(kName, errmes, write_err_id, ios, outun);
  }
}

void txwcar(std::int32_t unit, std::span<const std::string> arr, std::int32_t dimarr, std::int32_t arrst,
            std::int32_t nput, std::int32_t chl, bool wrhdln, std::string_view header, std::string_view lname,
            std::string& errmes) {
  // 1. An array of no strings has no declared string length to check
  // against; the checks below then allow no string to be written.
  tstlei(1, chl, "E 1 110", errmes);
  // The first string's length stands for the declared length of all of them; the others are not
  // measured.
  if (!arr.empty()) tstlei(chl, static_cast<std::int32_t>(arr[0].size()), "E 1 120", errmes);
  tstlei(chl, kMaxStringLength, "E 1 130", errmes);
  tstlei(1, arrst, "E 1 140", errmes);
  tstlei(0, nput, "E 1 150", errmes);
  // The last string wanted must lie within both the declared and the actual size. With start 1 and
  // count 0 it is 0, which even an empty array allows.
  tstlei(arrst + nput - 1, std::min<std::int32_t>(dimarr, static_cast<std::int32_t>(arr.size())), "E 1 160", errmes);
  // 2.
  if (wrhdln) {
    hv_to_out('u', unit, " ", num(nput), " strings length ", num(chl), " header \"", std::string(tf_trim(header)),
              "\"  longname");
    hv_to_out('u', unit, "  \"", std::string(tf_trim(lname)), "\" ;");
  } else {
    hv_to_out('u', unit, " ", num(nput), " strings length ", num(chl), " ;");
  }
  // 3.
  for (std::int32_t i = arrst; i < arrst + nput; ++i) {
    const std::string buffer = tf_fit(arr[static_cast<std::size_t>(i - 1)], kMaxStringLength);
    // Cut to `chl` characters first and trimmed after, so a line can be shorter than the length in
    // the statement.
    hv_to_out('u', unit, std::string(tf_trim(std::string_view(buffer).substr(0, static_cast<std::size_t>(chl)))));
  }
}

void wrmptx(std::string_view wrtp, std::int32_t outun, std::string_view mapnam, std::int32_t /*dmapi*/,
            std::span<const std::int32_t> mapint, std::int32_t mapisk, std::int32_t domstn, std::int32_t codstn,
            std::int32_t /*mmnst*/, std::span<const std::int32_t> ssz, std::span<const std::string> stnam,
            std::span<const std::int32_t> elad, std::int32_t /*mmel*/, std::span<const std::string> stel,
            std::string& errmes) {
  static constexpr char kName[] = "WRMPTX";
  CallName cn(kName);
  // 1.
  const auto ud = static_cast<std::size_t>(domstn - 1);
  const auto uc = static_cast<std::size_t>(codstn - 1);
  // Set numbers are 1-based, and the entries at both of them are read without a range test, so the
  // caller must pass sets present in the tables.
  const std::int32_t ndom = ssz[ud];
  const std::int32_t ncod = ssz[uc];
  const std::string domname(tf_trim(stnam[ud]));
  const std::string codname(tf_trim(stnam[uc]));
  const std::int32_t domfirst = elad[ud];
  const std::int32_t codfirst = elad[uc];
  const bool domnamed = domfirst > 0;
  const bool codnamed = codfirst > 0;
  auto element = [&](std::int32_t first, std::int64_t k) -> const std::string& {
    // Turns a set's k-th element into a place in `stel`: first place 5 and k = 3 give 7. The
    // result refers to the caller's string and is not a copy.
    const std::int64_t at = first + k - 1;
    if (at < 1 || static_cast<std::size_t>(at) > stel.size())
      stop_prog(kName, errmes, "E-Element beyond the element names");
    return stel[static_cast<std::size_t>(at - 1)];
  };
  // 2.
  std::string longname = "Mapping " + std::string(tf_trim(mapnam)) + " from " + domname + "(" + num(ndom) + ") to " +
                         codname + "(" + num(ncod) + ")";
  // The cut comes before the closing quote is added, so long set names shorten the text but never
  // lose the quote or the ending semicolon.
  if (longname.size() > kLongNameLength) longname.resize(kLongNameLength);
  const std::string lnline = " \"" + std::string(tf_trim(longname)) + "\" ;";

  const std::string_view style = tf_trim(wrtp);
  // Needs a codomain with names and a value already known to be in range. The domain may lack
  // names, in which case the element's number and set name stand in.
  auto named_comment = [&](std::int32_t k, std::int32_t v) {
    if (domnamed) return "! " + std::string(tf_trim(element(domfirst, k))) + " maps to " + tf_fit(element(codfirst, v), 12);
    return "! Element number " + num(k) + " of set " + domname + " maps to " + tf_fit(element(codfirst, v), 12);
  };
  auto out_of_range = [&] { return "! %% Value not in the required range 1 to " + num(ncod); };
  // Places `text` at column `col` of a line of 128 characters, the text cut
  // to `room`, and writes the line without trailing blanks.
  auto write_line = [&](std::string line, std::size_t col, std::string comment, std::size_t room) {
    if (comment.size() > room) comment.resize(room);
    // Fixes the line at `col` - 1 characters, padding or cutting, so the comment starts exactly at
    // `col`. Column 11 with room 118 and column 16 with room 113 both end at 128.
    line.resize(col - 1, ' ');
    line += comment;
    line.resize(std::min(line.size(), kMapLineLength));
    hv_to_out('u', outun, std::string(tf_trim(line)));
  };

  // Each style writes its own statement inside its branch, so an unknown style stops with nothing
  // written.
  if (style == "i") {
    // 3.
    hv_to_out('u', outun, " ", num(ndom), " integer longname");
    hv_to_out('u', outun, lnline);
    for (std::int32_t k = 1; k <= ndom; ++k) {
      // `mapisk` counts the entries before this mapping: with 10, element 1 is read from index 10.
      const std::int32_t v = mapint[static_cast<std::size_t>(mapisk + k - 1)];
      std::string field(10, ' ');
      std::int32_t len = 0;
      hvpitc(v, field, len, errmes);
      std::string comment;
      // Tested before any name lookup, because a value past the set's end could pick up a name
      // belonging to another set. The number is still written: 5 in a set of 4 appears with the
      // comment that the range is 1 to 4.
      if (v < 1 || v > ncod) {
        comment = out_of_range();
      } else if (codnamed) {
        comment = named_comment(k, v);
      } else if (domnamed) {
        comment = "! " + element(domfirst, k) + " maps to element number " + num(v) + " of set " + codname;
      } else {
        comment = "! Element number" + num(k) + " of set " + domname + " maps to element number " + num(v) +
                  " of set " + codname;
      }
      write_line(field, 11, comment, 118);
    }
  } else if (style == "c") {
    // 4.
    if (!codnamed) stop_prog(kName, errmes, "E-Unexpected CODESK for WRTP c");
    hv_to_out('u', outun, " ", num(ndom), " strings length 12 longname");
    hv_to_out('u', outun, lnline);
    for (std::int32_t k = 1; k <= ndom; ++k) {
      const std::int32_t v = mapint[static_cast<std::size_t>(mapisk + k - 1)];
      // A value outside the codomain names no element: a blank name and
      // the range comment.
      if (v < 1 || v > ncod) {
        // The blank name holds this element's place, so the lines still agree with the `ndom`
        // strings announced.
        write_line(std::string(12, ' '), 16, out_of_range(), 113);
      } else {
        // The name takes columns 1 to 12, then three blanks separate it from the comment.
        write_line(tf_fit(element(codfirst, v), 12), 16, named_comment(k, v), 113);
      }
    }
  } else {
    // 5.
    stop_prog(kName, errmes, "E-Unexpected WRTP");
  }
}

}  // namespace hv
