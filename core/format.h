// Number formats and free-format lines. Edit descriptors of the standard
// formatted-output notation: Iw, Iw.m, Fw.d, Ew.d[Ee], Gw.d[Ee], a scale
// factor 1P in front, A[w], nX and "/" (next record); a number that does not
// fit its width is written as that many asterisks, values round to nearest.
// A free-format line begins with one blank; items follow with one blank
// between two items, except that two texts in a row are joined; a 4-byte
// integer is right-aligned in 11 columns, an 8-byte integer in 20.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hv::fmt {

// One parsed edit descriptor.
struct Descriptor {
  char kind = 0;         // 'I', 'F', 'E', 'G', 'A', 'X', '/'
  int repeat = 1;        // repeat count (nX: n)
  int width = -1;        // w; -1 when absent (A without width)
  int digits = -1;       // d (F, E, G) or m (I); -1 when absent
  int exp_digits = -1;   // e of Ee; -1 when absent
  int scale = 0;         // kP in front
};

// Parses one descriptor such as "I5", "I4.4", "F12.2", "1PG15.7E2";
// optional surrounding parentheses and blanks are accepted.
std::optional<Descriptor> parse_descriptor(std::string_view text);

// Integer by an I descriptor (w = 0: shortest form).
std::string edit_int(std::int64_t v, const Descriptor& d);
// Real by an F, E or G descriptor (F with w = 0: shortest form).
std::string edit_real(double v, const Descriptor& d);
// Text by an A descriptor: Aw right-justifies a shorter text and keeps the
// leftmost w characters of a longer one; A alone writes the whole text.
std::string edit_text(std::string_view v, const Descriptor& d);

// Convenience: parse and edit; nullopt when the descriptor does not apply.
std::optional<std::string> format_int(std::int64_t v, std::string_view desc);
std::optional<std::string> format_real(double v, std::string_view desc);

// A value handed to a format list.
using Item = std::variant<std::int32_t, std::int64_t, float, double, std::string_view>;

// Writes the items through a format list such as "(1X,A,I5/2F10.3)" and
// returns the records ("/" starts the next one). When the list is used up
// with items left, a new record starts and the list is used again.
// nullopt when the format is malformed or an item does not match its
// descriptor.
std::optional<std::vector<std::string>> format_records(std::string_view format, std::initializer_list<Item> items);

// ---- free-format lines ------------------------------------------------------
using FreeItem = std::variant<std::string_view, std::int32_t, std::int64_t>;

// The text of a free-format line (with its leading blank).
std::string free_line(std::span<const FreeItem> items);
inline std::string free_line(std::initializer_list<FreeItem> items) {
  return free_line(std::span<const FreeItem>(items.begin(), items.size()));
}
// Writes a free-format line straight to standard output.
void write_free_line(std::span<const FreeItem> items);
inline void write_free_line(std::initializer_list<FreeItem> items) {
  write_free_line(std::span<const FreeItem>(items.begin(), items.size()));
}

}  // namespace hv::fmt
