// The debug loader of the HVLU lists.
#include "sim/hvlu_parse_matrix.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/stop.h"
#include "sim/lu_alloc.h"
#include "sys/fileio.h"

namespace hv::hvlu {

namespace {

constexpr char kRoutine[] = "parse_matrix";
constexpr char kFile[] = "mat.dat";

// A negative status is reported as end of file, without the number; any other status goes into the
// report.
[[noreturn]] void read_stop(int ios) {
  if (ios < 0) {
    error_stop(kRoutine, "E--END OF FILE DURING READ", end_in_read_err_id, std::nullopt, kParseMatrixUnit);
  } else {
    error_stop(kRoutine, "E--READ ERROR", read_err_id, ios, kParseMatrixUnit);
  }
  // Returning from a [[noreturn]] function is undefined, so the abort keeps that promise whatever
  // error_stop does.
  std::abort();
}

[[noreturn]] void damaged() {
  // The size check comes here with the unit still open; the row and column checks come after
  // parse_matrix has closed it.
  fio::close(kParseMatrixUnit, fio::Disposal::keep);
  error_stop(kRoutine, "E-Matrix file mat.dat is damaged", user_err_id);
  std::abort();
}

// The next record holds `count` items of 4 bytes; a shorter one is a read
// error, a longer one is read as far as needed.
template <class T>
std::vector<T> read_items(std::int64_t count) {
  static_assert(sizeof(T) == 4);
  std::string rec;
  const int ios = fio::read_record(kParseMatrixUnit, rec);
  if (ios != 0) read_stop(ios);
  // The product is taken in 64 bits, so a large count cannot wrap and pass; the sizes record needs
  // 12 bytes.
  if (static_cast<std::int64_t>(rec.size()) < 4 * count) read_stop(fio::ios_record_short);
  std::vector<T> v(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < v.size(); ++i) {
    std::uint32_t u = 0;
    // Built from the highest byte down, so the file is little-endian on any host: bytes 2, 1, 0, 0
    // give 258. The unsigned char cast stops bytes from 0x80 up from sign-extending.
    for (int b = 3; b >= 0; --b) u = (u << 8) | static_cast<unsigned char>(rec[4 * i + static_cast<std::size_t>(b)]);
    std::memcpy(&v[i], &u, 4);
  }
  return v;
}

}  // namespace

void parse_matrix(HvluLists& l, std::int32_t& m, std::int32_t& n, std::int32_t& ne) {
  fio::OpenSpec spec;
  spec.unit = kParseMatrixUnit;
  spec.name = kFile;
  spec.status = fio::Status::old;
  spec.form = fio::Form::unformatted;
  spec.action = fio::Action::read;
  const int ios = fio::open(spec);
  if (ios != 0) {
    error_stop(kRoutine, "E-Unable to open mat.dat", user_err_id, ios, kParseMatrixUnit);
    std::abort();
  }
  const std::vector<std::int32_t> sizes = read_items<std::int32_t>(3);
  m = sizes[0];
  n = sizes[1];
  ne = sizes[2];
  // Checked before the next reads, because these sizes become their item counts and a negative one
  // would turn into a huge vector length.
  if (m < 0 || n < 0 || ne < 0 || (n == 0 && ne != 0)) damaged();
  const std::vector<std::int32_t> row_numbers = read_items<std::int32_t>(ne);
  const std::vector<std::int32_t> col_starts = read_items<std::int32_t>(n);
  const std::vector<float> values = read_items<float>(ne);
  fio::close(kParseMatrixUnit, fio::Disposal::keep);

  // The lists are built only from numbers that make a matrix.
  for (const std::int32_t r : row_numbers)
    if (r < 1 || r > m) damaged();
  // Equal neighbouring starts pass and mean an empty column. With ne = 4 a start of 5 is still
  // allowed: that column and those after it are empty.
  for (std::int32_t j = 1; j <= n; ++j) {
    const std::int32_t s = col_starts[static_cast<std::size_t>(j - 1)];
    const std::int32_t prev = j == 1 ? 1 : col_starts[static_cast<std::size_t>(j - 2)];
    if (s < prev || s > ne + 1 || (j == 1 && s != 1)) damaged();
  }

  lu::allocate_or_stop(l.row_col_map, m, kRoutine);
  lu::allocate_or_stop(l.col_row_map, n, kRoutine);
  lu::allocate_or_stop(l.vals, n, kRoutine);
  l.m = m;
  l.n = n;
  convert_hsl(l, m, n, ne, row_numbers.data(), col_starts.data(), values.data());
}

}  // namespace hv::hvlu
