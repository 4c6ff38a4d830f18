// The string type `str`: construction, assignment, concatenation,
// comparison, search, slicing, case mapping, repetition, unquoting, hashing,
// the pointer-sharing protocol and the module's internal-error stop.
#include "core/str.h"

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>

#include "core/format.h"
#include "core/hash.h"
#include "core/textfield.h"

namespace hv {

namespace {
// Starts from the identity and overwrites the 26 letters of one case, so digits, signs and bytes
// from 128 up map to themselves. The result does not depend on the locale.
std::array<std::int32_t, 256> make_map(bool to_lower) {
  std::array<std::int32_t, 256> m{};
  for (int c = 0; c < 256; ++c) m[static_cast<std::size_t>(c)] = c;
  for (int c = 0; c < 26; ++c) {
    if (to_lower)
      m[static_cast<std::size_t>('A' + c)] = 'a' + c;
    else
      m[static_cast<std::size_t>('a' + c)] = 'A' + c;
  }
  return m;
}

// char may be signed, so a byte such as 0xE9 could be -23 and index in front of a 256-entry table;
// the cast brings it to 233.
inline unsigned char byte(char c) { return static_cast<unsigned char>(c); }

str make_set(std::string s) { return str(std::move(s)); }

// Runs `make`, which builds a new string; no memory for it ends the run
// through the module's own stop with `mess`.
template <class F>
auto or_stop(const char* mess, F&& make) {
  // std::string throws length_error for a size it can never hold and bad_alloc when memory runs
  // out; both end the run. mstr_error_stop does not return, so the catch branches need no value.
  // Other exceptions pass through.
  try {
    return make();
  } catch (const std::bad_alloc&) {
    mstr_error_stop(mess);
  } catch (const std::length_error&) {
    mstr_error_stop(mess);
  }
}

constexpr char kCreateFailed[] = "ERROR creating string type for";

// A formatted write of a number that cannot be carried out ends the run as
// the file layer does for a failed write.
[[noreturn]] void formatted_write_failure(std::string_view form) {
  // Flushing first keeps earlier output ahead of the message on stderr. The status is 2, whereas
  // mstr_error_stop ends with 1.
  std::fflush(stdout);
  std::fprintf(stderr, "Error termination: formatted write failed with the format (%.*s)\n",
               static_cast<int>(form.size()), form.data());
  std::exit(2);
}

// The format field of the number conversions: 20 characters.
std::string number_form(std::string_view def, std::optional<std::string_view> asc_form,
                        std::optional<std::string_view> ucs_form) {
  // A form that is given is fitted to 20 characters, and ucs_form wins when both are present. The
  // default is used at its own length.
  std::string f(def);
  if (asc_form) f = tf_fit(*asc_form, 20);
  if (ucs_form) f = tf_fit(*ucs_form, 20);
  return f;
}

// Left-adjusted and trimmed text of a 20-character field; longer is a failure.
str field20(const std::string& edited, std::string_view form) {
  // The length is tested before trimming, so blanks count towards the 20 characters.
  if (edited.size() > 20) formatted_write_failure(form);
  return make_set(std::string(tf_trim(tf_trim_left(edited))));
}
}  // namespace

// Both tables are set up during static initialisation, so equals, upper and lower should not be
// called from static initialisers in other source files.
const std::array<std::int32_t, 256> lower_map = make_map(true);
const std::array<std::int32_t, 256> upper_map = make_map(false);

// ---- construction ---------------------------------------------------------

str str_from_line_char(std::string_view line) {
  return or_stop(kCreateFailed, [&] { return make_set(std::string(line)); });
}

// The characters alone are copied; the new string does not take over the reference count of str1.
str str_from_str(const str& str1) {
  return or_stop(kCreateFailed, [&] { return make_set(str1.chars()); });
}

// Reads a form Iw.m by hand; without a form, w and m stay 0 and the number gets its natural width.
// With "I6.3" and -7 the digits become "007", the sign makes "-007" and two blanks in front fill
// the width: "  -007". Unlike str_from_int8, the leading blanks are kept.
str str_from_int(std::int32_t i, std::optional<std::string_view> asc_form, std::optional<std::string_view> ucs_form) {
  int w = 0;
  int m = 0;
  if (!asc_form) {
    // A ucs_form on its own ends the run; next to an asc_form it is not looked at.
    if (ucs_form) mstr_error_stop("NYI");
  } else {
    const std::string_view f = *asc_form;
    if (f.empty() || (f[0] != 'I' && f[0] != 'i')) mstr_error_stop("format needs integer str_from_int");
    std::size_t p = 1;
    // Reads the digits at p and moves p past them; no digits gives 0. The cap of 100000 keeps a
    // long row of digits from overflowing.
    auto digits = [&](int& out) {
      long v = 0;
      while (p < f.size() && std::isdigit(byte(f[p]))) {
        v = std::min<long>(v * 10 + (f[p] - '0'), 100000);
        ++p;
      }
      out = static_cast<int>(v);
    };
    digits(w);
    // One character of any kind is taken as the separator, and the digits after it must reach the
    // end of the form: "I6.3" is accepted, "I6.3x" or a trailing blank after the 3 is not.
    if (p < f.size()) {
      ++p;  // the separator
      digits(m);
      if (p != f.size()) mstr_error_stop("Bad format");
    }
    // Width 0 means as wide as needed, so a minimum digit count is allowed with it: "I0.3" writes
    // 7 as "007".
    if (m > w && w != 0) mstr_error_stop("BAD format");
  }
  // The 64-bit copy lets the smallest 32-bit value be negated; -2147483648 gives the digits
  // 2147483648.
  const std::int64_t v = i;
  std::string core = std::to_string(v < 0 ? -v : v);
  if (m > 0 && static_cast<int>(core.size()) < m) core.insert(0, static_cast<std::size_t>(m) - core.size(), '0');
  // Digits that do not fit end the run instead of being cut or replaced: 12345 with "I3" stops
  // here.
  if (w > 0 && static_cast<int>(core.size()) > w) mstr_error_stop("too short for int");
  std::string s = (v < 0 ? "-" : "") + core;
  if (w > 0 && static_cast<int>(s.size()) < w) s.insert(0, static_cast<std::size_t>(w) - s.size(), ' ');
  return make_set(std::move(s));
}

// Edits into a field of at most 20 characters and then trims both ends, so 42 with "I6" comes back
// as "42" without the blanks that str_from_int would keep.
str str_from_int8(std::int64_t i, std::optional<std::string_view> asc_form, std::optional<std::string_view> ucs_form) {
  const std::string form = number_form("I0", asc_form, ucs_form);
  auto d = fmt::parse_descriptor(form);
  if (!d || (d->kind != 'I' && d->kind != 'G') || d->width > 20) formatted_write_failure(form);
  if (d->kind == 'G') {  // G of an integer writes it as I of the same width
    d->kind = 'I';
    d->digits = -1;
  }
  return field20(fmt::edit_int(i, *d), form);
}

// Follows the same path as str_from_int8 but accepts the real kinds F, E and G; an integer form
// such as "I6" ends the run with status 2.
str str_from_re8(double r, std::optional<std::string_view> asc_form, std::optional<std::string_view> ucs_form) {
  const std::string form = number_form("1PG15.7E2", asc_form, ucs_form);
  auto d = fmt::parse_descriptor(form);
  if (!d || (d->kind != 'F' && d->kind != 'E' && d->kind != 'G') || d->width > 20) formatted_write_failure(form);
  return field20(fmt::edit_real(r, *d), form);
}

// Widening a float to double is exact, so both real types share one path and one default form.
str str_from_re(float r, std::optional<std::string_view> asc_form, std::optional<std::string_view> ucs_form) {
  return str_from_re8(static_cast<double>(r), asc_form, ucs_form);
}

str str_from_bool(bool b) { return make_set(b ? "True" : "False"); }

// ---- assignment -----------------------------------------------------------

void char_to_str(str& str1, std::string_view ch_left) {
  // The new string is complete before str1 is overwritten, so ch_left may point into str1's own
  // characters.
  str1 = or_stop(kCreateFailed, [&] { return make_set(std::string(ch_left)); });
}

void str_to_str(str& str1, const str& str2) {
  // Copying first keeps this correct when str1 and str2 are the same object.
  std::string copy = str2.chars();
  str1 = make_set(std::move(copy));
}

// Joins the elements in order with nothing between them and keeps their trailing blanks; an empty
// span gives an empty string.
void char_vec_to_str(str& str1, std::span<const std::string> ch_left) {
  str1 = or_stop(kCreateFailed, [&] {
    std::string all;
    for (const auto& e : ch_left) all += e;
    return make_set(std::move(all));
  });
}

void str_vec_to_str(str& str1, std::span<const str> str2) {
  // The joined text is built separately, so str1 may itself be one of the elements.
  str1 = or_stop(kCreateFailed, [&] {
    std::string all;
    for (const auto& e : str2) all += e.chars();
    return make_set(std::move(all));
  });
}

void char_to_str_vec(std::span<str> str1, std::string_view ch_left) {
  // Every element is emptied first, and the text is stored if the span has exactly one; elements
  // of a longer span stay unset. ch_left must not point into these strings, since it is read after
  // they are cleared.
  for (auto& e : str1) str_destroy(e);
  if (str1.size() == 1) char_to_str(str1[0], ch_left);
}

void str_to_str_vec(std::span<str> str1, const str& str2) {
  // The copy comes before the clearing because str2 may be one of the elements.
  const std::string copy = str2.chars();
  for (auto& e : str1) str_destroy(e);
  if (str1.size() == 1) str1[0] = make_set(copy);
}

void str_to_char(std::string& ch_left, const str& str1) { tf_assign(ch_left, str1.view()); }

void str_to_char_vec(std::span<std::string> ch_left, const str& str1) {
  // Spreads the string over the elements, one character in the first place of each, and blanks the
  // rest: "abc" into two elements of length 3 gives "a  " and "b  ", and the c is dropped. Element
  // lengths do not change.
  for (auto& e : ch_left) std::fill(e.begin(), e.end(), ' ');
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(str1.length()), ch_left.size());
  for (std::size_t k = 0; k < n; ++k)
    if (!ch_left[k].empty()) ch_left[k][0] = str1.chars()[k];
}

