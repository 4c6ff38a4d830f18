// Getting integer, real and character headers by name into caller arrays.
//
// The matrix gets see the caller's array as rdim x cdim, the vector gets as
// dimarr elements with later stored columns at a stride of dimarr, and the
// character gets as dimarr strings. The stored extents beyond the second
// must be 1 for the numeric gets (the first two then count every value); a
// header of one dimension has one column. A character header is read as
// one run of strings, however many dimensions it has.
#include "har/data_get.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/callstack.h"
#include "core/output.h"
#include "core/str.h"
#include "core/textfield.h"
#include "har/alloc_guard.h"
#include "har/build_header.h"
#include "har/container.h"
#include "har/data_common.h"
#include "har/format.h"
#include "har/indexer.h"
#include "har/metadata.h"
#include "har/read_header.h"

namespace hv {

namespace {

void attach(data_args& a, std::span<std::int32_t> v) {
  a.idat = array_view<std::int32_t>(v.data(), static_cast<std::int64_t>(v.size()));
}
void attach(data_args& a, std::span<float> v) {
  a.rdat = array_view<float>(v.data(), static_cast<std::int64_t>(v.size()));
}

std::int64_t product(const std::vector<std::int32_t>& d) {
  std::int64_t p = 1;
  for (const std::int32_t v : d) p *= v;
  return p;
}

// Steps 2 to 6 of a numeric get: the stored extents (first two returned),
// the fit and the read through an iterator over D, S and the first two
// stored extents.
template <class T>
void read_numeric(const char* routine, std::int32_t unit, std::string_view header, std::span<T> array,
                  std::array<std::int64_t, 2> dims, std::array<std::int64_t, 2> start, bool matrix,
                  std::string& lname, std::int32_t& e1, std::int32_t& e2) {
  const str name(tf_trim(header));
  std::optional<std::vector<std::int32_t>> stored;
  get_header_info(unit, name, std::nullopt, &lname, &stored, nullptr, nullptr, nullptr, nullptr);
  const std::vector<std::int32_t>& d = *stored;
  e1 = d.size() >= 1 ? d[0] : 1;
  e2 = d.size() >= 2 ? d[1] : 1;
  const std::array<std::int64_t, 2> count = {e1, e2};
  check_transfer_count(routine, unit, header, product(d), static_cast<std::int64_t>(e1) * e2);
  check_placement_fits(routine, unit, header, dims, start, count, nullptr, 1, static_cast<std::int64_t>(array.size()),
                       matrix);
  indexer* ix = nullptr;
  indexer_init(ix, dims, start, count);
  data_args a;
  attach(a, array);
  register_header_data_obj(unit, name, a, ix);
  read_header_data(unit, name);
  indexer_release(ix);
}

void echo_matrix(const char* kind, std::string_view header, std::int32_t r, std::int32_t c, std::string& errmes) {
  if (!header_echo_wanted(header, errmes)) return;
  hv_to_out('t', 0, std::string("  (") + kind + " matrix with " + std::to_string(r) + " rows and " +
                        std::to_string(c) + " columns read. Header '" + shown_name(header) + "')");
}

template <class T>
void get_matrix(const char* routine, const char* kind, std::int32_t unit, std::string_view header, std::span<T> array,
                std::int32_t rdim, std::int32_t cdim, std::int32_t rowst, std::int32_t colst, std::string& lname,
                std::string& errmes) {
  require_header(routine, unit, header, '\'');
  check_declared_size(routine, static_cast<std::int64_t>(rdim) * cdim, array.size());
  std::int32_t r = 0;
  std::int32_t c = 0;
  read_numeric(routine, unit, header, array, {rdim, cdim}, {rowst, colst}, true, lname, r, c);
  echo_matrix(kind, header, r, c, errmes);
}

template <class T>
void get_vector(const char* routine, const char* kind, std::int32_t unit, std::string_view header, std::span<T> array,
                std::int32_t dimarr, std::int32_t arrst, std::int32_t& nrread, std::int32_t& ncread,
                std::string& lname, std::string& errmes) {
  require_header(routine, unit, header, '\'');
  check_declared_size(routine, dimarr, array.size());
  std::int32_t r = 0;
  std::int32_t c = 0;
  read_numeric(routine, unit, header, array, {dimarr, 1}, {arrst, 1}, false, lname, r, c);
  nrread = r;
  ncread = c;
  echo_matrix(kind, header, r, c, errmes);
}

// The strings of a character header as they are stored, each of its own
// length ('s' memory; a version-1 header's without their trailing blanks):
// what is held follows the bytes of the header's records, whatever string
// length the header declares. Also the number of strings and the declared
// length.
std::vector<str> stored_strings(const char* routine, std::int32_t unit, const str& name, std::string& lname,
                                std::int64_t& nstrings, std::int32_t& clen) {
  std::optional<std::vector<std::int32_t>> stored;
  get_header_info(unit, name, std::nullopt, &lname, &stored, &clen, nullptr, nullptr, nullptr);
  nstrings = product(*stored);
  const std::int64_t n = std::max<std::int64_t>(nstrings, 0);
  auto buf = har::with_alloc_guard(routine, [&] { return make_owned<str>(n); });
  const std::array<std::int64_t, 1> dims = {n};
  const std::array<std::int64_t, 1> ones = {1};
  indexer* ix = nullptr;
  indexer_init(ix, dims, ones, dims);
  register_header_data_obj(unit, name, owned_args(buf), ix);
  read_header_data(unit, name);
  indexer_release(ix);
  return std::move(*buf);
}

// Steps 1 to 6 of a character get; returns the number of strings and the
// stored string length.
void read_strings(const char* routine, std::int32_t unit, std::string_view header, std::span<std::string> array,
                  std::int32_t dimarr, std::int32_t arrst, std::string& lname, std::int64_t& nstrings,
                  std::int32_t& clen) {
  require_header(routine, unit, header, '\'');
  check_declared_size(routine, dimarr, array.size());
  const std::int32_t len = caller_string_length(routine, array);
  const str name(tf_trim(header));
  std::optional<std::vector<std::int32_t>> extents;
  get_header_info(unit, name, std::nullopt, nullptr, &extents, &clen, nullptr, nullptr, nullptr);
  nstrings = product(*extents);
  // Strings are stored without their trailing blanks, so the declared
  // length is only an upper bound; no stored string is longer than the
  // file itself, and a longer declared length (damage) asks nothing of the
  // caller's strings beyond that.
  const std::int64_t fsize = har::unit_file_size(unit);
  const std::int32_t cl =
      static_cast<std::int32_t>(std::clamp<std::int64_t>(clen, 0, fsize > 0 ? fsize : std::int64_t{INT32_MAX}));
  const std::array<std::int64_t, 2> dims = {len, dimarr};
  const std::array<std::int64_t, 2> start = {1, arrst};
  const std::array<std::int64_t, 2> count = {cl, nstrings};
  check_placement_fits(routine, unit, header, dims, start, count, nullptr, 1, static_cast<std::int64_t>(len) * dimarr,
                       true);
  // The strings arrive as stored, then go to their caller strings, each
  // blank-padded to the stored string length.
  const std::vector<str> got = stored_strings(routine, unit, name, lname, nstrings, clen);
  for (std::size_t k = 0; k < got.size() && cl > 0; ++k) {
    std::string& s = array[static_cast<std::size_t>(arrst - 1) + k];
    const auto w = static_cast<std::size_t>(cl);
    const std::string_view v = got[k].view().substr(0, w);
    if (s.size() < w) s.resize(w, ' ');
    std::copy(v.begin(), v.end(), s.begin());
    std::fill(s.begin() + static_cast<std::ptrdiff_t>(v.size()), s.begin() + static_cast<std::ptrdiff_t>(w), ' ');
  }
}

}  // namespace

void getisc(std::int32_t unit, std::string_view header, std::span<std::int32_t> array, std::int32_t rdim,
            std::int32_t cdim, std::int32_t rowst, std::int32_t colst, std::int32_t /*specnr*/,
            std::int32_t /*specnc*/, std::string& lname, std::string& errmes) {
  CallName cn("GETISC");
  get_matrix("GETISC", "Integer", unit, header, array, rdim, cdim, rowst, colst, lname, errmes);
}

void getimc(std::int32_t unit, std::string_view header, std::span<std::int32_t> array, std::int32_t rdim,
            std::int32_t cdim, std::int32_t specnr, std::int32_t specnc, std::string& lname, std::string& errmes) {
  CallName cn("GETIMC");
  getisc(unit, header, array, rdim, cdim, 1, 1, specnr, specnc, lname, errmes);
}

void getrsc(std::int32_t unit, std::string_view header, std::span<float> array, std::int32_t rdim, std::int32_t cdim,
            std::int32_t rowst, std::int32_t colst, std::int32_t /*specnr*/, std::int32_t /*specnc*/,
            std::string& lname, std::string& errmes) {
  CallName cn("GETRSC");
  get_matrix("GETRSC", "Real", unit, header, array, rdim, cdim, rowst, colst, lname, errmes);
}

void getrmc(std::int32_t unit, std::string_view header, std::span<float> array, std::int32_t rdim, std::int32_t cdim,
            std::int32_t specnr, std::int32_t specnc, std::string& lname, std::string& errmes) {
  CallName cn("GETRMC");
  getrsc(unit, header, array, rdim, cdim, 1, 1, specnr, specnc, lname, errmes);
}

void getivn(std::int32_t unit, std::string_view header, std::span<std::int32_t> array, std::int32_t dimarr,
            std::int32_t arrst, std::int32_t& nrread, std::int32_t& ncread, std::string& lname, std::string& errmes) {
  CallName cn("GETIVN");
  get_vector("GETIVN", "Integer", unit, header, array, dimarr, arrst, nrread, ncread, lname, errmes);
}

void getrvn(std::int32_t unit, std::string_view header, std::span<float> array, std::int32_t dimarr,
            std::int32_t arrst, std::int32_t& nrread, std::int32_t& ncread, std::string& lname, std::string& errmes) {
  CallName cn("GETRVN");
  get_vector("GETRVN", "Real", unit, header, array, dimarr, arrst, nrread, ncread, lname, errmes);
}

void getcvc(std::int32_t unit, std::string_view header, std::span<std::string> array, std::int32_t dimarr,
            std::int32_t arrst, std::int32_t /*specns*/, std::int32_t spchl, std::string& lname,
            std::string& errmes) {
  CallName cn("GETCVC");
  std::int64_t n = 0;
  std::int32_t clen = 0;
  read_strings("GETCVC", unit, header, array, dimarr, arrst, lname, n, clen);
  if (!header_echo_wanted(header, errmes)) return;
  hv_to_out('t', 0, "  (" + std::to_string(n) + " character strings, each of length " + std::to_string(spchl) +
                        " read. Header \"" + shown_name(header) + "\")");
}

void getcvn(std::int32_t unit, std::string_view header, std::span<std::string> array, std::int32_t dimarr,
            std::int32_t arrst, std::int32_t& nsread, std::int32_t& chl, std::string& lname, std::string& errmes) {
  CallName cn("GETCVN");
  (void)errmes;
  std::int64_t n = 0;
  std::int32_t clen = 0;
  read_strings("GETCVN", unit, header, array, dimarr, arrst, lname, n, clen);
  nsread = static_cast<std::int32_t>(n);
  chl = clen;
}

void get_header_strings(std::int32_t unit, std::string_view header, std::vector<str>& strings, std::int32_t& chl,
                        std::string& lname) {
  CallName cn("GETCVN");
  require_header("GETCVN", unit, header, '\'');
  std::int64_t n = 0;
  strings = stored_strings("GETCVN", unit, str(tf_trim(header)), lname, n, chl);
}

}  // namespace hv
