// The checks of the values read from the auxiliary files, and their stop.
#include "model/aux_file_checks.h"

#include <cstdlib>
#include <limits>

#include "cmf/result_units.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "har/format.h"
#include "har/header_index.h"
#include "har/header_info.h"
#include "model/engine_counts.h"
#include "model/mqmgcom1.h"

namespace hv {

namespace {

// Tests counts, list lengths and index numbers read from the auxiliary files, and ends the run
// through `aux_corrupt` at the first one that cannot be right. The checks rest on
// `aux_header_entries`, which multiplies the dimensions of a header, and on the file size where
// the header is not there. `check_axs_counts` applies them to the head of the Statement file,
// whose counts must already be in the model tables. A check that finds nothing wrong changes no
// table and simply returns.
std::string file_of(std::int32_t unit) {
  std::string name(tf_trim(har::unit_file_name(unit)));
  // A unit without a recorded name still gets a label, such as "unit 12".
  if (name.empty()) name = "unit " + std::to_string(unit);
  return name;
}

// A negative size is taken as 0, so sums of file sizes and the room worked out from them cannot
// fall below 0.
std::int64_t file_bytes(std::int32_t unit) { return std::max<std::int64_t>(har::unit_file_size(unit), 0); }

std::string quoted(std::string_view header) { return "header \"" + std::string(header) + "\""; }

}  // namespace

void aux_corrupt(std::int32_t unit, std::string_view what) {
  const std::string file = file_of(unit);
  // The Table file's tables are sized by the counts of the Statement file,
  // so a break there may lie in either file: the line names both.
  const std::int32_t axsun = mgun1().axsun;
  // The second name is added only when the fault is on the Table file's unit and the Statement
  // file has a unit and a name; the unit is tested before its name is looked up.
  const bool pair = unit == mgun1().axtun && axsun != 0 && !tf_trim(har::unit_file_name(axsun)).empty();
  const std::string sized = pair ? " (sized by " + file_of(axsun) + ")" : std::string();
  hv_to_out('t', 0, " %% Corrupted data in ", file, sized, ": ", std::string(what));
  // The printed line may name both files, but this message carries only the file of `unit`.
  error_stop("AUXFILECHECK", "E-Corrupted data: " + file + ": " + std::string(what), user_err_id);
  std::abort();  // error_stop does not return for this class
}

std::int64_t aux_header_entries(std::int32_t unit, std::string_view header) {
  const str name{std::string(header)};
  // Returns before `h` is obtained, so there is nothing to release on this path. The -1 keeps a
  // header that is not there apart from one that holds 0 values.
  if (!unit_has_har_index(unit) || !file_has_header(unit, name, str("DATA"))) return -1;
  header_info* h = nullptr;
  get_subheader_info(unit, name, h);
  // The product starts at 1: dimensions 2, 3 and 5 give 30.
  std::int64_t n = 1;
  if (h->onfile_dim) {
    for (const std::int64_t d : *h->onfile_dim) {
      // The builtin stores the wrapped product in `n` when it overflows, so `n` is replaced by the
      // largest 8-byte value. A negative dimension ends the same way.
      if (d < 0 || __builtin_mul_overflow(n, d, &n)) {
        n = std::numeric_limits<std::int64_t>::max();
        break;
      }
    }
  } else {
    // A header without recorded dimensions counts as holding nothing.
    n = 0;
  }
  // The dimensions are read through `h`, so it is released only after the loop. The loop leaves by
  // `break` and not by a return, so this line is still reached.
  header_info_release(h);
  return n;
}

std::int64_t aux_room(std::int32_t unit, std::string_view header) {
  const std::int64_t n = aux_header_entries(unit, header);
  // A header with 0 values gives room 0; only -1 falls back to the bytes of the file.
  return n >= 0 ? n : file_bytes(unit);
}

void aux_check_room(std::int32_t unit, std::string_view header, std::size_t cap) {
  const std::int64_t held = aux_header_entries(unit, header);
  // The sign is tested before the cast, because -1 as an unsigned number would exceed `cap`. A
  // header that is not there therefore passes this check.
  if (held >= 0 && static_cast<std::uint64_t>(held) > cap) {
    aux_corrupt(unit, quoted(header) + " holds " + std::to_string(held) + " values, room for " + std::to_string(cap));
  }
}

void aux_check_count(std::int32_t unit, std::string_view header, std::int64_t count, std::string_view what,
                     std::int64_t per, std::int32_t counted_in) {
  // A `counted_in` of 0, or equal to `unit`, means that the count and the header are in the same
  // file.
  const bool elsewhere = counted_in != 0 && counted_in != unit;
  const std::int32_t report = elsewhere ? counted_in : unit;
  // Tested by itself, since a negative count would pass the comparison with the room below.
  if (count < 0) aux_corrupt(report, std::string(what) + " " + std::to_string(count) + " is negative");
  // The division rounds down, so only whole objects count: 10 values at 3 an object leave room for
  // 3, and a count of 4 stops. A `per` below 1 is taken as 1.
  const std::int64_t room = aux_room(unit, header) / std::max<std::int64_t>(per, 1);
  if (count > room) {
    aux_corrupt(report, std::string(what) + " " + std::to_string(count) + " is more than " + quoted(header) +
                            (elsewhere ? " of " + file_of(unit) : std::string()) + " holds (" +
                            std::to_string(room) + ")");
  }
}

void aux_check_numbers(std::int32_t unit, std::string_view header, std::span<const std::int32_t> v, std::int32_t n,
                       std::int64_t lo, std::int64_t hi) {
  // Reads no further than the span, even when `n` is larger; a negative `n` tests nothing.
  const std::int64_t top = std::min<std::int64_t>(std::max(n, 0), static_cast<std::int64_t>(v.size()));
  for (std::int64_t k = 0; k < top; ++k) {
    const std::int32_t x = v[static_cast<std::size_t>(k)];
    if (x < lo || x > hi) {
      // Entries are reported counting from 1, so index 0 appears as entry 1.
      aux_corrupt(unit, quoted(header) + " entry " + std::to_string(k + 1) + " is " + std::to_string(x) +
                            ", not in " + std::to_string(lo) + " to " + std::to_string(hi));
    }
  }
}

std::int64_t aux_check_lengths(std::int32_t unit, std::string_view header, std::span<const std::int32_t> v,
                               std::int32_t n, std::int64_t most, std::int64_t total, std::string_view list) {
  // Runs first so that each length is 0 or more when the sum is formed; a negative one could
  // otherwise hide an excess in another.
  aux_check_numbers(unit, header, v, n, 0, most);
  // The sum is kept in 8 bytes, because lengths that each fit in 4 bytes may not do so together.
  std::int64_t sum = 0;
  // The same bounds as in `aux_check_numbers`, so the entries summed are the ones already tested.
  // Lengths 2, 0 and 3 against a list of 4 give 5 and stop.
  const std::int64_t top = std::min<std::int64_t>(std::max(n, 0), static_cast<std::int64_t>(v.size()));
  for (std::int64_t k = 0; k < top; ++k) sum += v[static_cast<std::size_t>(k)];
  if (sum > total) {
    aux_corrupt(unit, quoted(header) + " asks for " + std::to_string(sum) + " entries of " + quoted(list) +
                          ", which has " + std::to_string(total));
  }
  return sum;
}

void check_axs_counts(std::int32_t axsun, std::int32_t axtun, const AxsHead& head) {
  const Mqmgcom1& m = mqmgcom1();
  const Dxinc1& d1 = dxinc1();
  struct Count {
    std::int64_t value;
    const char* header;
    const char* what;
    std::int64_t per;
  };
  // Each count against the header it sizes (a count of 0 asks for nothing).
  const Count counts[] = {
      {m.numig, "IGTP", "NUMIG", 1},        {m.tcsrig, "CSRI", "TCSRIG", 1},
      {m.tcsmvc, "CSMV", "TCSMVC", 1},      {dxinc5().numin, "INNM", "NUMIN", 1},
      {m.numfm, "FMHR", "NUMFM", 1},        {m.topeqoccinfo, "EOIN", "TOPEQOCCINFO", 1},
      {m.topvcoccinfo, "VOIN", "TOPVCOCCINFO", 1}, {d1.numcvc, "CVTP", "NUMCVC", 1},
      {d1.numbvc, "BVTP", "NUMBVC", 1},     {m.numcs, "CSNM", "NUMCS", 1},
      {m.numvc, "VCNM", "NUMVC", 1},        {m.numeq, "EQNM", "NUMEQ", 1},
      {m.numfl, "FLLN", "NUMFL", 1},        {m.numst, "STNM", "NUMST", 1},
      {m.numss, "SSLS", "NUMSS", 1},        {m.numrd, "RDFN", "NUMRD", 1},
      {m.numwr, "WRFN", "NUMWR", 1},        {m.numds, "DSCN", "NUMDS", 1},
      {m.nvcstn, "VSTN", "NVCSTN", 1},      {m.neqstn, "ESTN", "NEQSTN", 1},
      {m.ncsstn, "CSTN", "NCSSTN", 1},      {m.numtr, "TRF1", "NUMTR", 1},
      {dxcomp().numcp, "CPCH", "NUMCP", 1},
  };
  for (const Count& c : counts) {
    // The header is looked up on the Table file, but a bad count is reported against the Statement
    // file, where it was read. Negative counts are passed on too and stop there.
    if (c.value != 0) aux_check_count(axtun, c.header, c.value, c.what, c.per, axsun);
  }
  // Figures that size stores of their own: none can exceed what the two
  // files hold together.
  const std::int64_t bytes = file_bytes(axsun) + file_bytes(axtun);
  const Count sizes[] = {
      {head.numas, "", "NUMAS", 1},      {head.xcvcsn, "", "XCVCSN", 1},  {head.xbvcsn, "", "XBVCSN", 1},
      {d1.mxdxrs, "", "MXDXRS", 1},      {d1.mxdxis, "", "MXDXIS", 1},    {d1.mxdxlg, "", "MXDXLG", 1},
      {d1.mxdxop, "", "MXDXOP", 1},      {d1.mxdxin, "", "MXDXIN", 1},    {d1.mxdxrc, "", "MXDXRC", 1},
      {d1.mxdxic, "", "MXDXIC", 1},      {d1.mxdxns, "", "MXDXNS", 1},    {m.mxdxstr, "", "MXDXSTR", 1},
      {head.neqpg, "", "NEQPG", 1},      {head.ndspg, "", "NDSPG", 1},    {head.nwrpg, "", "NWRPG", 1},
      {head.tnumce, "", "TNUMCE", 1},    {head.neqstp, "", "NEQSTP", 1},
  };
  for (const Count& c : sizes) {
    // A figure of 0 passes both tests.
    if (c.value < 0) aux_corrupt(axsun, std::string(c.what) + " " + std::to_string(c.value) + " is negative");
    if (c.value > bytes) {
      aux_corrupt(axsun, std::string(c.what) + " " + std::to_string(c.value) + " is more than the files hold (" +
                             std::to_string(bytes) + " bytes)");
    }
  }
  // Without equations the variable and equation tables are not read.
  if (!head.pgdoeq && (m.numvc != 0 || m.numeq != 0)) {
    aux_corrupt(axsun, "NUMVC " + std::to_string(m.numvc) + " and NUMEQ " + std::to_string(m.numeq) +
                           " in a program without equations");
  }
}

}  // namespace hv
