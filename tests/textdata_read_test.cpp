// Reading arrays from text data files written here: row, column and
// spreadsheet orders, repeats, "D" exponents, empty fields and "/",
// comments and blank lines, one to four dimensions, strings, several
// arrays in a row, sections with start positions, the echo, mismatched
// sizes, sections beyond the array, CR LF files, and terminal input from a
// piped standard input.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "har/har_test_support.h"
#include "textdata_support.h"

namespace hv {
namespace {

using textdata::channel;
using textdata::Read;
using textdata::sizes;

// A file of the given lines opened on the test unit.
void on_file(const std::vector<std::string>& lines, bool crlf = false) {
  const std::string path = textdata::scratch(crlf ? "data_crlf.txt" : "data.txt");
  textdata::write_lines(path, lines, crlf);
  textdata::open_text(path);
}

// A whole array of sizes `d` with known sizes.
Read whole(std::initializer_list<std::int64_t> d) {
  Read r;
  r.csdim = static_cast<std::int32_t>(d.size());
  r.dims = sizes(d);
  r.count = sizes(d);
  return r;
}

TEST(TextdataRead, RowColumnAndSpreadsheetOrders) {
  textdata::plain_run(false, true);
  std::vector<float> a(6, -1);
  on_file({"2 3 real row_order ;", "1 2 3", "4 5 6"});
  textdata::Outcome o = textdata::read_into(whole({2, 3}), a);
  EXPECT_TRUE(o.doneok);
  EXPECT_EQ(o.dftopt, "row");
  EXPECT_EQ(a, (std::vector<float>{1, 4, 2, 5, 3, 6}));
  EXPECT_EQ(o.out, channel("(Read real array, size 2x3.)"));

  on_file({"2 3 real col_order ;", "1 2", "3 4", "5 6"});
  o = textdata::read_into(whole({2, 3}), a);
  EXPECT_TRUE(o.doneok);
  EXPECT_EQ(a, (std::vector<float>{1, 2, 3, 4, 5, 6}));

  // Spreadsheet rows: repeats, D exponents, empty fields keep the element,
  // "/" ends the row, values after the last one used are skipped.
  std::vector<double> d(9, -1);
  on_file({"3 3 spreadsheet ;", "1,2D1,3,99", "3*0.5", ",7,/ 8"});
  o = textdata::read_into(whole({3, 3}), d);
  EXPECT_TRUE(o.doneok);
  EXPECT_EQ(o.dftopt, "sso");
  EXPECT_EQ(d, (std::vector<double>{1, 0.5, -1, 20, 0.5, 7, 3, 0.5, -1}));
  EXPECT_EQ(o.out, channel("(Read real array, size 3x3.)"));

  // A row short of values takes them from the next line.
  std::vector<std::int32_t> n(6, 0);
  on_file({"2 3 integer spreadsheet ;", "1,2", "3", "4 5 6"});
  o = textdata::read_into(whole({2, 3}), n);
  EXPECT_TRUE(o.doneok);
  EXPECT_EQ(n, (std::vector<std::int32_t>{1, 4, 2, 5, 3, 6}));
  EXPECT_EQ(o.out, channel("(Read integer array, size 2x3.)"));
}

TEST(TextdataRead, OneToFourDimensionsCommentsAndBlankLines) {
  textdata::plain_run(false);
  std::vector<float> v(4, 0);
  on_file({"! a vector", "", "4 real ; the rest of this line is not read", "1.5 2*3", "", "4D-1 ! comment"});
  Read r = whole({4});
  EXPECT_TRUE(textdata::read_into(r, v).doneok);
  EXPECT_EQ(v, (std::vector<float>{1.5f, 3, 3, 0.4f}));

  // Three dimensions in row order: the slices follow with the third index.
  std::vector<float> c(8, 0);
  on_file({"2 2 2 row_order ;", "1 2", "3 4", "5 6", "7 8"});
  EXPECT_TRUE(textdata::read_into(whole({2, 2, 2}), c).doneok);
  EXPECT_EQ(c, (std::vector<float>{1, 3, 2, 4, 5, 7, 6, 8}));

  // Four dimensions in column order: values in storage order.
  std::vector<double> f(8, 0);
  on_file({"2 1 2 2 col_order ;", "1 2", "3 4", "5 6 ! slice 3", "7 8"});
  EXPECT_TRUE(textdata::read_into(whole({2, 1, 2, 2}), f).doneok);
  EXPECT_EQ(f, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(TextdataRead, StringsAndSeveralArraysInARow) {
  textdata::plain_run(false, true);
  on_file({"3 strings length 4 ;", "abcd", "ef", "ghijk", "2 integer ;", "7 8", "1 1 real ;", "2.5"});
  // Strings of 6 characters in memory, placed from the second character.
  std::vector<char> s(18, '.');
  Read r = whole({3});
  r.lenmem = 6;
  r.charstpos = 2;
  r.lenread = 4;
  textdata::Outcome o = textdata::read_into(r, s);
  EXPECT_TRUE(o.doneok);
  EXPECT_EQ(std::string(s.begin(), s.end()), ".abcd..ef  ..ghij.");
  EXPECT_EQ(o.out, channel("(Read array of strings, each of length 4, size 3.)"));
  std::vector<std::int32_t> i(2, 0);
  EXPECT_TRUE(textdata::read_into(whole({2}), i).doneok);
  EXPECT_EQ(i, (std::vector<std::int32_t>{7, 8}));
  std::vector<float> x(1, 0);
  o = textdata::read_into(whole({1}), x);
  EXPECT_TRUE(o.doneok);
  EXPECT_EQ(x[0], 2.5f);
  EXPECT_EQ(o.out, channel("(Read real array, size 1.)"));
}

TEST(TextdataRead, SectionsWithStartPositions) {
  textdata::plain_run(false);
  // A 3 by 4 section from (2, 1) of a 5 by 4 array, the file's sizes
  // matching the section exactly.
  std::vector<float> a(20, 0);
  on_file({"3 4 real col_order ;", "1 2 3", "4 5 6", "7 8 9", "10 11 12"});
  Read r;
  r.dims = sizes({5, 4});
  r.start = sizes({2, 1});
  r.count = sizes({3, 4});
  EXPECT_TRUE(textdata::read_into(r, a).doneok);
  EXPECT_EQ(a, (std::vector<float>{0, 1, 2, 3, 0, 0, 4, 5, 6, 0, 0, 7, 8, 9, 0, 0, 10, 11, 12, 0}));

  // Sizes taken from the file come back in N.
  std::vector<double> b(20, 0);
  on_file({"2 3 row_order ;", "1 2 3", "4 5 6"});
  r.knosz = false;
  r.start = sizes({4, 2});
  r.count = sizes({});
  textdata::Outcome o = textdata::read_into(r, b);
  EXPECT_TRUE(o.doneok);
  EXPECT_EQ(o.count, sizes({2, 3}));
  EXPECT_EQ(b[8], 1);   // (4, 2)
  EXPECT_EQ(b[13], 2);  // (4, 3)
  EXPECT_EQ(b[18], 3);  // (4, 4)
  EXPECT_EQ(b[9], 4);   // (5, 2)
  EXPECT_EQ(b[19], 6);  // (5, 4)

  // The file's sizes decide whether the section is whole, not what N held
  // before the call: a whole 5 by 4 request meets a 3 by 4 statement.
  std::vector<float> p(20, 0);
  on_file({"3 4 col_order ;", "1 2 3", "4 5 6", "7 8 9", "10 11 12"});
  Read q;
  q.knosz = false;
  q.dims = sizes({5, 4});
  q.count = sizes({5, 4});
  o = textdata::read_into(q, p);
  EXPECT_TRUE(o.doneok);
  EXPECT_EQ(o.count, sizes({3, 4}));
  EXPECT_EQ(p, (std::vector<float>{1, 2, 3, 0, 0, 4, 5, 6, 0, 0, 7, 8, 9, 0, 0, 10, 11, 12, 0, 0}));

  // Strings into a section: the second and third of four, each string 5
  // characters in memory and placed from its second character.
  std::vector<char> s(20, '.');
  on_file({"2 strings length 3 ;", "abc", "de"});
  Read t;
  t.csdim = 1;
  t.dims = sizes({4});
  t.start = sizes({2});
  t.count = sizes({2});
  t.lenmem = 5;
  t.charstpos = 2;
  t.lenread = 3;
  EXPECT_TRUE(textdata::read_into(t, s).doneok);
  EXPECT_EQ(std::string(s.begin(), s.end()), "......abc..de ......");

  // A whole array of more than two dimensions read from a file with one
  // dimension of size 1 dropped: not a perfect match, so through the
  // scatter.
  std::vector<float> c(6, 0);
  on_file({"2 3 col_order ;", "1 2", "3 4", "5 6"});
  Read w = whole({2, 1, 3});
  EXPECT_TRUE(textdata::read_into(w, c).doneok);
  EXPECT_EQ(c, (std::vector<float>{1, 2, 3, 4, 5, 6}));
}

TEST(TextdataRead, MismatchesFailTheRead) {
  textdata::plain_run(false);
  std::vector<float> a(12, -1);
  on_file({"4 3 ;", "1 2 3", "4 5 6", "7 8 9", "1 2 3"});
  textdata::Outcome o = textdata::read_into(whole({3, 4}), a);
  EXPECT_FALSE(o.doneok);
  EXPECT_EQ(o.out, channel("\n Expecting data of size 3x4 but found") + channel("     data of size 4x3 on the file."));

  // The section from (3, 1) of a 4 by 4 array cannot hold 3 rows.
  on_file({"3 4 ;", "1 2 3 4", "1 2 3 4", "1 2 3 4"});
  Read r;
  r.knosz = false;
  r.dims = sizes({4, 4});
  r.start = sizes({3, 1});
  std::vector<float> b(16, -1);
  o = textdata::read_into(r, b);
  EXPECT_FALSE(o.doneok);
  EXPECT_EQ(o.out, channel("I=1") + channel("EndPosArray(i)=5, DimArray(i)=4") +
                       channel("\n %% The array in subroutine 'RWRICTX' is not large \n  enough to complete this "
                               "read/write.") +
                       channel("\n For this to succeed, at least one of its dimensions would need to be increased.") +
                       channel("    [Is the amount of data on the file as expected?]"));
  EXPECT_EQ(b, std::vector<float>(16, -1));

  // Straight into the array: a statement announcing more values than the
  // array holds fails the read and stores nothing past its end.
  std::vector<float> c(8, -1);
  on_file({"7 ;", "1 2 3 4 5 6 7"});
  Read d;
  d.knosz = false;
  d.direct = true;
  d.csdim = 1;
  d.dims = sizes({6});
  o = textdata::read_into(d, c);
  EXPECT_FALSE(o.doneok);
  EXPECT_NE(o.out.find("is not large"), std::string::npos) << o.out;
  EXPECT_EQ(c, std::vector<float>(8, -1));

  // A bad value from a file in recovery mode: the read returns not done.
  textdata::plain_run(true);
  on_file({"3 ;", "1 x 3"});
  std::vector<float> e(3, 0);
  o = textdata::read_into(whole({3}), e);
  EXPECT_FALSE(o.doneok);
  EXPECT_NE(o.out.find("Expecting one or more single precision real numbers."), std::string::npos) << o.out;
}

TEST(TextdataRead, CrLfFilesReadLikeTheirLfTwins) {
  const std::vector<std::string> lines{"2 3 real spreadsheet header \"AB\" ; ! comment", "1,2,3", "4 , 5 , 6",
                                       "3 strings length 2 ;", "ab", "cd", "ef"};
  std::vector<std::string> outs;
  std::vector<std::vector<float>> values;
  std::vector<std::string> texts;
  for (bool crlf : {false, true}) {
    textdata::plain_run(false, true);
    on_file(lines, crlf);
    std::vector<float> a(6, 0);
    textdata::Outcome o = textdata::read_into(whole({2, 3}), a);
    EXPECT_TRUE(o.doneok);
    std::vector<char> s(6, ' ');
    Read r = whole({3});
    r.lenmem = r.lenread = 2;
    textdata::Outcome p = textdata::read_into(r, s);
    EXPECT_TRUE(p.doneok);
    outs.push_back(o.out + p.out);
    values.push_back(a);
    texts.emplace_back(s.begin(), s.end());
  }
  EXPECT_EQ(outs[0], outs[1]);
  EXPECT_EQ(outs[1].find("control characters"), std::string::npos);
  EXPECT_EQ(values[0], values[1]);
  EXPECT_EQ(values[1], (std::vector<float>{1, 4, 2, 5, 3, 6}));
  EXPECT_EQ(texts[1], "abcdef");
}

TEST(TextdataRead, EntryStops) {
  textdata::plain_run(false);
  on_file({"2 ;", "1 2"});
  std::vector<float> a(2, 0);
  Read r = whole({2});
  r.start[8] = 0;
  r.capture = false;
  HAR_EXPECT_STOP(textdata::read_into(r, a), 4, channel("StposArray(9)=0"));
  HAR_EXPECT_STOP(textdata::read_into(r, a), 4, "(E-Start pos error)");
  r.direct = true;
  r.capture = true;
  EXPECT_TRUE(textdata::read_into(r, a).doneok);  // start positions are not looked at
  EXPECT_EQ(a, (std::vector<float>{1, 2}));
  std::vector<float> s(1), x(1);
  std::vector<double> d(1);
  std::vector<std::int32_t> i(1);
  std::vector<char> c(1);
  std::string opt(3, ' '), e(70, ' ');
  bool ok = false;
  const std::vector<std::string> names{std::string(12, ' ')};
  const std::vector<std::int64_t> elad{1};
  const std::array<std::int32_t, 15> setno{};
  textdata::Sizes n = sizes({1});
  HAR_EXPECT_STOP(rwrictx("r", textdata::kUnit, true, false, 1, false, sizes({1}), sizes({}), n, true, 1, s, true, 1, d,
                          false, 1, i, false, 1, c, 1, 1, 1, opt, "", false, 200, true, false, "X", setno, sizes({}), 1,
                          names, "n", elad, 12, 1, names, false, ok, false, " ", " ", e),
                  4, channel("NHERE=2"));
  HAR_EXPECT_STOP(rwrictx("x", textdata::kUnit, true, false, 1, false, sizes({1}), sizes({}), n, true, 1, s, false, 1,
                          d, false, 1, i, false, 1, c, 1, 1, 1, opt, "", false, 200, true, false, "X", setno, sizes({}),
                          1, names, "n", elad, 12, 1, names, false, ok, false, " ", " ", e),
                  4, "E-Unexpected ACTTP");
}

// ---- terminal input --------------------------------------------------------

// In a child with `answers` on standard input: reads an array of sizes
// `d` from the terminal in `kind` order and prints its values.
void read_terminal(const std::string& answers, const std::vector<std::int64_t>& d) {
  testing_child::stdin_from(answers);
  textdata::plain_run(false, true);
  Read r;
  r.csdim = static_cast<std::int32_t>(d.size());
  for (std::size_t k = 0; k < d.size(); ++k) r.dims[k] = r.count[k] = d[k];
  std::vector<float> a(static_cast<std::size_t>(r.dims[0] * r.dims[1]), 0);
  r.unit = 0;
  std::string opt(3, ' '), e(70, ' ');
  bool ok = false;
  std::vector<double> dd(1);
  std::vector<std::int32_t> ii(1);
  std::vector<char> cc(1);
  const std::vector<std::string> names{std::string(12, ' ')};
  const std::vector<std::int64_t> elad{1};
  const std::array<std::int32_t, 15> setno{};
  textdata::Sizes n = r.count;
  rwrictx("r", 0, true, false, r.csdim, false, r.dims, r.start, n, true, static_cast<std::int64_t>(a.size()), a, false,
          1, dd, false, 1, ii, false, 1, cc, 1, 1, 1, opt, "", false, 200, true, false, "X", setno, sizes({}), 1, names,
          "n", elad, 12, 1, names, true, ok, false, " ", " ", e);
  std::printf("[%s %s", ok ? "done" : "not done", opt.c_str());
  for (float v : a) std::printf(" %g", static_cast<double>(v));
  std::printf("]\n");
  std::fflush(stdout);
  std::_Exit(0);
}

TEST(TextdataRead, TerminalInputFromPipedStandardInput) {
  const std::string question =
      "\n Are you going to input the data in row order [R]   (the default)                       or in column "
      "order     [c] ?";
  struct Case {
    std::string answers;
    std::vector<std::int64_t> dims;
    std::vector<std::string> prompts;
    std::string result;
  };
  const std::vector<Case> cases{
      {"\n1 2 3\n4 5 6\n", {2, 3}, {" Please input the (1, 1-3) entries.", " Please input the (2, 1-3) entries."},
       "[done row 1 4 2 5 3 6]"},
      {"c\n1 2\n3 4\n5 6\n",
       {2, 3},
       {" Please input the (1-2, 1) entries.", " Please input the (1-2, 2) entries.",
        " Please input the (1-2, 3) entries."},
       "[done col 1 2 3 4 5 6]"},
      {"7 8 9\n", {3}, {" Please input the (1-3) entries."}, "[done col 7 8 9]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    const std::string tag = hartest::next_tag();
    HV_EXPECT_EXIT_CAPTURED(read_terminal(c.answers, c.dims), 0, tag);
    const std::string out = testing_child::read_captured(tag).out;
    std::size_t at = out.find("Expecting input of an array of size ");
    EXPECT_NE(at, std::string::npos) << out;
    const bool matrix = c.dims.size() > 1;
    const std::size_t q = out.find(channel(question));
    EXPECT_EQ(q != std::string::npos, matrix) << out;
    for (const std::string& p : c.prompts) {
      const std::size_t next = out.find(channel("\n" + p), at);
      EXPECT_NE(next, std::string::npos) << p << "\n" << out;
      if (next != std::string::npos) at = next;
    }
    EXPECT_NE(out.find(c.result), std::string::npos) << out;
    EXPECT_EQ(out.find("(Read real array"), std::string::npos) << "a terminal read is not echoed";
  }
}

}  // namespace
}  // namespace hv
