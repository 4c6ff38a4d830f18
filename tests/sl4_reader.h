// Test support: our own reader of a Solution file, header by header
// through the data file interface.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/testing_child.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "har/har_hooks.h"
#include "har/header_lists.h"
#include "sys/close.h"
#include "sys/filetest_support.h"
#include "sys/open.h"

namespace hv::sl4read {

// Our own reader of a Solution file: the header index and the get routines
// of the data file interface, which find each header by its name.
class Sl4 {
 public:
  // Resets the run state, the switches and the unit registry before opening, so building a reader
  // replaces whatever a test had set up there. The outcome of the open is left in `ok`, which a
  // test checks before it uses the get methods.
  explicit Sl4(const std::filesystem::path& path) {
    testing_child::start_run_state();
    filetest::standard_switches();
    filetest::reset_registry();
    register_har_file_hooks();
    hvseha("off", e_);
    u_ = filetest::new_unit("SL4RD ");
    opflpn(u_, path.string(), "old", "header", ok, e_);
  }
  // Closes only what was opened; "keep" leaves the file on disk for later readers and the compare
  // utility.
  ~Sl4() {
    if (ok) clseq(u_, "keep", e_);
  }
  // A copy would hold the same unit, and both destructors would close it.
  Sl4(const Sl4&) = delete;
  Sl4& operator=(const Sl4&) = delete;

  bool ok = false;
  std::int32_t unit() const { return u_; }

  std::vector<std::string> names() {
    // Room for 200 entries. The name is the first four characters, blanks included, so a short
    // name comes back as "SSZ ".
    std::vector<std::string> heads(200, std::string(40, ' '));
    std::int32_t n = 0;
    lsthd2(u_, false, true, 200, "MMHEAD", heads, n, e_);
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < n; ++i) out.push_back(heads[static_cast<std::size_t>(i)].substr(0, 4));
    return out;
  }
  // Compares all four characters, so a short name must be given with its trailing blank. The index
  // is listed anew on each call.
  bool has(const std::string& h) {
    const std::vector<std::string> n = names();
    return std::find(n.begin(), n.end(), h) != n.end();
  }
  // The strings at their stored length.
  std::vector<std::string> strings(const std::string& h) {
    // Room for 100 strings of up to 512 characters; each is then cut to the length `chl` reported
    // by the read, so trailing blanks within that length stay.
    std::vector<std::string> a(100, std::string(512, ' '));
    std::int32_t n = 0, chl = 0;
    std::string lname(70, ' ');
    getcvn(u_, h, a, 100, 1, n, chl, lname, e_);
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < n; ++i) out.push_back(a[static_cast<std::size_t>(i)].substr(0, static_cast<std::size_t>(chl)));
    return out;
  }
  // Drops the trailing blanks only: "  and two" keeps its indent.
  std::vector<std::string> lines(const std::string& h) {
    std::vector<std::string> out;
    for (const std::string& s : strings(h)) out.emplace_back(tf_trim(s));
    return out;
  }
  std::vector<std::int32_t> ints(const std::string& h) {
    std::vector<std::int32_t> a(200, 0);
    std::int32_t nr = 0, nc = 0;
    std::string lname(70, ' ');
    getivn(u_, h, a, 200, 1, nr, nc, lname, e_);
    // The header may be a vector or a matrix; its nr * nc values come back as one list, with room
    // for 200.
    return std::vector<std::int32_t>(a.begin(), a.begin() + nr * nc);
  }
  std::vector<double> reals(const std::string& h) {
    std::vector<float> a(200, 0.0f);
    std::int32_t nr = 0, nc = 0;
    std::string lname(70, ' ');
    getrvn(u_, h, a, 200, 1, nr, nc, lname, e_);
    // Widening from float is exact, so a test can compare with == against values that a float
    // holds exactly, such as 0.25.
    return std::vector<double>(a.begin(), a.begin() + nr * nc);
  }
  // A real matrix of `nr` x `nc`, column after column.
  std::vector<double> matrix(const std::string& h, std::int32_t nr, std::int32_t nc) {
    // Unlike the list readers, the caller must know the shape. Zero-based element (i, j) is at j *
    // nr + i: in a 6 x 2 matrix the second column starts at index 6.
    std::vector<float> a(static_cast<std::size_t>(nr * nc), 0.0f);
    std::string lname(70, ' ');
    getrmc(u_, h, a, nr, nc, nr, nc, lname, e_);
    return std::vector<double>(a.begin(), a.end());
  }
  std::vector<std::int32_t> imatrix(const std::string& h, std::int32_t nr, std::int32_t nc) {
    std::vector<std::int32_t> a(static_cast<std::size_t>(nr * nc), 0);
    std::string lname(70, ' ');
    getimc(u_, h, a, nr, nc, nr, nc, lname, e_);
    return a;
  }
  // The long name comes as a by-product of reading the values as integers, so `h` must name an
  // integer header. It is returned at its full 70 characters, not trimmed.
  std::string long_name(const std::string& h) {
    std::vector<std::int32_t> a(200, 0);
    std::int32_t nr = 0, nc = 0;
    std::string lname(70, ' ');
    getivn(u_, h, a, 200, 1, nr, nc, lname, e_);
    return lname;
  }

 private:
  std::int32_t u_ = 0;
  std::string e_ = std::string(70, ' ');
};

}  // namespace hv::sl4read
