// Writing, sizing and reading the LU file (see sim/lu_file.h).
#include "sim/lu_file.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "core/errors.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "har/array_view.h"
#include "har/blocked_1d.h"
#include "har/data_get.h"
#include "har/data_put.h"
#include "har/header_index.h"
#include "har/hvflwt.h"
#include "har/sequential_headers.h"
#include "sys/close.h"
#include "sys/fileio.h"
#include "sys/inquire.h"
#include "sys/platform_params.h"

namespace hv {

namespace {

// Saves the factors of a sparse LU to a unit and reads them back, in one of two file styles: "ha",
// where each array is found by its header, and "4b", where name records and count records are
// followed sequentially. wkwlu fixes the order of the records, and the readers depend on it.
// wkrnlu finds out which of two factor layouts a file holds (SU24 or SU12) and its entry count, so
// that a caller can size arrays; wkrlu then fills them. Counts in the file are compared with the
// arrays and the current system, and an SU24 file must also pass su24_factors_fit, which checks
// its index structure. Failures end the run instead of returning a status.
constexpr char kWkwlu[] = "WKWLU";
constexpr char kWkrnlu[] = "WKRNLU";
constexpr char kWkrlu[] = "WKRLU";
const std::string kFill = "    ";

// The low byte goes first whatever the byte order of the machine, so 258 becomes the bytes 2, 1,
// 0, 0. get32 undoes this.
std::string put32(std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xffu);
  return s;
}

// Takes the bytes from the highest down. The cast to unsigned char keeps a byte of 128 or more
// from being sign-extended into the bits above it. The caller must make sure that at + 4 bytes
// exist.
std::int32_t get32(const std::string& b, std::size_t at) {
  std::uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(u);
}

// A text left in errmes by a routine called ends the run under `routine`.
void stop_on_error(std::string_view routine, std::string& errmes) {
  // Only a text that starts with 'E' stops the run; any other text stays in errmes and the caller
  // goes on.
  if (!errmes.empty() && errmes[0] == 'E') {
    error_stop(routine, errmes, user_err_id);
    std::abort();
  }
}

// A negative ios means the end of the file, a positive one a read error, whose number is passed on
// to the message.
[[noreturn]] void read_stop(std::string_view routine, std::int32_t unit, int ios) {
  if (ios < 0) {
    error_stop(routine, "E--END OF FILE DURING READ", end_in_read_err_id, std::nullopt, unit);
  } else {
    error_stop(routine, "E--READ ERROR", read_err_id, ios, unit);
  }
  // Keeps the [[noreturn]] promise even if error_stop should come back.
  std::abort();
}

[[noreturn]] void internal(std::string_view routine, std::string& errmes, std::string_view text) {
  stop_as(routine, errmes, text, prog_err_id);
}

// An LU file whose records disagree with each other is damaged: the stop
// names the file on the unit and ends the run as a data error.
[[noreturn]] void damaged(std::string_view routine, std::int32_t unit, std::string& errmes, std::string_view text) {
  hvtun(unit);
  stop_as(routine, errmes, text, user_err_id);
}

void write_rec(std::int32_t unit, std::string_view data, std::string& errmes) {
  const int ios = fio::write_record(unit, data);
  if (ios != 0) {
    error_stop(kWkwlu, errmes, write_err_id, ios, unit);
    std::abort();
  }
}

// The value of a count record: 4 blanks and one 4-byte integer.
std::int32_t read_count(std::string_view routine, std::int32_t unit) {
  // A record under 8 bytes is turned into a read error before get32 looks at bytes 4 to 7, so a
  // cut-off file cannot cause a read past the string.
  std::string rec;
  int ios = fio::read_record(unit, rec);
  if (ios == 0 && rec.size() < 8) ios = fio::ios_record_short;
  if (ios != 0) read_stop(routine, unit, ios);
  return get32(rec, 4);
}

// The unit rewound and its write type read ("ha" or "4b").
std::string style_of(std::string_view routine, std::int32_t unit, std::string& errmes) {
  // The rewind comes first because the write type is read from the start of the file; callers may
  // hand over the unit at any position.
  hvrew(unit, errmes);
  std::string style(2, ' ');
  hvflwt("rd", unit, style, errmes);
  stop_on_error(routine, errmes);
  return tf_fit(style, 2);
}

std::int32_t mmrl(std::string_view key, std::string& errmes) {
  std::int32_t v = 0;
  hvbnf1(key, v, errmes);
  return v;
}

// A count formed in 64 bits, cut to the 4-byte range for the messages.
std::int32_t clamp32(std::int64_t v) {
  // Without the cut a large count could wrap to a negative number and pass a limit check. With n =
  // 400000000, 6*n + 5 is 2400000005 and becomes 2147483647.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

template <class T>
array_view<T> view(std::span<T> s) {
  return array_view<T>(s.data(), static_cast<std::int64_t>(s.size()));
}

// Header search on a "4b" unit: true when found (the unit then stands
// after the name record).
bool find_4b(std::int32_t unit, std::string_view name, std::string& errmes) {
  std::string work(4, ' ');
  bool found = false;
  psfils(unit, name, work, found, errmes);
  return found;
}

// One block's factors within the `lf` positions from the block's start
// (IRNF by position from 1): the pointer sequences rise inside the area,
// every row index names a row of the block and the dense part with its
// pivot record lies inside the area too.
bool block_fits(std::int32_t nc, std::int32_t np, std::int64_t lf, const std::int32_t* irnf, const std::int32_t* iptrl,
                const std::int32_t* iptru) {
  // Positions 1 and 2 come before the row indices, and position 2 is read below as the row count
  // of the dense part, so fewer than 2 positions cannot hold a block. np <= nc keeps nf from going
  // negative.
  if (lf < 2 || np < 0 || np > nc) return false;
  auto R = [irnf](std::int64_t p) { return static_cast<std::int64_t>(irnf[p - 1]); };
  // prev is the last position used so far. For two columns with iptru = {3, 5} and iptrl = {4, 5}
  // the chain is 2 <= 3 <= 4 <= 5 <= 5, and prev ends at 5, the end of the sparse part.
  std::int64_t prev = 2;
  for (std::int32_t j = 1; j <= nc; ++j) {
    const std::int64_t u = iptru[j - 1], l = iptrl[j - 1];
    if (u < prev || l < u || l > lf) return false;
    prev = l;
  }
  // Runs after the pointer loop because only then is prev known to be at most lf, which keeps
  // these reads inside the area.
  for (std::int64_t p = 3; p <= prev; ++p)
    if (R(p) < 1 || R(p) > nc) return false;
  // The dense part has mf rows and nf columns, the columns left over after the first np. If either
  // is zero there is no pivot record to check.
  const std::int64_t mf = R(2), nf = nc - np;
  if (mf < 0 || mf > nc) return false;
  if (mf == 0 || nf == 0) return true;
  const std::int64_t if1 = prev + 1;
  // Two things start at if1: the index record of mf + nf integers and, at the same positions of
  // the value array, mf * nf reals. With if1 = 6, mf = 2 and nf = 3 they end at 10 and 11, so lf
  // must be at least 11.
  if (if1 - 1 + mf + nf > lf || if1 - 1 + mf * nf > lf) return false;
  for (std::int64_t p = if1; p < if1 + mf; ++p)
    if (R(p) < 1 || R(p) > nc) return false;
  // The pivot record follows the mf row indices and has nf entries.
  const std::int32_t* ipiv = irnf + (if1 - 1 + mf);
  const std::int64_t mx = std::max(mf, nf);
  // The rank is not stored; it is found by dropping entries below 1 from the end of the first
  // min(mf, nf).
  std::int64_t rank = std::min(mf, nf);
  while (rank > 0 && ipiv[rank - 1] < 1) --rank;
  // Entries up to the rank must be positive and those after it negative, all within mx in size.
  // With mf = 2, nf = 3 and {2, 1, -3} the rank is 2 and the last entry counts as 3, which is
  // accepted. A zero is refused in either part. Negating in 64 bits avoids overflow for the
  // smallest 4-byte integer.
  for (std::int64_t k = 1; k <= nf; ++k) {
    const std::int64_t v = k <= rank ? ipiv[k - 1] : -static_cast<std::int64_t>(ipiv[k - 1]);
    if (v < 1 || v > mx) return false;
  }
  return true;
}

}  // namespace

// Works from the outside in: each size or pointer is checked before it is used to index something
// else, so the order of the tests matters. False means that the arrays do not describe factors of
// order n within lunz entries.
bool su24_factors_fit(std::int32_t n, std::int32_t lunz, std::span<const std::int32_t> irn,
                      std::span<const std::int32_t> keep) {
  if (n < 1 || lunz < 0 || static_cast<std::int64_t>(irn.size()) < lunz) return false;
  const std::int64_t n64 = n;
  // Entry 6n+5, the block count, is the highest one read before the second size test below, which
  // needs that count.
  if (static_cast<std::int64_t>(keep.size()) < 6 * n64 + 5) return false;
  auto K = [keep](std::int64_t p) { return static_cast<std::int64_t>(keep[static_cast<std::size_t>(p - 1)]); };
  // Row positions and the columns at each position: permutations of 1..n.
  for (std::int64_t base : {std::int64_t{0}, n64}) {
    // n values within 1..n with none seen twice must be a permutation, so no separate test for
    // missing values is needed.
    std::vector<char> seen(static_cast<std::size_t>(n), 0);
    for (std::int64_t i = 1; i <= n64; ++i) {
      const std::int64_t v = K(base + i);
      if (v < 1 || v > n64 || seen[static_cast<std::size_t>(v - 1)]) return false;
      seen[static_cast<std::size_t>(v - 1)] = 1;
    }
  }
  const std::int64_t ne = K(6 * n64 + 2) - 1;
  const std::int64_t nb = K(6 * n64 + 5);
  // The block table takes three entries per block from 6n+3 on. For n = 10 and nb = 2 the last
  // entry is 68, so keep must have at least 68 before the table is walked.
  if (ne < 0 || ne > lunz || nb < 1 || nb > n64 || static_cast<std::int64_t>(keep.size()) < 6 * n64 + 2 + 3 * nb)
    return false;
  // The matrix by columns: diagonal-block and off-diagonal pointers rise
  // within 1..NE+1, the latter ending at NE+1.
  const std::int64_t iptrl = 2 * n64, iptru = 3 * n64, iptrd = 4 * n64, iptro = 5 * n64 + 1;
  for (std::int64_t base : {iptrd, iptro}) {
    std::int64_t prev = 1;
    for (std::int64_t j = 1; j <= n64 + 1; ++j) {
      const std::int64_t v = K(base + j);
      if (v < prev || v > ne + 1) return false;
      prev = v;
    }
  }
  if (K(iptro + n64 + 1) != ne + 1) return false;
  for (std::int64_t k = 1; k <= ne; ++k) {
    const std::int32_t r = irn[static_cast<std::size_t>(k - 1)];
    if (r < 1 || r > n) return false;
  }
  // The blocks: orders summing to n, a triangular block with a diagonal
  // entry in every column, the others with their factors inside LUNZ.
  std::int64_t f = 1;
  // f is the first column of block k. The test on f + order - 1 keeps the column pointers of the
  // block within the n columns of the matrix.
  for (std::int64_t k = 1; k <= nb; ++k) {
    const std::int64_t order = K(6 * n64 + 3 * k), packed = K(6 * n64 + 1 + 3 * k);
    if (order < 1 || f + order - 1 > n64 || packed < -1 || packed > order) return false;
    if (packed < 0) {
      // A packed value of -1 marks a triangular block, which has no factors of its own. Its
      // columns are used straight from the matrix, so an empty one, whose pointer equals the next,
      // is refused.
      for (std::int64_t i = f; i < f + order; ++i)
        if (K(iptrd + i) >= K(iptrd + i + 1)) return false;
    } else {
      // The first block has no stored start: the entry where it would be, 6n+5, holds the block
      // count. It begins at 1.
      const std::int64_t start = k == 1 ? 1 : K(6 * n64 + 2 + 3 * k);
      if (start < 1 || start > lunz) return false;
      // Starts count from the first position after the NE matrix entries. With lunz = 100, ne = 40
      // and start = 11 the block begins at position 51 and lf is 50, up to position 100. lf can
      // come out negative, which block_fits refuses before it reads anything.
      const std::int64_t lf = lunz - ne - (start - 1);
      const std::int32_t* irnf = irn.data() + (ne + start - 1);
      if (!block_fits(static_cast<std::int32_t>(order), static_cast<std::int32_t>(packed), lf, irnf,
                      keep.data() + (iptrl + f - 1), keep.data() + (iptru + f - 1)))
        return false;
    }
    f += order;
  }
  // Orders that sum to less than n would leave columns in no block; a sum above n was refused
  // inside the loop.
  return f == n64 + 1;
}

void wkwlu(std::int32_t luunit, bool use48, float u, std::int32_t nendog, std::span<const std::int32_t> idisp,
           std::int32_t dima, std::span<const float> a, std::int32_t dimicn, std::span<const std::int32_t> icn,
           std::int32_t dimirn, std::span<const std::int32_t> irn, std::int32_t mmtend,
           std::span<const std::int32_t> ikeep1, bool scaleq, std::int32_t dscal, std::span<const float> rscal,
           std::span<const float> cscal, std::string& errmes) {
  const std::int32_t mmrli = mmrl("mmrli", errmes), mmrlr = mmrl("mmrlr", errmes);
  const bool ha = tf_fit(hvbas1().programenvfilewritetype, 2) == "ha";
  const std::int64_t n64 = nendog;
  // Writes one real array in either style. The header and the long name go only to an "ha" file;
  // in "4b" the array carries no name, so the caller writes name records itself where the readers
  // search for them.
  auto reals = [&](std::string_view header, std::span<const float> arr, std::int32_t dim, std::int32_t count,
                   std::string_view lname) {
    if (ha) {
      putrv(luunit, header, arr, dim, 1, count, 1, lname, errmes);
    } else {
      wr1r1b(luunit, dim, array_view<const float>(arr.data(), static_cast<std::int64_t>(arr.size())), 1, count, mmrlr,
             kFill, errmes);
    }
    stop_on_error(kWkwlu, errmes);
  };
  auto ints = [&](std::string_view header, std::span<const std::int32_t> arr, std::int32_t dim, std::int32_t count,
                  std::string_view lname) {
    if (ha) {
      putiv(luunit, header, arr, dim, 1, count, 1, lname, errmes);
    } else {
      wr1i1b(luunit, dim, array_view<const std::int32_t>(arr.data(), static_cast<std::int64_t>(arr.size())), 1, count,
             mmrli, kFill, errmes);
    }
    stop_on_error(kWkwlu, errmes);
  };

  if (ha) {
    const float uv[1] = {u};
    putrv(luunit, "UVAL", uv, 1, 1, 1, 1, "Value of pivot U parameter", errmes);
    stop_on_error(kWkwlu, errmes);
  } else {
    // The "4b" form of U is a name record followed by a record of 4 blanks and the four bytes of
    // the float as they stand in memory.
    std::string rec = kFill;
    char b[4];
    std::memcpy(b, &u, 4);
    rec.append(b, 4);
    write_rec(luunit, "UVAL", errmes);
    write_rec(luunit, rec, errmes);
  }

  if (use48) {
    const std::int32_t lunz = idisp[1];
    // lunz entries are taken from both a and irn, so both must be that long before the first
    // record is written.
    if (lunz > dima || lunz > dimirn) internal(kWkwlu, errmes, "E-LUNZ,DimA,DimIRN error");
    const std::int32_t dkeep = clamp32(std::min<std::int64_t>(10 * static_cast<std::int64_t>(mmtend) + 7,
                                                              static_cast<std::int64_t>(ikeep1.size())));
    // The block count is at index 6n+4, so the need for 6n+5 entries is put to incpar before that
    // element is read.
    incpar(clamp32(6 * n64 + 5), dkeep, "DKEEP1", errmes);
    const std::int64_t nblock = ikeep1[static_cast<std::size_t>(6 * n64 + 4)];
    // The length in use depends on the number of blocks; wkrlu works out the same formula from
    // what it read and refuses a file that differs.
    const std::int32_t nkeep = clamp32(6 * n64 + 2 + 3 * nblock);
    if (!ha) {
      write_rec(luunit, "SU24", errmes);
      // The count is written ahead of the arrays so that wkrlu can compare it with the length of
      // each one.
      write_rec(luunit, kFill + put32(lunz), errmes);
    }
    reals("SU24", a, dima, lunz, "A array - entries");
    ints("IR48", irn, dimirn, lunz, "IRN array - row position");
    ints("IK48", ikeep1, dkeep, nkeep, "IKEEP1 array");
  } else {
    if (idisp[1] > dima || idisp[1] > dimicn) internal(kWkwlu, errmes, "E-LUNZ,DimA,DimICN error");
    if (ha) {
      ints("SU12", idisp, 2, 2, "IDISP(1,2)");
    } else {
      write_rec(luunit, "SU12", errmes);
      // Only idisp[0] gets a record in "4b"; the readers take idisp[1] from the header of the
      // array that follows.
      write_rec(luunit, kFill + put32(idisp[0]), errmes);
    }
    reals("AE28", a, dima, idisp[1], "A array - entries");
    ints("IC28", icn, dimicn, idisp[1], "ICN array - column positions");
    ints("IK28", ikeep1, clamp32(5 * static_cast<std::int64_t>(mmtend)), clamp32(5 * n64), "IKEEP1 array");
  }

  // No flag is written for an unscaled system: wkrlu concludes it from the absence of these
  // headers. In "4b" both arrays stand under the one name SCAL, rows first, and only their order
  // tells them apart.
  if (scaleq) {
    if (!ha) write_rec(luunit, "SCAL", errmes);
    reals("RSCL", rscal, dscal, nendog, "RSCAL array - row scaling values");
    reals("CSCL", cscal, dscal, nendog, "CSCAL array - column scaling values");
  }
}

// Reads no factors, only what is needed to choose arrays of the right kind and size. SU24 is tried
// first, and SU12 is assumed when it is absent.
void wkrnlu(std::int32_t oldnvu, bool& use48, std::int32_t& lunz, std::string& errmes) {
  const std::string style = style_of(kWkrnlu, oldnvu, errmes);
  const bool ha = style == "ha";
  bool found = false;
  if (ha) {
    use48 = file_has_header(oldnvu, str("SU24"));
    if (use48) rhmdv2(oldnvu, "ha", "SU24", true, found, lunz, errmes);
  } else {
    // A sequential file has no header index: its name records are searched.
    use48 = find_4b(oldnvu, "SU24", errmes);
    if (use48) {
      // The value is dropped; the read moves the unit over the count record, so that rhmd1 meets
      // the header of the array.
      read_count(kWkrnlu, oldnvu);
      rhmd1(oldnvu, true, lunz, errmes);
    }
  }
  stop_on_error(kWkrnlu, errmes);
  if (use48) return;
  // The search for SU24 may have run through the whole file, so the unit goes back to the start
  // before SU12 is looked for.
  hvrew(oldnvu, errmes);
  if (ha) {
    rhmdv2(oldnvu, "ha", "AE28", true, found, lunz, errmes);
  } else {
    std::string work(4, ' ');
    posfil(oldnvu, "SU12", work, errmes);
    read_count(kWkrnlu, oldnvu);
    rhmd1(oldnvu, true, lunz, errmes);
  }
  stop_on_error(kWkrnlu, errmes);
}

void wkrlu(std::int32_t oldnvu, std::string_view action, std::int32_t nendog, std::span<std::int32_t> idisp,
           std::int32_t llicn, std::string_view name1, std::span<float> a, std::span<std::int32_t> icn,
           std::int32_t dkeep1, std::string_view dnamkp, std::span<std::int32_t> ikeep1, bool& use48,
           std::int32_t mmnz48, std::string_view dnam48, std::span<std::int32_t> irn, bool& scaleq,
           std::int32_t mmtend, std::string_view name2, std::span<float> rscal, std::span<float> cscal,
           std::int32_t lhscst, std::int32_t lhsnz, std::string& errmes) {
  const std::string act = tf_fit(action, 5);
  // tf_fit pads the action to 5 characters, hence the two blanks in the comparison.
  const bool all = act == "all  ";
  if (!all && act != "pivot") internal(kWkrlu, errmes, "E-Unexpected action");
  const std::string style = style_of(kWkrlu, oldnvu, errmes);
  const bool ha = style == "ha";
  const std::int64_t n64 = nendog;
  std::string tfill(4, ' ');
  std::string lname(70, ' ');
  std::int32_t nr = 0, nc = 0;

  use48 = ha ? file_has_header(oldnvu, str("SU24")) : find_4b(oldnvu, "SU24", errmes);
  stop_on_error(kWkrlu, errmes);

  if (use48) {
    // Reading pivots alone is supported only for the SU12 layout.
    if (!all) internal(kWkrlu, errmes, "E-cannot read pivots from SU24 LU file");
    std::int32_t lunz = 0, nkeep = 0;
    if (ha) {
      getrvn(oldnvu, "SU24", a, mmnz48, 1, nr, nc, lname, errmes);
      stop_on_error(kWkrlu, errmes);
      // The number of rows found for the values sets the length asked for from IR48, as an "ha"
      // file has no separate count record.
      lunz = nr;
      getimc(oldnvu, "IR48", irn, lunz, 1, lunz, 1, lname, errmes);
      stop_on_error(kWkrlu, errmes);
      getivn(oldnvu, "IK48", ikeep1, dkeep1, 1, nr, nc, lname, errmes);
      stop_on_error(kWkrlu, errmes);
      nkeep = nr;
    } else {
      lunz = read_count(kWkrlu, oldnvu);
      std::int32_t n3 = 0, n2 = 0;
      r1r1bd(oldnvu, mmnz48, dnam48, view(a), 1, n3, kFill, tfill, errmes);
      stop_on_error(kWkrlu, errmes);
      // The count record, the values and the row indices must all give the same length; otherwise
      // values and indices would not pair up.
      if (n3 != lunz) damaged(kWkrlu, oldnvu, errmes, "N3 /= lunz ");
      r1i1bd(oldnvu, mmnz48, dnam48, view(irn), 1, n2, kFill, tfill, errmes);
      stop_on_error(kWkrlu, errmes);
      if (n2 != lunz) damaged(kWkrlu, oldnvu, errmes, "N2 /= lunz ");
      r1i1bd(oldnvu, dkeep1, dnamkp, view(ikeep1), 1, nkeep, kFill, tfill, errmes);
      stop_on_error(kWkrlu, errmes);
    }
    idisp[1] = lunz;
    // Must come before the next read: the block count is entry 6n+5, and with a shorter array that
    // element would not have come from the file.
    if (nkeep <= 6 * n64 + 4) damaged(kWkrlu, oldnvu, errmes, "E-NIKeep1Read error");
    const std::int64_t nblock = ikeep1[static_cast<std::size_t>(6 * n64 + 4)];
    if (nkeep != 6 * n64 + 2 + 3 * nblock) damaged(kWkrlu, oldnvu, errmes, "NIKeep1Read /=  6*NENDOG+2+3*nblock ");
    // A negative count: no matrix was formed for this pass; the file gives it.
    if (lhsnz >= 0 && ikeep1[static_cast<std::size_t>(6 * n64 + 1)] != static_cast<std::int64_t>(lhsnz) + 1) {
      // Entry 6n+2 of the kept array is one more than the nonzero count of the matrix that was
      // factored, so a current matrix of 40 nonzeros needs 41 there.
      hv_to_out('t', 0,
                "\\\\n %% Cannot use this LU file since the number of LHS nonzeros when\\\\n  LU decomp was calculated "
                "is different from the \\\\n   current number of LHS nonzeros.\\\\n");
      damaged(kWkrlu, oldnvu, errmes, "E-LHSNZ mismatch on LU file");
    }
    // Comes last because it relies on lunz and nkeep. The spans are cut to the lengths read, so
    // leftover contents of the larger arrays cannot take part in the check.
    if (!su24_factors_fit(nendog, lunz, std::span<const std::int32_t>(irn.data(), static_cast<std::size_t>(lunz)),
                          std::span<const std::int32_t>(ikeep1.data(), static_cast<std::size_t>(nkeep))))
      damaged(kWkrlu, oldnvu, errmes, "E-LU file does not fit this system");
  } else if (ha) {
    getimc(oldnvu, "SU12", idisp, 2, 1, 2, 1, lname, errmes);
    stop_on_error(kWkrlu, errmes);
    // The factors must lie before the current matrix.
    incpar(clamp32(static_cast<std::int64_t>(llicn) + idisp[1] - lhscst + 1), llicn, name1, errmes);
    // The factors may fill only the positions before lhscst, where the current matrix starts. The
    // lower bound of 0 keeps the cast from turning a negative number into a huge size.
    const auto before = static_cast<std::size_t>(std::max(lhscst - 1, 0));
    if (all) {
      getrvn(oldnvu, "AE28", a.first(before), lhscst - 1, 1, nr, nc, lname, errmes);
      stop_on_error(kWkrlu, errmes);
    }
    getimc(oldnvu, "IC28", icn.first(before), idisp[1], 1, idisp[1], 1, lname, errmes);
    stop_on_error(kWkrlu, errmes);
    getivn(oldnvu, "IK28", ikeep1, dkeep1, 1, nr, nc, lname, errmes);
    stop_on_error(kWkrlu, errmes);
    if (nr != 5 * n64) damaged(kWkrlu, oldnvu, errmes, "NIKeep1Read /= 5*NENDOG ");
  } else {
    std::string work(4, ' ');
    // The failed search for SU24 has moved the unit past the SU12 records.
    hvrew(oldnvu, errmes);
    posfil(oldnvu, "SU12", work, errmes);
    idisp[0] = read_count(kWkrlu, oldnvu);
    // Gets the entry count from the array header alone, so that the room can be checked before
    // anything is stored in a or icn.
    rhmd1(oldnvu, true, idisp[1], errmes);
    stop_on_error(kWkrlu, errmes);
    // The sum exceeds llicn exactly when idisp[1] is above lhscst - 1. With llicn = 1000 and
    // lhscst = 400, 399 entries give 1000 and fit, while 400 give 1001.
    incpar(clamp32(static_cast<std::int64_t>(llicn) + idisp[1] - lhscst + 1), llicn, name1, errmes);
    // The size lookup has already gone into the array's records, so the name is searched again and
    // the count record read a second time to stand before the values.
    posfil(oldnvu, "SU12", work, errmes);
    if (read_count(kWkrlu, oldnvu) != idisp[0]) damaged(kWkrlu, oldnvu, errmes, "n2 /= idisp(1) ");
    const std::int32_t before = lhscst - 1;
    std::int32_t n3 = 0, n2 = 0;
    if (all) {
      r1r1bd(oldnvu, before, "?LLICN", view(a), 1, n3, kFill, tfill, errmes);
    } else {
      // The records are sequential, so a pivot read still has to step over the values to reach the
      // column indices.
      skarb(oldnvu, 1, kFill, tfill, errmes);
    }
    stop_on_error(kWkrlu, errmes);
    r1i1bd(oldnvu, before, "?LLICN", view(icn), 1, n2, kFill, tfill, errmes);
    stop_on_error(kWkrlu, errmes);
    if (n2 != idisp[1]) damaged(kWkrlu, oldnvu, errmes, "N2 /= idisp(2) ");
    // n3 is set only when the values were read, so the two lengths are compared for "all" alone.
    if (all && n2 != n3) damaged(kWkrlu, oldnvu, errmes, "N2 /= N3 ");
    r1i1bd(oldnvu, dkeep1, dnamkp, view(ikeep1), 1, n2, kFill, tfill, errmes);
    stop_on_error(kWkrlu, errmes);
    if (n2 != 5 * n64) damaged(kWkrlu, oldnvu, errmes, "N2 /= 5*NENDOG ");
  }
  // A pivot read ends here and leaves scaleq, rscal and cscal as the caller passed them.
  if (!all) return;

  scaleq = ha ? file_has_header(oldnvu, str("RSCL")) : find_4b(oldnvu, "SCAL", errmes);
  stop_on_error(kWkrlu, errmes);
  if (scaleq) {
    if (ha) {
      getrmc(oldnvu, "RSCL", rscal, nendog, 1, nendog, 1, lname, errmes);
      stop_on_error(kWkrlu, errmes);
      getrmc(oldnvu, "CSCL", cscal, nendog, 1, nendog, 1, lname, errmes);
      stop_on_error(kWkrlu, errmes);
    } else {
      // Row scaling comes first, in the order wkwlu writes it; each array must hold exactly nendog
      // values.
      for (std::span<float> s : {rscal, cscal}) {
        std::int32_t n3 = 0;
        r1r1bd(oldnvu, mmtend, name2, view(s), 1, n3, kFill, tfill, errmes);
        stop_on_error(kWkrlu, errmes);
        if (n3 != nendog) damaged(kWkrlu, oldnvu, errmes, "nendog /= N3 ");
      }
    }
  }
  hv_to_out('t', 0, "\\\\n  (Old LU decomposition read.)");
  if (scaleq) hv_to_out('t', 0, "  (Equations are scaled.)");
}

}  // namespace hv
