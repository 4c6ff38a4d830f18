// The byte layout of Header Array files: the fixed texts and limits of the
// format, little-endian field encoding, record framing (length, payload,
// length) and positioned byte transfer on a stream unit with 1-based file
// positions.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/ring_reads.h"

namespace hv::har {

// Text of the version-3 main record (padded to 70 characters on file).
inline constexpr std::string_view kV3MainText = "This record only distinguishes V1 and V3 headers";
inline constexpr std::int32_t kNameRecordLength = 4;
inline constexpr std::int32_t kV3MainRecordLength = 84;
inline constexpr std::int32_t kTagRecordLength = 8;
inline constexpr std::int32_t kLongNameLength = 70;
inline constexpr std::int32_t kCoefficientNameLength = 12;
inline constexpr std::int32_t kRoleLength = 10;
inline constexpr std::int32_t kVersion1Dims = 7;
// Largest count a version-1 header can hold in its 4-byte fields.
inline constexpr std::int64_t kMaxInt4 = 2147483647;

// ---- field encoding (little-endian, two's complement, IEEE 754) ------------
inline void put_i32(std::string& b, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  char c[4] = {static_cast<char>(u & 0xff), static_cast<char>((u >> 8) & 0xff), static_cast<char>((u >> 16) & 0xff),
               static_cast<char>((u >> 24) & 0xff)};
  b.append(c, 4);
}
inline void put_i64(std::string& b, std::int64_t v) {
  const auto u = static_cast<std::uint64_t>(v);
  char c[8];
  for (int i = 0; i < 8; ++i) c[i] = static_cast<char>((u >> (8 * i)) & 0xff);
  b.append(c, 8);
}
inline void put_f32(std::string& b, float v) {
  std::uint32_t u;
  std::memcpy(&u, &v, 4);
  put_i32(b, static_cast<std::int32_t>(u));
}
inline void put_f64(std::string& b, double v) {
  std::uint64_t u;
  std::memcpy(&u, &v, 8);
  put_i64(b, static_cast<std::int64_t>(u));
}
// The text blank-padded or cut to `width` characters.
inline void put_chars(std::string& b, std::string_view text, std::size_t width) {
  if (text.size() >= width) {
    b.append(text.substr(0, width));
  } else {
    b.append(text);
    b.append(width - text.size(), ' ');
  }
}

inline std::int32_t get_i32(const char* p) {
  std::uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(p[i]);
  return static_cast<std::int32_t>(u);
}
inline std::int64_t get_i64(const char* p) {
  std::uint64_t u = 0;
  for (int i = 7; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(p[i]);
  return static_cast<std::int64_t>(u);
}
inline float get_f32(const char* p) {
  const auto u = static_cast<std::uint32_t>(get_i32(p));
  float v;
  std::memcpy(&v, &u, 4);
  return v;
}
inline double get_f64(const char* p) {
  const auto u = static_cast<std::uint64_t>(get_i64(p));
  double v;
  std::memcpy(&v, &u, 8);
  return v;
}

// The same encodings stored in place.
inline void store_i32(char* p, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((u >> (8 * i)) & 0xff);
}
inline void store_i64(char* p, std::int64_t v) {
  const auto u = static_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) p[i] = static_cast<char>((u >> (8 * i)) & 0xff);
}
inline void store_f32(char* p, float v) {
  std::uint32_t u;
  std::memcpy(&u, &v, 4);
  store_i32(p, static_cast<std::int32_t>(u));
}
inline void store_f64(char* p, double v) {
  std::uint64_t u;
  std::memcpy(&u, &v, 8);
  store_i64(p, static_cast<std::int64_t>(u));
}
// Values of the file types: 4-byte reals, 8-byte reals, 4-byte integers,
// 8-byte integers (logicals are 4-byte integers on file).
inline void store_value(char* p, float v) { store_f32(p, v); }
inline void store_value(char* p, double v) { store_f64(p, v); }
inline void store_value(char* p, std::int32_t v) { store_i32(p, v); }
inline void store_value(char* p, std::int64_t v) { store_i64(p, v); }
inline void load_value(const char* p, float& v) { v = get_f32(p); }
inline void load_value(const char* p, double& v) { v = get_f64(p); }
inline void load_value(const char* p, std::int32_t& v) { v = get_i32(p); }
inline void load_value(const char* p, std::int64_t& v) { v = get_i64(p); }

// A framed record: L, the payload, L (L = payload length).
std::string frame(std::string_view payload);
// Puts the two length markers around a payload built after 4 reserved
// bytes at the start of `rec` (the record is then written in one transfer).
void close_frame(std::string& rec);
// A buffer that starts with the 4 bytes reserved for the leading marker.
inline std::string open_frame(std::size_t reserve = 0) {
  std::string r;
  r.reserve(reserve + 8);
  r.append(4, '\0');
  return r;
}

// ---- positioned transfer on a stream unit ------------------------------------
// Positions are 1-based byte positions in the file.
// Current position, -1 when it cannot be found.
std::int64_t unit_position(std::int32_t unit);
// Size of the unit's file in bytes, -1 when unknown.
std::int64_t unit_file_size(std::int32_t unit);
// Both at once (one inquiry of the unit).
void unit_position_and_size(std::int32_t unit, std::int64_t& position, std::int64_t& size);
// Access word of the unit ("STREAM", "SEQUENTIAL", ...).
std::string unit_access(std::int32_t unit);
// Name of the unit's file, blank when none.
std::string unit_file_name(std::int32_t unit);
// Reads n bytes at `pos` (or at the current position); returns the I/O
// status (0 ok, < 0 end of file, > 0 error).
int read_at(std::int32_t unit, void* buf, std::size_t n, std::optional<std::int64_t> pos = std::nullopt);
// Writes the bytes at `pos` (or at the current position).
int write_at(std::int32_t unit, std::string_view bytes, std::optional<std::int64_t> pos = std::nullopt);
// Moves the unit to `pos` without transferring anything.
int seek(std::int32_t unit, std::int64_t pos);

// Small reads at known positions, as read_at with a position, for passes
// that step over records by their length markers: a read the window does
// not hold fills it with the bytes from its position on, in one transfer
// that does not move the unit (so the caller positions the unit when it is
// done). Units whose reads the file layer checks call by call are read by
// read_at itself, and so is anything the window cannot serve whole.
// When the windows filled keep a steady stride (records of one length),
// the windows at the next strides are read ahead in one batch, each taken
// when its position comes and it holds the bytes asked for; the batches
// grow while the stride holds.
class WindowReader {
 public:
  explicit WindowReader(std::int32_t unit);
  int read(void* buf, std::size_t n, std::int64_t pos);
  // False: every read went through read_at and moved the unit.
  bool windowed() const { return windowed_; }

 private:
  static constexpr std::size_t kWindow = 256;
  static constexpr std::int64_t kMaxAhead = 256;
  bool from_ahead(std::int64_t pos, std::size_t n);
  void read_ahead(std::int64_t pos);
  std::int32_t unit_;
  bool windowed_;
  std::int64_t start_ = 0;  // 1-based position of the window's first byte
  std::size_t have_ = 0;
  char buf_[kWindow];
  // The windows read ahead: at ahead_first_ + j * stride_, j < ahead_count_.
  std::int64_t last_fill_ = 0;  // position of the last window filled
  std::int64_t stride_ = 0;
  std::int64_t batch_ = 4;
  bool batching_ = true;  // false once a batch could not be made
  std::int64_t file_size_ = -1;
  std::int64_t ahead_first_ = 0, ahead_count_ = 0;
  std::vector<char> ahead_;
  std::vector<ring::RingRead> reads_;
};

}  // namespace hv::har
