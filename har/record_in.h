// Reading one Header Array record whole, with the record checks: the
// leading marker, the payload and the trailing marker in one transfer, a
// length checked against the rest of the file and the reader's buffer
// before anything is read into it, and the fields taken from the payload
// with bounds (a field beyond the payload is damaged data).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "har/format.h"

namespace hv::har {

class RecordIn {
 public:
  // Reads the record at the unit's current position. Checks name `caller`;
  // a record read by one statement has line_first == line_last. The blank
  // field of `blank_width` characters opens the payload. A payload longer
  // than `max_payload` is damaged data.
  void read(std::int32_t unit, std::string_view caller, std::int32_t line_first, std::int32_t line_last,
            std::size_t blank_width, std::int64_t max_payload);

  // As read, for a record whose payload is `head` bytes (the blank field
  // included) and then values: when the values fit in `direct_room` bytes
  // they are read straight to `direct` (no copy through the record buffer)
  // and in_place() tells so; otherwise the record is read as by read.
  void read_values(std::int32_t unit, std::string_view caller, std::int32_t line, std::size_t blank_width,
                   std::int64_t max_payload, std::int64_t head, char* direct, std::int64_t direct_room);
  bool in_place() const { return in_place_; }

  // After read_values: the position after the record (-1 when unknown)
  // and the size of the file.
  std::int64_t next_position() const { return next_pos_; }
  std::int64_t file_size() const { return size_; }
  // The records up to `pos` were read by other means and the unit stands
  // at `pos`: the next read_values starts there.
  void resume_at(std::int64_t pos) { next_pos_ = pos; }

  std::int32_t length() const { return len_; }
  // Bytes of the payload not yet taken.
  std::int64_t remaining() const { return static_cast<std::int64_t>(len_) - static_cast<std::int64_t>(at_); }
  // Stops as damaged data unless the payload holds exactly `bytes` bytes.
  void expect_length(std::int64_t bytes, std::string_view what) const;
  // Stops as damaged data with the record's caller and line.
  [[noreturn]] void corrupt(std::string_view reason) const;

  std::int32_t i32();
  std::int64_t i64();
  std::string_view chars(std::size_t n);
  // A pointer to the next n bytes (taken).
  const char* bytes(std::int64_t n);

 private:
  void need(std::int64_t n) const;
  // The leading marker, checked; the payload length. With `follows`, the
  // record is the one after the last read_values of this reader, and the
  // unit's position and size are taken from there instead of asked again.
  std::int32_t open(std::int32_t unit, std::int32_t line_first, std::int32_t line_last, std::int64_t max_payload,
                    bool follows = false);
  // The checks of the markers and the blank field, once the record is in.
  void close(std::int32_t line_first, std::int32_t line_last, std::int32_t len, std::int32_t len1,
             std::size_t blank_width);
  std::vector<char> buf_;
  bool in_place_ = false;
  // After read_values: the unit, the position after the record and the
  // file's size (next_pos_ < 0: unknown).
  std::int32_t unit_ = 0;
  std::int64_t next_pos_ = -1;
  std::int64_t size_ = -1;
  std::int64_t rec_pos_ = -1;  // position of the record being read
  std::int32_t len_ = 0;
  std::size_t at_ = 0;
  std::string_view caller_;
  std::int32_t line_ = 0;
};

}  // namespace hv::har
