// Tests of the lines headers of older files, header transfer and the
// closing of new Header Array files.
#include "har/header_transfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/textfield.h"
#include "har/data_get.h"
#include "har/har_test_support.h"
#include "har/header_index.h"
#include "har/hvishafile.h"
#include "har/read_header.h"
#include "sys/filetest_support.h"
#include "sys/token_records.h"

namespace hv {
namespace {

using filetest::FileTest;
using filetest::le32;
using filetest::put;
using filetest::rec;
using filetest::slurp;

// Runs the lines-header copies, the header transfer and the closing call on real files under the
// fixture's path, and judges them mainly by the exact bytes left on file. A test opens its units
// through the helpers, calls the routine, closes the output so that its bytes can be compared, and
// then sets them against records built with `rec` and `le32`. Header Array outputs also need an
// index and the Header Array flag on the unit before the first header goes in. The message field
// `e_` is shared by the calls of a test. Calls that must stop the program are checked by exit
// status and message text.
class HeaderTransfer : public FileTest {
 protected:
  std::int32_t open_unit(const std::string& name, fio::Status st, fio::Access acc, fio::Form form,
                         std::int64_t recl = 0) {
    const std::int32_t u = filetest::new_unit();
    fio::OpenSpec s;
    s.unit = u;
    s.name = path(name);
    s.status = st;
    s.access = acc;
    s.form = form;
    s.recl = recl;
    // A failed open is recorded without leaving the helper, since the fatal ASSERT form cannot be
    // used in a function that returns a value; the unit number comes back either way.
    EXPECT_EQ(fio::open(s), 0) << name;
    return u;
  }
  std::int32_t text(const std::string& name, fio::Status st = fio::Status::old) {
    return open_unit(name, st, fio::Access::sequential, fio::Form::formatted);
  }
  std::int32_t seq(const std::string& name, fio::Status st) {
    return open_unit(name, st, fio::Access::sequential, fio::Form::unformatted);
  }
  std::string e_ = std::string(70, ' ');
};

TEST_F(HeaderTransfer, TextLinesThroughOlderFiles) {
  const std::string l1 = "  abc  def";  // 10 characters, leading blanks
  const std::string l3 = "x123456789012345678901234";
  // The three blanks after `l3` must not count: the longest line is then 25 characters, not 28, so
  // the 10 characters of `l1` are padded with 15 blanks in the header.
  put(path("cmd.txt"), l1 + "\n\n" + l3 + "   \n");
  const std::int32_t t = text("cmd.txt");
  const std::int32_t f = seq("a.4b", fio::Status::replace);
  bool headfd = false;
  // Starts at -1 so that the 3 checked below can only come from the call, which counts the lines
  // of a text source itself.
  std::int32_t totlin = -1;
  fio::write_record(f, "XXXX");  // something before the header
  hvdt4b("tto4b ", t, f, 0, "CMDF", headfd, totlin, e_);
  EXPECT_EQ(totlin, 3);
  fio::close(f, fio::Disposal::keep);
  const std::string want = rec("XXXX") + rec("CMDF") + rec("    " + le32(3) + le32(25)) +
                           rec("    " + l1 + std::string(15, ' ')) + rec("    " + std::string(25, ' ')) +
                           rec("    " + l3);
  EXPECT_EQ(slurp(path("a.4b")), want);

  // Back out into a text file, the header lying before the position.
  const std::int32_t g = seq("a.4b", fio::Status::old);
  std::string r;
  // Four reads pass XXXX, the name record CMDF, the count record and the first line, so a search
  // going only forward from here would miss the header.
  for (int k = 0; k < 4; ++k) fio::read_record(g, r);
  const std::int32_t out = text("back.txt", fio::Status::replace);
  totlin = 0;
  hvdt4b("4btot", out, g, 0, "CMDF", headfd, totlin, e_);
  EXPECT_TRUE(headfd);
  EXPECT_EQ(totlin, 3);
  fio::close(out, fio::Disposal::keep);
  // Padding to 25 is dropped on the way out, leading blanks stay, and the empty second line
  // returns as a single blank, so the text file is not identical to cmd.txt.
  EXPECT_EQ(slurp(path("back.txt")), l1 + "\n \n" + l3 + "\n");

  // From one older file to another, always searched from the start.
  const std::int32_t h = seq("b.4b", fio::Status::replace);
  hvdt4b("4bto4b", g, h, 0, "CMDF", headfd, totlin, e_);
  EXPECT_TRUE(headfd);
  fio::close(h, fio::Disposal::keep);
  // Only the header is copied: the expected bytes are those of a.4b without its leading XXXX
  // record.
  EXPECT_EQ(slurp(path("b.4b")), want.substr(rec("XXXX").size()));

  // A header that is not there.
  totlin = 77;
  hvdt4b("4btot", out, g, 0, "NONE", headfd, totlin, e_);
  EXPECT_FALSE(headfd);
  EXPECT_EQ(totlin, 77);
}

TEST_F(HeaderTransfer, DirectAccessLinesAndEdgeLines) {
  // Two records of 20 characters written and read by record number.
  const std::int32_t d = open_unit("lines.da", fio::Status::replace, fio::Access::direct, fio::Form::unformatted, 20);
  mqptrc(d, 1, "first line          ", e_);
  mqptrc(d, 2, " second             ", e_);
  const std::int32_t f = seq("d.4b", fio::Status::replace);
  bool headfd = false;
  // A direct-access source is given its line count; two records are to be read.
  std::int32_t totlin = 2;
  hvdt4b("dto4b", d, f, 20, "MQFL", headfd, totlin, e_);
  fio::close(f, fio::Disposal::keep);
  // The stored length is 10, from "first line", although the source records have 20 characters; "
  // second" is padded from 7 to 10.
  EXPECT_EQ(slurp(path("d.4b")), rec("MQFL") + rec("    " + le32(2) + le32(10)) + rec("    first line") +
                                     rec("     second   "));
  const std::int32_t g = seq("d.4b", fio::Status::old);
  const std::int32_t d2 = open_unit("back.da", fio::Status::replace, fio::Access::direct, fio::Form::unformatted, 12);
  hvdt4b("4btod", d2, g, 12, "MQFL", headfd, totlin, e_);
  // The '#' fill shows that all 12 characters are replaced: 10 from the stored line and 2 blanks
  // filling the longer record.
  std::string line(12, '#');
  mqgtrc(d2, 2, line, e_);
  EXPECT_EQ(line, " second     ");

  // An empty text file and a line beyond 512 characters.
  put(path("empty.txt"), "");
  put(path("long.txt"), std::string(600, 'q') + "\n");
  const std::int32_t f2 = seq("e.4b", fio::Status::replace);
  totlin = -1;
  // No lines gives a count of 0 with length 1, the least allowed, and no line record; the next
  // header follows directly on the same unit.
  hvdt4b("tto4b", text("empty.txt"), f2, 0, "EMPT", headfd, totlin, e_);
  EXPECT_EQ(totlin, 0);
  hvdt4b("tto4b", text("long.txt"), f2, 0, "LONG", headfd, totlin, e_);
  fio::close(f2, fio::Disposal::keep);
  EXPECT_EQ(slurp(path("e.4b")), rec("EMPT") + rec("    " + le32(0) + le32(1)) + rec("LONG") +
                                     rec("    " + le32(1) + le32(512)) + rec("    " + std::string(512, 'q')));
}

TEST_F(HeaderTransfer, Stops) {
  put(path("one.4b"), rec("CMDF") + rec("    " + le32(1) + le32(30)) + rec("    " + std::string(30, 'z')));
  struct Case {
    std::function<void()> call;
    const char* text;
  } cases[] = {
      {[&] {
         bool h = false;
         std::int32_t n = 0;
         hvdt4b("ttohb", 0, 0, 0, "CMDF", h, n, e_);
       },
       "E-Unexpected ACTION: ttohb"},
      {[&] {
         bool h = false;
         std::int32_t n = 1;
         // One character beyond the 512 allowed for a line.
         hvdt4b("dto4b", 0, 0, 513, "CMDF", h, n, e_);
       },
       "E-MMLINE is too small"},
      {[&] {
         bool h = false;
         std::int32_t n = 0;
         hvdt4b("tto4b", 0, 0, 0, "CMD", h, n, e_);
       },
       "E-HEADER problem"},
      {[&] {
         bool h = false;
         std::int32_t n = 0;
         const std::int32_t d =
             open_unit("x.da", fio::Status::replace, fio::Access::direct, fio::Form::unformatted, 20);
         // The header in one.4b has lines of 30 characters, which do not fit records of 20.
         hvdt4b("4btod", d, seq("one.4b", fio::Status::old), 20, "CMDF", h, n, e_);
       },
       "E-LLDAF,MAXL problem"},
      {[&] {
         std::string e(70, ' ');
         const std::int32_t u = seq("one.4b", fio::Status::old);
         // The unit was opened but never flagged with `sethvishafile`, which closing requires.
         clnwhf(u, "keep", e);
       },
       "E-Expect IsHAFile to be true"},
  };
  for (const Case& c : cases) {
    // Status 4 marks a fault of the calling program, as opposed to the 1 used for damaged data.
    HAR_EXPECT_STOP(c.call(), 4, c.text);
  }
}

TEST_F(HeaderTransfer, TransferAndClosingNewHeaderArrayFiles) {
  const std::string xxwt = filetest::char_header("XXWT", "ha");
  const std::string mqfl = filetest::char_header("MQFL", "model line");
  put(path("in.har"), xxwt + mqfl);
  const std::int32_t in = open_unit("in.har", fio::Status::old, fio::Access::stream, fio::Form::unformatted);
  create_har_file_index(in);
  for (const char* status : {"keep", "delete"}) {
    SCOPED_TRACE(status);
    const std::int32_t out =
        open_unit("out.har", fio::Status::replace, fio::Access::stream, fio::Form::unformatted);
    ensure_har_file_index(out);
    // `clnwhf` stops on an unflagged unit, so the flag must be set before closing.
    sethvishafile(out, true, e_);
    hvtrhd("MQFL  ", in, out, e_);
    EXPECT_TRUE(file_has_header(out, str("MQFL")));
    clnwhf(out, status, e_);
    EXPECT_FALSE(fio::is_open(out));
    // Preset to true, so the false below proves that closing cleared the flag for this unit
    // number.
    bool isha = true;
    gethvishafile(out, isha, e_);
    EXPECT_FALSE(isha);
    if (std::string(status) == "keep") {
      // The kept file holds MQFL byte for byte and nothing of the XXWT that stands before it in
      // the source.
      EXPECT_EQ(slurp(path("out.har")), mqfl);
    } else {
      EXPECT_FALSE(std::filesystem::exists(path("out.har")));
    }
  }
  EXPECT_EQ(e_, std::string(70, ' '));
}

TEST_F(HeaderTransfer, LinesHeadersOnHeaderArrayFiles) {
  hvrun().pos(13) = 'n';  // no header echo
  put(path("cmd.txt"), "0123456789\n\n" + std::string(24, 'x') + "y\n");
  put(path("empty.txt"), "");
  const std::int32_t u = open_unit("l.har", fio::Status::replace, fio::Access::stream, fio::Form::unformatted);
  ensure_har_file_index(u);
  sethvishafile(u, true, e_);
  bool headfd = false;
  std::int32_t totlin = -1;
  hvdt4b("ttoha", text("cmd.txt"), u, 0, "CMDF", headfd, totlin, e_);
  EXPECT_EQ(totlin, 3);
  hvdt4b("ttoha", text("empty.txt"), u, 0, "EMPT", headfd, totlin, e_);
  EXPECT_EQ(totlin, 0);
  // The strings have the length of the longest line, the long name is the
  // one of CMDF.
  std::vector<std::string> back(3, std::string(30, '#'));
  std::int32_t ns = 0, chl = 0;
  std::string lname(70, ' ');
  // The receiving strings have 30 characters and the stored ones 25, so the last five '#' must
  // survive in each string checked.
  getcvn(u, "CMDF", back, 3, 1, ns, chl, lname, e_);
  EXPECT_EQ(ns, 3);
  EXPECT_EQ(chl, 25);
  EXPECT_EQ(back[0], "0123456789" + std::string(15, ' ') + "#####");
  EXPECT_EQ(back[1], std::string(25, ' ') + "#####");
  EXPECT_EQ(std::string(tf_trim(lname)), "Lines of the Command file");
  // A header name without a long name of its own gets the general one, and an empty source still
  // leaves a header, with 0 strings.
  getcvn(u, "EMPT", back, 3, 1, ns, chl, lname, e_);
  EXPECT_EQ(ns, 0);
  EXPECT_EQ(std::string(tf_trim(lname)), "[Written by HVDT4B]");
  // Out again: a blank line as one blank; a header that is not there.
  const std::int32_t out = text("back.txt", fio::Status::replace);
  hvdt4b("hatot", out, u, 0, "CMDF", headfd, totlin, e_);
  EXPECT_TRUE(headfd);
  fio::close(out, fio::Disposal::keep);
  EXPECT_EQ(slurp(path("back.txt")), "0123456789\n \n" + std::string(24, 'x') + "y\n");
  // A value no copy here would return, to show that a failed search leaves the count alone.
  totlin = 5;
  hvdt4b("hatot", out, u, 0, "NONE", headfd, totlin, e_);
  EXPECT_FALSE(headfd);
  EXPECT_EQ(totlin, 5);
  // Records of the direct-access file shorter than the stored strings.
  HAR_EXPECT_STOP(
      {
        const std::int32_t d =
            open_unit("short.da", fio::Status::replace, fio::Access::direct, fio::Form::unformatted, 20);
        hvdt4b("hatod", d, u, 20, "CMDF", headfd, totlin, e_);
      },
      4, "E-ChLRead is too large");
  // The field is still blank, so none of the calls that returned left a message in it.
  EXPECT_EQ(e_, std::string(70, ' '));
  remove_har_file_index(u);
}

}  // namespace
}  // namespace hv
