// Putting integer, real and character arrays as headers.
//
// The numeric puts register the caller's array itself; the character put
// gathers the header's strings into a work array that the header's data
// keeps (a character array is not one run of characters in memory).
#include "har/data_put.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <type_traits>
#include <vector>

#include "core/callstack.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "har/alloc_guard.h"
#include "har/build_header.h"
#include "har/container.h"
#include "har/data_common.h"
#include "har/indexer.h"
#include "har/write_header.h"

namespace hv {

namespace {

// The overloads choose the integer or real member of data_args by element type. The cast is needed
// because the view has a non-const element type while the puts take const arrays; the view covers
// the caller's own memory, which must stay alive until the header is written.
void attach(data_args& a, std::span<const std::int32_t> v) {
  a.idat = array_view<std::int32_t>(const_cast<std::int32_t*>(v.data()), static_cast<std::int64_t>(v.size()));
}
void attach(data_args& a, std::span<const float> v) {
  a.rdat = array_view<float>(const_cast<float*>(v.data()), static_cast<std::int64_t>(v.size()));
}

// Steps 2 to 5: DATA over the array and the iterator, the long name as its
// friend, the header written.
void register_and_write(std::int32_t unit, const str& name, std::string_view type, const data_args& data,
                        indexer*& ix, std::string_view lname) {
  // The order matters: the header's data is registered under its name first, then the long name
  // call receives subhead, and that same subhead is what gets tied to "DATA" as friend. The write
  // comes last, when all of these are in place, and before the caller's array can go away.
  set_header_data_obj(unit, name, type, data, ix);
  str subhead;
  set_header_lname_via_hname(unit, name, lname, subhead);
  add_header_friend(unit, name, str("DATA"), subhead);
  indexer_release(ix);
  write_header_to_file(unit, name);
}

// Shared body of the integer and real puts. It checks the array against its declared size, then
// the placement, and only then registers anything, so a put that does not fit stops before the
// header is touched. A zero nrow or ncol passes the placement check and still goes on to register
// and write the header.
template <class T>
void put_numeric(const char* routine, std::int32_t unit, std::string_view header, std::span<const T> arr,
                 std::array<std::int64_t, 2> dims, std::array<std::int64_t, 2> start, bool matrix, std::int32_t nrow,
                 std::int32_t ncol, std::string_view lname, std::string& errmes) {
  // A vector declares only its dimarr elements, because later columns follow at a stride of dimarr
  // and are checked against the real array size. A 4 x 3 matrix declares 12; a vector with dimarr
  // 5 declares 5, even if two columns then need 10. The extents are 64-bit, so the product of two
  // 32-bit arguments cannot overflow.
  const std::int64_t declared = matrix ? dims[0] * dims[1] : dims[0];
  check_declared_size(routine, declared, arr.size());
  const std::array<std::int64_t, 2> count = {nrow, ncol};
  check_placement_fits(routine, unit, header, dims, start, count, nullptr, 1, static_cast<std::int64_t>(arr.size()),
                       matrix);
  indexer* ix = nullptr;
  indexer_init(ix, dims, start, count);
  data_args a;
  attach(a, arr);
  const bool integer = std::is_same_v<T, std::int32_t>;
  register_and_write(unit, str(tf_trim(header)), integer ? "i" : "r", a, ix, lname);
  if (!header_echo_wanted(header, errmes)) return;
  const std::string rc = std::to_string(nrow) + " rows and " + std::to_string(ncol) + " columns written. Header ";
  // The two messages differ in their quotes as well: double quotes for integer headers, single
  // quotes for real ones.
  if (integer) {
    hv_to_out('t', 0, "  Integer matrix with " + rc + "\"" + shown_name(header) + "\"");
  } else {
    hv_to_out('t', 0, "  Real matrix with " + rc + "'" + shown_name(header) + "'");
  }
}

}  // namespace

// Passes true for matrix, so the columns must keep within cdim too and not just within the total
// size.
void putis(std::int32_t unitnr, std::string_view header, std::span<const std::int32_t> arr, std::int32_t rdim,
           std::int32_t cdim, std::int32_t rowst, std::int32_t colst, std::int32_t nrow, std::int32_t ncol,
           std::string_view lname, std::string& errmes) {
  put_numeric("PUTIS", unitnr, header, arr, {rdim, cdim}, {rowst, colst}, true, nrow, ncol, lname, errmes);
}

// Goes through putis, so a failed check is reported under the name PUTIS.
void putim(std::int32_t unit, std::string_view header, std::span<const std::int32_t> arr, std::int32_t rdim,
           std::int32_t cdim, std::int32_t nrow, std::int32_t ncol, std::string_view lname, std::string& errmes) {
  putis(unit, header, arr, rdim, cdim, 1, 1, nrow, ncol, lname, errmes);
}

// The vector is treated as a matrix of dimarr rows and one column, starting in column 1. With
// matrix false, ncol may exceed that one column as long as the array holds the elements.
void putiv(std::int32_t unitnr, std::string_view header, std::span<const std::int32_t> arr, std::int32_t dimarr,
           std::int32_t arrst, std::int32_t nrow, std::int32_t ncol, std::string_view lname, std::string& errmes) {
  put_numeric("PUTIV", unitnr, header, arr, {dimarr, 1}, {arrst, 1}, false, nrow, ncol, lname, errmes);
}

void putrs(std::int32_t unitnr, std::string_view header, std::span<const float> arr, std::int32_t rdim,
           std::int32_t cdim, std::int32_t rowst, std::int32_t colst, std::int32_t nrow, std::int32_t ncol,
           std::string_view lname, std::string& errmes) {
  put_numeric("PUTRS", unitnr, header, arr, {rdim, cdim}, {rowst, colst}, true, nrow, ncol, lname, errmes);
}

// As with putim, messages of a failed check carry the name of the routine called here, PUTRS.
void putrm(std::int32_t unit, std::string_view header, std::span<const float> arr, std::int32_t rdim,
           std::int32_t cdim, std::int32_t nrow, std::int32_t ncol, std::string_view lname, std::string& errmes) {
  putrs(unit, header, arr, rdim, cdim, 1, 1, nrow, ncol, lname, errmes);
}

void putrv(std::int32_t unitnr, std::string_view header, std::span<const float> arr, std::int32_t dimarr,
           std::int32_t arrst, std::int32_t nrow, std::int32_t ncol, std::string_view lname, std::string& errmes) {
  put_numeric("PUTRV", unitnr, header, arr, {dimarr, 1}, {arrst, 1}, false, nrow, ncol, lname, errmes);
}

// Treats the caller's strings as a matrix of characters by strings, checks the placement in it,
// and packs the first chl characters of nput strings, from string arrst on, into a work array that
// is then written as a "c" header.
void putcv(std::int32_t unitnr, std::string_view header, std::span<const std::string> arr, std::int32_t dimarr,
           std::int32_t arrst, std::int32_t nput, std::int32_t chl, std::string_view lname, std::string& errmes) {
  static constexpr char kName[] = "PUTCV";
  // Tested here so that it stops as a program error; the placement check would report a negative
  // count as a user error.
  if (nput < 0) {
    error_stop(kName, "E-NPUT is negative", prog_err_id);
    std::abort();
  }
  check_declared_size(kName, dimarr, arr.size());
  const std::int32_t len = caller_string_length(kName, arr);
  // Each string put must supply chl characters, since the copy below reads that many from it. An
  // empty array has length 0 and so also stops here when nput is positive. With nput 0 the length
  // does not matter.
  if (nput > 0 && (chl <= 0 || len < chl)) {
    error_stop(kName, errmes, user_err_id);
    std::abort();
  }
  // With nothing to put, a negative chl is raised to 0 so that no extent or buffer size becomes
  // negative.
  const std::int32_t cl = nput > 0 ? chl : std::max(chl, 0);
  const std::array<std::int64_t, 2> dims = {len, dimarr};
  const std::array<std::int64_t, 2> start = {1, arrst};
  const std::array<std::int64_t, 2> count = {cl, nput};
  // With len 8, dimarr 10, arrst 3, chl 5 and nput 4, the last character needed is 5 + (6 - 1) * 8
  // = 45, within the 80 available.
  check_placement_fits(kName, unitnr, header, dims, start, count, nullptr, 1, static_cast<std::int64_t>(len) * dimarr,
                       true);
  // The header's strings one after another.
  auto buf = har::with_alloc_guard(kName, [&] { return make_owned<char>(static_cast<std::int64_t>(cl) * nput); });
  // The placement check has shown that arrst is at least 1 and that the last string lies within
  // dimarr, so the index stays inside the array. With arrst 3 and cl 5, arr[2] goes to offset 0
  // and arr[3] to offset 5. The offset is widened before multiplying to keep it out of 32-bit
  // arithmetic.
  for (std::int32_t k = 0; k < nput; ++k) {
    const std::string& s = arr[static_cast<std::size_t>(arrst - 1 + k)];
    std::copy_n(s.data(), cl, buf->data() + static_cast<std::ptrdiff_t>(k) * cl);
  }
  // The work array is already packed, so the iterator covers all of it from position 1; arrst was
  // used up by the copy.
  const std::array<std::int64_t, 2> wdims = {cl, nput};
  const std::array<std::int64_t, 2> ones = {1, 1};
  indexer* ix = nullptr;
  indexer_init(ix, wdims, ones, wdims);
  register_and_write(unitnr, str(tf_trim(header)), "c", owned_args(buf), ix, lname);
  // Unlike the numeric puts, this echo has no exception for "XX" names but needs the log flag as
  // well. With the flag off, the echo switch is not asked.
  if (!hvbas1().putcv_write_log_report || !echo_switch_on(errmes)) return;
  hv_to_out('t', 0, std::to_string(nput) + " character strings, each of length " + std::to_string(chl) +
                        " written. Header \"" + shown_name(header) + "\".");
}

// Cuts one text into pieces of maxlen characters and puts them as a character header through
// putcv. Trailing blanks of the text do not count towards its length, and the last piece is filled
// up with blanks.
void putcsha(std::string_view thisstring, std::int32_t thisunit, std::string_view header, std::string_view longname,
             std::int32_t maxlen, std::string& errmes) {
  static constexpr char kName[] = "PUTCSHA";
  CallName cn(kName);
  constexpr std::int32_t kMaxStrings = 10;
  constexpr std::int32_t kMaxLen = 1024;
  if (maxlen < 1) {
    error_stop(kName, "E-MAXLEN must be at least 1", prog_err_id);
    std::abort();
  }
  const auto l = static_cast<std::int64_t>(tf_len_trim(thisstring));
  // Rounds up: a length of 25 with maxlen 10 gives 24 / 10 + 1 = 3 pieces, and 20 gives 19 / 10 +
  // 1 = 2. A blank text still gives one piece. The test of maxlen above must come first because of
  // the division.
  const std::int64_t pieces = l <= 1 ? 1 : (l - 1) / maxlen + 1;
  if (pieces > kMaxStrings) {
    error_stop(kName, "E-LocalMaxNumStrings is too small", prog_err_id);
    std::abort();
  }
  // A piece is no longer than the smaller of l and maxlen, so it can outgrow a local string only
  // when both exceed kMaxLen.
  if (l > kMaxLen && maxlen > kMaxLen) {
    error_stop(kName, "E-LocalMaxLen is too small", prog_err_id);
    std::abort();
  }
  std::vector<std::string> local(kMaxStrings, std::string(kMaxLen, ' '));
  for (std::int64_t i = 0; i < pieces; ++i) {
    const std::int64_t from = i * maxlen;
    const std::int64_t to = std::min<std::int64_t>(l, (i + 1) * maxlen);
    // False only for a blank text, whose single piece stays all blanks. Replacing as many
    // characters as are inserted keeps each local string at kMaxLen, as putcv requires strings of
    // one length.
    if (to > from) {
      local[static_cast<std::size_t>(i)].replace(0, static_cast<std::size_t>(to - from),
                                                 thisstring.substr(static_cast<std::size_t>(from),
                                                                   static_cast<std::size_t>(to - from)));
    }
  }
  // The full table of kMaxStrings strings is declared, but only the pieces in use are put, each
  // with maxlen as its stored length.
  putcv(thisunit, header, local, kMaxStrings, 1, static_cast<std::int32_t>(pieces), maxlen, longname, errmes);
}

}  // namespace hv
