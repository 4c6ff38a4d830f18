// Shared aids of the tests of the result-file header writers: a scratch
// folder with Header Array and plain unformatted files, a read-back through
// the independent Header Array parser, and the plain records of the "4b"
// form built from the record layout (one record per chain, as small tables
// give).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "compare/harparse.h"
#include "core/testing_child.h"
#include "har/har_test_support.h"
#include "har/hvflwt.h"
#include "sys/filetest_support.h"
#include "sys/open.h"
#include "sys/switches.h"

namespace hv::resulttest {

using IV = std::vector<std::int32_t>;
using SV = std::vector<std::string>;
using hartest::i4;
using hartest::pad;
using hartest::rec;

// A chain that fits one record: fill, records left 1, total, count, values.
inline std::string int_chain(const IV& v) {
  std::string p = "    " + i4(1) + i4(static_cast<std::int64_t>(v.size())) + i4(static_cast<std::int64_t>(v.size()));
  for (std::int32_t x : v) p += i4(x);
  return rec(p);
}
inline std::string string_chain(const SV& v, std::size_t len) {
  std::string p = "    " + i4(1) + i4(static_cast<std::int64_t>(v.size())) + i4(static_cast<std::int64_t>(v.size()));
  for (const std::string& s : v) p += pad(s, len);
  return rec(p);
}

class ResultHeaders : public filetest::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    testing_child::start_run_state();
    filetest::standard_switches();
    hvseha("off", e_);
  }
  // A new Header Array file in the "ha" form.
  std::int32_t new_ha(const std::string& name) {
    const std::int32_t u = open_header_file(name, "new");
    std::string wt = "ha";
    hvflwt("wr", u, wt, e_);
    return u;
  }
  // A plain unformatted file.
  std::int32_t open_binary(const std::string& name, const char* status) {
    const std::int32_t u = filetest::new_unit();
    bool ok = false;
    opflpn(u, path(name), status, "unformatted", ok, e_);
    EXPECT_TRUE(ok) << name;
    return u;
  }
  vxparse::File parse(const std::string& name) {
    vxparse::File f = vxparse::ParseFile(path(name));
    EXPECT_TRUE(f.ok) << f.error;
    return f;
  }
  std::string bytes(const std::string& name) { return filetest::slurp(path(name)); }
  std::string e_ = std::string(70, ' ');
};

// The values of an n x 1 integer header, the stored strings of a
// character header.
inline IV column(const vxparse::Header* h) {
  IV v;
  if (h == nullptr) return v;
  for (const auto& row : h->ints) v.push_back(row.empty() ? 0 : row[0]);
  return v;
}
inline SV strings(const vxparse::Header* h) { return h == nullptr ? SV{} : h->strings; }

}  // namespace hv::resulttest
