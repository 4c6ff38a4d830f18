// Units for the output channel, as a front of the file layer.
#include "sys/unit_io.h"

#include <cerrno>
#include <cstdlib>

#include "sys/fileio.h"

namespace hv::unit_io {

namespace {

// The state of the channel's units: the last failure text of a record
// write, and whether the terminal's lines go to standard error.
struct UnitIoState {
  std::string last_error;
  bool terminal_to_error = false;
};

UnitIoState& unit_io_state() {
  static UnitIoState state;
  return state;
}

std::string& last_error() { return unit_io_state().last_error; }

}  // namespace

void attach(std::int32_t unit, std::FILE* stream, bool owned, std::string_view name) {
  fio::attach_stream(unit, stream, owned, name);
}

bool attach_file(std::int32_t unit, const std::string& path, const char* how) {
  std::FILE* f = std::fopen(path.c_str(), how);
  if (!f) return false;
  attach(unit, f, true, path);
  return true;
}

void detach(std::int32_t unit) { fio::detach_stream(unit); }

bool is_attached(std::int32_t unit) {
  const auto& units = fio::state().units;
  const auto it = units.find(unit);
  return it != units.end() && it->second.attached;
}

std::FILE* stream_of(std::int32_t unit) {
  const auto& units = fio::state().units;
  const auto it = units.find(unit);
  return it == units.end() ? nullptr : it->second.fp;
}

void terminal_to_error(bool on) { unit_io_state().terminal_to_error = on; }

int write_line(std::int32_t unit, std::string_view text) {
  if (unit == kTerminalUnit && unit_io_state().terminal_to_error) unit = kErrorUnit;
  if (!fio::is_open(unit)) {
    last_error() = "unit is not connected";
    return EBADF;
  }
  std::string msg;
  const int st = fio::write_record(unit, text, &msg);
  if (st != 0) {
    last_error() = msg.empty() ? fio::error_text(st) : msg;
    return st;
  }
  // The terminal and standard error are written through at once.
  if (unit == kTerminalUnit || unit == kErrorUnit) fio::flush(unit);
  return 0;
}

void write_record(std::int32_t unit, std::string_view text) {
  const int st = write_line(unit, text);
  if (st == 0) return;
  std::fflush(stdout);
  std::fprintf(stderr, "At write to unit %d: %s\n", static_cast<int>(unit), last_error().c_str());
  std::fprintf(stderr, "Error termination. Input/output error on unit %d\n", static_cast<int>(unit));
  std::exit(2);
}

void flush(std::int32_t unit) {
  if (unit >= 0) {
    if (fio::is_open(unit)) fio::flush(unit);
    return;
  }
  for (auto& [n, c] : fio::state().units) {
    if (c.fp) std::fflush(c.fp);
  }
  std::fflush(stdout);
  std::fflush(stderr);
}

}  // namespace hv::unit_io
