// Writers and readers of version-1 1C records.
#include "har/v1_1c.h"

#include <cstdlib>
#include <string>

#include "core/plain_stop.h"
#include "core/stop.h"
#include "har/format.h"
#include "har/record_checks.h"
#include "har/record_in.h"
#include "har/sparsity.h"

namespace hv {

namespace {

// Moves lists of equal-length strings between memory and 1C records. The writers supply strings
// through a callback to write_1c_records, which fills and numbers the records; the readers pull
// strings from read_1c_strings, which fetches a record when the last one is used up. The indexer
// decides the order of the strings on both sides, and its walk must agree with the counts in the
// records, or the run ends in a count stop or a damage report. An empty section still takes one
// record.
constexpr std::int64_t kCharRecordRoom = 29996;  // record limit 30000 less the count field

// The writers' count check ends the process at once ("STOP BAD 1C"),
// around the end-of-run processing.
[[noreturn]] void count_stop() { plain_stop("BAD 1C"); }

// The record is 16 bytes long: 4 blanks, 1 record left, 0 strings in total, 0 here. read_empty
// takes it back in.
void write_empty(std::int32_t unitnr, std::string_view routine) {
  std::string rec = har::open_frame(16);
  rec.append(4, ' ');
  har::put_i32(rec, 1);
  har::put_i32(rec, 0);
  har::put_i32(rec, 0);
  har::close_frame(rec);
  check_write(routine, 1, har::write_at(unitnr, rec));
}

// Cuts n strings of len characters, supplied one by one by `next`, into
// records; ends with the count checks ("BAD 1C").
template <class Next>
void write_1c_records(std::int32_t unitnr, std::int64_t n, std::int64_t len, std::string_view routine, Next next) {
  if (n == 0) {
    write_empty(unitnr, routine);
    return;
  }
  // Strings per record, at least one even when a single string exceeds the room; the inner max
  // avoids dividing by a zero length. With n = 5000 and len = 12, s = 29996 / 12 = 2499 and left =
  // 4999 / 2499 + 1 = 3, for records of 2499, 2499 and 2 strings.
  const std::int64_t s = std::max<std::int64_t>(1, std::min(n, kCharRecordRoom / std::max<std::int64_t>(1, len)));
  std::int64_t left = std::max<std::int64_t>(1, (n - 1) / s + 1);
  std::int64_t written = 0, here = 0;
  std::string rec;
  auto start = [&] {
    rec = har::open_frame(static_cast<std::size_t>(16 + s * len));
    rec.append(4, ' ');
    har::put_i32(rec, static_cast<std::int32_t>(left));
    har::put_i32(rec, static_cast<std::int32_t>(n));
    // Holds the place of this record's string count, which is known at flush.
    har::put_i32(rec, 0);
    here = 0;
  };
  auto flush = [&] {
    // Offset 16 is the count field: 4 bytes of leading frame marker, 4 blanks and two 4-byte
    // numbers come before it.
    har::store_i32(rec.data() + 16, static_cast<std::int32_t>(here));
    har::close_frame(rec);
    check_write(routine, 1, har::write_at(unitnr, rec));
    written += here;
    left -= 1;
    // Opens the next record with the lowered `left`. After the last flush this record is simply
    // dropped.
    start();
  };
  start();
  bool any = false;
  next([&](std::string_view str_chars) {
    any = true;
    har::put_chars(rec, str_chars, static_cast<std::size_t>(len));
    if (++here == s) flush();
  });
  // Writes the last, partly filled record; a full one has already gone out.
  if (here > 0) flush();
  // Checks the walk against n after the records are written: a walk giving fewer or more strings
  // than n leaves `left` or `written` off.
  if (!any || left != 0 || written != n) count_stop();
}

}  // namespace

void write_header_1c(std::int32_t unitnr, header_info* hinfo) {
  if (hinfo == nullptr || hinfo->in_data.index == nullptr) count_stop();
  const data_container& c = hinfo->in_data;
  indexer* index = c.index;
  const std::int64_t len = index->ndim >= 1 ? index->sub(1).dim_size : 0;
  std::int64_t n = 1;
  // An array of 12 x 5 x 2 characters gives len = 12 and n = 10; with one dimension the product
  // stays 1, a single string.
  for (std::int32_t k = 2; k <= index->ndim; ++k) n *= index->sub(k).dim_size;
  write_1c_records(unitnr, n, len, "write_header_1C", [&](auto&& emit) {
    std::string s;
    for_each_string(*index, [&](std::int64_t first) {
      if (!c.c_dat.covers(first, len)) walk_outside_array("write_header_1C");
      s.clear();
      for (std::int64_t k = 0; k < len; ++k) s.push_back(c.c_dat(first + k));
      emit(s);
    });
    indexer_restart(index);
  });
}

void write_header_1c_s(std::int32_t unitnr, header_info* hinfo, std::int32_t len_out) {
  if (hinfo == nullptr || hinfo->in_data.index == nullptr) count_stop();
  const data_container& c = hinfo->in_data;
  indexer* index = c.index;
  // Here an element is a whole string, so the section size is the string count and the first
  // dimension has no special part.
  const std::int64_t n = indexer_section_size(*index);
  write_1c_records(unitnr, n, len_out, "write_header_1C_S", [&](auto&& emit) {
    for_each_run(*index, [&](std::int64_t first, std::int64_t cnt) {
      if (!c.str_dat.covers(first, cnt)) walk_outside_array("write_header_1C_S");
      for (std::int64_t k = 0; k < cnt; ++k) emit(c.str_dat(first + k).view());
    });
    indexer_restart(index);
  });
}

namespace {

// The strings of 1C records, one at a time.
struct OneCIn {
  har::RecordIn r;
  std::int32_t irec = 0;
  // Both start at 0, so the first request for a string finds the record used up and reads one.
  std::int64_t nhere = 0, used = 0;
  // Points at the current record's characters and is set anew by each read.
  const char* chars = nullptr;

