// Tests of the header search and sizes on sequential and stream units.
#include "har/sequential_headers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/state.h"
#include <functional>
#include "har/har_test_support.h"
#include "har/header_index.h"
#include "har/header_lists.h"
#include "har/read_header.h"
#include "sys/filetest_support.h"

namespace hv {
namespace {

using hartest::i4;
using hartest::rec;

constexpr int kUnit = 72;

// A data record of a "4b" file: fill, records left, number of values, values.
std::string data4b(std::int32_t krec, std::int32_t ndata, std::int32_t nvalues) {
  std::string s = "    " + i4(krec) + i4(ndata);
  for (std::int32_t k = 0; k < nvalues; ++k) s += i4(k);
  return rec(s);
}

// A "4b" file: XXWT in its older layout, AAAA of 3 values, BBBB of 10
// values in two records, CCCC of 5 values without fill, DDDD of 7 values.
std::string file4b() {
  return rec("XXWT") + rec("    " + i4(1) + i4(1) + i4(1) + "4b") + rec("AAAA") + data4b(1, 3, 3) + rec("BBBB") +
         data4b(2, 10, 6) + data4b(1, 10, 4) + rec("CCCC") + rec(i4(1) + i4(5) + i4(0) + i4(0)) + rec("DDDD") +
         data4b(1, 7, 7);
}

class SequentialHeaders : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    path_ = hartest::scratch_dir() + "/f.bin";
  }
  void TearDown() override { hartest::close_unit(kUnit); }
  void open(bool stream) {
    fio::OpenSpec s;
    s.unit = kUnit;
    s.name = path_;
    s.status = fio::Status::old;
    s.access = stream ? fio::Access::stream : fio::Access::sequential;
    s.form = fio::Form::unformatted;
    ASSERT_EQ(fio::open(s), 0);
  }
  // The first 4 characters of the next record; the unit stays where it is.
  std::string next_name(bool stream) {
    if (!stream) {
      std::string r;
      EXPECT_EQ(fio::read_record(kUnit, r), 0);
      fio::backspace(kUnit);
      return r.substr(0, 4);
    }
    fio::UnitInquiry q;
    fio::inquire_unit(kUnit, q);
    char b[8];
    EXPECT_EQ(fio::read_bytes(kUnit, b, 8, q.position), 0);
    fio::read_bytes(kUnit, b, 0, q.position);
    return std::string(b + 4, 4);
  }
  std::string path_;
  std::string e_ = std::string(70, ' ');
};

TEST_F(SequentialHeaders, SearchFindsNamesBeforeAndAfterThePosition) {
  hartest::put_file(path_, file4b());
  for (const bool stream : {false, true}) {
    SCOPED_TRACE(stream ? "stream" : "sequential");
    open(stream);
    std::string work(4, ' ');
    bool found = false;
    psfils(kUnit, "CCCC", work, found, e_);
    ASSERT_TRUE(found);
    std::int32_t ndata = 0;
    rhmd1v2(kUnit, false, false, ndata, e_);  // one record without fill
    EXPECT_EQ(ndata, 5);
    EXPECT_EQ(next_name(stream), "DDDD");
    // AAAA lies before the position: found on the second pass; trailing
    // blanks of the name do not count.
    std::string work6(6, ' ');
    posfil(kUnit, "AAAA  ", work6, e_);
    EXPECT_EQ(next_name(stream), "    ");
    // A missing name leaves the unit rewound.
    psfils(kUnit, "ZZZZ", work, found, e_);
    EXPECT_FALSE(found);
    EXPECT_EQ(next_name(stream), "XXWT");
    hartest::close_unit(kUnit);
  }
  for (const char* text : {"E-Header \"ZZZZ\" not found", "unable to find header 'ZZZZ'."}) {
    HAR_EXPECT_STOP(
        {
          open(false);
          std::string w(4, ' ');
          posfil(kUnit, "ZZZZ", w, e_);
        },
        1, text);
  }
}

TEST_F(SequentialHeaders, SizesOfHeadersOnOlderFiles) {
  hartest::put_file(path_, file4b());
  for (const bool stream : {false, true}) {
    SCOPED_TRACE(stream ? "stream" : "sequential");
    open(stream);
    struct Case {
      const char* header;
      bool found;
      std::int32_t ndata;
      const char* next;  // the record after the header
    } cases[] = {
        {"BBBB", true, 10, "CCCC"}, {"AAAA", true, 3, "BBBB"}, {"DDDD", true, 7, ""}, {"ZZZZ", false, -1, "XXWT"}};
    for (const Case& c : cases) {
      bool found = !c.found;
      std::int32_t ndata = 0;
      const std::string out = filetest::terminal_of([&] { rhmdv2(kUnit, "4b  ", c.header, false, found, ndata, e_); });
      EXPECT_EQ(found, c.found) << c.header;
      EXPECT_EQ(ndata, c.ndata) << c.header;
      EXPECT_EQ(out, "") << c.header;
      if (*c.next != '\0') {
        EXPECT_EQ(next_name(stream), c.next) << c.header;
      }
      fio::rewind(kUnit);
    }
    // The style comes from XXWT (older layout) and the unit is rewound first.
    std::int32_t ndata = 0;
    rhmd1h(kUnit, "BBBB", ndata, e_);
    EXPECT_EQ(ndata, 10);
    // `noskip` leaves the unit at the first data record.
    std::string work(4, ' ');
    bool found = false;
    psfils(kUnit, "BBBB", work, found, e_);
    rhmd1v2(kUnit, true, true, ndata, e_);
    EXPECT_EQ(ndata, 10);
    rhmd1v2(kUnit, true, true, ndata, e_);
    EXPECT_EQ(ndata, 10);
    rhmd1(kUnit, true, ndata, e_);
    EXPECT_EQ(next_name(stream), "CCCC");
    // The header list of an older file: every record that does not begin
    // with blanks, so the data record of CCCC (no fill) counts as well.
    std::vector<std::string> head(8, std::string(40, ' '));
    std::int32_t nhead = 0;
    lsthd2(kUnit, false, false, 8, "MMHEAD", head, nhead, e_);
    EXPECT_EQ(nhead, 6);
    EXPECT_EQ(head[5].substr(0, 4), "DDDD");
    hartest::close_unit(kUnit);
  }
}

