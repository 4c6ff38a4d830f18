// Writers and readers of one-dimensional record chains.
#include "har/record_chain_1d.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "core/errors.h"
#include "core/stop.h"
#include "sys/fileio.h"

namespace hv {

namespace {

// Cuts an array section into unformatted records and joins them again, through one writing and one
// reading template that the public functions call with their element type and routine name. A
// record passes through a string buffer as a 12-byte head of three integers followed by its
// values. The writer counts the records left down to 1, and the reader depends on that countdown
// to know where the chain ends. Nothing is kept between calls, so chains must be read in the order
// they were written.
void put4(std::string& b, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((u >> (8 * i)) & 0xffu));
}
// Goes from the highest byte down. The cast to unsigned char stops a byte of 0x80 or more from
// being sign-extended over the bits above it. The caller must make sure that four bytes exist at
// this offset.
std::int32_t get4(const std::string& b, std::size_t at) {
  std::uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(u);
}

// A code left in errmes by a check that returned stops under the routine.
void after_check(std::string_view routine, std::string& errmes) {
  if (!errmes.empty() && errmes[0] == 'E') error_stop(routine, errmes, user_err_id);
}

// On reading, a negative status is reported as end of file, without a status number.
[[noreturn]] void io_stop(std::string_view routine, std::int32_t unit, int ios, std::string& errmes, bool writing) {
  if (writing) {
    error_stop(routine, errmes, write_err_id, ios, unit);
  } else if (ios < 0) {
    error_stop(routine, errmes, end_in_read_err_id, std::nullopt, unit);
  } else {
    error_stop(routine, errmes, read_err_id, ios, unit);
  }
  // Keeps the [[noreturn]] promise even if error_stop came back, since returning from here would
  // be undefined behaviour.
  std::abort();
}

// Values are 4 bytes, little-endian, as the memory holds them.
template <class T>
void write_chain(std::string_view routine, std::int32_t unit, std::int32_t dimarr, array_view<const T> arr,
                 std::int32_t arrst, std::int32_t total, std::int32_t mrecl, std::string& errmes) {
  static_assert(sizeof(T) == 4);
  // An empty chain touches no element, so its start may lie outside the array.
  if (total > 0) {
    tstlei(1, arrst, "E 1 110", errmes);
    after_check(routine, errmes);
    tstlei(arrst, dimarr, "E 1 120", errmes);
    after_check(routine, errmes);
  }
  tstlei(0, total, "E 1 130", errmes);
  after_check(routine, errmes);
  if (total > 0) {
    // Worked out in 64 bits and capped before narrowing, so a large start plus total cannot wrap
    // to a small number and pass. With arrst 2 and total 4 the last element is 5, which a dimarr
    // of 4 refuses.
    const std::int64_t last = static_cast<std::int64_t>(arrst) + total - 1;
    tstlei(static_cast<std::int32_t>(std::min<std::int64_t>(last, INT32_MAX)), dimarr, "E 1 140", errmes);
    after_check(routine, errmes);
    // dimarr is only what the caller declares; the view itself must reach as far.
    if (!arr.covers(arrst, total)) error_stop(routine, "E-Array smaller than its declared size", prog_err_id);
  }
  // The three head numbers count towards mrecl, so 8000 leaves room for 7997 values.
  const std::int32_t maxwrt = mrecl - 3;
  tstlei(1, maxwrt, "E 1 150", errmes);
  after_check(routine, errmes);
  // Rounds up: 7998 values at 7997 a record give 7997 / 7997 + 1 = 2. With total 0 the division -1
  // / 7997 truncates to 0, which gives 1.
  std::int32_t krec = (total - 1) / maxwrt + 1;
  std::int32_t nhere = std::min(maxwrt, total);
  std::int32_t ntodo = total;
  std::int32_t newst = arrst;
  std::string b;
  // The exit test comes after the write, so an empty chain still gets its one record, a head
  // alone.
  while (true) {
    b.clear();
    put4(b, krec);
    put4(b, total);
    put4(b, nhere);
    if (nhere > 0) {
      const std::size_t at = b.size();
      b.resize(at + 4 * static_cast<std::size_t>(nhere));
      // Adjacent elements go in one copy; with another stride they must be collected one by one.
      if (arr.stride == 1) {
        std::memcpy(b.data() + at, arr.at(newst), 4 * static_cast<std::size_t>(nhere));
      } else {
        for (std::int32_t k = 0; k < nhere; ++k) std::memcpy(b.data() + at + 4 * static_cast<std::size_t>(k), &arr(newst + k), 4);
      }
    }
    const int ios = fio::write_record(unit, b);
    if (ios != 0) io_stop(routine, unit, ios, errmes, true);
    --krec;
    ntodo -= nhere;
    newst += nhere;
    if (ntodo < 1) break;
    nhere = std::min(maxwrt, ntodo);
  }
  tsteqi(krec, 0, "E 4 210", errmes);
  after_check(routine, errmes);
}

// Stores the values of a record before judging its counts, so the array may already be changed
// when a check stops the run.
template <class T>
void read_chain(std::string_view routine, std::int32_t unit, std::int32_t dimarr, array_view<T> arr,
                std::int32_t arrst, std::int32_t& total, std::string& errmes) {
  tstlei(1, arrst, "E 1 110", errmes);
  after_check(routine, errmes);
  tstlei(arrst, dimarr, "E 1 120", errmes);
  after_check(routine, errmes);
  std::int64_t nread = 0;
  std::int32_t newst = arrst;
  std::int32_t prev = 0;
  bool first = true;
  std::string rec;
  while (true) {
    int ios = fio::read_record(unit, rec);
    // Without a full head the get4 calls below would read past the buffer, and the size minus 12
    // would wrap.
    if (ios == 0 && rec.size() < 12) ios = fio::ios_record_short;
    if (ios != 0) io_stop(routine, unit, ios, errmes, false);
    const std::int32_t krec = get4(rec, 0);
    const std::int32_t ntot = get4(rec, 4);
    const std::int32_t nhere = get4(rec, 8);
    // Dividing the bytes present avoids multiplying a damaged count, which might overflow.
    if (nhere > 0 && (rec.size() - 12) / 4 < static_cast<std::size_t>(nhere)) {
      io_stop(routine, unit, fio::ios_record_short, errmes, false);
    }
    // Stored up to dimarr, whatever the counts say.
    const std::int64_t fit =
        std::max<std::int64_t>(0, std::min<std::int64_t>(nhere, static_cast<std::int64_t>(dimarr) - newst + 1));
    // Also limited by the real extent of the view. With dimarr 4, newst 2 and nhere 5, at most
    // three values are stored.
    const std::int64_t room = std::max<std::int64_t>(0, std::min<std::int64_t>(fit, arr.extent - (newst - 1)));
    for (std::int64_t k = 0; k < room; ++k) std::memcpy(&arr(newst + k), rec.data() + 12 + 4 * k, 4);
    tstlei(0, nhere, "E 1 210", errmes);
    after_check(routine, errmes);
    tstlei(nhere, ntot, "E 1 220", errmes);
    after_check(routine, errmes);
    if (first) {
      total = ntot;
      const std::int64_t last = static_cast<std::int64_t>(ntot) + arrst - 1;
      tstlei(static_cast<std::int32_t>(std::min<std::int64_t>(last, INT32_MAX)), dimarr, "E 3 240", errmes);
      after_check(routine, errmes);
    } else {
      tsteqi(krec, prev - 1, "E 2 230", errmes);
    }
    tsteqi(ntot, total, "E 4 250", errmes);
    prev = krec;
    nread += nhere;
    newst += nhere;
    first = false;
    // A count of 1 marks the last record; zero or less also ends the loop.
    if (krec <= 1) break;
  }
  tsteqi(static_cast<std::int32_t>(std::min<std::int64_t>(nread, INT32_MAX)), total, "E 4 260", errmes);
}

}  // namespace

void wr1r1(std::int32_t unit, std::int32_t dimarr, array_view<const float> arr, std::int32_t arrst,
           std::int32_t total, std::int32_t mrecl, std::string& errmes) {
  write_chain<float>("WR1R1", unit, dimarr, arr, arrst, total, mrecl, errmes);
}

void wr1i1(std::int32_t unit, std::int32_t dimarr, array_view<const std::int32_t> arr, std::int32_t arrst,
           std::int32_t total, std::int32_t mrecl, std::string& errmes) {
  write_chain<std::int32_t>("WR1I1", unit, dimarr, arr, arrst, total, mrecl, errmes);
}

void rd1r1(std::int32_t unit, std::int32_t dimarr, array_view<float> arr, std::int32_t arrst, std::int32_t& total,
           std::string& errmes) {
  read_chain<float>("RD1R1", unit, dimarr, arr, arrst, total, errmes);
}

void rd1i1(std::int32_t unit, std::int32_t dimarr, array_view<std::int32_t> arr, std::int32_t arrst,
           std::int32_t& total, std::string& errmes) {
  read_chain<std::int32_t>("RD1I1", unit, dimarr, arr, arrst, total, errmes);
}

}  // namespace hv
