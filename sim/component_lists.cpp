// Writing and reading one component list in the "ha" and "4b" forms.
#include "sim/component_lists.h"

#include <cstdlib>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/blocked_1d.h"
#include "har/data_get.h"
#include "har/data_put.h"
#include "har/format.h"
#include "har/hvflwt.h"
#include "har/hvishafile.h"
#include "har/sequential_headers.h"
#include "sys/fileio.h"
#include "sys/platform_params.h"

namespace hv {
namespace {

// Writes one component selection to a file and reads it back, as two headers on a Header Array
// unit or as a header record with two record chains on a sequential one. The writer checks its
// sizes before it writes, then puts the counts before the entries, and the reader takes them in
// that order. Both build the entries' header name with the same function, so they agree on it.
// After reading, the entries are walked variable by variable against the sizes. Bad arguments stop
// at once; bad data first prints a line naming the file and the list.
constexpr std::string_view kFill = "    ";

// The text goes into a copy, so the caller's message is not altered on the way out. The abort
// keeps the noreturn promise should error_stop ever come back.
[[noreturn]] void stop_as(std::string_view routine, const std::string& errmes, std::string_view text,
                          std::int32_t type = prog_err_id) {
  std::string msg = errmes;
  tf_set_message(msg, text);
  error_stop(routine, msg, type);
  std::abort();
}

// A list on the file that breaks the rules of a component list: the file
// is damaged, which is the user's to mend, so the stop names it.
void corrupted_line(std::int32_t unit, std::string_view header) {
  std::string file(tf_trim(har::unit_file_name(unit)));
  // A unit without a file name is reported by its number, for example "unit 12".
  if (file.empty()) file = "unit " + std::to_string(unit);
  hv_to_out('t', 0, " %% Corrupted data in ", file, ": component list \"", std::string(tf_trim(header)), "\"");
}

[[noreturn]] void damaged(std::int32_t unit, std::string_view header, const std::string& errmes,
                          std::string_view text) {
  corrupted_line(unit, header);
  stop_as("RPTRD", errmes, text, user_err_id);
}

bool stream_unit(std::int32_t unit, std::string& errmes) {
  bool isha = false;
  gethvishafile(unit, isha, errmes);
  return isha;
}

// Cuts or pads with blanks to exactly four characters, so "AB" becomes "AB" and two blanks.
std::string header4(std::string_view header) {
  std::string h(header.substr(0, 4));
  h.resize(4, ' ');
  return h;
}

// Whether the entries lie in 1 .. size in strictly increasing order (one
// pass without early exits, so that it runs at memory speed; the caller
// walks the entries again to report a fault).
bool increasing_within(std::span<const std::int32_t> v, std::int32_t size) {
  if (v.empty()) return true;
  // Only the ends are compared with the bounds: if the order holds, the first entry is the
  // smallest and the last the largest. For size 5, {2, 4} passes and {2, 6} fails on its last
  // entry. If the order is broken, the loop sets the flag anyway.
  unsigned bad = static_cast<unsigned>(v.front() < 1) | static_cast<unsigned>(v.back() > size);
  for (std::size_t k = 1; k < v.size(); ++k) bad |= static_cast<unsigned>(v[k - 1] >= v[k]);
  return bad == 0;
}

}  // namespace

// "ABCD" gives "ABCL" and "AB" gives "AB L". A name whose fourth character is already L maps to
// itself, which wrptr refuses.
std::string list_entries_header(std::string_view header) {
  std::string h(header.substr(0, 3));
  h.resize(3, ' ');
  h += 'L';
  return h;
}

void wrptr(std::int32_t unit, std::string_view header, std::string_view writetype, std::string_view complname,
           std::int32_t nvar, std::int32_t mmcomp, std::span<const std::int32_t> numcom, std::int32_t totlis,
           std::int32_t mmlist, std::span<const std::int32_t> list, std::string& errmes) {
  static constexpr char kName[] = "WRPTR";
  const std::string_view wt = writetype.substr(0, 2);
  // Type "4b" takes the sequential form without asking about the unit. Any other type also ends
  // there on a unit that is not a Header Array file; on one that is, it must be "ha".
  const bool ha_form = wt != "4b" && stream_unit(unit, errmes);
  if (ha_form && wt != "ha") stop_as(kName, errmes, "E-Unexpected WriteType:" + std::string(writetype));
  if (mmlist < totlis) stop_as(kName, errmes, "MMLIST is less than TOTLIS");
  if (nvar < 1) stop_as(kName, errmes, "NVAR is less than 1");
  if (mmcomp < nvar) stop_as(kName, errmes, "MMCOMP is less than NVAR");
  const std::string h = header4(header);
  if (!ha_form) {
    std::int32_t mmrli = 0;
    hvbnf1("mmrli", mmrli, errmes);
    // The record with the name comes first, because rptrd positions a sequential unit by it and
    // then reads the counts and the entries in the order written below.
    const int ios = fio::write_record(unit, h);
    if (ios != 0) {
      hvwerr(unit, ios, errmes);
      error_stop(kName, errmes, write_err_id, ios, unit);
    }
    wr1i1b(unit, mmcomp, array_view<const std::int32_t>(numcom.data(), static_cast<std::int64_t>(numcom.size())), 1,
           nvar, mmrli, kFill, errmes);
    wr1i1b(unit, mmlist, array_view<const std::int32_t>(list.data(), static_cast<std::int64_t>(list.size())), 1,
           totlis, mmrli, kFill, errmes);
    return;
  }
  putiv(unit, h, numcom, mmcomp, 1, nvar, 1, complname, errmes);
  const std::string h2 = list_entries_header(h);
  std::string lname2(70, ' ');
  tf_assign(lname2, "LIST for " + std::string(complname));
  // With equal names the counts and the entries could not be told apart, since rptrd fetches both
  // by name.
  if (h2 == h) stop_as(kName, errmes, "E-Headers must not agree");
  putiv(unit, h2, list, mmlist, 1, totlis, 1, lname2, errmes);
}

void rptrd(std::int32_t unit, std::string_view header, bool knowreadtype, std::string_view readtype,
           std::int32_t nvar, std::span<const std::int32_t> vectle, std::span<std::int32_t> numcom,
           std::int32_t& totlis, std::int32_t mmlist, std::string_view name2, std::span<std::int32_t> list,
           std::string& errmes) {
  static constexpr char kName[] = "RPTRD";
  CallName cn(kName);
  if (nvar < 1) stop_as(kName, errmes, "NVAR is less than 1");
  const std::string h = header4(header);
  const bool stream = stream_unit(unit, errmes);
  // A sequential unit has to be moved to the list before reading; on a stream unit the headers are
  // fetched by name further down.
  if (!stream) {
    std::string tempch(4, ' ');
    posfil(unit, h, tempch, errmes);
  }
  // The file's own write type matters only on a stream unit; on a
  // sequential one asking for it would rewind the unit just positioned.
  std::string rt(readtype.substr(0, std::min<std::size_t>(2, readtype.size())));
  if (stream && !knowreadtype) {
    rt.assign(2, ' ');
    hvflwt("rd", unit, rt, errmes);
  }
  // Padding to two characters lets the comparisons below work on a short type: "h" becomes "h" and
  // a blank, which is not "ha".
  rt.resize(2, ' ');
  // A unit that is not a stream is read in the sequential form whatever the caller gave as read
  // type.
  if (rt == "4b" || !stream) {
    std::string tfilpb(4, ' ');
    std::int32_t nvar1 = 0;
    rd1i1b(unit, static_cast<std::int32_t>(numcom.size()),
           array_view<std::int32_t>(numcom.data(), static_cast<std::int64_t>(numcom.size())), 1, nvar1, kFill, tfilpb,
           errmes);
    if (tfilpb != kFill) damaged(unit, h, errmes, "E-FILPB/TFILPB problem");
    if (nvar1 != nvar) damaged(unit, h, errmes, "NVAR1 is not NVAR");
    r1i1bd(unit, mmlist, name2, array_view<std::int32_t>(list.data(), static_cast<std::int64_t>(list.size())), 1,
           totlis, kFill, tfilpb, errmes);
    if (tfilpb != kFill) damaged(unit, h, errmes, "E-FILPB/TFILPB problem");
  } else {
    if (rt != "ha") stop_as(kName, errmes, "E-Unexpected ReadType:" + rt);
    std::string lname(70, ' ');
    getimc(unit, h, numcom, nvar, 1, nvar, 1, lname, errmes);
    std::int32_t nrread = 0;
    std::int32_t ncread = 0;
    getivn(unit, list_entries_header(h), list, mmlist, 1, nrread, ncread, lname, errmes);
    // The entries must form a single column; the number of rows then becomes the list's total, so
    // a 9 x 1 header gives 9.
    if (ncread != 1) damaged(unit, h, errmes, "E-Expect NCREAD=1");
    totlis = nrread;
  }
  // Holds for both forms. With the check of d + n below, it keeps the walk inside the `mmlist`
  // entries the caller has room for.
  if (mmlist < totlis) damaged(unit, h, errmes, "MMLIST is less than TOTLIS");
  for (std::size_t i = 0; i < static_cast<std::size_t>(nvar); ++i) {
    if (numcom[i] < 0) damaged(unit, h, errmes, " NUMCOM(I) < 0");
    if (vectle[i] < numcom[i]) damaged(unit, h, errmes, "  VECTLE(I) < NUMCOM(I) ");
  }
  // Entries used up by the variables walked so far. With sizes 4, 12, 1 and counts 4, 9, 1, only
  // the second variable takes entries, so it ends at 9.
  std::int32_t d = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(nvar); ++i) {
    const std::int32_t n = numcom[i];
    const std::int32_t size = vectle[i];
    // A variable with none or all of its components chosen has no entries in the list, so `d` must
    // not move.
    if (n == 0 || n == size) continue;
    if (d + n > totlis) {
      // Entries that run past the list: the integer check reports and stops,
      // after the line that names the damaged file.
      corrupted_line(unit, h);
      tstlei(d + n, totlis, "E 4 230", errmes, user_err_id);
    }
    if (increasing_within(list.subspan(static_cast<std::size_t>(d), static_cast<std::size_t>(n)), size)) {
      d += n;
      continue;
    }
    // Reached when the quick pass found a fault. The index is 1-based, and an entry out of range
    // stops here.
    for (std::int32_t j = d + 1; j <= d + n; ++j) {
      const std::int32_t n3 = list[static_cast<std::size_t>(j - 1)];
      if (n3 < 1) damaged(unit, h, errmes, " N3 < 1 ");
      if (size < n3) damaged(unit, h, errmes, " N1 < N3  ");
      // The last entry has passed its range checks, but the next one belongs to another variable
      // and must not be compared with it.
      if (j == d + n) break;
      const std::int32_t n4 = list[static_cast<std::size_t>(j)];
      // Equal neighbours count as out of order too, so {3, 3} gets the warning. The walk then goes
      // on, unlike after a range fault.
      if (n3 < n4) continue;
      hv_to_out('t', 0, "\\\\n %%WARNING IN RPTRD");
      hv_to_out('t', 0, " Components in list for variable number  ", std::to_string(i + 1));
      hv_to_out('t', 0, " are not in strictly increasing order.");
      hv_to_out('t', 0, " When J= ", std::to_string(j));
      hv_to_out('t', 0, " N3= ", std::to_string(n3), " and N4= ", std::to_string(n4), "\\\\n");
      hvwrn("in", 1);
      tf_set_message(errmes, "W-Components not in increasing order");
    }
    d += n;
  }
  // Entries left over after the last variable mean that the counts and the list do not belong
  // together.
  if (d != totlis) damaged(unit, h, errmes, " TOTLIS /= NLISTU ");
}

}  // namespace hv