TEST_F(SequentialHeaders, SizesOnHeaderArrayFiles) {
  hartest::put_file(path_, filetest::char_header("XXCR", "made") + filetest::char_header("XXWT", "ha") +
                               rec("MATX") + rec("    2IFULL" + std::string(70, ' ') + i4(2) + i4(3) + i4(2)) +
                               rec("    " + i4(1) + i4(6) + i4(6) + std::string(24, '\0')));
  open(true);
  create_har_file_index(kUnit);
  std::int32_t ndata = 0;
  rhmd1h(kUnit, "MATX", ndata, e_);
  EXPECT_EQ(ndata, 6);
  bool found = true;
  rhmdv2(kUnit, "ha", "NONE", false, found, ndata, e_);
  EXPECT_FALSE(found);
  EXPECT_EQ(ndata, -1);
  remove_har_file_index(kUnit);
}

TEST_F(SequentialHeaders, Stops) {
  hartest::put_file(path_, file4b() + rec("EEEE") + rec(i4(2) + i4(4) + i4(0)) + rec(i4(1) + i4(4) + i4(0)) +
                               rec("FFFF") + rec("    " + i4(1)));
  struct Case {
    std::function<void(std::string&)> call;
    const char* text;
    int status;
  } cases[] = {
      {[](std::string& e) {
         bool f = false;
         std::int32_t n = 0;
         rhmdv2(kUnit, "4b", "AAAAA", false, f, n, e);
       },
       "CHAR and TMPCH not the same length", 4},
      {[](std::string& e) {
         bool f = false;
         std::int32_t n = 0;
         rhmdv2(kUnit, "4b", "ZZZZ", true, f, n, e);
       },
       "Header \"ZZZZ\" not found.\n   File is:  ", 1},
      {[](std::string& e) {
         bool f = false;
         std::int32_t n = 0;
         rhmdv2(kUnit, "4b", "ZZZZ", true, f, n, e);
       },
       "E-Header not found", 1},
      {[](std::string& e) {
         bool f = false;
         std::int32_t n = 0;
         rhmdv2(kUnit, "xx", "AAAA", true, f, n, e);
       },
       "E-Unexpected ReadStyle:xx", 4},
      {[](std::string& e) {
         std::string w(4, ' ');
         bool f = false;
         std::int32_t n = 0;
         psfils(kUnit, "EEEE", w, f, e);
         rhmd1(kUnit, false, n, e);
       },
       "Deprecated feature HAR without blank", 1},
      {[](std::string& e) {
         std::string w(4, ' ');
         bool f = false;
         std::int32_t n = 0;
         psfils(kUnit, "FFFF", w, f, e);
         rhmd1(kUnit, true, n, e);
       },
       "E-Read error", 1},
  };
  for (const Case& c : cases) {
    HAR_EXPECT_STOP(
        {
          open(false);
          c.call(e_);
        },
        c.status, c.text);
  }
}

// A sparse file of more than 4 GB: two data records of 2 GB - 1 bytes each
// stand between the first header and the one searched for.
TEST_F(SequentialHeaders, FilesBeyondTwoGigabytes) {
  {
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    std::int64_t at = 0;
    auto put = [&](const std::string& bytes, std::int64_t pos) {
      ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), pos), static_cast<ssize_t>(bytes.size()));
    };
    put(rec("AAAA") + data4b(1, 1, 1), 0);
    at = static_cast<std::int64_t>((rec("AAAA") + data4b(1, 1, 1)).size());
    const std::int32_t big = 0x7fffffff;
    for (int k = 0; k < 2; ++k) {
      put(i4(big) + "    " + i4(1) + i4(0), at);
      put(i4(big), at + 4 + big);
      at += 8 + static_cast<std::int64_t>(big);
    }
    put(rec("ZZZZ") + data4b(1, 42, 42), at);
    ::close(fd);
  }
  for (const bool stream : {false, true}) {
    SCOPED_TRACE(stream ? "stream" : "sequential");
    open(stream);
    bool found = false;
    std::int32_t ndata = 0;
    rhmdv2(kUnit, "4b", "ZZZZ", true, found, ndata, e_);
    EXPECT_TRUE(found);
    EXPECT_EQ(ndata, 42);
    // And back to the first header on the second pass.
    rhmdv2(kUnit, "4b", "AAAA", true, found, ndata, e_);
    EXPECT_EQ(ndata, 1);
    hartest::close_unit(kUnit);
  }
  std::filesystem::remove(path_);
}

}  // namespace
}  // namespace hv
