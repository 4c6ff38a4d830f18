// Shared aids of the file-layer tests: a scratch folder per test, the
// registry reset, captured terminal output, and sending the terminal to the
// error stream inside death tests (so that their matchers see it).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/state.h"
#include "core/termination.h"
#include "core/testing_child.h"
#include "sys/close.h"
#include "sys/fileio.h"
#include "sys/open.h"
#include "sys/oscmd.h"
#include "sys/switches.h"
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

// A version-1 character header of one string as a Header Array file holds
// it: name record, main record ("1C", "FULL", 70-character long name, two
// dimensions) and one data record (4 blanks, records left 1, total 1,
// strings here 1, the string).
inline std::string char_header(const std::string& name, const std::string& value) {
  std::string lname = "Long name of " + name;
  lname.resize(70, ' ');
  const std::string main = "    1CFULL" + lname + le32(2) + le32(1) + le32(static_cast<std::uint32_t>(value.size()));
  const std::string data = "    " + le32(1) + le32(1) + le32(1) + value;
  return rec(name) + rec(main) + rec(data);
}

// Inside a death test: the terminal goes to the error stream.
inline void terminal_to_stderr() {
  std::fflush(stdout);
  ::dup2(2, 1);
}

// The switches the file layer reads, as a run without log, echo or
// recovery sets them.
inline void standard_switches() {
  auto& r = hvrun();
  r.reset();
  r.pos(1) = 'n';   // recovery off
  r.pos(8) = 'n';   // terminal not silenced
  r.pos(9) = 'n';   // no stored-input file
  r.pos(10) = 'n';  // no test for compact-marker files
  r.pos(11) = 'n';  // inputs not stored
  r.pos(12) = 'n';  // no conversion
  r.pos(15) = 'n';  // no echo of file opening
  r.pos(17) = 'n';  // no echo of creation information
  r.pos(19) = 'n';  // no log
  r.pos(21) = 'n';  // not stopping
  r.pos(23) = 'n';  // no report file
  r.pos(25) = 'n';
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

// Runs `f` and returns what it wrote to the terminal. The output goes to a
// file whose name is removed as soon as it is made, so that nothing is left
// when `f` ends the process (in a death-test child).
template <class F>
std::string terminal_of(F&& f) {
  std::fflush(stdout);
  char name[] = "/tmp/hvterm_XXXXXX";
  const int fd = ::mkstemp(name);
  if (fd < 0) throw std::runtime_error("terminal_of: no capture file");
  ::unlink(name);
  struct Redirect {
    int saved;
    explicit Redirect(int to) : saved(::dup(1)) { ::dup2(to, 1); }
    ~Redirect() {
      std::fflush(stdout);
      ::dup2(saved, 1);
      ::close(saved);
    }
  };
  {
    const Redirect r(fd);
    f();
    unit_io::flush();
  }
  std::string text;
  char buf[4096];
  ssize_t n = 0;
  ::lseek(fd, 0, SEEK_SET);
  while ((n = ::read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  return text;
}

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Short names keep the echo lines of the openers on one line. A test
    // that sets up again in its body gets a fresh folder; the earlier ones
    // stay until the tear-down.
    dir_ = testing_child::scratch_folder("hv");
    scratch_.push_back(dir_);
    fio::clear_injected_failures();
    destroy_file_termination_type();
    standard_switches();
    reset_registry();
    sleeps_ = 0;
    os_state().sleep_seconds = [this](std::int32_t) { ++sleeps_; };
    hooks_ = open_state().hooks;
    hvbas1().iomsgstring.assign(1024, ' ');
  }
  void TearDown() override {
    for (int u = kFirstRegistryUnit; u < kFirstRegistryUnit + 40; ++u) fio::close(u, fio::Disposal::keep);
    fio::clear_injected_failures();
    destroy_file_termination_type();
    open_state().hooks = hooks_;
    reset_os_state();
    // A test may have pointed dir_ at a folder of its own.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    for (const std::filesystem::path& d : scratch_) testing_child::remove_scratch_folder(d, "hv");
    scratch_.clear();
  }
  std::string path(const std::string& n) const { return (dir_ / n).string(); }
  // Opens `name` in the scratch folder as a Header Array file on a new unit.
  std::int32_t open_header_file(const std::string& name, const char* status) {
    const std::int32_t u = new_unit();
    bool ok = false;
    std::string e(70, ' ');
    opflpn(u, path(name), status, "header", ok, e);
    EXPECT_TRUE(ok) << name;
    return u;
  }
  static void close_keep(std::int32_t u) {
    std::string e(70, ' ');
    clseq(u, "keep", e);
  }
  std::filesystem::path dir_;
  std::vector<std::filesystem::path> scratch_;  // the folders SetUp made
  int sleeps_ = 0;  // waits asked for (none is really made)
  FileHooks hooks_;
};

}  // namespace hv::filetest
