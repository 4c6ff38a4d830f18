// Writers and readers of one-dimensional record chains.
//
// A record is written in one transfer from its 12-byte head and the run of
// array elements it carries, and read back piece by piece: the head, then
// the values straight into the caller's array, then the rest of the record
// is passed over. Numbers on file are little-endian, as in memory here.
#include "har/record_chains.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <optional>
#include <string_view>

#include "core/errors.h"
#include "core/stop.h"
#include "sys/fileio.h"

namespace hv {

static_assert(std::endian::native == std::endian::little, "record chains are written from little-endian memory");

namespace {

std::int32_t clamp32(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// A check left its code in errmes instead of stopping: stop under the
// routine's own name.
void after_check(std::string_view routine, std::string& errmes) {
  if (!errmes.empty() && errmes[0] == 'E') error_stop(routine, errmes, user_err_id);
}

void write_stop(std::string_view routine, std::int32_t unit, int ios, std::string& errmes) {
  error_stop(routine, errmes, write_err_id, ios, unit);
}

void read_stop(std::string_view routine, std::int32_t unit, int ios, std::string& errmes) {
  if (ios < 0) {
    error_stop(routine, errmes, end_in_read_err_id, std::nullopt, unit);
  } else {
    error_stop(routine, errmes, read_err_id, ios, unit);
  }
}

// The caller's declared size must lie within the array handed over.
void check_declared(std::string_view routine, std::int32_t dimarr, std::size_t elements) {
  if (dimarr > 0 && static_cast<std::size_t>(dimarr) > elements) {
    error_stop(routine, "E-Array smaller than its declared size", prog_err_id);
  }
}

// One chain from `bytes` (the array as bytes), `width` bytes per value;
// `maxwrt` values per record.
void write_chain(std::string_view routine, std::int32_t unit, std::int32_t dimarr, const char* bytes,
                 std::size_t width, std::int32_t arrst, std::int32_t total, std::int32_t maxwrt, std::string& errmes) {
  if (total > 0) {
    tstlei(1, arrst, "E 1 110", errmes);
    after_check(routine, errmes);
    tstlei(arrst, dimarr, "E 1 120", errmes);
    after_check(routine, errmes);
  }
  tstlei(0, total, "E 1 130", errmes);
  after_check(routine, errmes);
  if (total > 0) {
    tstlei(clamp32(static_cast<std::int64_t>(arrst) + total - 1), dimarr, "E 1 140", errmes);
    after_check(routine, errmes);
  }
  tstlei(1, maxwrt, "E 1 150", errmes);
  after_check(routine, errmes);
  std::int32_t krec = (total - 1) / maxwrt + 1;
  std::int32_t nhere = std::min(maxwrt, total);
  std::int32_t ntodo = total;
  std::int32_t newst = arrst;
  for (;;) {
    char head[12];
    const std::int32_t h[3] = {krec, total, nhere};
    std::memcpy(head, h, sizeof head);
    std::string_view values;
    if (total > 0) {
      values = std::string_view(bytes + static_cast<std::size_t>(newst - 1) * width,
                                static_cast<std::size_t>(nhere) * width);
    }
    const int ios = fio::write_record_parts(unit, {std::string_view(head, sizeof head), values});
    if (ios != 0) write_stop(routine, unit, ios, errmes);
    krec -= 1;
    ntodo -= nhere;
    newst += nhere;
    if (ntodo < 1) break;
    nhere = std::min(maxwrt, ntodo);
  }
  tsteqi(krec, 0, "E 4 210", errmes);
  after_check(routine, errmes);
}

// One chain into `bytes` (the array as bytes), `width` bytes per value.
void read_chain(std::string_view routine, std::int32_t unit, std::int32_t dimarr, char* bytes, std::size_t width,
                std::int32_t arrst, std::int32_t& total, std::string& errmes) {
  tstlei(1, arrst, "E 1 110", errmes);
  after_check(routine, errmes);
  tstlei(arrst, dimarr, "E 1 120", errmes);
  after_check(routine, errmes);
  std::int64_t nread = 0;
  std::int64_t newst = arrst;
  std::int32_t prev = 0;
  bool first = true;
  for (;;) {
    std::int64_t length = 0;
    int ios = fio::record_open(unit, length);
    if (ios != 0) read_stop(routine, unit, ios, errmes);
    std::int32_t h[3] = {0, 0, 0};
    ios = fio::record_take(unit, h, sizeof h);
    const std::int32_t krec = h[0], ntot = h[1], nhere = h[2];
    // Values that fit up to element dimarr go to the array; the record must
    // hold all of its nhere values.
    if (ios == 0 && nhere > 0 && length < 12 + static_cast<std::int64_t>(nhere) * static_cast<std::int64_t>(width)) {
      ios = fio::ios_record_short;
    }
    if (ios == 0) {
      const std::int64_t fit = std::max<std::int64_t>(0, std::min<std::int64_t>(nhere, dimarr - newst + 1));
      if (fit > 0) {
        ios = fio::record_take(unit, bytes + static_cast<std::size_t>(newst - 1) * width,
                               static_cast<std::size_t>(fit) * width);
      }
    }
    if (ios == 0) ios = fio::record_close(unit);
    if (ios != 0) read_stop(routine, unit, ios, errmes);
    tstlei(0, nhere, "E 1 210", errmes);
    after_check(routine, errmes);
    tstlei(nhere, ntot, "E 1 220", errmes);
    after_check(routine, errmes);
    if (first) {
      total = ntot;
      tstlei(clamp32(static_cast<std::int64_t>(ntot) + arrst - 1), dimarr, "E 3 240", errmes);
      after_check(routine, errmes);
    } else {
      tsteqi(krec, prev - 1, "E 2 230", errmes);
    }
    tsteqi(ntot, total, "E 4 250", errmes);
    prev = krec;
    nread += nhere;
    newst += nhere;
    first = false;
    if (krec <= 1) break;
  }
  tsteqi(clamp32(nread), total, "E 4 260", errmes);
}

}  // namespace

void wr1i1(std::int32_t unit, std::int32_t dimarr, std::span<const std::int32_t> arr, std::int32_t arrst,
           std::int32_t total, std::int32_t mrecl, std::string& errmes) {
  check_declared("WR1I1", dimarr, arr.size());
  write_chain("WR1I1", unit, dimarr, reinterpret_cast<const char*>(arr.data()), 4, arrst, total, mrecl - 3, errmes);
}

void wr1r1(std::int32_t unit, std::int32_t dimarr, std::span<const float> arr, std::int32_t arrst,
           std::int32_t total, std::int32_t mrecl, std::string& errmes) {
  check_declared("WR1R1", dimarr, arr.size());
  write_chain("WR1R1", unit, dimarr, reinterpret_cast<const char*>(arr.data()), 4, arrst, total, mrecl - 3, errmes);
}

void wr1c1(std::int32_t unit, std::int32_t dimarr, std::span<const char> arr, std::int32_t clen, std::int32_t arrst,
           std::int32_t total, std::int32_t mrecl, std::string& errmes) {
  if (clen < 1) error_stop("WR1C1", "E-String length below 1", prog_err_id);
  check_declared("WR1C1", dimarr, arr.size() / static_cast<std::size_t>(clen));
  write_chain("WR1C1", unit, dimarr, arr.data(), static_cast<std::size_t>(clen), arrst, total, (mrecl - 3) / clen,
              errmes);
}

void rd1i1(std::int32_t unit, std::int32_t dimarr, std::span<std::int32_t> arr, std::int32_t arrst,
           std::int32_t& total, std::string& errmes) {
  check_declared("RD1I1", dimarr, arr.size());
  read_chain("RD1I1", unit, dimarr, reinterpret_cast<char*>(arr.data()), 4, arrst, total, errmes);
}

void rd1r1(std::int32_t unit, std::int32_t dimarr, std::span<float> arr, std::int32_t arrst, std::int32_t& total,
           std::string& errmes) {
  check_declared("RD1R1", dimarr, arr.size());
  read_chain("RD1R1", unit, dimarr, reinterpret_cast<char*>(arr.data()), 4, arrst, total, errmes);
}

void rd1c1(std::int32_t unit, std::int32_t dimarr, std::span<char> arr, std::int32_t clen, std::int32_t arrst,
           std::int32_t& total, std::string& errmes) {
  if (clen < 1) error_stop("RD1C1", "E-String length below 1", prog_err_id);
  check_declared("RD1C1", dimarr, arr.size() / static_cast<std::size_t>(clen));
  read_chain("RD1C1", unit, dimarr, arr.data(), static_cast<std::size_t>(clen), arrst, total, errmes);
}

}  // namespace hv