std::string s2c(const str& str1) { return str1.chars(); }

// ---- length, concatenation, comparison ------------------------------------

std::int32_t ilen(const str& s) { return s.length(); }

std::int32_t ilen_trim(const str& s) { return static_cast<std::int32_t>(tf_len_trim(s.view())); }

// This is the length that str_vec_to_str would produce for the same elements.
std::int32_t ilen_str_vec(std::span<const str> v) {
  std::int32_t n = 0;
  for (const auto& e : v) n += e.length();
  return n;
}

str concat_str_str(const str& str1, const str& str2) {
  // An operand that was destroyed ends the run, whereas one that is set but empty is accepted.
  if (!str1.is_set()) mstr_error_stop("first entry on string concatination not initialized");
  if (!str2.is_set()) mstr_error_stop("second entry on string concatination not initialized");
  return or_stop("Problem allocating str in concatination", [&] {
    std::string all;
    // One reservation for both parts avoids a second allocation while appending.
    all.reserve(str1.chars().size() + str2.chars().size());
    all += str1.chars();
    all += str2.chars();
    return make_set(std::move(all));
  });
}

str concat_str_char(const str& str2, std::string_view chars) { return concat_str_str(str2, str(chars)); }

str concat_char_str(std::string_view chars, const str& str2) { return concat_str_str(str(chars), str2); }

