// The Equations file of a simulation step and the naming of its rows.
#include "sim/step_equations.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "core/errors.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/sorting.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/blocked_1d.h"
#include "har/data_get.h"
#include "har/hvflwt.h"
#include "har/model_identity.h"
#include "har/sequential_headers.h"
#include "model/comp_names.h"
#include "model/model_description.h"
#include "sys/fileio.h"
#include "sys/inquire.h"

namespace hv {
namespace {

// Loads the coefficient matrix of a step's Equations file into compressed-column arrays and turns
// matrix row numbers into equation names. `rdeq4` settles the file's style first, then reads the
// identification and variables, since the column total they give is needed to test the capacities
// before the matrix is read. The three matrix headers go through small readers that hide the
// difference between the "ha" and "4b" styles, and the indices are then checked one by one.
// `hveqn0` works on its own, from tables its caller hands in.
constexpr char kRdeq4[] = "RDEQ4";

auto at(std::int32_t i) { return static_cast<std::size_t>(i - 1); }
std::string n2s(std::int64_t v) { return std::to_string(v); }

[[noreturn]] void stop(std::string_view routine, std::string& errmes, std::string_view text, std::int32_t cls) {
  stop_as(routine, errmes, text, cls);
}

// A value of the Equations file on `unit` that cannot be right ends the
// run as a fault of that file: its name, then the stop.
[[noreturn]] void damaged(std::int32_t unit, std::string& errmes, std::string_view text) {
  hvtun(unit);
  stop(kRdeq4, errmes, text, user_err_id);
}

// A failed coded check ends the run here, as a fault of the file on
// `unit` (0 for a check of the caller's arguments).
void check(bool ok, std::int32_t unit, std::string_view code, std::string& errmes) {
  if (ok) return;
  dcdev(code, errmes);
  if (unit != 0) hvtun(unit);
  error_stop(kRdeq4, errmes, user_err_id);
  std::abort();
}

// An error text from a reader ends the run here.
void stop_on_error(std::string& errmes) {
  // Only a text starting with 'E' counts as an error, so a blank or empty message lets the read go
  // on.
  if (!errmes.empty() && errmes[0] == 'E') {
    error_stop(kRdeq4, errmes, user_err_id);
    std::abort();
  }
}

// The count of NROW on a "4b" file: after the header's name record, one
// record of 4 blanks and the integer.
std::int32_t nrow_4b(std::int32_t unit, std::string& errmes) {
  std::string work(4, ' ');
  posfil(unit, "NROW", work, errmes);
  std::string rec;
  const int ios = fio::read_record(unit, rec);
  if (ios > 0) {
    error_stop(kRdeq4, errmes, read_err_id, ios, unit);
    std::abort();
  }
  // The record needs 8 bytes, 4 blanks and a 4-byte integer; a shorter one is treated like the end
  // of the file, so the copy below cannot run past it.
  if (ios < 0 || rec.size() < 8) {
    error_stop(kRdeq4, errmes, end_in_read_err_id, std::nullopt, unit);
    std::abort();
  }
  check(rec.compare(0, 4, "    ") == 0, unit, "E 2 115", errmes);
  std::int32_t n = 0;
  std::memcpy(&n, rec.data() + 4, 4);
  return n;
}

// One header of values into arr(first ..): the number read.
std::int32_t read_reals(std::int32_t unit, bool ha, std::string_view header, std::int32_t cap, std::string_view capname,
                        std::span<float> arr, std::int32_t first, std::string& errmes) {
  // An "ha" header reports its shape, so the count is rows times columns: 3 by 4 gives 12.
  // Otherwise the file is first positioned at the header and the blocked reader returns the count
  // itself.
  std::int32_t n = 0;
  if (ha) {
    std::int32_t nr = 0, nc = 0;
    std::string lname(70, ' ');
    getrvn(unit, header, arr, cap, first, nr, nc, lname, errmes);
    n = nr * nc;
  } else {
    std::string work(4, ' '), fill(4, ' ');
    posfil(unit, header, work, errmes);
    r1r1bd(unit, cap, capname, array_view<float>(arr), first, n, "    ", fill, errmes);
  }
  stop_on_error(errmes);
  return n;
}

// The integer twin of `read_reals`, with the same two paths and the same meaning of the returned
// count.
std::int32_t read_ints(std::int32_t unit, bool ha, std::string_view header, std::int32_t cap, std::string_view capname,
                       std::span<std::int32_t> arr, std::int32_t first, std::string& errmes) {
  std::int32_t n = 0;
  if (ha) {
    std::int32_t nr = 0, nc = 0;
    std::string lname(70, ' ');
    getivn(unit, header, arr, cap, first, nr, nc, lname, errmes);
    n = nr * nc;
  } else {
    std::string work(4, ' '), fill(4, ' ');
    posfil(unit, header, work, errmes);
    r1i1bd(unit, cap, capname, array_view<std::int32_t>(arr), first, n, "    ", fill, errmes);
  }
  stop_on_error(errmes);
  return n;
}

}  // namespace

void rdeq4(std::int32_t eqsuni, std::int32_t mmvnme, std::string_view name1, std::int32_t mmtote,
           std::string_view /*name3*/, std::int32_t llicn, std::string_view name4, std::int32_t llirn,
           std::string_view name5, std::int32_t mmtcol, std::string_view name6, std::int32_t entst,
           std::int32_t ptrst, std::string& model, std::int32_t& versio, std::string& modeli, std::int32_t& nvar,
           std::span<std::string> var, std::span<std::int32_t> ncomp, std::int32_t& nequat, std::int32_t& totnz,
           std::span<float> a, std::span<std::int32_t> irn, std::int32_t& totnum, std::span<std::int32_t> colptr,
           std::string& errmes) {
  std::string style(2, ' ');
  hvflwt("rd", eqsuni, style, errmes);
  stop_on_error(errmes);
  // The style is brought to exactly two characters so that the comparisons with "4b" and "ha"
  // below hold.
  style = tf_fit(style, 2);
  // Both starts are positions counted from 1 and are tested before anything is stored through
  // them. Unit 0 keeps the file from being named, as these are the caller's values.
  check(1 <= entst, 0, "E 1  80", errmes);
  check(1 <= ptrst, 0, "E 1  90", errmes);

  rmodel(eqsuni, true, style, model, versio, modeli, errmes);
  stop_on_error(errmes);
  std::int32_t mmaxle = 0;
  rdvars(eqsuni, true, style, mmvnme, name1, mmaxle, nvar, var, ncomp, errmes);
  stop_on_error(errmes);
  inttot(mmvnme, nvar, ncomp, totnum, errmes);
  // The capacities are those of this model: a file with more columns or
  // equations is not its Equations file.
  if (mmtcol < ptrst + totnum - 1) damaged(eqsuni, errmes, "E-MMTCOL too small");

  const bool ha = style == "ha";
  if (style == "4b") {
    nequat = nrow_4b(eqsuni, errmes);
  } else if (ha) {
    std::vector<std::int32_t> v(1, 0);
    std::string lname(70, ' ');
    getimc(eqsuni, "NROW", v, 1, 1, 1, 1, lname, errmes);
    stop_on_error(errmes);
    nequat = v[0];
  }
  if (mmtote < nequat) damaged(eqsuni, errmes, "E-MMTOTE too small");
  hv_to_out('t', 0, " The model has ", n2s(totnum), " variables and ", n2s(nequat), " equations.");

  if (!ha && style != "4b") {
    // No matrix can be read from a file of another kind.
    tf_set_message(errmes, "E-Unexpected write type " + style);
    stop_on_error(errmes);
  }
  // Values and rows are both stored from `entst`, so the same position in `a` and `irn` describes
  // one entry; the count check after the second read keeps the pair in step.
  totnz = read_reals(eqsuni, ha, "NONZ", llicn, name4, a, entst, errmes);
  const std::int32_t nrpos = read_ints(eqsuni, ha, "RPOS", llirn, name5, irn, entst, errmes);
  check(nrpos == totnz, eqsuni, "E 2 120", errmes);
  const std::int32_t ncptr = read_ints(eqsuni, ha, "CPTR", mmtcol, name6, colptr, ptrst, errmes);
  check(ncptr == totnum, eqsuni, "E 4 130", errmes);
  // The column pointers hold mmtcol + 1 entries.
  colptr[at(ptrst + totnum)] = entst + totnz;

  // Each row number is tested against the equation count, because later code uses it as an index.
  for (std::int32_t i = entst; i <= entst + totnz - 1; ++i) {
    const std::int32_t r = irn[at(i)];
    if (r >= 1 && r <= nequat) continue;
    hv_to_out('t', 0, "\\\\n **STOP because a row is out of range.");
    hv_to_out('t', 0, " When I = ", n2s(i), " IRN(I) = ", n2s(r));
    hv_to_out('t', 0, " but number of equations is ", n2s(nequat), ".\\\\n");
    damaged(eqsuni, errmes, "E--TYPE: 2");
  }
  // Column starts may not decrease. Starts 1, 3, 3 with 6 entries and `entst` 1 are closed by 7:
  // the second column is empty, which is allowed, and the third holds entries 3 to 6.
  for (std::int32_t i = ptrst; i <= ptrst + totnum - 1; ++i) {
    const std::int32_t c = colptr[at(i)], next = colptr[at(i + 1)];
    if (c >= 1 && c <= next) continue;
    hv_to_out('t', 0, " **STOP because inconsistent column pointer (COLPTR) input.");
    hv_to_out('t', 0, " When I = ", n2s(i), " COLPTR(I) = ", n2s(c));
    hv_to_out('t', 0, " but COLPTR(I+1) = ", n2s(next), ".\\\\n");
    damaged(eqsuni, errmes, "E--TYPE: 2");
  }
  // The file counts entries from 1, so the starts are moved to where the entries were stored: with
  // `entst` 11, a start of 3 becomes 13. The closing pointer already includes `entst` and is left
  // out of the loop. The shift comes after the checks, which print the starts as read.
  if (entst > 1) {
    for (std::int32_t i = ptrst; i <= ptrst + totnum - 1; ++i) colptr[at(i)] += entst - 1;
  }
}

void hveqn0(std::int32_t eqnum, bool stav, std::int32_t mmnst, std::int32_t /*numst*/,
            std::span<const std::int32_t> ssz, std::string_view stelst, std::span<const std::int32_t> elad,
            bool stelav, std::int32_t mmel, std::span<const std::string> stel, bool eqav, std::int32_t mmneq,
            std::int32_t numeq, std::span<const std::string> eqnam, std::span<const std::int32_t> eqnind,
            std::span<const char> eqstat, bool useqst, std::int32_t deqstn, std::span<const std::int32_t> eqstn,
            std::string& chr, std::int32_t& lchar, std::string& errmes) {
  // All three groups of tables are needed to build a name. Otherwise row 42 becomes "number 42",
  // with `lchar` 9: seven characters for the word and its blank, plus two digits.
  if (!(stav && stelav && eqav)) {
    std::string digits(12, ' ');
    std::int32_t nd = 0;
    hvpitc(eqnum, digits, nd, errmes);
    tf_assign(chr, "number " + digits.substr(0, static_cast<std::size_t>(nd)));
    lchar = 7 + nd;
    return;
  }
  std::int64_t total = 0;
  std::size_t next = 0;  // first index set of block k in `eqstn`
  for (std::int32_t k = 1; k <= numeq; ++k) {
    const std::int32_t nind = eqnind[at(k)];
    // A block has one row per combination of its index elements: sets of 3 and 4 elements give 12
    // rows, and a block without indices gives 1.
    std::int64_t size = 1;
    for (std::int32_t j = 0; j < nind; ++j) size *= ssz[at(eqstn[next + static_cast<std::size_t>(j)])];
    // The offset moves on before the status test, since a skipped block still has its index sets
    // in `eqstn`.
    next += static_cast<std::size_t>(std::max(nind, 0));
    if (useqst && eqstat[at(k)] != 'c') continue;
    // The remainder is the row's position in the block, counted from 1. With blocks of 12 and 5
    // rows, row 14 passes the first block and is position 2 of the second.
    if (total + size >= eqnum) {
      hvcta2(k, eqnum - total, mmneq, numeq, eqnam, eqnind, deqstn, eqstn, mmnst, stelst, ssz, elad, mmel, stel,
             ",", true, chr, lchar, errmes);
      return;
    }
    total += size;
  }
  // Reached when `eqnum` is larger than the rows of all counted blocks together; this is stopped
  // as a program error.
  stop("HVEQN0", errmes, "E-EQBLNO problem no 1", prog_err_id);
}

}  // namespace hv
