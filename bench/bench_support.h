// Shared set-up of the benchmarks: a unit opened for unformatted stream
// access (the Header Array benchmarks), the run switches reset with the
// listed positions off, and the dimensions of a whole two-dimensional array
// (the text data benchmarks).
#pragma once

#include <array>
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

// The dimensions, start positions and counts of a whole `rows` x `cols`
// array, as the text data readers and writers take them.
struct WholeMatrix {
  WholeMatrix(std::int64_t rows, std::int64_t cols) {
    dims.fill(1);
    start.fill(1);
    dims[0] = rows;
    dims[1] = cols;
    count = dims;
  }
  std::array<std::int64_t, 15> dims, start, count;
};

}  // namespace hv::bench
