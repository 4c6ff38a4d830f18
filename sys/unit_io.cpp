// Units bound to open streams, and formatted record writes to them.
#include "sys/unit_io.h"

#include "sys/fileio.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace hv::unit_io {

State& state() {
  static State s;
  return s;
}

void attach(std::int32_t unit, std::FILE* stream, bool owned, std::string_view name) {
  detach(unit);
  state().units[unit] = Unit{stream, owned, std::string(name)};
}

bool attach_file(std::int32_t unit, const std::string& path, const char* how) {
  std::FILE* f = std::fopen(path.c_str(), how);
  if (!f) return false;
  attach(unit, f, true, path);
  return true;
}

void detach(std::int32_t unit) {
  auto& units = state().units;
  auto it = units.find(unit);
  if (it == units.end()) return;
  if (it->second.owned && it->second.stream) std::fclose(it->second.stream);
  else if (it->second.stream) std::fflush(it->second.stream);
  units.erase(it);
}

bool is_attached(std::int32_t unit) { return state().units.count(unit) != 0; }

std::FILE* stream_of(std::int32_t unit) {
  auto& units = state().units;
  auto it = units.find(unit);
  if (it != units.end()) return it->second.stream;
  auto& files = fio::state().units;
  auto f = files.find(unit);
  if (f != files.end() && f->second.fp) return f->second.fp;
  if (unit == kTerminalUnit) return stdout;
  if (unit == kErrorUnit) return stderr;
  return nullptr;
}

namespace {
// Last failure text of a record write.
std::string& last_error() {
  static std::string text;
  return text;
}
}  // namespace

int write_line(std::int32_t unit, std::string_view text) {
  const bool standard = unit == kTerminalUnit || unit == kErrorUnit;
  if (!is_attached(unit) && fio::is_open(unit)) {
    // A file of the file layer: its own record write.
    std::string msg;
    const int st = fio::write_record(unit, text, &msg);
    if (st != 0) last_error() = msg.empty() ? fio::error_text(st) : msg;
    else if (standard) fio::flush(unit);
    return st;
  }
  std::FILE* f = stream_of(unit);
  if (!f) {
    last_error() = "unit is not connected";
    return EBADF;
  }
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fputc('\n', f) == EOF) {
    const int err = errno ? errno : EIO;
    last_error() = std::strerror(err);
    return err;
  }
  // The terminal and standard error are written through at once.
  if (standard) std::fflush(f);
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
    if (!is_attached(unit) && fio::is_open(unit)) {
      fio::flush(unit);
      return;
    }
    if (std::FILE* f = stream_of(unit)) std::fflush(f);
    return;
  }
  for (auto& [n, u] : state().units)
    if (u.stream) std::fflush(u.stream);
  for (auto& [n, c] : fio::state().units)
    if (c.fp) std::fflush(c.fp);
  std::fflush(stdout);
  std::fflush(stderr);
}

}  // namespace hv::unit_io
