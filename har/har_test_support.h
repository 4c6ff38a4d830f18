// Shared aids of the Header Array tests: a scratch folder per test, stream
// units opened directly on the file layer, and little-endian byte builders
// that make the expected file bytes independently of the writers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/testing_child.h"
#include "har/build_header.h"
#include "har/indexer.h"
#include "har/read_header.h"
#include "sys/fileio.h"

namespace hv::hartest {

inline std::string scratch_dir() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path dir =
      std::filesystem::path(HV_BINARY_DIR) / "har-scratch" / (std::string(info->test_suite_name()) + "." + info->name());
  std::filesystem::create_directories(dir);
  return dir.string();
}

inline std::string slurp(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void put_file(const std::string& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Opens `path` on `unit` for stream access (replace: a new empty file).
inline void open_stream(int unit, const std::string& path, fio::Status status = fio::Status::replace) {
  fio::OpenSpec s;
  s.unit = unit;
  s.name = path;
  s.status = status;
  s.access = fio::Access::stream;
  s.form = fio::Form::unformatted;
  ASSERT_EQ(fio::open(s), 0) << path;
}

inline void close_unit(int unit) { fio::close(unit, fio::Disposal::keep); }

// ---- independent byte builders ------------------------------------------------
inline std::string i4(std::int64_t v) {
  std::string s(4, '\0');
  const auto u = static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
  for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xffu);
  return s;
}
inline std::string i8(std::int64_t v) {
  std::string s(8, '\0');
  const auto u = static_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xffu);
  return s;
}
inline std::string r4(float v) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &v, 4);
  return s;
}
inline std::string r8(double v) {
  std::string s(8, '\0');
  std::memcpy(s.data(), &v, 8);
  return s;
}
inline std::string pad(const std::string& t, std::size_t n) {
  std::string s = t.substr(0, n);
  s.resize(n, ' ');
  return s;
}
// One framed record: length, payload, length.
inline std::string rec(const std::string& payload) {
  return i4(static_cast<std::int64_t>(payload.size())) + payload + i4(static_cast<std::int64_t>(payload.size()));
}

// Little-endian field readers for checking written files.
inline std::int32_t get4(const std::string& s, std::size_t at) {
  std::uint32_t u = 0;
  for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(u);
}
inline std::int64_t get8(const std::string& s, std::size_t at) {
  std::uint64_t u = 0;
  for (int i = 7; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
  return static_cast<std::int64_t>(u);
}

// The records of a byte string, as payloads (framing checked).
inline std::vector<std::string> records_of(const std::string& bytes) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at + 4 <= bytes.size()) {
    const auto len = static_cast<std::size_t>(get4(bytes, at));
    EXPECT_LE(at + 8 + len, bytes.size()) << "record framing runs past the end";
    if (at + 8 + len > bytes.size()) break;
    EXPECT_EQ(get4(bytes, at + 4 + len), static_cast<std::int32_t>(len)) << "trailing marker";
    out.push_back(bytes.substr(at + 4, len));
    at += 8 + len;
  }
  EXPECT_EQ(at, bytes.size()) << "bytes after the last record";
  return out;
}

}  // namespace hv::hartest

namespace hv::hartest {

// Reads real header `name` of unit `u` into the section of `array` (whole
// extents `dims`) that starts at `start` (1-based) and spans `count`.
inline void read_real_section(std::int32_t u, const std::string& name, std::vector<float>& array,
                              const std::vector<std::int64_t>& dims, const std::vector<std::int64_t>& start,
                              const std::vector<std::int64_t>& count) {
  indexer* idx = nullptr;
  indexer_init(idx, dims, start, count);
  data_args a;
  a.rdat = array_view<float>(array);
  register_header_data_obj(u, str(name), a, idx);
  indexer_release(idx);
  read_header_data(u, str(name));
}

// A fresh capture tag for each stop checked in one test, counted from 1 in
// every test (a death-test child runs its test body again from the start).
inline std::string next_tag() {
  static std::string test;
  static int n = 0;
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string now = std::string(info->test_suite_name()) + "." + info->name();
  if (now != test) {
    test = now;
    n = 0;
  }
  return "stop" + std::to_string(++n);
}

}  // namespace hv::hartest

// Runs `statement` in a child that must end with exit status `code` and
// write `text` among its terminal lines.
#define HAR_EXPECT_STOP(statement, code, text)                                            \
  do {                                                                                    \
    const std::string har_tag_ = ::hv::hartest::next_tag();                               \
    HV_EXPECT_EXIT_CAPTURED(statement, code, har_tag_);                                   \
    const auto har_cap_ = ::hv::testing_child::read_captured(har_tag_);                   \
    EXPECT_NE(har_cap_.out.find(text), std::string::npos) << "missing: " << (text) << "\n" \
                                                          << har_cap_.out;                \
  } while (0)
