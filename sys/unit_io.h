// Units for the output channel: the front of the file layer (sys/fileio.h)
// through which messages reach the terminal, the log and the files of the
// run. Unit 6 is the terminal (standard output) and unit 0 standard error;
// any unit can instead be bound to an open C stream (tests bind the
// terminal to a temporary file this way). Formatted records are written one
// line at a time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace hv::unit_io {

inline constexpr std::int32_t kTerminalUnit = 6;
inline constexpr std::int32_t kErrorUnit = 0;

// Binds a unit to an open stream (a previous connection of the unit is
// closed first). `owned`: detach closes the stream.
void attach(std::int32_t unit, std::FILE* stream, bool owned = false, std::string_view name = {});
// Opens a file for writing ("w" replace, "a" append) and binds it; false
// when it cannot be opened.
bool attach_file(std::int32_t unit, const std::string& path, const char* how = "w");
// Unbinds a stream bound by attach (closing an owned one); units 0 and 6
// fall back to the standard streams.
void detach(std::int32_t unit);
bool is_attached(std::int32_t unit);
// The stream behind a unit, or nullptr when the unit has none.
std::FILE* stream_of(std::int32_t unit);

// From now on the terminal's lines go to standard error (a run asked to be
// silent shows what it must show there); false: to the terminal again.
void terminal_to_error(bool on);

// Writes `text` as one formatted record. Returns 0 on success, a positive
// status when the unit is not connected or the write fails.
int write_line(std::int32_t unit, std::string_view text);
// The same; a failure ends the run with a file-layer error report.
void write_record(std::int32_t unit, std::string_view text);
// Pushes buffered output of a unit (all units and the standard streams when
// `unit` is negative) to the system.
void flush(std::int32_t unit = -1);

}  // namespace hv::unit_io