  void read(std::int32_t unitnr, std::string_view routine, std::int64_t len, std::int64_t& max_rec_len) {
    // The size bound grows with len because an overlong string has a record to itself: for len =
    // 40000 it is 110012, against 40016 bytes needed.
    r.read(unitnr, routine, 1, 1, 4, 16 + kCharRecordRoom + std::max<std::int64_t>(len, 1) * 2);
    irec = r.i32();
    r.i32();  // total strings of the header
    nhere = r.i32();
    if (nhere < 0) r.corrupt("negative string count");
    // Must come before the characters are taken, so that nhere * len is known to match the record:
    // 2499 strings of 12 need 30004 bytes.
    r.expect_length(16 + nhere * len, "string count does not fit the record");
    chars = r.bytes(nhere * len);
    used = 0;
    if (r.length() > max_rec_len) max_rec_len = r.length();
  }
};

// Walks `count` strings; take(k) receives each string's characters.
template <class Each>
void read_1c_strings(std::int32_t unitnr, std::string_view routine, std::int64_t len, std::int64_t& max_rec_len,
                     Each each) {
  OneCIn in;
  each([&]() -> std::string_view {
    if (in.used == in.nhere) {
      in.read(unitnr, routine, len, max_rec_len);
      // Without this stop the view below would be taken from a record that has no strings.
      if (in.nhere == 0) in.r.corrupt("empty 1C record before the last");
    }
    const std::string_view s(in.chars + in.used * len, static_cast<std::size_t>(len));
    ++in.used;
    return s;
  });
  // Both checks follow the walk: the last record must be used up and must be numbered 1. Callers
  // handle an empty section beforehand, since irec would still be 0 here.
  if (in.used < in.nhere) report_damaged("read_1C_v1", "Not fully processed");
  if (in.irec != 1) report_damaged("read_1C_v1", "IREC > 1, not all data read");
}

void read_empty(std::int32_t unitnr, std::string_view routine, std::int64_t& max_rec_len) {
  OneCIn in;
  // With length 0 the record must be exactly 16 bytes; the next check refuses a nonzero count in a
  // record of that size.
  in.read(unitnr, routine, 0, max_rec_len);
  if (in.nhere != 0) in.r.corrupt("strings beyond the section");
}

}  // namespace

void read_header_1c(std::int32_t unitnr, array_view<char> cvec, indexer* index, std::int64_t& max_rec_len) {
  // Nothing is read in this case, so the unit keeps its position.
  if (index == nullptr) return;
  if (indexer_section_size(*index) == 0) {
    read_empty(unitnr, "read_header_1C", max_rec_len);
    indexer_restart(index);
    return;
  }
  const std::int64_t len = index->ndim >= 1 ? index->sub(1).dim_size : 0;
  read_1c_strings(unitnr, "read_header_1C", len, max_rec_len, [&](auto&& next) {
    for_each_string(*index, [&](std::int64_t first) {
      // Checked before next(), so no string is taken for a place outside the array.
      if (!cvec.covers(first, len)) walk_outside_array("read_header_1C");
      const std::string_view s = next();
      for (std::int64_t k = 0; k < len; ++k) cvec(first + k) = s[static_cast<std::size_t>(k)];
    });
    indexer_restart(index);
  });
}

void read_header_1c_s(std::int32_t unitnr, array_view<str> svec, indexer* index, std::int32_t ch_len,
                      std::int64_t& max_rec_len) {
  if (index == nullptr) return;
  if (indexer_section_size(*index) == 0) {
    read_empty(unitnr, "read_header_1C_S", max_rec_len);
    indexer_restart(index);
    return;
  }
  const std::int64_t len = ch_len < 0 ? 0 : ch_len;
  read_1c_strings(unitnr, "read_header_1C_S", len, max_rec_len, [&](auto&& next) {
    for_each_run(*index, [&](std::int64_t first, std::int64_t cnt) {
      if (!svec.covers(first, cnt)) walk_outside_array("read_header_1C_S");
      for (std::int64_t k = 0; k < cnt; ++k) {
        const std::string_view s = next();
        // Finds the last nonblank character: "AB  " gives end = 1 and stores "AB", while an
        // all-blank string is stored empty.
        const std::size_t end = s.find_last_not_of(' ');
        svec(first + k) = str(end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1));
      }
    });
    indexer_restart(index);
  });
}

}  // namespace hv
