// Tests of the XXWT style reader and writer.
#include "har/hvflwt.h"

#include <gtest/gtest.h>

#include "core/state.h"
#include "core/textfield.h"
#include "har/data_get.h"
#include "har/har_test_support.h"
#include "har/header_index.h"
#include "sys/switches.h"
#include "sys/filetest_support.h"

namespace hv {
namespace {

using filetest::char_header;
using filetest::FileTest;
using filetest::le32;
using filetest::put;
using filetest::rec;
using filetest::slurp;
using filetest::terminal_to_stderr;

class Hvflwt : public FileTest {
 protected:
  // Opens a file for reading with the given access.
  std::int32_t open_old(const std::string& name, bool stream) {
    fio::OpenSpec s;
    s.unit = 60;
    s.name = name;
    s.status = fio::Status::old;
    s.access = stream ? fio::Access::stream : fio::Access::sequential;
    s.form = fio::Form::unformatted;
    EXPECT_EQ(fio::open(s), 0);
    return 60;
  }
  std::string style(const std::string& bytes, bool stream) {
    const std::string f = path("f.bin");
    put(f, bytes);
    const std::int32_t u = open_old(f, stream);
    std::string wt(2, '#');
    std::string e(70, ' ');
    hvflwt("rd  ", u, wt, e);
    fio::UnitInquiry ui;
    fio::inquire_unit(u, ui);
    EXPECT_EQ(ui.position, 0) << "the unit is left rewound";
    fio::close(u, fio::Disposal::keep);
    return wt;
  }
};

// A blank-led data record, as the records after a header's name.
std::string data_record(int n) { return rec("    " + std::string(static_cast<std::size_t>(n), 'd')); }

// XXWT as a version-3 header: main record, a long-name sub-header of two
// records of strings, the DATA sub-header, the closing record.
std::string v3_xxwt(const std::string& value) {
  std::string text(70, ' ');
  const std::string lname = "How this file is written - ha or 4b";
  const std::string main = "    V3Ver3" + text + le32(0);
  const std::string lmeta = std::string(8, ' ') + "cnFULL" + "LongName  " + le32(2) + le32(20) + le32(2);
  const std::string lfriends = std::string(8, ' ') + le32(0);
  const std::string l1 = "    " + le32(2) + le32(2) + le32(1) + lname.substr(0, 20);
  const std::string l2 = "    " + le32(1) + le32(2) + le32(1) + lname.substr(20, 15) + "     ";
  const std::string dmeta = std::string(8, ' ') + "cnFULL" + "DATA      " + le32(2) + le32(2) + le32(1);
  const std::string dfriends = std::string(8, ' ') + le32(1) + "LNAM";
  const std::string d1 = "    " + le32(1) + le32(1) + le32(1) + value;
  return rec("XXWT") + rec(main) + rec("    LNAM") + rec(lmeta) + rec(lfriends) + rec(l1) + rec(l2) +
         rec("    DATA") + rec(dmeta) + rec(dfriends) + rec(d1) + rec("    END ");
}

TEST_F(Hvflwt, StyleFromTheFirstSixHeaderNames) {
  const std::string creation = char_header("XXCR", "made by me") + char_header("XXCD", "2024") +
                               char_header("XXCP", "GF64") + char_header("XXHS", std::string(60, 'h'));
  struct Case {
    std::string bytes;
    const char* want;
  } cases[] = {
      {"", "4b"},
      {creation + char_header("XXWT", "ha") + char_header("DATA", "xx"), "ha"},
      {creation + char_header("AAAA", "x") + char_header("XXWT", "ha"), "ha"},                              // sixth
      {creation + char_header("AAAA", "x") + char_header("BBBB", "y") + char_header("XXWT", "ha"), "4b"},  // seventh
      {rec("XXCR") + data_record(5) + data_record(0) + data_record(40) + data_record(1) + data_record(7) +
           data_record(2) + data_record(3) + char_header("XXWT", "ha"),
       "ha"},  // blank-led records are no header names
      {char_header("ABCD", "x"), "4b"},
      // The older layout: the chain right after the name record.
      {rec("XXCR") + data_record(3) + rec("XXWT") + rec("    " + le32(1) + le32(1) + le32(1) + "ha"), "ha"},
      // The version-3 layout, the long-name sub-header before DATA.
      {creation + v3_xxwt("ha"), "ha"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(style(c.bytes, true), c.want) << "stream";
    EXPECT_EQ(style(c.bytes, false), c.want) << "sequential";
  }
  // Any binary file is asked on opening: one that ends inside a record is
  // an older file.
  EXPECT_EQ(style(rec("XXCR") + le32(100) + "    abc", true), "4b");
}

TEST_F(Hvflwt, WritingTheOlderStyle) {
  const std::string f = path("w.bin");
  fio::OpenSpec s;
  s.unit = 61;
  s.name = f;
  s.status = fio::Status::replace;
  s.form = fio::Form::unformatted;
  ASSERT_EQ(fio::open(s), 0);
  std::string wt = "4b";
  std::string e(70, ' ');
  hvflwt("wr   ", 61, wt, e);
  EXPECT_TRUE(hvbas1().putcv_write_log_report);
  fio::close(61, fio::Disposal::keep);
  EXPECT_EQ(slurp(f), rec("XXWT") + rec("    " + le32(1) + le32(1) + le32(1) + "4b"));

  // "ha" goes through the character put of the data-file interface.
  std::string put_header, put_value, put_lname;
  bool echo_off = false;
  char v3_during = ' ';
  hvflwt_hooks().putcv = [&](std::int32_t, std::string_view h, std::string_view v, std::string_view l, std::string&) {
    put_header = h;
    put_value = v;
    put_lname = l;
    echo_off = !hvbas1().putcv_write_log_report;
    v3_during = hvbas1().writehav3char;
  };
  // Written in the version-1 layout even when WriteHAV3 is "Always".
  hvbas1().writehav3char = 'a';
  wt = "ha";
  hvflwt("wr", 61, wt, e);
  EXPECT_NE(v3_during, 'a');
  EXPECT_EQ(hvbas1().writehav3char, 'a');
  hvbas1().writehav3char = 'y';
  hvflwt_hooks().putcv = nullptr;
  EXPECT_EQ(put_header, "XXWT");
  EXPECT_EQ(put_value, "ha");
  EXPECT_EQ(put_lname, "How this file is written - ha or 4b");
  EXPECT_TRUE(echo_off);
  EXPECT_TRUE(hvbas1().putcv_write_log_report);
}

TEST_F(Hvflwt, Stops) {
  const std::string f = path("s.bin");
  struct Case {
    std::string bytes;
    bool stream;
    std::string action;
    const char* text;
    int status;
  } cases[] = {
      // What a file says that no file can say is damage to the file.
      {char_header("XXWT", "zz"), true, "rd", "E-Unexpected WriteType:zz", 1},
      {char_header("XXWT", "zz"), false, "rd", "E-Unexpected WriteType:zz", 1},
      {"", true, "write", "E-Unexpected ACTION:write", 4},
      {le32(4) + "XXWT" + le32(5), true, "rd", "Mismatch in records length", 1},
      // A name record XXWT with nothing after it.
      {rec("XXWT"), false, "rd", "E-Read error", 1},
      // A chain record that does not begin with the fill, and the other
      // framing counts of a sequential chain: data errors of the file.
      {rec("XXWT") + rec("    1CFULL" + std::string(70, ' ') + le32(2) + le32(1) + le32(2)) + rec("xxxx" + le32(1) + le32(1) + le32(1) + "ha"), false, "rd",
       "E--TYPE: 2  POSITION: 225", 1},
      {rec("XXWT") + rec("    1CFULL" + std::string(70, ' ') + le32(2) + le32(1) + le32(2)) + rec("    " + le32(1) + le32(1) + le32(-1) + "ha"), false, "rd",
       "E--TYPE: 1  POSITION: 210", 1},
      {rec("XXWT") + rec("    1CFULL" + std::string(70, ' ') + le32(2) + le32(1) + le32(2)) + rec("    " + le32(1) + le32(1) + le32(2) + "haha"), false, "rd",
       "E--TYPE: 1  POSITION: 220", 1},
      {rec("XXWT") + rec("    1CFULL" + std::string(70, ' ') + le32(2) + le32(1) + le32(2)) + rec("    " + le32(1) + le32(0) + le32(0) + "ha"), false, "rd",
       "E-Parameter value problem", 1},
      // Two records of one string: the second says more strings, or is not the next.
      {rec("XXWT") + rec("    1CFULL" + std::string(70, ' ') + le32(2) + le32(1) + le32(2)) + rec("    " + le32(2) + le32(1) + le32(0)) +
           rec("    " + le32(1) + le32(2) + le32(1) + "ha"), false, "rd", "E--TYPE: 4  POSITION: 250", 1},
      {rec("XXWT") + rec("    1CFULL" + std::string(70, ' ') + le32(2) + le32(1) + le32(2)) + rec("    " + le32(3) + le32(1) + le32(0)) +
           rec("    " + le32(3) + le32(1) + le32(1) + "ha"), false, "rd", "E--TYPE: 2  POSITION: 230", 1},
      {rec("XXWT") + rec("    1CFULL" + std::string(70, ' ') + le32(2) + le32(1) + le32(2)) + rec("    " + le32(1) + le32(1) + le32(0)), false, "rd",
       "E--TYPE: 4  POSITION: 260", 1},
      {rec("XXWT") + rec("    1CFULL" + std::string(70, ' ') + le32(2) + le32(1) + le32(2)) + rec("xxxx" + le32(1) + le32(1) + le32(1) + "ha"), true, "rd",
       "Header Corrupted: Non blanks at start", 1},
      // Damaged counts beyond the end of the file (a string count of the
      // chain, the length of the record after the name) stop the read
      // before any room is taken for them.
      {rec("XXWT") + rec("    1CFULL" + std::string(70, ' ') + le32(2) + le32(1) + le32(2)) +
           rec("    " + le32(1) + le32(1) + le32(1000000000) + "ha"),
       true, "rd", "E--END OF FILE DURING READ", 1},
      {rec("XXWT") + le32(2000000000) + "    V3Ver3", true, "rd", "E-Read error", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(
        {
          terminal_to_stderr();
          put(f, c.bytes);
          const std::int32_t u = open_old(f, c.stream);
          std::string wt(2, ' ');
          std::string e(70, ' ');
          hvflwt(c.action, u, wt, e);
        },
        ::testing::ExitedWithCode(c.status), c.text)
        << c.text;
  }
}

TEST_F(Hvflwt, BlanksAndHistoryHeaders) {
  hvrun().pos(13) = 'n';
  fio::OpenSpec s;
  s.unit = 62;
  s.name = path("n.har");
  s.status = fio::Status::replace;
  s.access = fio::Access::stream;
  s.form = fio::Form::unformatted;
  ASSERT_EQ(fio::open(s), 0);
  ensure_har_file_index(62);
  std::string e(70, ' ');
  std::int32_t nb = 9;
  hvflnb("rd  ", 62, nb, e);
  EXPECT_EQ(nb, 4) << "no XXNB";
  nb = 0;
  hvflnb("wr", 62, nb, e);
  nb = 9;
  hvflnb("rd", 62, nb, e);
  EXPECT_EQ(nb, 0);
  const std::vector<std::string> hist(4, std::string(60, 'h'));
  wrhist(62, 4, hist, 3, e);
  EXPECT_TRUE(hvbas1().putcv_write_log_report);
  std::vector<std::string> back(4, std::string(60, ' '));
  std::int32_t ns = 0, chl = 0;
  std::string lname(70, ' ');
  getcvn(62, "XXHS", back, 4, 1, ns, chl, lname, e);
  EXPECT_EQ(ns, 3);
  EXPECT_EQ(chl, 60);
  EXPECT_EQ(std::string(tf_trim(lname)), "HISTORY OF THIS HEADER ARRAY FILE");
  remove_har_file_index(62);
  fio::close(62, fio::Disposal::keep);
  const std::int64_t size = static_cast<std::int64_t>(slurp(path("n.har")).size());

  // History lines of another length stop before anything is written.
  HAR_EXPECT_STOP(
      {
        ASSERT_EQ(fio::open([&] {
                    auto o = s;
                    o.status = fio::Status::old;
                    return o;
                  }()),
                  0);
        ensure_har_file_index(62);
        const std::vector<std::string> wide(2, std::string(80, 'w'));
        wrhist(62, 2, wide, 2, e);
      },
      1, "E-UNEXPECTED LENGTH OF HISTORY RECORDS");
  EXPECT_EQ(static_cast<std::int64_t>(slurp(path("n.har")).size()), size);
  HAR_EXPECT_STOP(
      {
        std::int32_t n = 4;
        hvflnb("write", 62, n, e);
      },
      4, "E-Unexpected ACTION:write");
}

}  // namespace
}  // namespace hv
