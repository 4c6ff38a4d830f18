// Shared set-up of the benchmarks: a unit opened for unformatted stream
// access (the Header Array benchmarks) and the run switches reset with the
// listed positions off (the text data benchmarks).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "sys/fileio.h"
#include "sys/switches.h"

namespace hv::bench {

// Opens `name` on `unit` for unformatted stream access; aborts on failure.
inline void open_stream(std::int32_t unit, const std::string& name, fio::Status status) {
  fio::OpenSpec s;
  s.unit = unit;
  s.name = name;
  s.status = status;
  s.access = fio::Access::stream;
  s.form = fio::Form::unformatted;
  if (fio::open(s) != 0) std::abort();
}

// The run switches reset, with the positions the text data readers and
// writers consult set to 'n'.
inline void plain_switches() {
  auto& r = hvrun();
  r.reset();
  for (int p : {1, 8, 9, 10, 11, 12, 13, 15, 17, 19, 21, 23, 25}) r.pos(p) = 'n';
}

}  // namespace hv::bench
