// Fixed-length text fields: blank-padded texts whose length travels with
// them (held in std::string of the field's length). Assignment pads or cuts,
// the trimmed length ignores trailing blanks, fields of different lengths
// compare as if the shorter were padded with blanks, and the case-insensitive
// forms pair only the 26 letters a-z with A-Z.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hv {

// Length of the message argument `errmes` when a caller hands an unsized one.
inline constexpr std::size_t kErrmesLength = 70;

// `text` blank-padded or cut to `len` characters.
std::string tf_fit(std::string_view text, std::size_t len);

// Copies `text` into `field`, keeping the field's length (pad or cut).
void tf_assign(std::string& field, std::string_view text);

// Puts a message into a message argument: blank-padded or cut to the
// argument's length; an empty (unsized) argument is taken as 70 characters.
void tf_set_message(std::string& errmes, std::string_view text);

// Length without trailing blanks (0 for an all-blank or empty text).
std::size_t tf_len_trim(std::string_view text);

// The text without its trailing blanks.
std::string_view tf_trim(std::string_view text);

// The text without its leading blanks.
std::string_view tf_trim_left(std::string_view text);

// Equality as if the shorter text were padded with blanks.
bool tf_equal(std::string_view a, std::string_view b);

// The same, ignoring the case of A-Z only.
bool tf_equal_ic(std::string_view a, std::string_view b);

// Equality of equal-length texts ignoring the case of A-Z only
// (different lengths are unequal; trailing blanks count).
bool eq_ic(std::string_view a, std::string_view b);

// Case mapping of one character; only a-z / A-Z are changed.
inline char to_lower_ascii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
inline char to_upper_ascii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Copies of a text mapped to lower or upper case (a-z / A-Z only).
std::string lower_ascii(std::string_view text);
std::string upper_ascii(std::string_view text);

// True when the text begins with `prefix` (exact bytes).
inline bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace hv