// Ignores the case of the letters A to Z but not the length, so trailing blanks matter. The order
// functions below do heed case: "ABC" equals "abc" and is also lesser than it, so do not mix the
// two kinds of comparison in sorting or searching.
bool equals(const str& str1, const str& str2) {
  const std::string& a = str1.chars();
  const std::string& b = str2.chars();
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i] && lower_map[byte(a[i])] != lower_map[byte(b[i])]) return false;
  return true;
}

bool nequals(const str& str1, const str& str2) { return !equals(str1, str2); }
bool equals_str_char(const str& s, std::string_view c) { return equals(s, str(c)); }
bool equals_char_str(std::string_view c, const str& s) { return equals(str(c), s); }
bool nequals_str_char(const str& s, std::string_view c) { return !equals(s, str(c)); }
bool nequals_char_str(std::string_view c, const str& s) { return !equals(str(c), s); }

namespace {
// -1: a < b at the first difference, 1: a > b, 0: equal prefix.
int byte_compare(const std::string& a, const std::string& b) {
  // Bytes are compared as unsigned, which places values from 128 up after all ASCII characters.
  // Equal prefixes return 0 even if the lengths differ, so the callers settle the length.
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return byte(a[i]) < byte(b[i]) ? -1 : 1;
  return 0;
}
}  // namespace

