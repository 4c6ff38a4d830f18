// Record framing and positioned byte transfer of Header Array files over
// the stream units of the file layer.
#include "har/format.h"

#include <algorithm>
#include <span>

#include "sys/fileio.h"

namespace hv::har {

// Adds 8 bytes to the payload, so 70 bytes of text become a 78-byte record. The length must fit a
// 4-byte signed integer.
std::string frame(std::string_view payload) {
  std::string r;
  r.reserve(payload.size() + 8);
  put_i32(r, static_cast<std::int32_t>(payload.size()));
  r.append(payload);
  put_i32(r, static_cast<std::int32_t>(payload.size()));
  return r;
}

void close_frame(std::string& rec) {
  // The 4 reserved bytes are not payload: a 14-byte buffer holds 10, and both markers say 10. The
  // length is taken before the trailing marker is appended, and `rec` must hold at least the 4
  // bytes from open_frame.
  const auto len = static_cast<std::int32_t>(rec.size() - 4);
  std::string m;
  put_i32(m, len);
  rec.replace(0, 4, m);
  rec.append(m);
}

std::int64_t unit_position(std::int32_t unit) {
  fio::UnitInquiry q;
  if (fio::inquire_unit(unit, q) != 0 || !q.opened || q.position < 0) return -1;
  // The file layer counts positions from 0 and this layer from 1, so the start of a file is 1.
  return q.position + 1;
}

std::int64_t unit_file_size(std::int32_t unit) {
  fio::UnitInquiry q;
  if (fio::inquire_unit(unit, q) != 0 || !q.opened) return -1;
  return q.size;
}

void unit_position_and_size(std::int32_t unit, std::int64_t& position, std::int64_t& size) {
  // Both are preset because the inquiry can fail, or can give a size without a position.
  position = size = -1;
  fio::UnitInquiry q;
  if (fio::inquire_unit(unit, q) != 0 || !q.opened) return;
  size = q.size;
  if (q.position >= 0) position = q.position + 1;
}

std::string unit_access(std::int32_t unit) { return fio::access_word(unit); }

std::string unit_file_name(std::int32_t unit) {
  fio::UnitInquiry q;
  if (fio::inquire_unit(unit, q) != 0 || !q.opened) return std::string();
  return q.name;
}

int read_at(std::int32_t unit, void* buf, std::size_t n, std::optional<std::int64_t> pos) {
  if (pos) return fio::read_bytes(unit, buf, n, *pos - 1);
  return fio::read_bytes(unit, buf, n);
}

int write_at(std::int32_t unit, std::string_view bytes, std::optional<std::int64_t> pos) {
  if (pos) return fio::write_bytes(unit, bytes, *pos - 1);
  return fio::write_bytes(unit, bytes);
}

int seek(std::int32_t unit, std::int64_t pos) {
  // Zero bytes are asked for, so `dummy` only supplies an address; the positioned read serves for
  // its move alone.
  char dummy = 0;
  return fio::read_bytes(unit, &dummy, 0, pos - 1);
}

WindowReader::WindowReader(std::int32_t unit) : unit_(unit), windowed_(fio::plain_reads(unit)) {}

int WindowReader::read(void* buf, std::size_t n, std::int64_t pos) {
  if (!windowed_ || n > kWindow || pos < 1) return read_at(unit_, buf, n, pos);
  // With start_ 101 and have_ 256, 8 bytes at 349 end exactly at the window's end and are served
  // from it; at 350 they need a new window.
  if (pos < start_ || pos + static_cast<std::int64_t>(n) > start_ + static_cast<std::int64_t>(have_)) {
    if (!from_ahead(pos, n)) {
      read_ahead(pos);
      if (!from_ahead(pos, n)) {
        const fio::ReadPiece piece{buf_, kWindow};
        std::size_t got = 0;
        start_ = pos;
        // The window counts as empty until the read succeeds, since a failed one may leave buf_
        // half overwritten. A short read near the end of the file is accepted if it covers n;
        // otherwise read_at supplies the status.
        have_ = 0;
        if (fio::read_pieces_at(unit_, std::span<const fio::ReadPiece>(&piece, 1), pos - 1, got) != 0 || got < n) {
          return read_at(unit_, buf, n, pos);
        }
        have_ = got;
      }
    }
  }
  std::memcpy(buf, buf_ + (pos - start_), n);
  return 0;
}

bool WindowReader::from_ahead(std::int64_t pos, std::size_t n) {
  if (ahead_count_ == 0 || pos < ahead_first_) return false;
  // With ahead_first_ 1001 and stride_ 1000, position 3005 gives j = 2, the window at 3001. The
  // check on ahead_count_ above also keeps a zero stride_ out of this division.
  const std::int64_t j = (pos - ahead_first_) / stride_;
  if (j >= ahead_count_) return false;
  const ring::RingRead& r = reads_[static_cast<std::size_t>(j)];
  const std::int64_t at = ahead_first_ + j * stride_;
  if (r.got < 0 || pos + static_cast<std::int64_t>(n) > at + r.got) return false;
  start_ = at;
  have_ = static_cast<std::size_t>(r.got);
  std::memcpy(buf_, r.data, have_);
  // A window taken from the batch counts as a fill, so the first miss after the batch still
  // measures the same stride and can start the next one.
  last_fill_ = at;
  return true;
}

void WindowReader::read_ahead(std::int64_t pos) {
  const std::int64_t s = pos - last_fill_;
  // Fills at 1, 1001 and 2001 become steady at the third, when 1000 is seen twice running. Strides
  // of 256 or less are left out, as their windows would touch or overlap.
  const bool steady = last_fill_ > 0 && s == stride_ && s > static_cast<std::int64_t>(kWindow);
  stride_ = s;
  last_fill_ = pos;
  // The old batch is dropped here because from_ahead locates its windows by stride_, which has
  // just changed.
  ahead_count_ = 0;
  if (!steady || !batching_) return;
  if (file_size_ < 0) file_size_ = unit_file_size(unit_);
  // Windows that start within the file.
  const std::int64_t count = std::min(batch_, file_size_ >= pos ? (file_size_ - pos) / s + 1 : 0);
  // In a 10000-byte file at position 2001 with stride 1000, 8 windows start within the file, cut
  // to 4 by the first batch_. A single window is left to the plain fill in read.
  if (count < 2) return;
  ahead_.resize(static_cast<std::size_t>(count) * kWindow);
  reads_.resize(static_cast<std::size_t>(count));
  for (std::int64_t j = 0; j < count; ++j) {
    ring::RingRead& r = reads_[static_cast<std::size_t>(j)];
    r.data = ahead_.data() + static_cast<std::size_t>(j) * kWindow;
    r.size = kWindow;
    r.offset = pos - 1 + j * s;
  }
  if (!fio::read_scattered_at(unit_, reads_)) {
    batching_ = false;
    return;
  }
  ahead_first_ = pos;
  ahead_count_ = count;
  batch_ = std::min(2 * batch_, kMaxAhead);
}

}  // namespace hv::har
