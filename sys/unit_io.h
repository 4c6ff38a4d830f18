// Units of the file layer: a unit number bound to an open stream. Unit 6 is
// the preconnected terminal (standard output) and unit 0 standard error,
// unless a stream is attached to them. Formatted records are written one
// line at a time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

namespace hv::unit_io {

inline constexpr std::int32_t kTerminalUnit = 6;
inline constexpr std::int32_t kErrorUnit = 0;

struct Unit {
  std::FILE* stream = nullptr;
  bool owned = false;  // closed by detach
  std::string name;    // file name, when known
};

// The units bound to streams.
struct State {
  std::map<std::int32_t, Unit> units;
};
State& state();

// Binds a unit to an open stream (replacing a previous binding, which is
// detached first). `owned`: detach closes the stream.
void attach(std::int32_t unit, std::FILE* stream, bool owned = false, std::string_view name = {});
// Opens a file for writing ("w" replace, "a" append) and binds it; false
// when it cannot be opened.
bool attach_file(std::int32_t unit, const std::string& path, const char* how = "w");
// Unbinds a unit (closing an owned stream); units 0 and 6 fall back to the
// standard streams.
void detach(std::int32_t unit);
bool is_attached(std::int32_t unit);
// The stream of a unit: an attached one, else stdout for 6 and stderr for 0,
// else nullptr.
std::FILE* stream_of(std::int32_t unit);

// Writes `text` and a line end as one formatted record. Returns 0 on success,
// a positive status when the unit is not connected or the write fails.
int write_line(std::int32_t unit, std::string_view text);
// The same; a failure ends the run with a file-layer error report.
void write_record(std::int32_t unit, std::string_view text);
// Pushes buffered output of a unit (all units and the standard streams when
// `unit` is negative) to the system.
void flush(std::int32_t unit = -1);

}  // namespace hv::unit_io
