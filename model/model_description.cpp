// Readers of the model description of Equations and BCV files.
#include "model/model_description.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "har/array_view.h"
#include "har/blocked_1d.h"
#include "har/data_get.h"
#include "har/file_checks.h"
#include "har/header_index.h"
#include "har/hvflwt.h"
#include "har/record_checks.h"
#include "har/sequential_headers.h"
#include "sys/close.h"
#include "sys/fileio.h"

namespace hv {

namespace {

constexpr std::string_view kFill = "    ";

// Turns a position counted from 1 into an index, so 1 gives 0. A position of 0 would wrap to a
// huge index, so callers must keep n at 1 or more.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

[[noreturn]] void stop_prog(std::string_view routine, std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(routine, errmes, prog_err_id);
  // Keeps the noreturn promise even if error_stop were to come back.
  std::abort();
}

// A file whose description does not hold together: the stop's text, a
// line naming the file and the header, a data error.
[[noreturn]] void stop_damaged(std::string_view routine, std::int32_t unit, std::string_view header,
                               std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  // report_damaged takes neither the unit nor the header, so both have to be set before it is
  // called.
  set_error_info(unit, header);
  report_damaged(routine, errmes);
}

// The read style: asked of the file, or the caller's cut or padded to 2.
std::string settle_style(std::int32_t unit, bool knowreadtype, std::string_view readtype, std::string& errmes) {
  std::string style(2, ' ');
  if (knowreadtype) {
    style = tf_fit(readtype, 2);
  } else {
    hvflwt("rd", unit, style, errmes);
    style = tf_fit(style, 2);
  }
  return style;
}

// Presence of a header: a record search on "4b", the header index on "ha".
bool has_header(std::int32_t unit, std::string_view style, std::string_view header, std::string& errmes) {
  // The index is asked with the blanks cut off, so "SSZ " is looked up as "SSZ", while the record
  // search below takes the name padded to four. That search also leaves a "4b" file at the header
  // it found, and the blocked reads that follow a successful call depend on this.
  if (style == "ha") return file_has_header(unit, str(std::string(tf_trim(header))));
  std::string work(4, ' ');
  bool found = false;
  psfils(unit, tf_fit(header, 4), work, found, errmes);
  return found;
}

// Count of a header (-1 when absent) and its presence.
std::int32_t count_of(std::int32_t unit, std::string_view style, std::string_view header, bool mustexist, bool& found,
                      std::string& errmes) {
  std::int32_t n = -1;
  rhmdv2(unit, style, tf_fit(header, 4), mustexist, found, n, errmes);
  // Returning -1 for an absent header keeps it distinct from a header that is present with 0
  // entries.
  return found ? n : -1;
}

// Blocked strings of `clen` characters from the current position into
// `out` from entry `arrst`, room `dimarr` named `dimnam`; the number on the
// file.
std::int32_t read_blocked_strings(std::int32_t unit, std::int32_t dimarr, std::string_view dimnam, std::int32_t clen,
                                  std::int32_t arrst, std::span<std::string> out, std::string& errmes) {
  // The product is formed in 64 bits, and a negative dimarr counts as no room. The buffer holds at
  // least one character so that its pointer is valid.
  const std::int64_t room = static_cast<std::int64_t>(std::max(dimarr, 0)) * clen;
  std::vector<char> buf(static_cast<std::size_t>(std::max<std::int64_t>(room, 1)), ' ');
  std::int32_t total = 0;
  std::string tfil(kFill.size(), ' ');
  r1c1bd(unit, dimarr, dimnam, array_view<char>(buf.data(), static_cast<std::int64_t>(buf.size())), clen, arrst,
         total, kFill, tfil, errmes);
  // Copies no further than the file's strings, the stated room and the caller's span all reach.
  // With arrst 1, 5 strings on the file, dimarr 5 and a span of 3, last is 3, yet 5 is returned,
  // so callers can compare the file's own count.
  const std::int32_t last = std::min({arrst + total - 1, dimarr, static_cast<std::int32_t>(out.size())});
  for (std::int32_t k = arrst; k <= last; ++k) {
    std::string& s = out[at(k)];
    // Cells have a fixed width: at clen 12, entry 3 starts at character 24. The text is then cut
    // or padded to the length the destination string already has, so callers must size their
    // strings beforehand.
    const std::string v(buf.data() + static_cast<std::ptrdiff_t>(at(k)) * clen, static_cast<std::size_t>(clen));
    s = tf_fit(v, s.size());
  }
  return total;
}

std::int32_t read_blocked_ints(std::int32_t unit, std::int32_t dimarr, std::string_view dimnam,
                               std::span<std::int32_t> out, std::string& errmes) {
  std::int32_t total = 0;
  std::string tfil(kFill.size(), ' ');
  const std::size_t n = std::min<std::size_t>(out.size(), static_cast<std::size_t>(std::max(dimarr, 0)));
  r1i1bd(unit, dimarr, dimnam, array_view<std::int32_t>(out.data(), static_cast<std::int64_t>(n)), 1, total, kFill,
         tfil, errmes);
  return total;
}

// Strings of one length on an "ha" file, with the check of their length.
std::int32_t get_strings(std::int32_t unit, std::string_view header, std::span<std::string> out, std::int32_t dimarr,
                         std::int32_t want_len, std::string_view routine, std::string_view lenmsg,
                         std::string& errmes) {
  std::int32_t n = 0;
  std::int32_t chl = 0;
  std::string lname(70, ' ');
  getcvn(unit, header, out, dimarr, 1, n, chl, lname, errmes);
  // The width is part of what the header must satisfy; another one ends the run as a damaged file
  // instead of giving cut or padded names.
  if (chl != want_len) stop_damaged(routine, unit, header, errmes, lenmsg);
  return n;
}

}  // namespace

// Ends the run as a user error, because the bad value comes from the file. Entry 2 of ELAD holding
// 0 where 1 to 8 is allowed prints "entry 2 is 0, outside 1 to 8."
void bad_bcv_entry(std::string_view routine, std::string_view header, std::int64_t entry, std::int64_t value,
                   std::int64_t low, std::int64_t high) {
  hv_to_out('t', 0, " Header '", std::string(header), "' on the BCV file: entry ", std::to_string(entry), " is ",
            std::to_string(value), ", outside ", std::to_string(low), " to ", std::to_string(high) + ".");
  std::string e(kErrmesLength, ' ');
  tf_set_message(e, "E-Bad BCV file");
  error_stop(routine, e, user_err_id);
  std::abort();
}

// Reads the variable names and the number of components of each, and returns the largest such
// number in mmaxle. A failed comparison of the two counts is reported through errmes, so a caller
// has to look at it afterwards.
void rdvars(std::int32_t unit, bool knowreadtype, std::string_view readtype, std::int32_t mmvnme,
            std::string_view name1, std::int32_t& mmaxle, std::int32_t& nvar, std::span<std::string> var,
            std::span<std::int32_t> vectle, std::string& errmes) {
  const std::string style = settle_style(unit, knowreadtype, readtype, errmes);
  if (style == "4b") {
    std::string work(4, ' ');
    posfil(unit, "VARS", work, errmes);
    // On "4b" the names take the width of the caller's first string, or 15 when there is none; the
    // "ha" branch insists on 15.
    const std::int32_t clen = var.empty() ? 15 : static_cast<std::int32_t>(var[0].size());
    nvar = read_blocked_strings(unit, mmvnme, name1, clen, 1, var, errmes);
    // There is no header search here: the component counts are taken from where the names ended,
    // so the two reads must stay in this order.
    const std::int32_t n1 = read_blocked_ints(unit, mmvnme, name1, vectle, errmes);
    // A count of components per name: a difference is returned, not stopped on.
    if (n1 != nvar) tf_set_message(errmes, "E 2 110");
  } else if (style == "ha") {
    nvar = get_strings(unit, "VARS", var, mmvnme, 15, "RDVARS", "E-NCRead/LLVC problem", errmes);
    std::string lname(70, ' ');
    getimc(unit, "VNCP", vectle, mmvnme, 1, nvar, 1, lname, errmes);
  } else {
    stop_prog("RDVARS", errmes, "E-Unexpected ReadType:" + style);
  }
  mmaxle = 0;
  // Bounded by both the number of names and the room in vectle. Counts 2, 5 and 1 give mmaxle 5;
  // no variables leave it 0.
  const std::int32_t n = std::min<std::int32_t>(nvar, static_cast<std::int32_t>(vectle.size()));
  if (n > 0) mmaxle = *std::max_element(vectle.begin(), vectle.begin() + n);
}

// Reads set names, sizes and labels. On "4b" a missing header returns quietly with avail false,
// and what was read before it stays in the outputs, so callers must go by avail and not by numst.
void rdsts(std::int32_t lunit, bool knowreadtype, std::string_view readtype, std::int32_t mmnst,
           std::string_view dname, bool& avail, std::int32_t& numst, std::span<std::string> stnam,
           std::span<std::int32_t> stsz, std::span<std::string> stlb, std::string& errmes) {
  CallName cn("RDSTS");
  const std::string style = settle_style(lunit, knowreadtype, readtype, errmes);
  avail = false;
  if (style == "4b") {
    if (!has_header(lunit, style, "STNM", errmes)) return;
    numst = read_blocked_strings(lunit, mmnst, dname, 12, 1, stnam, errmes);
    if (!has_header(lunit, style, "SSZ ", errmes)) return;
    // The three headers describe the same sets entry by entry, so 4 names with 3 sizes cannot be
    // matched up and end the run.
    if (read_blocked_ints(lunit, mmnst, dname, stsz, errmes) != numst)
      stop_damaged("RDSTS", lunit, "SSZ ", errmes, "N1 /= NUMST");
    if (!has_header(lunit, style, "STLB", errmes)) return;
    if (read_blocked_strings(lunit, mmnst, dname, 80, 1, stlb, errmes) != numst) {
      stop_damaged("RDSTS", lunit, "STLB", errmes, "N1 /= NUMST");
    }
    avail = true;
    return;
  }
  if (style != "ha") stop_prog("RDSTS", errmes, "E-Unexpected ReadType:" + style);
  numst = get_strings(lunit, "STNM", stnam, mmnst, 12, "RDSTS", "E-NCRead/LLST problem", errmes);
  std::string lname(70, ' ');
  getimc(lunit, "SSZ ", stsz, mmnst, 1, numst, 1, lname, errmes);
  numst = get_strings(lunit, "STLB", stlb, mmnst, 80, "RDSTS", "E-NCRead/LLABEL problem", errmes);
  avail = true;
}

// Works in stages: a status per set, the position of each set's first element, then the element
// names. The sizes in stsz must have been read before, as by rdsts, since positions and checks are
// built on them. avail turns true at the very end of either path for the names, so an early return
// means that the element data are incomplete.
void rdste2(std::int32_t lunit, bool knowreadtype, std::string_view readtype, std::int32_t mmnst,
            std::string_view dname, std::int32_t& numst, std::span<const std::int32_t> stsz,
            std::span<std::int32_t> elad, bool& eladfound, bool& avail, std::span<char> stelst, std::int32_t mmel,
            std::string_view dname2, std::span<std::string> stel, std::int32_t& sizestel, std::string& errmes) {
  CallName cn("RDSTE2");
  const std::string style = settle_style(lunit, knowreadtype, readtype, errmes);
  avail = false;
  eladfound = false;
  sizestel = 0;
  // A set beyond the end of stsz gets size -1, so it is caught by the same tests as a negative
  // size on the file.
  auto size_of = [&](std::int32_t i) { return static_cast<std::size_t>(i) <= stsz.size() ? stsz[at(i)] : -1; };
  // Element statuses.
  if (style == "4b") {
    if (!has_header(lunit, style, "ELST", errmes)) return;
    std::int32_t n1 = 0;
    std::string tfil(kFill.size(), ' ');
    r1c1bd(lunit, mmnst, dname, array_view<char>(stelst.data(), static_cast<std::int64_t>(stelst.size())), 1, 1, n1,
           kFill, tfil, errmes);
    if (n1 != numst) stop_damaged("RDSTE2", lunit, "ELST", errmes, "N1 /= NUMST");
  } else if (style == "ha") {
    // The header holds strings of one character; they are read as such and then packed into the
    // caller's character span.
    std::vector<std::string> s(static_cast<std::size_t>(std::max(mmnst, 1)), std::string(1, ' '));
    std::int32_t chl = 0;
    std::string lname(70, ' ');
    getcvn(lunit, "ELST", s, mmnst, 1, numst, chl, lname, errmes);
    if (chl != 1) stop_damaged("RDSTE2", lunit, "ELST", errmes, "E-NCRead problem");
    for (std::int32_t i = 1; i <= numst && static_cast<std::size_t>(i) <= stelst.size(); ++i) {
      stelst[at(i)] = s[at(i)][0];
    }
  } else {
    stop_prog("RDSTE2", errmes, "E-Unexpected ReadType:" + style);
  }
  // Element positions.
  eladfound = has_header(lunit, style, "ELAD", errmes);
  if (eladfound) {
    if (style == "ha") {
      std::string lname(70, ' ');
      getimc(lunit, "ELAD", elad, mmnst, 1, numst, 1, lname, errmes);
    } else {
      read_blocked_ints(lunit, mmnst, dname, elad, errmes);
    }
  } else {
    // Without ELAD the sets are taken to lie one after another. Statuses k, u, k with sizes 3, 2,
    // 4 give positions 1, 0, 4: a 'u' set gets 0 and uses up no room.
    std::int32_t pos = 1;
    for (std::int32_t i = 1; i <= numst; ++i) {
      const std::int32_t n = size_of(i);
      // The size is tested before the status, so a negative size stops the run for a 'u' set as
      // well.
      if (n < 0) stop_damaged("RDSTE2", lunit, "SSZ ", errmes, "E-Expect STSZ at least zero");
      const char st = stelst[at(i)];
      if (st == 'k') {
        elad[at(i)] = pos;
        pos += n;
      } else if (st == 'u') {
        elad[at(i)] = 0;
      } else {
        stop_damaged("RDSTE2", lunit, "ELST", errmes, std::string("E-Unexpected STELST:") + st);
      }
    }
  }
  // Tells whether a set has element names to read. The size is tested again because the loop
  // above, which stops on a negative one, does not run when ELAD is on the file.
  auto named = [&](std::int32_t i) { return stelst[at(i)] == 'k' && size_of(i) >= 0; };
  // Element names: one STEL header, or one header per set on "4b".
  bool one_header = style == "ha";
  if (!one_header) one_header = has_header(lunit, style, "STEL", errmes);
  if (!one_header) {
    std::vector<char> buf;
    for (std::int32_t i = 1; i <= numst; ++i) {
      if (!named(i)) continue;
      // The header name has room for three digits: set 7 is E007 and set 999 is E999. At 1000 the
      // padding length below would also wrap round.
      if (i >= 1000) {
        hv_to_out('t', 0, "Unable to write header Eddd for set ", std::to_string(i));
        stop_damaged("RDSTE2", lunit, "ELST", errmes, "E - too many sets");
      }
      std::string hd = std::to_string(i);
      hd = "E" + std::string(3 - hd.size(), '0') + hd;
      // A set without its own header ends the reading with avail still false; sizestel then counts
      // the sets read so far.
      if (!has_header(lunit, style, hd, errmes)) return;
      const std::int32_t n = size_of(i);
      const std::int32_t e = elad[at(i)];
      // The highest start allowed leaves room for all n names: with mmel 10 and n 3 it is 8. An
      // empty set may have position 0, which is why the read below uses at least 1.
      if (e < 1 && n > 0) bad_bcv_entry("RDSTE2", "ELAD", i, e, 1, static_cast<std::int64_t>(mmel) - n + 1);
      // Passes the last position the set needs, so start 4 with 3 names asks for 6, before
      // anything is read at that position.
      incpar(e + n - 1, mmel, dname2, errmes);
      // One buffer of mmel cells, 12 characters each, is made at the first set with names and then
      // shared; each set is read into the cells of its own positions and copied out from there.
      if (buf.empty()) buf.assign(static_cast<std::size_t>(std::max(mmel, 1)) * 12, ' ');
      std::int32_t n1 = 0;
      std::string tfil(kFill.size(), ' ');
      r1c1bd(lunit, mmel, dname2, array_view<char>(buf.data(), static_cast<std::int64_t>(buf.size())), 12,
             std::max(e, 1), n1, kFill, tfil, errmes);
      if (n1 != n) stop_damaged("RDSTE2", lunit, hd, errmes, "N1 /= STSZ(I)");
      for (std::int32_t k = 0; k < n; ++k) {
        std::string& s = stel[at(e + k)];
        s = tf_fit(std::string_view(buf.data() + static_cast<std::ptrdiff_t>(at(e + k)) * 12, 12), s.size());
      }
      sizestel += n1;
    }
    avail = true;
    return;
  }
  bool found = false;
  // An absent STEL gives -1, so even an expected count of 0 is too large below and the run stops.
  sizestel = count_of(lunit, style, "STEL", false, found, errmes);
  std::int64_t expect = 0;
  // Sums just the sets with names, in 64 bits: 'k' sets of 3 and 4 beside a 'u' set of 2 expect 7.
  // More names on the file than expected are accepted.
  for (std::int32_t i = 1; i <= numst; ++i)
    if (named(i)) expect += size_of(i);
  if (expect > sizestel) {
    hv_to_out('t', 0, "NEltExpect=", std::to_string(expect), ", NEltFound=", std::to_string(sizestel));
    stop_damaged("RDSTE2", lunit, "STEL", errmes, "E-NEltExpect too large");
  }
  // Too little room is the caller's doing and not the file's, so this ends as a program error.
  if (mmel < sizestel) {
    hv_to_out('t', 0, "MMEL=", std::to_string(mmel), ", NEltFound=", std::to_string(sizestel));
    stop_prog("RDSTE2", errmes, "E-MMEL not large enough");
  }
  if (style == "ha") {
    std::string lname(70, ' ');
    getcvc(lunit, "STEL", stel, mmel, 1, sizestel, 12, lname, errmes);
  } else {
    std::string work(4, ' ');
    // The blocked read starts wherever the file stands, so the file is put back at STEL after the
    // count was taken.
    posfil(lunit, "STEL", work, errmes);
    read_blocked_strings(lunit, mmel, dname2, 12, 1, stel, errmes);
  }
  // Just positions read from the file need this check. Those worked out above end at the expected
  // count, which is already known not to exceed sizestel.
  if (eladfound) {
    for (std::int32_t i = 1; i <= numst; ++i) {
      if (!named(i)) continue;
      const std::int32_t e = elad[at(i)];
      const std::int32_t n = size_of(i);
      if (e < 1 && n > 0) bad_bcv_entry("RDSTE2", "ELAD", i, e, 1, static_cast<std::int64_t>(sizestel) - n + 1);
      // The sum is formed in 64 bits because e is an unchecked number from the file. With 10
      // names, start 8 and size 3 end at 10 and fit, while start 9 ends at 11 and stops.
      if (e > 0 && static_cast<std::int64_t>(e) + n - 1 > sizestel) {
        hv_to_out('t', 0, "Set number ", std::to_string(i));
        stop_damaged("RDSTE2", lunit, "ELAD", errmes, "E-Not room for elements of set in STEL");
      }
    }
  }
  avail = true;
}

// Collects the counts and presence flags of an Equations file, apart from those rdneq adds. Arrays
// are read into local storage sized from the counts and dropped on return. If errmes comes back
// starting with "E", c is filled in part.
void rdneqsl(std::int32_t eqsun, bool knowreadtype, std::string_view readtype, EquationsCounts& c,
             std::string& errmes) {
  CallName cn("RDNEQSL");
  const std::string style = settle_style(eqsun, knowreadtype, readtype, errmes);
  if (style != "ha" && style != "4b") stop_prog("RDNEQSL", errmes, "E-Unexpected ThisReadType:" + style);
  const bool mustexist = style == "ha";
  bool found = false;
  // Variables: only the largest component count leaves this routine.
  c.nvar = count_of(eqsun, style, "VARS", true, found, errmes);
  {
    // At least one entry is kept, so a count of 0 or -1 still gives the reader an array to point
    // at.
    const std::size_t n = static_cast<std::size_t>(std::max(c.nvar, 1));
    std::vector<std::string> names;
    std::vector<std::int32_t> counts;
    try {
      names.assign(n, std::string(15, ' '));
      counts.assign(n, 0);
    } catch (const std::bad_alloc&) {
      error_stop("RDNEQSL", errmes, alloc_err_id, 1);
    }
    std::int32_t nvar = 0;
    // Passes the settled style with knowreadtype true, so the file is not asked for it again. The
    // largest component count lands in c.maxncp, and the local nvar keeps c.nvar as counted above.
    rdvars(eqsun, true, style, static_cast<std::int32_t>(n), "MMNVC - local to this routine", c.maxncp, nvar, names,
           counts, errmes);
    // Catches the "E 2 110" that rdvars returns when the names and the component counts of a "4b"
    // file differ in number.
    if (starts_with(errmes, "E")) {
      peret("RDNEQSL");
      return;
    }
  }
  c.numst = count_of(eqsun, style, "STNM", true, found, errmes);
  c.stav = found;
  c.stelav = has_header(eqsun, style, "ELST", errmes);
  c.numstel = 0;
  // The element count is built from both the set sizes and the statuses, so it stays 0 unless STNM
  // and ELST are both there.
  if (c.stav && c.stelav) {
    const std::int32_t n = std::max(c.numst, 1);
    std::vector<std::int32_t> ssz;
    std::vector<std::string> stnam, stlb;
    std::string stelst;
    try {
      ssz.assign(static_cast<std::size_t>(n), 0);
      stnam.assign(static_cast<std::size_t>(n), std::string(12, ' '));
      stlb.assign(static_cast<std::size_t>(n), std::string(80, ' '));
      stelst.assign(static_cast<std::size_t>(n), ' ');
    } catch (const std::bad_alloc&) {
      error_stop("RDNEQSL", errmes, alloc_err_id, 1);
    }
    bool avail = false;
    std::int32_t numst = 0;
    rdsts(eqsun, true, style, n, "MMNST - local to this routine", avail, numst, stnam, ssz, stlb, errmes);
    hvhmel(eqsun, style, n, numst, ssz, c.stelav, stelst, c.numstel, errmes);
  }
  c.vcalav = false;
  c.nvarstn = count_of(eqsun, style, "VCAR", mustexist, found, errmes);
  // Labels are looked for just when VCAR was found, so vcalav true implies both headers.
  if (found && has_header(eqsun, style, "VCLB", errmes)) c.vcalav = true;
  // The same count sits under a different header in each style: SSI1 on "4b", SSLS on "ha".
  c.numss = count_of(eqsun, style, style == "4b" ? "SSI1" : "SSLS", false, found, errmes);
  c.ssinav = found;
  if (c.ssinav) {
    c.nssmp = count_of(eqsun, style, "SSMP", false, found, errmes);
    // ssinav ends true just when both headers are present. If the first is missing, nssmp keeps
    // the value the caller passed in.
    c.ssinav = found;
  }
}

// Runs rdneqsl first and gives up if that reports an error, then adds the counts of equations,
// nonzeros, columns and equation names.
void rdneq(std::int32_t eqsun, bool knowreadtype, std::string_view readtype, EquationsCounts& c, std::string& errmes) {
  CallName cn("RDNEQ");
  const std::string style = settle_style(eqsun, knowreadtype, readtype, errmes);
  if (style != "ha" && style != "4b") stop_prog("RDNEQ", errmes, "E-Unexpected ThisReadType:" + style);
  rdneqsl(eqsun, knowreadtype, readtype, c, errmes);
  if (starts_with(errmes, "E")) {
    peret("RDNEQ");
    return;
  }
  const bool mustexist = style == "ha";
  if (style == "4b") {
    std::string work(4, ' ');
    // The count is in the record after the header's name record.
    posfil(eqsun, "NROW", work, errmes);
    std::string rec;
    const int ios = fio::read_record(eqsun, rec);
    // Eight bytes are the least that can hold the count, which is taken from bytes 4 to 7. A
    // missing or shorter record is treated as a bad file, while a positive ios is a read error and
    // is reported with its code and the unit.
    if (ios < 0 || (ios == 0 && rec.size() < 8)) {
      error_stop("RDNEQ", errmes, user_err_id);
      return;
    }
    if (ios > 0) {
      error_stop("RDNEQ", errmes, read_err_id, ios, eqsun);
      return;
    }
    // The four bytes are copied as they stand, in the machine's own byte order; memcpy also avoids
    // any need for the record to be aligned.
    std::memcpy(&c.nequat, rec.data() + 4, 4);
  } else {
    std::vector<std::int32_t> v(1, 0);
    std::string lname(70, ' ');
    getimc(eqsun, "NROW", v, 1, 1, 1, 1, lname, errmes);
    if (starts_with(errmes, "E")) error_stop("RDNEQ", errmes, user_err_id);
    c.nequat = v[0];
  }
  bool found = false;
  c.eqnz = count_of(eqsun, style, "NONZ", true, found, errmes);
  c.numcol = count_of(eqsun, style, "CPTR", true, found, errmes);
  // Both are set before the lookups, so a file without EQNM still returns defined values.
  c.eqalav = false;
  c.neqstn = 0;
  c.numeq = count_of(eqsun, style, "EQNM", mustexist, found, errmes);
  if (found) {
    // The lookups are nested: EQAR is counted just when EQNM exists, and labels count just when
    // EQAR does too. An absent EQAR turns neqstn from 0 to -1.
    c.neqstn = count_of(eqsun, style, "EQAR", mustexist, found, errmes);
    // Equation labels are looked for in the header index on either style.
    if (found && file_has_header(eqsun, str("EQLB"))) c.eqalav = true;
  }
}

}  // namespace hv
