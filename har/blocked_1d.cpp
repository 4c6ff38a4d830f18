// Writers, readers and the skipper of blocked one-dimensional records.
#include "har/blocked_1d.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "core/errors.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/format.h"
#include "sys/fileio.h"

namespace hv {

namespace {

// Cuts a one-dimensional array into records of a fill string, three 4-byte little-endian counts
// and the values, then puts the array back together or passes over it. The typed entry points hand
// small lambdas to two shared loops, write_blocked and read_blocked, which own the counts,
// positions and checks and call back just to move values. The stream reader and the skipper run
// loops of their own, since on a stream unit they must handle the length markers around a record
// themselves. What ties the records of an array together is the records-left count, which falls by
// one per record and is 1 in the last. Progress between calls is kept in the unit's position, so
// arrays are read back in the order they were written.
void put4(std::string& b, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((u >> (8 * i)) & 0xffu));
}
// Builds the value from its highest byte down, so the result does not depend on the machine's byte
// order. The cast to unsigned char stops a byte of 0x80 or more from being sign-extended into the
// upper bits; four 0xff bytes give -1. The caller must have checked that `at + 4` lies within the
// string.
std::int32_t get4(const std::string& b, std::size_t at) {
  std::uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(u);
}
// The 8-byte form of get4, used by the skipper for the wide counters that follow a first counter
// of -1.
std::int64_t get8(const std::string& b, std::size_t at) {
  std::uint64_t u = 0;
  for (int i = 7; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return static_cast<std::int64_t>(u);
}

// After a stopping check: a code left in errmes (an error mode let the
// check return) stops the run under the routine's own name.
void after_stopping(std::string_view routine, std::string& errmes) {
  if (!errmes.empty() && errmes[0] == 'E') {
    error_stop(routine, errmes, user_err_id);
  }
}

// The line naming the unit's file before a stop on what the file holds.
void name_the_file(std::int32_t unit) {
  hv_to_out('t', 0, " %%Error-Encountered error while reading file \"", har::unit_file_name(unit), "\"");
}

// Coded checks of values read from the file: a failure is damage to the
// file, a data error (user_err_id) after the line naming it.
void file_lei(std::int32_t unit, std::int32_t n1, std::int32_t n2, std::string_view code, std::string& errmes) {
  // The file is named ahead of the check because the check may end the run, and the same condition
  // is tested here so that a passing check prints nothing.
  if (n1 > n2) name_the_file(unit);
  tstlei(n1, n2, code, errmes, user_err_id);
}
void file_eqi(std::int32_t unit, std::int32_t n1, std::int32_t n2, std::string_view code, std::string& errmes) {
  if (n1 != n2) name_the_file(unit);
  tsteqi(n1, n2, code, errmes, user_err_id);
}
void file_eqc(std::int32_t unit, std::string_view ch1, std::string_view ch2, std::string_view code,
              std::string& errmes) {
  // Strings of unequal length bring no line about the file: the readers give both strings the
  // fill's length before they come here.
  if (ch1.size() == ch2.size() && !tf_equal(ch1, ch2)) name_the_file(unit);
  tsteqc(ch1, ch2, code, errmes, user_err_id);
}

// The room for the file's total: too little is reported as the capacity
// parameter's problem, as a data error after the line naming the file.
void file_incpar(std::int32_t unit, std::int64_t need, std::int32_t dimarr, std::string_view dimnam,
                 std::string& errmes) {
  // `need` is the last position the array would fill, held in 64 bits so that a huge total from a
  // damaged file cannot wrap round and pass. With 7 values from position 5 it is 11, which fails a
  // declared size of 10.
  if (need <= dimarr) return;
  name_the_file(unit);
  // The reported size is capped at the largest 32-bit value, as incpar takes a 32-bit count.
  incpar(static_cast<std::int32_t>(std::min<std::int64_t>(need, INT32_MAX)), dimarr, dimnam, errmes, user_err_id);
}

// A stop of the stream reader or the skipper on what the file holds.
void file_stop(std::string_view routine, std::int32_t unit, std::string_view message) {
  name_the_file(unit);
  error_stop(routine, message, user_err_id);
}

// Picks the kind of stop from the status: when reading, a negative `ios` is the end of the file
// and is reported without a status value, while a positive one is a read error reported with it.
// The stop after the branches is reached only if the chosen one returned.
void io_stop(std::string_view routine, std::int32_t unit, int ios, std::string& errmes, bool writing) {
  if (writing) {
    error_stop(routine, errmes, write_err_id, ios, unit);
  } else if (ios < 0) {
    error_stop(routine, errmes, end_in_read_err_id, std::nullopt, unit);
  } else {
    error_stop(routine, errmes, read_err_id, ios, unit);
  }
  error_stop(routine, errmes, user_err_id);
}

// Value codecs: a value is `width` bytes.
struct RealCodec {
  static constexpr std::size_t width = 4;
  static void put(std::string& b, float v) {
    char c[4];
    std::memcpy(c, &v, 4);
    b.append(c, 4);
  }
  static float get(const std::string& b, std::size_t at) {
    float v;
    // The bytes are copied rather than read through a float pointer because `at` depends on the
    // fill's length and need not be aligned for a float.
    std::memcpy(&v, b.data() + at, 4);
    return v;
  }
};
struct IntCodec {
  static constexpr std::size_t width = 4;
  static void put(std::string& b, std::int32_t v) { put4(b, v); }
  static std::int32_t get(const std::string& b, std::size_t at) { return get4(b, at); }
};

// Runs of 4-byte values: one block copy when the values lie side by side
// in memory and the machine stores them in file order (little-endian),
// value by value otherwise.
template <class T, class Codec>
void put_run(std::string& b, array_view<const T> arr, std::int32_t first, std::int32_t count) {
  if constexpr (std::endian::native == std::endian::little) {
    // The test on `count` keeps an empty run from asking for the address of an element, which an
    // empty view does not have.
    if (arr.stride == 1 && count > 0) {
      b.append(reinterpret_cast<const char*>(arr.at(first)), static_cast<std::size_t>(count) * 4);
      return;
    }
  }
  for (std::int32_t k = 0; k < count; ++k) Codec::put(b, arr(first + k));
}

// Stores `fit` values from byte `at` of the record at positions `first`
// on; a run the array does not cover goes value by value so the check
// stops at the first position outside it.
template <class T, class Codec>
void get_run(std::string_view routine, const std::string& r, std::size_t at, array_view<T> arr, std::int32_t first,
             std::int64_t fit) {
  if constexpr (std::endian::native == std::endian::little) {
    // The block copy is taken only when the view covers the whole run, as memcpy itself checks
    // nothing. A partly covered run falls through to the loop, which stores the leading values and
    // then stops.
    if (arr.stride == 1 && fit > 0 && arr.covers(first, fit)) {
      std::memcpy(arr.at(first), r.data() + at, static_cast<std::size_t>(fit) * 4);
      return;
    }
  }
  for (std::int64_t k = 0; k < fit; ++k) {
    const std::int64_t p = first + k;
    if (!arr.covers(p, 1)) error_stop(routine, "E-Array smaller than its declared size", prog_err_id);
    arr(p) = Codec::get(r, at + static_cast<std::size_t>(k) * 4);
  }
}

// The memory bytes of `count` values from `first` when they are the
// file's (side by side, little-endian); else null.
template <class T>
const char* run_bytes(array_view<const T> arr, std::int32_t first, std::int32_t count) {
  if constexpr (sizeof(T) == 4 && std::endian::native == std::endian::little) {
    // A count of zero gives null too, so the record of an empty array goes through `put_values`,
    // which appends nothing.
    if (arr.stride == 1 && count > 0 && arr.covers(first, count)) return reinterpret_cast<const char*>(arr.at(first));
  }
  return nullptr;
}

// The writer: `put_values(buffer, position, count)` appends `count`
// values from `position` on; `direct(position, count)` gives their bytes
// where they stand in memory as on file (else null), and the record then
// goes out from there.
template <class PutValues, class Direct>
void write_blocked(std::string_view routine, std::int32_t unit, std::int32_t dimarr, std::int32_t arrst,
                   std::int32_t total, std::int32_t n, std::string_view filpb, std::string& errmes,
                   PutValues put_values, Direct direct) {
  // The start is not checked for an empty array, so a declared size of 0 with no values is
  // accepted and still produces a record.
  if (total > 0) {
    tstlei(1, arrst, "E 1 110", errmes);
    after_stopping(routine, errmes);
    tstlei(arrst, dimarr, "E 1 120", errmes);
    after_stopping(routine, errmes);
  }
  tstlei(0, total, "E 1 130", errmes);
  after_stopping(routine, errmes);
  if (total > 0) {
    // The last position is worked out in 64 bits and capped before the 32-bit check, so a large
    // start plus a large total cannot overflow into a small number. Start 2 with 4 values ends at
    // 5 and fails a declared size of 4.
    tstlei(static_cast<std::int32_t>(std::min<std::int64_t>(static_cast<std::int64_t>(arrst) + total - 1, INT32_MAX)),
           dimarr, "E 1 140", errmes);
    after_stopping(routine, errmes);
  }
  // This must come before the division below: `n` is the divisor and also the step by which the
  // loop advances.
  tstlei(1, n, "E 1 150", errmes);
  after_stopping(routine, errmes);
  // An array of no values is one record (with one value per record the
  // division alone would give none).
  std::int32_t left = total > 0 ? (total - 1) / n + 1 : 1;
  // `left` was rounded up: 10000 values at 7996 per record give 9999 / 7996 + 1 = 2. From here
  // `remaining` decides when the loop ends, and `left` is only written out and counted down.
  std::int32_t remaining = total;
  std::int32_t count = std::min(n, total);
  std::int32_t next = arrst;
  std::string b;
  while (true) {
    // The buffer is started afresh for each record, which drops the values of the record before
    // while keeping the string for reuse.
    b.assign(filpb);
    put4(b, left);
    put4(b, total);
    put4(b, count);
    int ios = 0;
    // With the values already in file form, just the opening part is built in `b` and the two
    // pieces are written as one record, which saves copying the values into the buffer.
    if (const char* bytes = direct(next, count)) {
      ios = fio::write_record_parts(unit, {b, std::string_view(bytes, static_cast<std::size_t>(count) * 4)});
    } else {
      put_values(b, next, count);
      ios = fio::write_record(unit, b);
    }
    if (ios != 0) io_stop(routine, unit, ios, errmes, true);
    left -= 1;
    remaining -= count;
    next += count;
    // The test stands after the write so that an empty array, with `count` 0, still puts out its
    // one record.
    if (remaining <= 0) break;
    count = std::min(n, remaining);
  }
  // Cross-checks the count worked out in advance against the records written. Five values at two
  // per record go out with 3, 2 and 1 records left, which brings `left` to 0 here.
  tsteqi(left, 0, "E 4 210", errmes);
  after_stopping(routine, errmes);
}

// The reader: `store(record, byte offset, position, n)` stores the `n`
// values of the record that fit, from `position` on.
template <class Store>
void read_blocked(std::string_view routine, std::int32_t unit, std::int32_t dimarr,
                  std::optional<std::string_view> dimnam, std::int32_t arrst, std::int32_t& total,
                  std::size_t width, std::string_view filpb, std::string& tfilpb, std::string& errmes,
                  Store store) {
  // The start is checked here without regard to the total, which is not known until the first
  // record has been read; an array that proves empty still needs a valid start.
  tstlei(1, arrst, "E 1 110", errmes);
  after_stopping(routine, errmes);
  tstlei(arrst, dimarr, "E 1 120", errmes);
  after_stopping(routine, errmes);
  tsteqi(static_cast<std::int32_t>(filpb.size()), static_cast<std::int32_t>(tfilpb.size()), "E 1 130", errmes);
  const std::size_t nf = filpb.size();
  std::int32_t next = arrst;
  std::int64_t nread = 0;
  std::int32_t prev_left = 0;
  bool first = true;
  std::string rec;
  while (true) {
    int ios = fio::read_record(unit, rec);
    // A record too short for the fill and the three counts is treated as a read error before get4
    // reaches into it. With a fill of 4 characters the least length is 16 bytes.
    if (ios == 0 && rec.size() < nf + 12) ios = fio::ios_record_short;
    if (ios != 0) io_stop(routine, unit, ios, errmes, false);
    // Copies what the scratch string has room for and then pads it to the fill's length, so the
    // comparison below sees two strings of equal length.
    tfilpb.assign(rec, 0, std::min(nf, tfilpb.size()));
    tfilpb.resize(nf, ' ');
    const std::int32_t left = get4(rec, nf);
    const std::int32_t onfile = get4(rec, nf + 4);
    const std::int32_t count = get4(rec, nf + 8);
    // This check and the next together give 0 <= count <= onfile, so the total cannot be negative
    // either, and the sums below can rely on that.
    file_lei(unit, 0, count, "E 1 210", errmes);
    after_stopping(routine, errmes);
    file_lei(unit, count, onfile, "E 1 220", errmes);
    after_stopping(routine, errmes);
    file_eqc(unit, tfilpb, filpb, "E 2 225", errmes);
    after_stopping(routine, errmes);
    // The first record fixes the total, and the room for the whole array is checked at once,
    // before any value is stored.
    if (first) {
      total = onfile;
      const std::int64_t need = static_cast<std::int64_t>(total) + arrst - 1;
      // A caller that gave a capacity name gets the message naming that parameter and the size
      // needed; one that gave none gets the coded check 240.
      if (dimnam) {
        file_incpar(unit, need, dimarr, *dimnam, errmes);
      } else {
        file_lei(unit, static_cast<std::int32_t>(std::min<std::int64_t>(need, INT32_MAX)), dimarr, "E 3 240", errmes);
        after_stopping(routine, errmes);
      }
    } else {
      // A lost, repeated or reordered record shows here: after a record with 3 left the next must
      // say 2.
      file_eqi(unit, left, prev_left - 1, "E 2 230", errmes);
    }
    // For the first record this holds by construction, since `total` was just taken from it; it
    // matters for the later ones.
    file_eqi(unit, onfile, total, "E 4 250", errmes);
    // Values that fit before dimarr; the record must hold all `count`.
    const std::int64_t fit = std::max<std::int64_t>(0, std::min<std::int64_t>(count, dimarr - next + 1));
    // Counts the whole values the record has room for. The divisor becomes 1 for strings of no
    // characters, whose width is 0, to avoid a division by zero. Bytes beyond the declared values
    // are ignored.
    const std::size_t have = (rec.size() - nf - 12) / (width == 0 ? 1 : width);
    if (static_cast<std::int64_t>(have) < count) io_stop(routine, unit, fio::ios_record_short, errmes, false);
    if (fit > 0) store(rec, nf + 12, next, fit);
    nread += count;
    // The position moves by the declared count, not by the number stored, so it keeps in step with
    // the file.
    next += count;
    prev_left = left;
    first = false;
    // The count in the record, not the number of values gathered, ends the loop. That leaves the
    // unit just after this array, ready for the next one.
    if (left <= 1) break;
  }
  // Catches an array whose records end too early: one record with 1 left holding 2 of 3 values
  // passes the checks in the loop and fails here.
  file_eqi(unit, static_cast<std::int32_t>(nread), total, "E 4 260", errmes);
}

}  // namespace

void wr1r1b(std::int32_t unit, std::int32_t dimarr, array_view<const float> arr, std::int32_t arrst,
            std::int32_t total, std::int32_t mrecl, std::string_view filpb, std::string& errmes) {
  // Tests the view against the range only when that range lies within `dimarr`. A bad start or end
  // is left to write_blocked, which stops with the code for that fault.
  if (total > 0 && !arr.covers(arrst, total) && arrst >= 1 && arrst + total - 1 <= dimarr) {
    error_stop("WR1R1B", "E-Array smaller than its declared size", prog_err_id);
  }
  // The values per record are `mrecl - 4`, a count of values and not of bytes: 8000 gives 7996, 5
  // gives one, and 4 gives none and so stops at check 150.
  write_blocked("WR1R1B", unit, dimarr, arrst, total, mrecl - 4, filpb, errmes,
                [&](std::string& b, std::int32_t p, std::int32_t n) { put_run<float, RealCodec>(b, arr, p, n); },
                [&](std::int32_t p, std::int32_t n) { return run_bytes(arr, p, n); });
}

void wr1i1b(std::int32_t unit, std::int32_t dimarr, array_view<const std::int32_t> arr, std::int32_t arrst,
            std::int32_t total, std::int32_t mrecl, std::string_view filpb, std::string& errmes) {
  // As for reals, a range outside `dimarr` is passed on so that the coded checks report it.
  if (total > 0 && !arr.covers(arrst, total) && arrst >= 1 && arrst + total - 1 <= dimarr) {
    error_stop("WR1I1B", "E-Array smaller than its declared size", prog_err_id);
  }
  write_blocked("WR1I1B", unit, dimarr, arrst, total, mrecl - 4, filpb, errmes,
                [&](std::string& b, std::int32_t p, std::int32_t n) { put_run<std::int32_t, IntCodec>(b, arr, p, n); },
                [&](std::int32_t p, std::int32_t n) { return run_bytes(arr, p, n); });
}

// Writes strings held end to end: string `p` takes characters (p - 1) * clen + 1 to p * clen of
// the view. Positions and totals count strings, and character offsets are worked out in 64 bits.
void wr1c1b(std::int32_t unit, std::int32_t dimarr, array_view<const char> arr, std::int32_t clen,
            std::int32_t arrst, std::int32_t total, std::int32_t mrecl, std::string_view filpb,
            std::string& errmes) {
  const auto cl = static_cast<std::int64_t>(std::max(0, clen));
  if (total > 0 && arrst >= 1 && arrst + total - 1 <= dimarr && !arr.covers((arrst - 1) * cl + 1, total * cl)) {
    error_stop("WR1C1B", "E-Array smaller than its declared size", prog_err_id);
  }
  // Here the record limit is divided by the string length, so `n` counts strings: 30000 with
  // strings of 12 gives 29996 / 12 = 2499. A length of zero or less, or one above `mrecl - 4`,
  // gives 0 and stops at check 150.
  const std::int32_t n = clen > 0 ? (mrecl - 4) / clen : 0;
  write_blocked("WR1C1B", unit, dimarr, arrst, total, n, filpb, errmes,
                [&](std::string& b, std::int32_t first, std::int32_t count) {
                  for (std::int32_t p = first; p < first + count; ++p) {
                    for (std::int64_t k = 1; k <= cl; ++k) b.push_back(arr((p - 1) * cl + k));
                  }
                },
                [](std::int32_t, std::int32_t) -> const char* { return nullptr; });
}

// Passing `dimnam` makes too small an array a capacity message under that name. Values land from
// `arrst` on, and positions before it are not touched.
void r1r1bd(std::int32_t unit, std::int32_t dimarr, std::string_view dimnam, array_view<float> arr,
            std::int32_t arrst, std::int32_t& total, std::string_view filpb, std::string& tfilpb,
            std::string& errmes) {
  read_blocked("R1R1BD", unit, dimarr, dimnam, arrst, total, 4, filpb, tfilpb, errmes,
               [&](const std::string& r, std::size_t at, std::int32_t p, std::int64_t n) {
                 get_run<float, RealCodec>("R1R1BD", r, at, arr, p, n);
               });
}

void r1i1bd(std::int32_t unit, std::int32_t dimarr, std::string_view dimnam, array_view<std::int32_t> arr,
            std::int32_t arrst, std::int32_t& total, std::string_view filpb, std::string& tfilpb,
            std::string& errmes) {
  read_blocked("R1I1BD", unit, dimarr, dimnam, arrst, total, 4, filpb, tfilpb, errmes,
               [&](const std::string& r, std::size_t at, std::int32_t p, std::int64_t n) {
                 get_run<std::int32_t, IntCodec>("R1I1BD", r, at, arr, p, n);
               });
}

// The integer reader without a capacity name: the missing name sends the room check in
// read_blocked down its coded branch, E 3 240.
void rd1i1b(std::int32_t unit, std::int32_t dimarr, array_view<std::int32_t> arr, std::int32_t arrst,
            std::int32_t& total, std::string_view filpb, std::string& tfilpb, std::string& errmes) {
  read_blocked("RD1I1B", unit, dimarr, std::nullopt, arrst, total, 4, filpb, tfilpb, errmes,
               [&](const std::string& r, std::size_t at, std::int32_t p, std::int64_t n) {
                 get_run<std::int32_t, IntCodec>("RD1I1B", r, at, arr, p, n);
               });
}

// Reads strings whose length on file equals `clen`, which serves as the value width when the
// record's size is checked. A file with shorter strings needs xmrcbd, which takes the two lengths
// separately.
void r1c1bd(std::int32_t unit, std::int32_t dimarr, std::string_view dimnam, array_view<char> arr,
            std::int32_t clen, std::int32_t arrst, std::int32_t& total, std::string_view filpb,
            std::string& tfilpb, std::string& errmes) {
  const auto cl = static_cast<std::int64_t>(std::max(0, clen));
  read_blocked("R1C1BD", unit, dimarr, dimnam, arrst, total, static_cast<std::size_t>(cl), filpb, tfilpb, errmes,
               [&](const std::string& r, std::size_t at, std::int32_t first, std::int64_t n) {
                 for (std::int64_t j = 0; j < n; ++j) {
                   const std::int64_t p = first + j;
                   const std::size_t from = at + static_cast<std::size_t>(j * cl);
                   // The whole element is checked before its first character is stored, so no
                   // string is left half written.
                   if (!arr.covers((p - 1) * cl + 1, cl)) {
                     error_stop("R1C1BD", "E-Array smaller than its declared size", prog_err_id);
                   }
                   for (std::int64_t k = 0; k < cl; ++k) arr((p - 1) * cl + k + 1) = r[from + static_cast<std::size_t>(k)];
                 }
               });
}

// Reads the records as raw bytes, with the 4-byte length before and after each body, because a
// stream unit does not split records. Checks run from the length inward: size, counts, fill, then
// room for the strings, each relying on those before it.
void xmrcbd(std::int32_t unit, std::int32_t dimarr, std::string_view dimnam, array_view<char> arr,
            std::int32_t clen, std::int32_t arrst, std::int32_t lentor, std::int32_t& total,
            std::string_view filpb, std::string& tfilpb, std::string& errmes) {
  constexpr std::string_view routine = "XMRCBD";
  if (arrst <= 0) error_stop(routine, "Header Corrupted: Array start too small", user_err_id);
  if (filpb.size() != tfilpb.size()) error_stop(routine, "Header Corrupted: Wrong size for fill string", user_err_id);
  // A string longer than the element would run on into the next element, so this is refused before
  // anything is read. With a declared size of 0 or less no string is stored, and the lengths do
  // not matter.
  if (dimarr > 0 && clen < lentor) {
    hv_to_out('t', 0, "\\\\n  **STOP because of attempt to read  more characters from unit ", std::to_string(unit),
              "\\\\n   than there is room for in the receiving character variables.");
    hv_to_out('t', 0, "    LENTOREAD = ", std::to_string(lentor));
    hv_to_out('t', 0, "    LEN(ARR(1)) = ", std::to_string(clen));
    error_stop(routine, "E-ATTEMPT TO READ TOO MANY CHARACTERS", user_err_id);
  }
  const std::size_t nf = filpb.size();
  const auto cl = static_cast<std::int64_t>(std::max(0, clen));
  const auto lt = static_cast<std::size_t>(std::max(0, lentor));
  std::int32_t next = arrst;
  std::int64_t nread = 0;
  std::int32_t prev_left = 0;
  bool first = true;
  auto read_n = [&](void* buf, std::size_t n) {
    const int ios = fio::read_bytes(unit, buf, n);
    if (ios < 0) error_stop(routine, "E--END OF FILE DURING READ", end_in_read_err_id, std::nullopt, unit);
    if (ios > 0) error_stop(routine, "E--READ ERROR", read_err_id, ios, unit);
  };
  while (true) {
    char h4[4];
    read_n(h4, 4);
    const std::int32_t len1 = get4(std::string(h4, 4), 0);
    // The negative case is tested first because the cast would turn it into a huge size. The lower
    // bound makes sure that the fill and the three counts can be taken from the body.
    if (len1 < 0 || static_cast<std::size_t>(len1) < nf + 12) {
      file_stop(routine, unit, "Header Corrupted: record length do not match [1]");
    }
    std::string body(static_cast<std::size_t>(len1), '\0');
    read_n(body.data(), body.size());
    // The trailing length is read right after the body, which leaves the unit at the next record
    // whatever the count says.
    read_n(h4, 4);
    const std::int32_t len2 = get4(std::string(h4, 4), 0);
    tfilpb.assign(body, 0, nf);
    const std::int32_t left = get4(body, nf);
    const std::int32_t onfile = get4(body, nf + 4);
    const std::int32_t count = get4(body, nf + 8);
    if (len1 != len2) file_stop(routine, unit, "Header Corrupted: record length do not match [1]");
    if (count < 0) file_stop(routine, unit, "Header Corrupted: NHERE too small");
    if (count > onfile) file_stop(routine, unit, "Header Corrupted: NHERE too large");
    if (tfilpb != filpb) file_stop(routine, unit, "Header Corrupted: Non blanks at start");
    // `count` is known not to be negative by now, so the cast keeps its value. A body longer than
    // the strings need is accepted.
    if (body.size() < nf + 12 + static_cast<std::size_t>(count) * lt) {
      file_stop(routine, unit, "Header Corrupted: record length do not match [1]");
    }
    if (first) {
      total = onfile;
      file_incpar(unit, static_cast<std::int64_t>(total) + arrst - 1, dimarr, dimnam, errmes);
    } else {
      // Both sequence checks compare with the record before, so they start at the second one.
      if (left != prev_left - 1) file_stop(routine, unit, "Header Corrupted: Records missing");
      if (onfile != total) file_stop(routine, unit, "Header Corrupted: Different number of entries");
    }
    const std::int64_t fit = std::max<std::int64_t>(0, std::min<std::int64_t>(count, dimarr - next + 1));
    for (std::int64_t k = 0; k < fit; ++k) {
      const std::int64_t p = next + k;
      // The full `clen` characters must be in the view, although `lentor` of them are stored; an
      // element cut off by the view's end is refused.
      if (!arr.covers((p - 1) * cl + 1, cl)) error_stop(routine, "E-Array smaller than its declared size", prog_err_id);
      // The string goes to the start of the element; the rest keeps its value.
      for (std::size_t c = 0; c < lt; ++c) {
        arr((p - 1) * cl + 1 + static_cast<std::int64_t>(c)) = body[nf + 12 + static_cast<std::size_t>(k) * lt + c];
      }
    }
    // Both advance by the declared count, so the closing check compares what the file claims with
    // its total.
    nread += count;
    next += count;
    prev_left = left;
    first = false;
    if (left <= 1) break;
  }
  if (nread != total) file_stop(routine, unit, "Header Corrupted: Not enough data in Header");
}

// The records-left counts skipped over come from the file: one out of
// sequence is damage to the file (a data error), not a fault of the program.
void skarb(std::int32_t unit, std::int32_t nskip, std::string_view filpb, std::string& tfilpb, std::string& errmes) {
  constexpr std::string_view routine = "SKARB ";
  if (filpb.size() != tfilpb.size()) error_stop(routine, "File size is wrong", user_err_id);
  if (nskip < 1) error_stop(routine, errmes, user_err_id);
  const std::size_t nf = filpb.size();
  // Reports a failed read by its status, negative meaning the end of the file; the later stops are
  // reached only if an earlier one returned.
  auto fail = [&](int ios) {
    if (ios < 0) error_stop(routine, errmes, end_in_read_err_id, std::nullopt, unit);
    error_stop(routine, errmes, read_err_id, ios, unit);
    error_stop(routine, errmes, user_err_id);
  };
  if (fio::access_word(unit) != "STREAM") {
    for (std::int32_t a = 0; a < nskip; ++a) {
      std::string rec;
      int ios = fio::read_record(unit, rec);
      // Just the fill and one counter are needed here, so 4 bytes after the fill suffice, where
      // the readers ask for 12.
      if (ios == 0 && rec.size() < nf + 4) ios = fio::ios_record_short;
      if (ios != 0) fail(ios);
      tfilpb.assign(rec, 0, nf);
      if (tfilpb != filpb) {
        file_stop(routine, unit, "Header Corrupted: Non blank at start:" + tfilpb);
      }
      std::int32_t r = get4(rec, nf);
      if (r == -1) file_stop(routine, unit, "E-V3-Header not allowed on 4B file");
      if (r < -1) file_stop(routine, unit, "E-Unexpected negative NREC");
      // An array of one record has counter 1 and skips the loop. A first counter of 0 enters it
      // and is bound to stop, as the next would have to be -1 and at least 1 at once.
      while (r != 1) {
        ios = fio::read_record(unit, rec);
        if (ios == 0 && rec.size() < nf + 4) ios = fio::ios_record_short;
        if (ios != 0) fail(ios);
        tfilpb.assign(rec, 0, nf);
        if (tfilpb != filpb) file_stop(routine, unit, "Header Corrupted: Non blank at start");
        const std::int32_t r2 = get4(rec, nf);
        if (r2 != r - 1 || r2 < 1) file_stop(routine, unit, errmes);
        r = r2;
      }
    }
    return;
  }
  // Stream access: explicit positions (0-based here).
  fio::UnitInquiry q;
  fio::inquire_unit(unit, q);
  // A negative position is taken as the start of the file.
  std::int64_t pos = q.position < 0 ? 0 : q.position;
  std::int64_t last_end = pos;  // offset of the trailing marker of the last record passed
  auto read_at = [&](std::int64_t at, void* buf, std::size_t n) {
    const int ios = fio::read_bytes(unit, buf, n, at);
    if (ios != 0) fail(ios);
  };
  // Reads the leading length, the fill and the counter in one go and leaves the values unread. The
  // length is what lets the caller step over them, and `tfilpb` is set for the fill check that
  // follows each call.
  auto rec_head = [&](std::int64_t at, std::int32_t& len, std::size_t counter_width, std::int64_t& counter) {
    std::string b(4 + nf + counter_width, '\0');
    read_at(at, b.data(), b.size());
    len = get4(b, 0);
    tfilpb.assign(b, 4, nf);
    counter = counter_width == 8 ? get8(b, 4 + nf) : get4(b, 4 + nf);
  };
  for (std::int32_t a = 0; a < nskip; ++a) {
    std::int32_t len = 0;
    std::int64_t r = 0;
    rec_head(pos, len, 4, r);
    if (tfilpb != filpb) file_stop(routine, unit, "Header Corrupted: Non blank at start:" + tfilpb);
    // The body follows the 4-byte marker, so the trailing marker is at pos + 4 + len and the next
    // record 4 bytes later. A 20-byte record at 0 has its trailing marker at 24 and its successor
    // at 28.
    last_end = pos + 4 + len;
    pos = last_end + 4;
    // A first counter of -1 says that the array's records follow with 8-byte counters, beginning
    // at 1 or more and falling by one to 1.
    if (r == -1) {
      std::int64_t prev = 0;
      bool firstv3 = true;
      while (true) {
        std::int64_t k = 0;
        rec_head(pos, len, 8, k);
        if (tfilpb != filpb) file_stop(routine, unit, "Header Corrupted: Non blank at start");
        if (firstv3 && k < 1) file_stop(routine, unit, "E-Expect NRECI8 to be at least 1");
        if (!firstv3 && k != prev - 1) file_stop(routine, unit, "E-Expect KRECI8 to decrease by 1 [1]");
        last_end = pos + 4 + len;
        pos = last_end + 4;
        prev = k;
        firstv3 = false;
        if (k <= 1) break;
      }
      if (prev != 1) file_stop(routine, unit, "E-Expect KRECI8=1 at the end");
      // `pos` already stands at the next array, and the 4-byte loop below must not run with r =
      // -1.
      continue;
    }
    if (r < -1) file_stop(routine, unit, "E-Unexpected negative NREC");
    while (r != 1) {
      std::int64_t r2 = 0;
      rec_head(pos, len, 4, r2);
      if (tfilpb != filpb) file_stop(routine, unit, "Header Corrupted: Non blank at start");
      if (r2 != r - 1 || r2 < 1) file_stop(routine, unit, errmes);
      last_end = pos + 4 + len;
      pos = last_end + 4;
      r = r2;
    }
  }
  char t4[4];
  // Reads the last trailing marker, though its value is not used, so that the unit's own position
  // ends just past it. The jumps above used explicit offsets and had read no further than a
  // record's counter.
  read_at(last_end, t4, 4);
}

}  // namespace hv
