// The dynamic character string `str` of the whole library: construction from
// text and numbers, assignment to and from fixed-length text, concatenation,
// comparison (equality ignores the case of A-Z, order is by unsigned byte),
// search, slicing, case mapping, repetition, unquoting, hashing, and the
// optional pointer-sharing protocol (str_retain / str_release).
// Positions are counted from 1. Internal faults end the run through
// mstr_error_stop (exit status 1).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

class str {
 public:
  // A string never given a value is unset.
  str() = default;
  // A set string holding the characters of the text.
  str(const char* text) : chars_(text), set_(true) {}
  str(std::string_view text) : chars_(text), set_(true) {}
  str(const std::string& text) : chars_(text), set_(true) {}
  str(std::string&& text) : chars_(std::move(text)), set_(true) {}

  bool is_set() const { return set_; }
  // `length`: number of characters (0 when unset).
  std::int32_t length() const { return static_cast<std::int32_t>(chars_.size()); }
  // The characters (empty when unset).
  const std::string& chars() const { return chars_; }
  std::string_view view() const { return chars_; }
  // Character at position p, 1 to length.
  char at(std::int32_t p) const { return chars_[static_cast<std::size_t>(p - 1)]; }

  // Holders when shared through the pointer protocol; 1 for every value.
  std::int32_t ref_count = 1;

  // Low-level access for the module's own routines.
  std::string& mutable_chars() { return chars_; }
  void mark_set(bool set) { set_ = set; }

 private:
  std::string chars_;
  bool set_ = false;
};

// Case tables: A-Z <-> a-z only, every other code maps to itself.
extern const std::array<std::int32_t, 256> lower_map;
extern const std::array<std::int32_t, 256> upper_map;

// ---- construction ---------------------------------------------------------
str str_from_line_char(std::string_view line);
str str_from_str(const str& str1);
// Integer text; asc_form "I", "Iw", "Iw.m", "I.m" (see the algorithms).
str str_from_int(std::int32_t i, std::optional<std::string_view> asc_form = std::nullopt,
                 std::optional<std::string_view> ucs_form = std::nullopt);
// By one edit descriptor into a 20-character field, left-adjusted and
// trimmed; defaults "I0" and "1PG15.7E2".
str str_from_int8(std::int64_t i, std::optional<std::string_view> asc_form = std::nullopt,
                  std::optional<std::string_view> ucs_form = std::nullopt);
str str_from_re(float r, std::optional<std::string_view> asc_form = std::nullopt,
                std::optional<std::string_view> ucs_form = std::nullopt);
str str_from_re8(double r, std::optional<std::string_view> asc_form = std::nullopt,
                 std::optional<std::string_view> ucs_form = std::nullopt);
// "True" or "False".
str str_from_bool(bool b);

// ---- assignment -----------------------------------------------------------
void char_to_str(str& str1, std::string_view ch_left);
void str_to_str(str& str1, const str& str2);
void char_vec_to_str(str& str1, std::span<const std::string> ch_left);
void str_vec_to_str(str& str1, std::span<const str> str2);
void char_to_str_vec(std::span<str> str1, std::string_view ch_left);
void str_to_str_vec(std::span<str> str1, const str& str2);
// Blank-fills the field, then copies the first min(length, field length) chars.
void str_to_char(std::string& ch_left, const str& str1);
// Every element blank-filled; element k gets character k as its first char.
void str_to_char_vec(std::span<std::string> ch_left, const str& str1);
// A text of exactly `length` characters.
std::string s2c(const str& str1);

// ---- length, concatenation, comparison ------------------------------------
std::int32_t ilen(const str& s);
std::int32_t ilen_trim(const str& s);
std::int32_t ilen_str_vec(std::span<const str> v);
// Both operands must be set; an unset one ends the run (status 1).
str concat_str_str(const str& str1, const str& str2);
str concat_str_char(const str& str2, std::string_view chars);
str concat_char_str(std::string_view chars, const str& str2);
bool equals(const str& str1, const str& str2);
bool nequals(const str& str1, const str& str2);
bool equals_str_char(const str& s, std::string_view c);
bool equals_char_str(std::string_view c, const str& s);
bool nequals_str_char(const str& s, std::string_view c);
bool nequals_char_str(std::string_view c, const str& s);
bool lesser(const str& str1, const str& str2);
bool lesser_eq(const str& str1, const str& str2);
bool greater(const str& str1, const str& str2);
bool greater_eq(const str& str1, const str& str2);

inline str operator+(const str& a, const str& b) { return concat_str_str(a, b); }
inline bool operator==(const str& a, const str& b) { return equals(a, b); }
inline bool operator<(const str& a, const str& b) { return lesser(a, b); }

// ---- search, slicing and the rest -----------------------------------------
// Results are positions from 1, or -1 when not found. `ic` has no effect.
std::int32_t lindex_str(const str& self, const str& pat, std::optional<std::int32_t> start_pos = std::nullopt,
                        bool ic = false);
std::int32_t rindex_str(const str& self, const str& pat, std::optional<std::int32_t> start_pos = std::nullopt,
                        bool ic = false);
std::int32_t lindex_char(const str& self, std::string_view pat, std::optional<std::int32_t> start_pos = std::nullopt,
                         bool ic = false);
std::int32_t rindex_char(const str& self, std::string_view pat, std::optional<std::int32_t> start_pos = std::nullopt,
                         bool ic = false);
// Replaces up to max_rep occurrences of pat by subs (from the end when reverse).
str replace_str_str(const str& self, const str& pat, const str& subs, std::int32_t max_rep = 1,
                    bool reverse = false, std::optional<std::int32_t> start = std::nullopt, bool ic = false);
str replace_str_char(const str& self, const str& pat, std::string_view subs, std::int32_t max_rep = 1,
                     bool reverse = false, std::optional<std::int32_t> start = std::nullopt, bool ic = false);
str replace_char_str(const str& self, std::string_view pat, const str& subs, std::int32_t max_rep = 1,
                     bool reverse = false, std::optional<std::int32_t> start = std::nullopt, bool ic = false);
str replace_char_char(const str& self, std::string_view pat, std::string_view subs, std::int32_t max_rep = 1,
                      bool reverse = false, std::optional<std::int32_t> start = std::nullopt, bool ic = false);
str slice(const str& self, std::int32_t istart, std::optional<std::int32_t> iend = std::nullopt,
          std::int32_t stride = 1);
str str_trim(const str& str1);
str upper(const str& self);
str lower(const str& self);
str repeat_str_int(const str& s, std::int32_t i1);
str repeat_int_str(std::int32_t i1, const str& s);
// str_out becomes unset, then receives str_in without enclosing quotes.
void unquote_string(const str& str_in, str& str_out);
// Jenkins one-at-a-time of the case-folded bytes, 0 .. 4294967295.
std::int64_t joaat_hash_str(const str& key);
// Always the empty string.
str adj_l(const str& str1);

// ---- lifetime -------------------------------------------------------------
void str_destroy(str& self);
// Pointer protocol: str1 releases what it held, then shares str2.
void str_retain(str*& str1, str* str2);
// Drops one holder; frees the string at the last one; clears the pointer.
void str_release(str*& string);

// The module's internal-error stop: lines on standard output, a trace on
// standard error, exit status 1.
[[noreturn]] void mstr_error_stop(std::string_view mess);

}  // namespace hv
