// Data type checks, set-element counts, duplicate headers and the closing
// of a new header file.
//
// Closing a new file that has duplicate headers under the policies "d" and
// "k": the file is closed first, deleted under "d" and kept under "k", with
// its line saying so, and the run then ends with "E-Duplicate headers" as
// the policy demands (the file no longer waits for the end-of-run walk).
#include "har/file_checks.h"

#include <cstdlib>
#include <vector>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "har/array_view.h"
#include "har/blocked_1d.h"
#include "har/header_index.h"
#include "har/header_lists.h"
#include "sys/close.h"
#include "sys/end_policies.h"
#include "sys/inquire.h"

namespace hv {

namespace {

// Checks what a header file holds and closes a new one. The type checks reduce a type to its first
// letter and either accept the pair, print a mismatch or stop the run on an unknown letter. The
// set-element count prefers the STEL header and falls back to ELST. Closing ties the rest
// together: the headers are listed, duphd looks for repeated names, and the duplicate-header
// policy then decides whether the file is closed as asked or the run ends. Results come back
// through reference arguments, with errmes carrying the message.
const char* type_name(char t) {
  switch (t) {
    case 'r': return "real";
    case 'd': return "double precision";
    case 'i': return "integer";
    default: return "character";
  }
}

// An empty type gives a blank, which known() refuses, so it ends in the same stop as an unknown
// letter.
char first_of(std::string_view t) { return t.empty() ? ' ' : t.front(); }
bool known(char t) { return t == 'r' || t == 'i' || t == 'c' || t == 'd'; }

}  // namespace

void hvcdt2(bool needexact, std::string_view extp, std::string_view newtp, bool& dtok, std::string& errmes) {
  CallName cn("HVCDT2");
  const char e = first_of(extp);
  const char n = first_of(newtp);
  // EXTP is checked before the comparison below; otherwise two equal but unknown types would be
  // accepted as a match.
  if (!known(e)) {
    tf_set_message(errmes, std::string("E-Unexpected EXTP: ") + std::string(extp));
    error_stop("HVCDT2", errmes, prog_err_id);
  }
  dtok = false;
  // Equality is judged on the whole trimmed text, whereas the later tests look at the first letter
  // only.
  if (tf_trim(extp) == tf_trim(newtp)) {
    dtok = true;
    return;
  }
  // Reals and doubles stand for one another only when needexact is false: "d" against "r" is then
  // accepted, but with needexact true it goes on to the mismatch line.
  if (!needexact && (e == 'r' || e == 'd') && (n == 'r' || n == 'd')) {
    dtok = true;
    return;
  }
  if (!known(n)) {
    tf_set_message(errmes, std::string("E-Unexpected NEWTP: ") + std::string(newtp));
    error_stop("HVCDT2", errmes, prog_err_id);
  }
  // A mismatch between known types does not stop the run and leaves errmes alone; the caller has
  // to look at dtok, which is still false.
  hv_to_out('t', 0, std::string(" \\\\nExpected ") + type_name(e) + " data but found " + type_name(n) +
                        " data on the file.");
}

void hvcdt(std::string_view extp, std::string_view newtp, bool& dtok, std::string& errmes) {
  CallName cn("HVCDT ");
  const char e = first_of(extp);
  // Stricter than hvcdt2: "d" is refused as an expected type even when the file also holds "d".
  // Since needexact is passed as true, expecting "r" and finding "d" is a mismatch.
  if (e != 'r' && e != 'i' && e != 'c') {
    tf_set_message(errmes, std::string("E-Unexpected EXTP: ") + std::string(extp));
    error_stop("HVCDT ", errmes, prog_err_id);
  }
  hvcdt2(true, extp, newtp, dtok, errmes);
}

void hvhmel(std::int32_t rduni, std::string_view thisreadtype, std::int32_t mmnst, std::int32_t numst,
            std::span<const std::int32_t> ssz, bool& stelav, std::string& stelst, std::int32_t& sizestel,
            std::string& errmes) {
  CallName cn("HVHMEL");
  bool found = false;
  std::string work(4, ' ');
  // A Header Array file is looked up in its index; the other kind is searched record by record
  // with psfils.
  if (tf_trim(thisreadtype) == "ha") {
    found = file_has_header(rduni, str("STEL"));
  } else {
    psfils(rduni, "STEL", work, found, errmes);
  }
  if (found) {
    stelav = true;
    // With STEL present its size is the answer, and stelst and ssz are not used at all.
    hahmd1(rduni, str("STEL"), sizestel, errmes);
    return;
  }
  // On success psfils leaves the file just after the header name, where r1c1bd below expects to
  // read the data. Nothing may move the file between the two calls.
  psfils(rduni, "ELST", work, found, errmes);
  stelav = found;
  sizestel = 0;
  if (!found) return;
  // The string is only ever lengthened, so the view handed to r1c1bd has room for mmnst
  // characters; a longer string keeps its size.
  if (static_cast<std::int32_t>(stelst.size()) < mmnst) stelst.resize(static_cast<std::size_t>(mmnst), ' ');
  std::int32_t nread = 0;
  std::string tfil(4, ' ');
  r1c1bd(rduni, mmnst, "MMNST", array_view<char>(stelst.data(), static_cast<std::int64_t>(stelst.size())), 1, 1,
         nread, "    ", tfil, errmes);
  // One status per set is required: a file with 3 statuses and numst 2 stops here, before statuses
  // could be matched with the wrong sets.
  if (nread != numst) {
    error_stop("HVHMEL", "E-NUMST problem", prog_err_id);
    std::abort();
  }
  for (std::int32_t i = 0; i < numst && static_cast<std::size_t>(i) < ssz.size(); ++i) {
    // A negative size is left out of the sum. With statuses "kuk" and sizes 3, 5, -1, the first
    // adds 3, the second is not "k" and the third is negative, so sizestel is 3.
    if (stelst[static_cast<std::size_t>(i)] == 'k' && ssz[static_cast<std::size_t>(i)] >= 0) {
      sizestel += ssz[static_cast<std::size_t>(i)];
    }
  }
}

void duphd(std::int32_t /*mmhead*/, std::int32_t nhead, std::span<const std::string> head, bool& disthd,
           std::string& errmes) {
  CallName cn("DUPHD ");
  disthd = true;
  // The count is cut to the length of head, so a larger nhead cannot lead outside it. With no
  // names or one name the loops do not run and disthd stays true.
  const std::int32_t n = std::min<std::int32_t>(nhead, static_cast<std::int32_t>(head.size()));
  // Takes positions counted from 1. Both names are fitted to the longer length before iccheq
  // compares them, and its message goes to a scratch string so that errmes is not disturbed.
  auto same = [&](std::int32_t a, std::int32_t b) {
    const std::string& x = head[static_cast<std::size_t>(a - 1)];
    const std::string& y = head[static_cast<std::size_t>(b - 1)];
    const std::size_t len = std::max(x.size(), y.size());
    bool eq = false;
    std::string e(70, ' ');
    iccheq(tf_fit(x, len), tf_fit(y, len), eq, e);
    return eq;
  };
  auto line = [&](std::int32_t k) {
    hv_to_out('t', 0, std::string(7, ' ') + std::to_string(k) + std::string(18, ' ') +
                          std::string(tf_trim(head[static_cast<std::size_t>(k - 1)])));
  };
  for (std::int32_t i = 1; i <= n - 1; ++i) {
    bool earlier = false;
    // A name equal to an earlier one was already listed with that one, so each group is shown
    // once. For equal names at 1, 5 and 9, i = 1 lists all three and i = 5 is skipped.
    for (std::int32_t k = 1; k < i && !earlier; ++k) earlier = same(k, i);
    if (earlier) continue;
    bool first_of_i = true;
    for (std::int32_t j = i + 1; j <= n; ++j) {
      if (!same(i, j)) continue;
      // disthd also serves as the mark that the general warning is still to be printed: the first
      // pair found prints it and clears the flag.
      if (disthd) {
        hv_to_out('t', 0,
                  "\\\\n %%WARNING.   This Header Array file contains two or more\\\\n  different arrays with "
                  "headers which are identical (apart");
        hv_to_out('t', 0, "   from possible differences between upper and lower case\\\\n    letters).");
        hv_to_out('t', 0,
                  "\\\\n NOTE that a Header Array file should not contain two such\\\\n  headers because results "
                  "of reading data from such a file");
        hv_to_out('t', 0, "   are unpredictable.\\\\n\\\\n Details of such duplicate headers are displayed below.");
        hvwrn("in", 1);
        tf_set_message(errmes, "W-Duplicate headers");
        disthd = false;
      }
      if (first_of_i) {
        hv_to_out('t', 0, "\\\\n\\\\n **** Below are details of two (or more) identical headers. ***");
        hv_to_out('t', 0, "\\\\n   POSITION ON FILE        HEADER");
        line(i);
        first_of_i = false;
      }
      line(j);
    }
  }
  if (!disthd) hv_to_out('t', 0, "**** END OF WARNING about duplicate headers.  ********\\\\n");
}

void clnw4bh4(std::int32_t unit, std::string_view status, bool ishafile, std::string& errmes) {
  CallName cn("CLNW4BH4");
  // The status is compared without regard to case. A file about to be deleted needs no list, so
  // duplicates in it are neither reported nor passed to the policy.
  if (lower_ascii(tf_trim(status)) == "delete") {
    clseq(unit, "delete", errmes);  // the closers take the status in lower case
    return;
  }
  std::int32_t nhead = 0;
  // The first call only counts, with an empty array; the second, after head has been sized from
  // nhead, fills in the names.
  lsthd2(unit, true, ishafile, 0, "MMHEAD", {}, nhead, errmes);
  std::vector<std::string> head;
  try {
    // At least one entry is made even for a file without headers; duphd still gets nhead = 0 and
    // finds nothing. The names need wide strings, as lsthd2 stops the run if they are too short.
    head.assign(static_cast<std::size_t>(std::max(1, nhead)), std::string(40, ' '));
  } catch (const std::bad_alloc&) {
    error_stop("CLNW4BH4", errmes, alloc_err_id, 1);
  }
  lsthd2(unit, false, ishafile, static_cast<std::int32_t>(head.size()), "MMHEAD", head, nhead, errmes);
  bool disthd = true;
  duphd(static_cast<std::int32_t>(head.size()), nhead, head, disthd, errmes);
  if (!disthd) {
    std::string e(70, ' ');
    hviefn(0, unit, "Headers above are on file", e);
    std::string dupfat(1, ' ');
    std::string dupocc(1, ' ');
    std::string local(70, ' ');
    // Asks for the policy in force; dupfat receives its letter, and an empty answer is treated as
    // "d".
    hvdphs("?", dupfat, dupocc, unit, local);
    const char policy = dupfat.empty() ? 'd' : dupfat[0];
    if (policy == 'd' || policy == 'k') {
      // Record the occurrence with the error already in hand, so that the
      // policy routine returns and the file can be kept or deleted first.
      tf_set_message(local, "E-Duplicate headers");
      dupocc = "y";
      hvdphs("o", dupfat, dupocc, unit, local);
      tf_set_message(errmes, "E-Duplicate headers");
      // The close gets its own message string, so that its outcome cannot replace the
      // duplicate-header error already in errmes.
      std::string closing(70, ' ');
      if (policy == 'k') {
        hv_to_out('t', 0, "This new Header Array file kept despite the above errors.");
        clseq(unit, "keep", closing);
      } else {
        hv_to_out('t', 0, "This new Header Array file deleted because of the above errors.");
        clseq(unit, "delete", closing);
      }
      // Reached only after the file has been closed, so its fate is settled before the run ends.
      peret("CLNW4BH4");
      error_stop("HVDPHS", "E-Duplicate headers", user_err_id);
      return;
    }
    dupocc = "y";
    hvdphs("o", dupfat, dupocc, unit, local);
    // An error from the policy routine replaces a warning in errmes, but not an error already
    // there.
    if (!local.empty() && local[0] == 'E' && !(errmes.size() > 0 && errmes[0] == 'E')) errmes = local;
  }
  clseq(unit, status, errmes);
}

}  // namespace hv
