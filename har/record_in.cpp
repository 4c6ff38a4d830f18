// Whole-record reads with their checks.
#include "har/record_in.h"

#include <algorithm>

#include "har/record_checks.h"

namespace hv::har {

// Settles the length before any buffer is sized from it: read and read_values resize buf_ only
// once the marker has passed the tests of sign, file end and max_payload. On return the unit
// stands at the first payload byte.
std::int32_t RecordIn::open(std::int32_t unit, std::int32_t line_first, std::int32_t line_last,
                           std::int64_t max_payload, bool follows) {
  at_ = 0;
  len_ = 0;
  in_place_ = false;
  std::int64_t pos = 0, size = 0;
  if (follows && next_pos_ > 0 && unit == unit_) {
    pos = next_pos_;
    size = size_;
  } else {
    unit_position_and_size(unit, pos, size);
  }
  // Unknown again until read_values completes and sets it, so a plain read in between makes the
  // next read_values ask the unit for its position.
  next_pos_ = -1;
  unit_ = unit;
  size_ = size;
  rec_pos_ = pos;
  char m[4];
  int ios = read_at(unit, m, 4);
  if (ios != 0) check_read(caller_, line_first, ios, 0, 0, "");
  const std::int32_t len = get_i32(m);
  if (len < 0) report_corrupt(caller_, line_first, "negative record length");
  // A record that runs past the end of the file is a truncated file.
  if (pos > 0 && size >= 0 && pos - 1 + 8 + static_cast<std::int64_t>(len) > size) {
    // Positions count from 1 and the 8 bytes are the two markers: at position 1 a length of 16
    // needs 24 bytes, so a 23-byte file stops here as end of file. A length that also exceeds
    // max_payload is still reported as truncation.
    check_read(caller_, line_last, -1, len, len, "");
  }
  if (len > max_payload) report_corrupt(caller_, line_first, "record longer than any record of its kind");
  return len;
}

void RecordIn::close(std::int32_t line_first, std::int32_t line_last, std::int32_t len, std::int32_t len1,
                     std::size_t blank_width) {
  // buf_ can also hold the trailing marker, or just the head of a record read in place. The
  // smaller size keeps marker bytes out of the blank test: a 2-byte payload with blank_width 4 has
  // 2 characters tested.
  const std::size_t kept = std::min(buf_.size(), static_cast<std::size_t>(len));
  const std::string_view blanks(buf_.data(), std::min<std::size_t>(blank_width, kept));
  if (line_first == line_last) {
    check_read(caller_, line_last, 0, len, len1, blanks);
  } else {
    // With two lines, a nonblank start is reported at the first before a marker mismatch is looked
    // for at the last; with one line the mismatch comes first.
    check_read(caller_, line_first, 0, len, len, blanks);
    check_read(caller_, line_last, 0, len, len1, "");
  }
  len_ = len;
  if (static_cast<std::size_t>(len) < blank_width) corrupt("record shorter than its fixed fields");
  at_ = blank_width;
}

void RecordIn::read(std::int32_t unit, std::string_view caller, std::int32_t line_first, std::int32_t line_last,
                    std::size_t blank_width, std::int64_t max_payload) {
  // Only a view is kept, and later field reads name it when they stop, so the caller's text must
  // outlive the use of this record.
  caller_ = caller;
  line_ = line_last;
  const std::int32_t len = open(unit, line_first, line_last, max_payload);
  buf_.resize(static_cast<std::size_t>(len) + 4);
  const int ios = read_at(unit, buf_.data(), buf_.size());
  if (ios != 0) check_read(caller, line_last, ios, len, len, "");
  close(line_first, line_last, len, get_i32(buf_.data() + len), blank_width);
}

void RecordIn::read_values(std::int32_t unit, std::string_view caller, std::int32_t line, std::size_t blank_width,
                           std::int64_t max_payload, std::int64_t head, char* direct, std::int64_t direct_room) {
  caller_ = caller;
  line_ = line;
  const std::int32_t len = open(unit, line, line, max_payload, true);
  const std::int64_t after = rec_pos_ > 0 ? rec_pos_ + 8 + static_cast<std::int64_t>(len) : -1;
  const std::int64_t values = static_cast<std::int64_t>(len) - head;
  // A length of 40 with a head of 16 leaves 24 value bytes, read in place if direct_room is at
  // least 24. A payload shorter than its head gives a negative count and is read whole.
  if (direct == nullptr || values < 0 || values > direct_room) {
    buf_.resize(static_cast<std::size_t>(len) + 4);
    const int ios = read_at(unit, buf_.data(), buf_.size());
    if (ios != 0) check_read(caller, line, ios, len, len, "");
    close(line, line, len, get_i32(buf_.data() + len), blank_width);
    next_pos_ = after;
    return;
  }
  buf_.resize(static_cast<std::size_t>(head));
  int ios = read_at(unit, buf_.data(), buf_.size());
  if (ios == 0) ios = read_at(unit, direct, static_cast<std::size_t>(values));
  char m[4] = {};
  if (ios == 0) ios = read_at(unit, m, 4);
  if (ios != 0) check_read(caller, line, ios, len, len, "");
  close(line, line, len, get_i32(m), blank_width);
  in_place_ = true;
  next_pos_ = after;
}

void RecordIn::corrupt(std::string_view reason) const { report_corrupt(caller_, line_, reason); }

// The bound by remaining() keeps a field from running into the trailing marker, which a whole read
// leaves in buf_ behind the payload.
void RecordIn::need(std::int64_t n) const {
  // (A record read with its values in place holds only its head here.)
  if (n < 0 || n > remaining() || at_ + static_cast<std::size_t>(n) > buf_.size()) {
    corrupt("counts that do not fit the record");
  }
}

void RecordIn::expect_length(std::int64_t bytes, std::string_view what) const {
  if (static_cast<std::int64_t>(len_) != bytes) corrupt(what);
}

std::int32_t RecordIn::i32() {
  need(4);
  const std::int32_t v = get_i32(buf_.data() + at_);
  at_ += 4;
  return v;
}

std::int64_t RecordIn::i64() {
  need(8);
  const std::int64_t v = get_i64(buf_.data() + at_);
  at_ += 8;
  return v;
}

// The view points into buf_, so the next read by this object may overwrite or move what it shows.
std::string_view RecordIn::chars(std::size_t n) {
  need(static_cast<std::int64_t>(n));
  const std::string_view v(buf_.data() + at_, n);
  at_ += n;
  return v;
}

const char* RecordIn::bytes(std::int64_t n) {
  need(n);
  const char* p = buf_.data() + at_;
  at_ += static_cast<std::size_t>(n);
  return p;
}

}  // namespace hv::har