// After an equal prefix the shorter string comes first: "ab" is lesser than "abc".
bool lesser(const str& str1, const str& str2) {
  const int c = byte_compare(str1.chars(), str2.chars());
  if (c != 0) return c < 0;
  return str1.chars().size() < str2.chars().size();
}

bool lesser_eq(const str& str1, const str& str2) {
  const int c = byte_compare(str1.chars(), str2.chars());
  if (c != 0) return c < 0;
  return str1.chars().size() <= str2.chars().size();
}

// Both functions negate the opposite test, so for two strings exactly one of greater and lesser_eq
// holds.
bool greater(const str& str1, const str& str2) { return !lesser_eq(str1, str2); }
bool greater_eq(const str& str1, const str& str2) { return !lesser(str1, str2); }

// ---- search -----------------------------------------------------------------

std::int32_t lindex_str(const str& self, const str& pat, std::optional<std::int32_t> start_pos, bool /*ic*/) {
  // Positions count from 1 and -1 means no hit. The window's last character decides how far to
  // jump. For "abc" in "xxabc" the jumps are a 2, b 1 and others 3: k starts at 3 on an a, moves
  // to 5, matches backwards and returns 5 - 3 + 1 = 3.
  const std::string& t = self.chars();
  const std::string& p = pat.chars();
  const std::int64_t n = static_cast<std::int64_t>(t.size());
  const std::int64_t m = static_cast<std::int64_t>(p.size());
  const std::int64_t s = start_pos.value_or(1);
  // Gives up when the pattern cannot fit from the start position on. The sums use 64 bits, so a
  // large start cannot overflow.
  if (n < s + m - 1) return -1;
  // An empty pattern is found at the start position itself, or at 1 for a start below 1.
  if (m == 0) return static_cast<std::int32_t>(std::max<std::int64_t>(s, 1));
  std::array<std::int64_t, 256> shift;
  shift.fill(m);
  // The last pattern character is left out; it would get a jump of 0 and the search would never
  // move on.
  for (std::int64_t i = 1; i <= m - 1; ++i) shift[byte(p[static_cast<std::size_t>(i - 1)])] = m - i;
  // The window never ends before position m, so a start below 1 searches from the beginning.
  std::int64_t k = std::max(s + m - 1, m);
  if (n < k) return -1;
  auto at = [&](std::int64_t pos) { return t[static_cast<std::size_t>(pos - 1)]; };
  while (k <= n) {
    if (at(k) == p[static_cast<std::size_t>(m - 1)]) {
      std::int64_t j = m - 1;
      while (j >= 1 && at(k - m + j) == p[static_cast<std::size_t>(j - 1)]) --j;
      if (j == 0) return static_cast<std::int32_t>(k - m + 1);
    }
    k += shift[byte(at(k))];
  }
  return -1;
}

std::int32_t rindex_str(const str& self, const str& pat, std::optional<std::int32_t> start_pos, bool /*ic*/) {
  const std::string& t = self.chars();
  const std::string& p = pat.chars();
  const std::int64_t n = static_cast<std::int64_t>(t.size());
  const std::int64_t m = static_cast<std::int64_t>(p.size());
  if (n < m) return -1;
  std::array<std::int64_t, 256> shift;
  shift.fill(m);
  // Mirror image of lindex_str: the window moves left by its first character. Running i downwards
  // lets the leftmost occurrence win, the shortest jump, and i = 1 is left out because its jump
  // would be 0. For "abc" in "abcxx" the window starts at 3 on a c, jumps 2 and matches at 1.
  for (std::int64_t i = m; i >= 2; --i) shift[byte(p[static_cast<std::size_t>(i - 1)])] = i - 1;
  std::int64_t pos = n - m + 1;
  if (start_pos) {
    if (*start_pos < m) return -1;
    // start_pos limits where a hit may begin; the minimum also keeps the window inside the text.
    pos = std::min<std::int64_t>(*start_pos, pos);
  }
  while (pos > 0) {
    if (t.compare(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(m), p) == 0)
      return static_cast<std::int32_t>(pos);
    pos -= shift[byte(t[static_cast<std::size_t>(pos - 1)])];
  }
  return -1;
}

