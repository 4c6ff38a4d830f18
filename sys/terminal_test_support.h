// Shared aids of the tests of the terminal, the prompts and the
// operating-system services: a scratch folder per test that is removed at
// exit too, the terminal captured in a temporary file (`CapturedTerminal`),
// and a run with input recovery on whose answers are typed from a file and
// whose terminal is kept in a file of the test's folder (`TypedInput`).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/testing_child.h"
#include "sys/fileio.h"
#include "sys/switches.h"
#include "sys/terminal.h"
#include "sys/unit_io.h"

namespace hv::systest {

// What was written to a captured stream since the last look; the stream is
// emptied.
inline std::string read_all(std::FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string s;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  std::rewind(f);
  if (::ftruncate(::fileno(f), 0) != 0) s += "<not emptied>";
  return s;
}

inline std::string& scratch_dir() {
  static std::string d;
  return d;
}

inline void remove_scratch() {
  std::error_code ec;
  if (!scratch_dir().empty()) std::filesystem::remove_all(scratch_dir(), ec);
}

// The scratch folder of the running test, <temp>/<prefix>_<pid>_<test>, made
// anew and empty. It is removed at exit too, so that a test's child process
// that ends the run leaves nothing behind.
inline std::filesystem::path fresh_scratch_dir(const std::string& prefix) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      (prefix + "_" + std::to_string(::getpid()) + "_" +
       ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(dir);
  scratch_dir() = dir.string();
  static const bool registered = (std::atexit(remove_scratch), true);
  (void)registered;
  std::filesystem::create_directories(dir);
  return dir;
}

// A fixture whose terminal goes to a temporary file: `capture_terminal` in
// SetUp, `release_terminal` in TearDown, `terminal()` for what it showed.
class CapturedTerminal : public ::testing::Test {
 protected:
  void capture_terminal() {
    term_ = std::tmpfile();
    unit_io::attach(unit_io::kTerminalUnit, term_);
  }
  void release_terminal() {
    unit_io::detach(unit_io::kTerminalUnit);
    std::fclose(term_);
  }
  std::string terminal() { return read_all(term_); }

  std::FILE* term_ = nullptr;
  std::string errmes = std::string(70, ' ');
};

// A run with input recovery on and no Stored-input file: the user's answers
// come from standard input, read from a file of the test's folder
// (<build>/<folder>/<test>), and the terminal is written to a file there.
class TypedInput : public ::testing::Test {
 protected:
  explicit TypedInput(const char* folder) : folder_(folder) {}

  void SetUp() override {
    testing_child::start_run_state();
    hvrun().pos(1) = 'r';
    std::string e(1, ' ');
    std::int32_t i = 0;
    hvstil("b", "n", e, i, i, i, errmes);
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::path(HV_BINARY_DIR) / folder_ / info->name();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    terminal_ = std::fopen((dir_ / "terminal.txt").c_str(), "w");
    unit_io::attach(unit_io::kTerminalUnit, terminal_, true, "terminal");
  }
  void TearDown() override {
    unit_io::detach(unit_io::kTerminalUnit);
    fio::detach_stream(5);
  }

  std::filesystem::path write(const char* name, const std::string& content) {
    std::ofstream(dir_ / name, std::ios::binary) << content;
    return dir_ / name;
  }
  // Standard input from a file with the given content.
  void typed(const std::string& content) {
    const std::filesystem::path p = write("stdin.txt", content);
    fio::attach_stream(5, std::fopen(p.c_str(), "r"), true, p.string());
  }
  std::vector<std::string> terminal() {
    std::fflush(terminal_);
    return testing_child::split_lines(testing_child::read_file((dir_ / "terminal.txt").string()));
  }
  // In a child the terminal goes back to standard output.
  static void to_stdout() { unit_io::detach(unit_io::kTerminalUnit); }

  std::filesystem::path dir_;
  std::FILE* terminal_ = nullptr;
  std::string errmes = std::string(70, ' ');

 private:
  const char* folder_;
};

}  // namespace hv::systest
