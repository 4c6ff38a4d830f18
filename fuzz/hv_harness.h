// What the fuzz targets of the model-program library share. A stop of the
// run (error_stop, hvstop) comes back to the target as an exception thrown
// from the end-of-process hook, after the messages; the target then closes
// every unit and starts the next input from a fresh run state. The run's
// switches are those of a batch run without log, echo or input recovery.
// Terminal lines go to /dev/null unless HV_FUZZ_SHOW is set (to read the
// messages while reproducing one input).
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/state.h"
#include "core/stop.h"
#include "har/header_index.h"
#include "sys/creation.h"
#include "sys/fileio.h"
#include "sys/open.h"
#include "sys/switches.h"
#include "sys/unit_io.h"
#include "sys/units.h"
#include "tests/writer_state_support.h"

namespace hv::fuzz {

// Thrown by the end-of-process hook: the run stopped with this status.
struct RunStopped {
  int status;
};

[[noreturn]] inline void throw_stop(int status) { throw RunStopped{status}; }

// The run's switches and counters before each input: the writers' reset,
// and switches 2, 16, 18, 20 and 22 and counters 6 and 7 as a run's
// start-up sets them (duplicate-header policy d among them).
inline void fresh_run_state() {
  writer_state::reset_run_state();
  RunControl& r = hvrun();
  for (int p : {18, 20, 22}) r.pos(p) = 'n';
  r.pos(2) = ' ';
  r.pos(16) = 'd';
  r.slot(6) = -1000;
  r.slot(7) = -1000;
}

// Once per process: the stop hook, the terminal, and a scratch file name
// (removed when the process ends).
inline std::string start_harness(const char* suffix) {
  set_end_process_hook(throw_stop);
  std::string msg(70, ' ');
  hvscmp(msg);
  if (std::getenv("HV_FUZZ_SHOW") == nullptr) {
    if (std::FILE* null = std::fopen("/dev/null", "w")) unit_io::attach(unit_io::kTerminalUnit, null, true, "terminal");
  }
  const char* tmp = std::getenv("TMPDIR");
  static std::string path;
  path = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/hvfuzz_" + std::to_string(::getpid()) + suffix;
  std::atexit([] { std::remove(path.c_str()); });
  return path;
}

inline void write_input(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

// After each input: every registry unit closed and its header index gone.
inline void close_all_units() {
  for (std::int32_t u = kFirstRegistryUnit; u < kFirstRegistryUnit + 64; ++u) {
    if (unit_has_har_index(u)) remove_har_file_index(u);
    fio::close(u, fio::Disposal::keep);
  }
  unit_io::flush(-1);
}

// One input: written to `path`, `read` run until it returns or the run
// stops, then every unit closed.
template <class Read>
void read_input(const std::string& path, const std::uint8_t* data, std::size_t size, Read&& read) {
  write_input(path, data, size);
  try {
    read();
  } catch (const RunStopped&) {
  }
  close_all_units();
}

// The input opened on a new unit as the program opens a Header Array file
// (recognition and index of every header); false when it is not one.
inline bool open_har_input(const std::string& path, std::int32_t& u) {
  u = 0;
  {
    std::string d = "FUZZ  ";
    std::string e(70, ' ');
    hvuni2("new", u, d, e);
  }
  bool ok = false;
  std::string e(70, ' ');
  opflpn(u, path, "old", "header", ok, e);
  return ok;
}

}  // namespace hv::fuzz