std::int32_t lindex_char(const str& self, std::string_view pat, std::optional<std::int32_t> start_pos, bool ic) {
  return lindex_str(self, str(pat), start_pos, ic);
}

std::int32_t rindex_char(const str& self, std::string_view pat, std::optional<std::int32_t> start_pos, bool ic) {
  return rindex_str(self, str(pat), start_pos, ic);
}

// Replacement: up to max_rep hits of pat, searched forward from `start`
// (default 1), or backward from `start` (default the last position) when
// reverse, each turned into subs.
str replace_str_str(const str& self, const str& pat, const str& subs, std::int32_t max_rep, bool reverse,
                    std::optional<std::int32_t> start, bool ic) {
  str out = str_from_str(self);
  // An empty pattern would match at every step without using up any text, so it returns an
  // unchanged copy.
  if (pat.length() == 0 || max_rep <= 0) return out;
  const std::int32_t m = pat.length();
  if (!reverse) {
    std::int32_t from = start.value_or(1);
    for (std::int32_t r = 0; r < max_rep; ++r) {
      const std::int32_t k = lindex_str(out, pat, from, ic);
      if (k < 0) break;
      std::string s = out.chars();
      s.replace(static_cast<std::size_t>(k - 1), static_cast<std::size_t>(m), subs.chars());
      out = make_set(std::move(s));
      // The search goes on behind the inserted text, so a replacement that contains the pattern is
      // not replaced again: "a" to "aa" in "aba" gives "aabaa".
      from = k + subs.length();
    }
  } else {
    std::int32_t from = start.value_or(out.length());
    for (std::int32_t r = 0; r < max_rep; ++r) {
      const std::int32_t k = rindex_str(out, pat, from, ic);
      if (k < 0) break;
      std::string s = out.chars();
      s.replace(static_cast<std::size_t>(k - 1), static_cast<std::size_t>(m), subs.chars());
      out = make_set(std::move(s));
      // A hit that begins at k - m ends at k - 1, so it cannot touch the text just written.
      // Positions left of k have not moved, so the length of subs plays no part.
      from = k - m;
      if (from < 1) break;
    }
  }
  return out;
}

str replace_str_char(const str& self, const str& pat, std::string_view subs, std::int32_t max_rep, bool reverse,
                     std::optional<std::int32_t> start, bool ic) {
  return replace_str_str(self, pat, str(subs), max_rep, reverse, start, ic);
}
str replace_char_str(const str& self, std::string_view pat, const str& subs, std::int32_t max_rep, bool reverse,
                     std::optional<std::int32_t> start, bool ic) {
  return replace_str_str(self, str(pat), subs, max_rep, reverse, start, ic);
}
str replace_char_char(const str& self, std::string_view pat, std::string_view subs, std::int32_t max_rep,
                      bool reverse, std::optional<std::int32_t> start, bool ic) {
  return replace_str_str(self, str(pat), str(subs), max_rep, reverse, start, ic);
}

// ---- slicing, trimming, case, repetition -------------------------------------

str slice(const str& self, std::int32_t istart, std::optional<std::int32_t> iend, std::int32_t stride) {
  // Both bounds count from 1 and are included: "abcdef" from 2 to 5 with stride 2 gives "bd". The
  // end defaults to the length for a negative stride too, so reversing a string needs an explicit
  // end of 1.
  const std::int64_t end = iend.value_or(self.length());
  std::string out;
  if (stride == 0) return make_set(std::move(out));
  const std::int64_t n = self.length();
  // A position outside the string yields a blank, not an error: "abcdef" from 5 to 8 gives "ef"
  // and two blanks.
  auto put = [&](std::int64_t p) { out += (p >= 1 && p <= n) ? self.chars()[static_cast<std::size_t>(p - 1)] : ' '; };
  // p is 64 bits wide, so adding the stride near the 32-bit limits cannot wrap and keep the loop
  // going.
  if (stride > 0)
    for (std::int64_t p = istart; p <= end; p += stride) put(p);
  else
    for (std::int64_t p = istart; p >= end; p += stride) put(p);
  return make_set(std::move(out));
}

