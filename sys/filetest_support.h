// Shared aids of the file-layer tests: a scratch folder per test, the
// registry reset, captured terminal output, and sending the terminal to the
// error stream inside death tests (so that their matchers see it).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/state.h"
#include "sys/fileio.h"
#include "sys/unit_io.h"
#include "sys/units.h"

namespace hv::filetest {

inline std::string slurp(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void put(const std::string& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

inline std::string le32(std::uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
  return s;
}

// One framed record: length, payload, length.
inline std::string rec(const std::string& payload) {
  return le32(static_cast<std::uint32_t>(payload.size())) + payload + le32(static_cast<std::uint32_t>(payload.size()));
}

// Inside a death test: the terminal goes to the error stream.
inline void terminal_to_stderr() {
  std::fflush(stdout);
  ::dup2(2, 1);
}

inline void reset_registry() {
  std::int32_t u = 0;
  std::string d(6, ' ');
  std::string e(70, ' ');
  hvuni2("begin", u, d, e);
}

// A unit taken from the registry.
inline std::int32_t new_unit(const char* desc = "TEST  ") {
  std::int32_t u = 0;
  std::string d(desc);
  std::string e(70, ' ');
  hvuni2("new", u, d, e);
  return u;
}

// Runs `f` and returns what it wrote to the terminal.
template <class F>
std::string terminal_of(F&& f) {
  std::fflush(stdout);
  ::testing::internal::CaptureStdout();
  f();
  unit_io::flush();
  std::fflush(stdout);
  return ::testing::internal::GetCapturedStdout();
}

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    dir_ = std::filesystem::temp_directory_path() /
           ("hv_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    fio::clear_injected_failures();
    reset_registry();
  }
  void TearDown() override {
    for (int u = kFirstRegistryUnit; u < kFirstRegistryUnit + 40; ++u) fio::close(u, fio::Disposal::keep);
    fio::clear_injected_failures();
    std::filesystem::remove_all(dir_);
  }
  std::string path(const std::string& n) const { return (dir_ / n).string(); }
  std::filesystem::path dir_;
};

}  // namespace hv::filetest
