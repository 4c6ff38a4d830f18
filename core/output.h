// The output channel: every message of the run is joined from `str` pieces
// and written with an output mode and a unit: "t" terminal and/or log as the
// log mode says, "f" the file unit only, "b" as "t" and then the file unit,
// "u" as "f" for a unit other than 0, else as "t". Terminal and log lines
// begin with one blank, file lines do not. Escapes (two backslashes and a
// letter or sign): \\n new line, \\b optional break (taken more than 110
// positions after the previous taken one), \\t tab, \\f form feed, \\% a
// percent sign, three backslashes one backslash. A message beginning with
// "!" or " !" continues its lines with " !".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/str.h"

namespace hv {

// Writes one message with the mode and unit (`hv_to_out_1`). A line that a
// file of the run (the log included) does not take stops the run with the
// file's name and the system's reason.
void hv_to_out_1(char mode, std::int32_t unit_nr, const str& s1);

// Writes out what the run's open files still hold and stops the run, as a
// failed line does, when a write to any of them has failed: called before
// a run is declared to have ended without error.
void check_output_writes();
// The stop for a file (on `unit`, -1 for none) that did not take what was
// written: " %% Unable to write to file '<name>': <reason>." and
// "E-Unable to write to an output file".
void output_write_failed(std::int32_t unit, const std::string& name, const std::string& reason);

namespace output_detail {
inline const str& as_str(const str& s) { return s; }
inline str as_str(std::string_view s) { return str(s); }
inline str as_str(const char* s) { return str(s); }
inline str as_str(const std::string& s) { return str(s); }
}  // namespace output_detail

// The pieces joined in order by concat_str_str (an unset piece ends the run).
str join_pieces(std::span<const str> pieces);

// Joins the pieces in order (each must be a set `str`; texts are taken as
// set strings) and writes the result: `hv_to_out_1` .. `hv_to_out_15`.
template <class... Pieces>
void hv_to_out(char mode, std::int32_t unit_nr, const Pieces&... pieces) {
  static_assert(sizeof...(Pieces) >= 1, "hv_to_out needs at least one piece");
  if constexpr (sizeof...(Pieces) == 1) {
    hv_to_out_1(mode, unit_nr, output_detail::as_str(pieces)...);
  } else {
    const str parts[] = {output_detail::as_str(pieces)...};
    hv_to_out_1(mode, unit_nr, join_pieces(parts));
  }
}

// Writes ">>>DEBUG: " and the joined pieces with mode "t" and unit 0
// (`hv_to_debug1` .. `hv_to_debug15`).
void hv_to_debug1(const str& s1);
template <class... Pieces>
void hv_to_debug(const Pieces&... pieces) {
  static_assert(sizeof...(Pieces) >= 1, "hv_to_debug needs at least one piece");
  if constexpr (sizeof...(Pieces) == 1) {
    hv_to_debug1(output_detail::as_str(pieces)...);
  } else {
    const str parts[] = {output_detail::as_str(pieces)...};
    hv_to_debug1(join_pieces(parts));
  }
}

// The channel's writer: splits the expanded text at its line breaks and
// writes each line to the destinations of the mode (internal; exposed for
// the channel's own tests).
void rec_write(char mode, char logch, std::int32_t logun, std::int32_t unit_nr, std::string_view text);

// The escape expansion of one message (internal; exposed for tests).
std::string expand_escapes(std::string_view message);

}  // namespace hv