str str_trim(const str& str1) { return make_set(std::string(tf_trim(str1.view()))); }

str upper(const str& self) {
  std::string s = self.chars();
  for (char& c : s) c = static_cast<char>(upper_map[byte(c)]);
  return make_set(std::move(s));
}

str lower(const str& self) {
  std::string s = self.chars();
  for (char& c : s) c = static_cast<char>(lower_map[byte(c)]);
  return make_set(std::move(s));
}

str repeat_str_int(const str& s, std::int32_t i1) {
  std::string out;
  // A count of zero or less gives an empty string. The count is widened before the multiplication,
  // so the product is not formed in 32 bits.
  if (i1 > 0 && s.length() > 0) {
    out.reserve(static_cast<std::size_t>(i1) * s.chars().size());
    for (std::int32_t k = 0; k < i1; ++k) out += s.chars();
  }
  return make_set(std::move(out));
}

str repeat_int_str(std::int32_t i1, const str& s) { return repeat_str_int(s, i1); }

void unquote_string(const str& str_in, str& str_out) {
  // The output is cleared before the input is read, so the two must be different objects.
  str_destroy(str_out);
  const std::string& s = str_in.chars();
  if (s.empty() || (s[0] != '"' && s[0] != '\'')) {
    // Text that does not begin with a quote is copied unchanged; an unset input leaves the output
    // unset.
    if (str_in.is_set()) str_out = make_set(s);
    return;
  }
  // The last character must be the same quote as the first; otherwise str_out stays unset, which
  // tells the caller that the quote was not closed. A lone quote matches itself, and the size test
  // turns it into an empty string.
  if (s.back() == s[0]) str_out = make_set(s.size() >= 2 ? s.substr(1, s.size() - 2) : std::string());
}

std::int64_t joaat_hash_str(const str& key) { return joaat_hash_chars(key.view()); }

str adj_l(const str& /*str1*/) { return make_set(std::string()); }

// ---- lifetime -------------------------------------------------------------

void str_destroy(str& self) {
  // Empties the string and marks it unset, but neither frees the object nor changes its reference
  // count, so holders of a shared pointer see it unset.
  self.mutable_chars().clear();
  self.mutable_chars().shrink_to_fit();
  self.mark_set(false);
}

void str_retain(str*& str1, str* str2) {
  if (str1 == str2) return;  // already shared: releasing first could free it
  // str_release drops the old target and may free it; the new one is counted before the pointer is
  // stored.
  if (str1) str_release(str1);
  if (str2) ++str2->ref_count;
  str1 = str2;
}

void str_release(str*& string) {
  if (!string) return;
  // The last holder frees the string, so a shared string must have been made with new. With a
  // count of 2, the first release leaves 1 and the second deletes it.
  if (string->ref_count <= 1) {
    str_destroy(*string);
    delete string;
  } else {
    --string->ref_count;
  }
  // The caller's pointer is cleared whether or not the string was freed, so releasing it again
  // does nothing.
  string = nullptr;
}

void mstr_error_stop(std::string_view mess) {
  std::fflush(stdout);
  std::printf(" \n %%%%INTERNAL ERROR FROM m_str%%%%\n %.*s\n \n Backtrace for this error\n",
              static_cast<int>(mess.size()), mess.data());
  // backtrace_symbols_fd writes straight to the descriptor, past the stdio buffers, so the heading
  // must be flushed first. It also does not call malloc, which matters because or_stop comes here
  // when memory has run out.
  std::fflush(stdout);
  void* frames[64];
  const int n = backtrace(frames, 64);
  backtrace_symbols_fd(frames, n, STDERR_FILENO);
  std::printf(" \n Please report this internal error to the suppliers of this program (support@example.org).\n");
  std::fflush(stdout);
  std::exit(1);
}

}  // namespace hv
