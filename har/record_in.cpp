// Whole-record reads with their checks.
#include "har/record_in.h"

#include "har/record_checks.h"

namespace hv::har {

void RecordIn::read(std::int32_t unit, std::string_view caller, std::int32_t line_first, std::int32_t line_last,
                    std::size_t blank_width, std::int64_t max_payload) {
  caller_ = caller;
  line_ = line_last;
  at_ = 0;
  len_ = 0;
  std::int64_t pos = 0, size = 0;
  unit_position_and_size(unit, pos, size);
  char m[4];
  int ios = read_at(unit, m, 4);
  if (ios != 0) check_read(caller, line_first, ios, 0, 0, "");
  const std::int32_t len = get_i32(m);
  if (len < 0) report_corrupt(caller, line_first, "negative record length");
  // A record that runs past the end of the file is a truncated file.
  if (pos > 0 && size >= 0 && pos - 1 + 8 + static_cast<std::int64_t>(len) > size) {
    check_read(caller, line_last, -1, len, len, "");
  }
  if (len > max_payload) report_corrupt(caller, line_first, "record longer than any record of its kind");
  buf_.resize(static_cast<std::size_t>(len) + 4);
  ios = read_at(unit, buf_.data(), buf_.size());
  if (ios != 0) check_read(caller, line_last, ios, len, len, "");
  const std::int32_t len1 = get_i32(buf_.data() + len);
  const std::string_view blanks(buf_.data(), std::min<std::size_t>(blank_width, static_cast<std::size_t>(len)));
  if (line_first == line_last) {
    check_read(caller, line_last, 0, len, len1, blanks);
  } else {
    check_read(caller, line_first, 0, len, len, blanks);
    check_read(caller, line_last, 0, len, len1, "");
  }
  len_ = len;
  if (static_cast<std::size_t>(len) < blank_width) corrupt("record shorter than its fixed fields");
  at_ = blank_width;
}

void RecordIn::corrupt(std::string_view reason) const { report_corrupt(caller_, line_, reason); }

void RecordIn::need(std::int64_t n) const {
  if (n < 0 || n > remaining()) corrupt("counts that do not fit the record");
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
