// Round trips of arrays through text data files: every kind of array is
// written through the coefficient front end in "row", "col" and "sso" (the
// whole array, a section, and through subset maps) and read back through
// it; values of at most 8 significant digits (4-byte reals) or of the
// digits the style writes (8-byte reals) come back exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sys/unit_io.h"
#include "textwrite_support.h"

namespace hv {
namespace {

using textwrite::Call;
using textwrite::sizes;
using textwrite::transfer;

constexpr std::int32_t kWriteUnit = 63;
constexpr std::int32_t kReadUnit = 64;

// Writes `arr` with `c`, then reads the file back into `back` (same
// call); both must succeed.
template <class T>
void round_trip(Call c, std::vector<T>& arr, std::vector<T>& back, const std::string& tag) {
  textdata::plain_run(false);
  const std::string path = textdata::scratch(tag + "_" + c.style + ".txt");
  ASSERT_TRUE(unit_io::attach_file(kWriteUnit, path));
  ASSERT_TRUE(transfer("w", kWriteUnit, c, arr)) << tag;
  unit_io::detach(kWriteUnit);
  textdata::open_text(path, kReadUnit);
  Call r = c;
  ASSERT_TRUE(transfer("r", kReadUnit, r, back)) << tag << " " << c.style << "\n" << filetest::slurp(path);
  fio::close(kReadUnit, fio::Disposal::keep);
}

const char* const kStyles[] = {"row", "col", "sso"};

TEST(TextWriteRoundTrip, WholeArraysOfEveryKind) {
  for (const char* style : kStyles) {
    SCOPED_TRACE(style);
    Call c;
    c.style = style;
    c.dims = c.count = sizes({3, 4});
    std::vector<float> r4 = {1.25f, -3.5f, 12345678.0f, 0.0001234f, -9.8765432e20f, 0.0f,
                             1.0e-30f, 7.0f, -0.5f, 99999999.0f, 0.1f, 3.1415927f};
    std::vector<float> r4b(12, -1.0f);
    round_trip(c, r4, r4b, "r4");
    EXPECT_EQ(r4b, r4);
    // 8-byte reals: 11 significant digits in "row" and "col", 15 in "sso".
    const bool wide = std::string(style) == "sso";
    std::vector<double> r8 = {wide ? 0.123456789012345 : 0.12345678901,
                              wide ? -98765.4321098765 : -98765.432109,
                              wide ? 1.23456789012345e-200 : 1.2345678901e-200,
                              0.0,
                              wide ? 9876543210.12345 : 98765432101.0,
                              -2.5e30, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
    std::vector<double> r8b(12, -1.0);
    round_trip(c, r8, r8b, "r8");
    EXPECT_EQ(r8b, r8);
    std::vector<std::int32_t> iv = {-7, 12, 0, 2147483647, -2147483647, 5, 6, 7, 8, 9, 10, 11};
    std::vector<std::int32_t> ivb(12, -1);
    round_trip(c, iv, ivb, "i4");
    EXPECT_EQ(ivb, iv);
  }
}

TEST(TextWriteRoundTrip, SectionsAndSubsetMaps) {
  for (const char* style : kStyles) {
    SCOPED_TRACE(style);
    // A 3 by 4 section of a 5 by 4 array from (2, 1).
    Call c;
    c.style = style;
    c.dims = sizes({5, 4});
    c.start = sizes({2, 1});
    c.count = sizes({3, 4});
    std::vector<float> a(20);
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<float>(i) * 0.5f + 0.25f;
    std::vector<float> b(20, 0.0f);
    round_trip(c, a, b, "section");
    for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(b[i], i % 5 == 0 || i % 5 == 4 ? 0.0f : a[i]) << i;
    // A contiguous part written in place: N = (3, 1), S = (1, 2).
    Call p;
    p.style = style;
    p.dims = sizes({3, 4});
    p.start = sizes({1, 2});
    p.count = sizes({3, 1});
    std::vector<double> d(12);
    for (std::size_t i = 0; i < d.size(); ++i) d[i] = 10.0 + static_cast<double>(i);
    std::vector<double> db(12, 0.0);
    round_trip(p, d, db, "inplace");
    for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(db[i], i >= 3 && i < 6 ? d[i] : 0.0) << i;
    // Through a subset map: rows {2, 4} of a 4 by 3 array of 8-byte reals
    // with more digits than a 4-byte real holds (8-byte work arrays keep
    // them).
    Call s;
    s.style = style;
    s.dims = sizes({4, 3});
    s.count = sizes({2, 3});
    s.nssmap[0] = 1;
    s.ssmpsk = {0};
    s.ssmp = {2, 4};
    std::vector<double> m(12);
    for (std::size_t i = 0; i < m.size(); ++i) m[i] = static_cast<double>(i + 1) + 0.123456789;
    std::vector<double> mb(12, 0.0);
    round_trip(s, m, mb, "subset");
    for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(mb[i], i % 4 == 1 || i % 4 == 3 ? m[i] : 0.0) << i;
    std::vector<std::int32_t> im(12);
    for (std::size_t i = 0; i < im.size(); ++i) im[i] = static_cast<std::int32_t>(i * 11) - 40;
    std::vector<std::int32_t> imb(12, 0);
    round_trip(s, im, imb, "subset_int");
    for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(imb[i], i % 4 == 1 || i % 4 == 3 ? im[i] : 0) << i;
  }
}

TEST(TextWriteRoundTrip, Strings) {
  for (const char* style : {"row", "col"}) {
    SCOPED_TRACE(style);
    Call c;
    c.style = style;
    c.dims = c.count = sizes({2, 2});
    c.lenmem = 8;
    c.lenfile = 6;
    const std::string text = "food    usa     mfg     eu      ";
    std::vector<char> a(text.begin(), text.end());
    std::vector<char> b(a.size(), '.');
    round_trip(c, a, b, "strings");
    for (std::size_t s = 0; s < 4; ++s) EXPECT_EQ(std::string(b.begin() + 8 * s, b.begin() + 8 * s + 6), text.substr(8 * s, 6)) << s;
  }
}


// Without set and element information "sse" writes the body of "sso"
// (and, being a style that is never read, no how-much-data statement).
TEST(TextWriteRoundTrip, UnlabelledSpreadsheetIsValuesOnly) {
  textdata::plain_run(false);
  std::string files[2];
  const char* styles[2] = {"sse", "sso"};
  for (int k = 0; k < 2; ++k) {
    Call c;
    c.style = styles[k];
    c.dims = c.count = sizes({2, 3, 2});
    c.csdim = 3;
    std::vector<float> a(12);
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<float>(i) - 5.5f;
    const std::string path = textdata::scratch(std::string(styles[k]) + ".txt");
    ASSERT_TRUE(unit_io::attach_file(kWriteUnit, path));
    ASSERT_TRUE(transfer("w", kWriteUnit, c, a));
    unit_io::detach(kWriteUnit);
    files[k] = filetest::slurp(path);
  }
  const std::string statement = "\n \n 2,3,2, real spreadsheet;\n \n";
  const std::size_t at = files[1].find(statement);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(files[0], files[1].erase(at, statement.size()));
}

// With the echo on, a write to a file is echoed with its kind and sizes;
// the header and long name go on the statement when asked for.
TEST(TextWriteRoundTrip, EchoAndHeaderOnTheStatement) {
  textdata::plain_run(false, true);
  Call c;
  c.dims = c.count = sizes({3, 4});
  c.report = true;
  c.wrhdln = true;
  c.header = "ABCD";
  c.longname = "Flows by region";
  std::vector<double> a(12, 2.0);
  const std::string path = textdata::scratch("echo.txt");
  ASSERT_TRUE(unit_io::attach_file(kWriteUnit, path));
  const std::string out = filetest::terminal_of([&] { EXPECT_TRUE(transfer("w", kWriteUnit, c, a)); });
  unit_io::detach(kWriteUnit);
  EXPECT_EQ(out, " (Written real (double) array, size 3x4.)\n");
  const std::string file = filetest::slurp(path);
  EXPECT_NE(file.find(" 3 4  real row_order header \"ABCD\" longname\n \"Flows by region\" ;\n"), std::string::npos)
      << file;
}

// Calls the writer refuses: an unknown style, a spreadsheet on the
// terminal, a fixed element with more than one value, and strings read
// through a subset map.
TEST(TextWriteStops, RefusedCalls) {
  textdata::plain_run(false);
  auto expect_stop = [](Call c, const char* tag, const char* text, std::int32_t unit = kWriteUnit) {
    std::vector<float> a(12, 1.0f);
    HV_EXPECT_EXIT_CAPTURED(
        {
          unit_io::attach_file(kWriteUnit, textdata::scratch(std::string(tag) + ".txt"));
          transfer("w", unit, c, a);
        },
        4, tag);
    EXPECT_NE(testing_child::read_captured(tag).out.find(text), std::string::npos) << tag;
  };
  Call c;
  c.dims = c.count = sizes({3, 4});
  c.style = "sho";
  expect_stop(c, "style", "Allowed values of DFTOPT are row, col, sse or sso");
  expect_stop(c, "style2", "E - bad call to RWRICTX");
  c.style = "sse";
  expect_stop(c, "terminal", "Terminal writes (unit 0) are not allowed for DFTOPT=\"sse\"", 0);
  Call f;
  f.dims = f.count = sizes({2, 3});
  f.usesei = true;
  f.setno = {1, 2};
  f.eltno = sizes({0, 2});
  expect_stop(f, "orsz", "E-Expect ORSZ=1");
  Call s;
  s.dims = sizes({4, 3});
  s.count = sizes({2, 3});
  s.nssmap[0] = 1;
  s.ssmpsk = {0};
  s.ssmp = {2, 4};
  s.lenmem = s.lenfile = 4;
  std::vector<char> ch(48, ' ');
  HV_EXPECT_EXIT_CAPTURED(transfer("r", kReadUnit, s, ch), 4, "subsetstrings");
  EXPECT_NE(testing_child::read_captured("subsetstrings").out.find("E-Not implemented (read char strings when USESSMAP is true)"),
            std::string::npos);
}

}  // namespace
}  // namespace hv
