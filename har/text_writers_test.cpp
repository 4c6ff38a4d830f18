// Tests of the writers of text data files and listings: number fields of
// the general form, listing lines with and without labels, the bounds of a
// run, the file banner, character arrays, the stops of the mapping writer
// and submatrix headings. Whole outputs of the named cases are compared with golden files
// in tests/textwrite_golden_test.cpp.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "har/har_test_support.h"
#include "har/text_banners.h"
#include "har/text_headings.h"
#include "har/text_listing.h"
#include "sys/filetest_support.h"
#include "sys/unit_io.h"

namespace hv {
namespace {

constexpr std::int32_t kUnit = 61;

class TextWriters : public ::testing::Test {
 public:
  void SetUp() override {
    testing_child::start_run_state();
    filetest::standard_switches();
  }
  // What `f` writes on the text unit.
  template <class F>
  std::string run_on_unit(F&& f) {
    const std::string path = hartest::scratch_dir() + "/out.txt";
    EXPECT_TRUE(unit_io::attach_file(kUnit, path));
    f();
    unit_io::detach(kUnit);
    return hartest::slurp(path);
  }
  std::string e_ = std::string(70, ' ');
  std::string out_;
};

struct GeneralCase {
  double v;
  int width, sig, expdig;
  char letter;
  const char* text;
};

TEST_F(TextWriters, GeneralNumberFields) {
  const std::vector<GeneralCase> cases = {
      {1.5, 15, 8, 2, 'E', "  1.5000000    "},
      {0.0, 15, 8, 2, 'E', "  0.0000000    "},
      {-0.0, 15, 8, 2, 'E', "  0.0000000    "},
      {0.1, 15, 8, 2, 'E', " 0.10000000    "},
      {-0.12345678, 15, 8, 2, 'E', "-0.12345678    "},
      {0.05, 15, 8, 2, 'E', " 5.00000000E-02"},
      {99999999.0, 15, 8, 2, 'E', "  99999999.    "},
      {1.0e8, 15, 8, 2, 'E', " 1.00000000E+08"},
      {-123.456, 15, 8, 2, 'E', " -123.45600    "},
      {1.0e100, 15, 8, 2, 'E', "1.00000000E+100"},
      {-1.0e-200, 15, 7, 2, 'E', "-1.0000000E-200"},
      {1.5, 20, 11, 3, 'E', "   1.5000000000     "},
      {-2.0e12, 20, 11, 3, 'E', " -2.00000000000E+012"},
      {0.0, 20, 11, 3, 'E', "   0.0000000000     "},
      {1.0 / 3.0, 25, 15, 3, 'D', "   0.333333333333333     "},
      {-1.0e-20 / 3.0, 25, 15, 3, 'D', "  -3.333333333333333D-021"},
  };
  for (const GeneralCase& c : cases) {
    std::string out;
    append_general(out, c.v, c.width, c.sig, c.expdig, c.letter);
    EXPECT_EQ(out, c.text) << c.v;
  }
}

TEST_F(TextWriters, ListingLinesWithoutLabels) {
  const std::vector<double> d = {1.5, -2.0e12, 0.0};
  const std::vector<std::int32_t> iv = {-7, 12, 1, 2, 3, 4, 5, 6, 7, 8};
  const std::vector<float> f1(1);
  const std::vector<double> d1(1);
  const std::vector<std::int32_t> i1(1);
  EXPECT_EQ(run_on_unit([&] { hvtoardi("f", kUnit, false, 1, f1, true, 3, d, false, 1, i1, 1, 3, 1, e_); }),
            "    1.5000000000       -2.00000000000E+012    0.0000000000\n");
  EXPECT_EQ(run_on_unit([&] { hvtoai("u", kUnit, 10, iv, 1, 2, 1, e_); }), "   -7  12\n");
  // A negative jump: elements 10, 9 and 8.
  EXPECT_EQ(run_on_unit([&] { hvtoai("f", kUnit, 10, iv, 10, 3, -1, e_); }), "   8  7  6\n");
  // No elements: one empty line; an unknown act writes nothing.
  EXPECT_EQ(run_on_unit([&] { hvtoai("f", kUnit, 10, iv, 1, 0, 1, e_); }), "\n");
  EXPECT_EQ(run_on_unit([&] { hvtoai("x", kUnit, 10, iv, 1, 3, 1, e_); }), "");
  // Twelve values: lines of 5, 5 and 2.
  std::vector<float> r(12);
  for (std::size_t i = 0; i < r.size(); ++i) r[i] = static_cast<float>(i + 1);
  const std::string twelve = run_on_unit([&] { hvtoar("f", kUnit, 12, r, 1, 12, 1, e_); });
  EXPECT_EQ(twelve,
            "   1.0000000       2.0000000       3.0000000       4.0000000       5.0000000\n"
            "   6.0000000       7.0000000       8.0000000       9.0000000       10.000000\n"
            "   11.000000       12.000000\n");
  // On the terminal the channel gives the leading blank.
  const std::string term = filetest::terminal_of([&] { hvtoai("t", 0, 10, iv, 1, 2, 1, e_); });
  EXPECT_EQ(term, "   -7  12\n");
}

TEST_F(TextWriters, ListingLabelsOnlyAtMatrixStartForOneLine) {
  const std::vector<std::string> stel = {"r1          ", "r2          ", "c1          ", "c2          "};
  const std::vector<std::int32_t> elad = {1, 3};
  const std::vector<float> v = {1.0f, 2.0f};
  auto run = [&](bool begmat) {
    return run_on_unit([&] {
      hvoare("f", kUnit, 2, v, 1, 2, 1, true, true, begmat, "1", "2", 1, 2, 2, 2, "kk", elad, 4, stel, e_);
    });
  };
  EXPECT_EQ(run(true),
            "\n"
            " ! %2=c1              c2\n"
            "   1.0000000       2.0000000     ! %1=r2\n");
  EXPECT_EQ(run(false), "   1.0000000       2.0000000     ! %1=r2\n");
  // Element numbers as labels (no names known), centred in 12.
  const std::string numbered = run_on_unit([&] {
    hvoare("f", kUnit, 2, v, 1, 2, 1, true, false, true, "1", "2", 1, 2, 2, 2, "kk", elad, 4, stel, e_);
  });
  EXPECT_EQ(numbered,
            "\n"
            " ! %2=      1              2\n"
            "   1.0000000       2.0000000     ! %1=2\n");
  // Integers: the row label begins two characters after the last digit,
  // on the first line only.
  const std::vector<std::int32_t> iv = {7, -12, 3, 4, 5};
  struct IntCase {
    std::int64_t number;
    const char* text;
  };
  const IntCase cases[] = {
      {1, "   7  ! %1=r2\n"},
      {2, "\n ! %2=c1          c2\n   7  -12  ! %1=r2\n"},
      {5, "\n ! %2=c1          c2          c3          c4\n   7  -12  3  4  ! %1=r2\n ! %2=c5\n   5\n"},
  };
  const std::vector<std::string> stel5 = {"r1", "r2", "c1", "c2", "c3", "c4", "c5"};
  const std::vector<std::int32_t> elad5 = {1, 3};
  for (const IntCase& c : cases) {
    const std::string got = run_on_unit([&] {
      hvoaie("f", kUnit, 5, iv, 1, static_cast<std::int32_t>(c.number), 1, true, true, c.number > 1, "1", "2", 1, 2,
             2, 2, "kk", elad5, 7, stel5, e_);
    });
    EXPECT_EQ(got, c.text) << c.number;
  }
}

TEST_F(TextWriters, ListingStops) {
  const std::vector<std::int32_t> iv(10);
  // A negative jump that would run below the first element is refused.
  HV_EXPECT_EXIT_CAPTURED(hvtoai("f", kUnit, 10, iv, 2, 3, -1, e_), 4, "below");
  std::string out = testing_child::read_captured("below").out;
  EXPECT_NE(out.find("START=2, FINISH=0"), std::string::npos);
  EXPECT_NE(out.find("DimIntArray=10"), std::string::npos);
  EXPECT_NE(out.find("E-Bounds problem, IntArray case"), std::string::npos);
  const std::vector<float> r(4);
  HV_EXPECT_EXIT_CAPTURED(hvtoar("f", kUnit, 4, r, 2, 4, 1, e_), 4, "beyond");
  out = testing_child::read_captured("beyond").out;
  EXPECT_NE(out.find("START=2, FINISH=5"), std::string::npos);
  EXPECT_NE(out.find("E-Bounds problem, SingleArray case"), std::string::npos);
  const std::vector<double> d(1);
  const std::vector<std::int32_t> i1(1);
  HV_EXPECT_EXIT_CAPTURED(hvtoardi("f", kUnit, true, 4, r, true, 1, d, false, 1, i1, 1, 1, 1, e_), 4, "logicals");
  EXPECT_NE(testing_child::read_captured("logicals").out.find("E-Problem with logicals"), std::string::npos);
}

TEST_F(TextWriters, BannerAndCharacterArrays) {
  EXPECT_EQ(run_on_unit([&] { txtbgf("top", kUnit, e_); }),
            "*\n* In what follows, any part of a line beginning with !\n* is treated as a comment.\n"
            "* [This is the HOLVARD comment style.]\n*\n \n$offeolcom\n$eolcom !\n \n");
  const std::vector<std::string> arr = {"alpha   ", "be      ", "        ", "delta xy"};
  EXPECT_EQ(run_on_unit([&] { txwcar(kUnit, arr, 4, 2, 3, 6, false, "", "", e_); }),
            " 3 strings length 6 ;\nbe\n\ndelta\n");
  EXPECT_EQ(run_on_unit([&] { txwcar(kUnit, arr, 4, 1, 0, 8, true, "SET1  ", "Set one  ", e_); }),
            " 0 strings length 8 header \"SET1\"  longname\n  \"Set one\" ;\n");
  // An empty set's names come as no strings at all: only the statement.
  EXPECT_EQ(run_on_unit([&] { txwcar(kUnit, std::span<const std::string>(), 0, 1, 0, 12, false, "", "", e_); }),
            " 0 strings length 12 ;\n");
  HV_EXPECT_EXIT_CAPTURED(txtbgf("bottom", kUnit, e_), 4, "action");
  EXPECT_NE(testing_child::read_captured("action").out.find("E-Unexpected ACTION"), std::string::npos);
  // A write on a unit with no file connected fails as a write error.
  HV_EXPECT_EXIT_CAPTURED(txtbgf("top", 77, e_), 1, "unwritable");
  // The argument checks stop before anything is written.
  const std::vector<std::string> wide(5, std::string(3000, 'x'));
  HV_EXPECT_EXIT_CAPTURED(txwcar(kUnit, wide, 5, 1, 1, 2049, false, "", "", e_), 4, "chl");
  EXPECT_NE(testing_child::read_captured("chl").out.find("POSITION: 130"), std::string::npos);
  HV_EXPECT_EXIT_CAPTURED(txwcar(kUnit, arr, 5, 3, 4, 4, false, "", "", e_), 4, "dimarr");
  out_ = testing_child::read_captured("dimarr").out;
  EXPECT_NE(out_.find("POSITION: 160"), std::string::npos);
  EXPECT_EQ(out_.find("strings length"), std::string::npos);
}

TEST_F(TextWriters, MappingWriterStops) {
  const std::vector<std::int32_t> ssz = {3, 2};
  const std::vector<std::string> stnam = {"DOM", "COD"};
  const std::vector<std::int32_t> named = {1, 4}, unnamed = {1, 0};
  const std::vector<std::string> stel = {"d1", "d2", "d3", "k1", "k2"};
  const std::vector<std::int32_t> neg = {1, -1, 2};
  HV_EXPECT_EXIT_CAPTURED(wrmptx("c", kUnit, "M", 3, neg, 0, 1, 2, 2, ssz, stnam, unnamed, 5, stel, e_), 4, "codesk");
  EXPECT_NE(testing_child::read_captured("codesk").out.find("E-Unexpected CODESK for WRTP c"), std::string::npos);
  HV_EXPECT_EXIT_CAPTURED(wrmptx("x", kUnit, "M", 3, neg, 0, 1, 2, 2, ssz, stnam, named, 5, stel, e_), 4, "wrtp");
  EXPECT_NE(testing_child::read_captured("wrtp").out.find("E-Unexpected WRTP"), std::string::npos);
  // A negative value stops in its conversion to text.
  HV_EXPECT_EXIT_CAPTURED(run_on_unit([&] { wrmptx("i", kUnit, "M", 3, neg, 0, 1, 2, 2, ssz, stnam, named, 5, stel, e_); }),
                          4, "negative");
  EXPECT_NE(testing_child::read_captured("negative").out.find("HVPITC"), std::string::npos);
}


// Submatrix headings: one line up to 72 (named) or 70 (plain) characters,
// two beyond; "+" to column 78; the varying entries of `meln` left -1
// after a plain heading and 0 after a named call.
struct HeadingCall {
  std::int32_t csdim = 3;
  bool usesei = true;
  std::string csname = "COEF_NAME_AB";
  std::vector<std::string> stnm = {"REGIONS", "COMMODIT", "IND"};
  std::array<std::int32_t, 16> stn{0, 1, 2, 3};
  std::array<std::int32_t, 16> meln{0, 0, 0, 2};
  std::array<std::int32_t, 15> rqmap{1, 2, 3};
  std::array<std::int32_t, 15> rqsz{2, 3, 2};
  std::string csexp = std::string(60, ' ');
  std::int32_t lcsexp = 0;
};

std::string heading(TextWriters& t, HeadingCall& h, bool dowrite = true) {
  const std::vector<std::int32_t> elad = {1, 3, 6};
  const std::vector<std::string> stel = {"r1", "r2", "c1", "c2", "c3", "agric", "mfg"};
  std::string e(70, ' ');
  return t.run_on_unit([&] {
    txsmhd(dowrite, kUnit, h.csdim, h.usesei, h.csname, ",", h.stn, h.meln, h.rqmap, h.rqsz, 3, h.stnm, "kkk", elad,
           7, stel, h.csexp, h.lcsexp, e);
  });
}

TEST_F(TextWriters, SubmatrixHeadings) {
  // Named: 72 characters stay on one line, "+" in columns 74 to 78.
  HeadingCall h72;
  h72.csdim = 2;
  h72.meln = {};
  const std::string l72 = "! The matrix COEF_NAME_AB(%1,%2)  with %1 in REGIONS and %2 in COMMODIT.";
  ASSERT_EQ(l72.size(), 72u);
  EXPECT_EQ(heading(*this, h72), l72 + " +++++\n");
  EXPECT_EQ(h72.meln[1], 0);
  EXPECT_EQ(h72.meln[2], 0);
  EXPECT_EQ(h72.csexp.substr(0, static_cast<std::size_t>(h72.lcsexp)), "COEF_NAME_AB(REGIONS,COMMODIT)");
  // 73 characters: the remainder on a second line.
  HeadingCall h73 = HeadingCall();
  h73.csdim = 2;
  h73.meln = {};
  h73.stnm[1] = "COMMODITY";
  EXPECT_EQ(heading(*this, h73),
            "! The matrix COEF_NAME_AB(%1,%2)\n!   with %1 in REGIONS and %2 in COMMODITY. " +
                std::string(78 - 44, '+') + "\n");
  // A fixed element shows by name in quotes.
  HeadingCall h3;
  h3.csname = "X";
  EXPECT_EQ(heading(*this, h3),
            "! The matrix X(%1,%2,\"mfg\")  with %1 in REGIONS and %2 in COMMODIT. " + std::string(78 - 68, '+') +
                "\n");
  EXPECT_EQ(h3.csexp.substr(0, static_cast<std::size_t>(h3.lcsexp)), "X(REGIONS,COMMODIT,\"mfg\")");
  // Nothing written without `dowrite`; the component text is still formed.
  HeadingCall hn;
  EXPECT_EQ(heading(*this, hn, false), "");
  EXPECT_EQ(hn.meln[1], 0);
  // Plain: 70 characters on one line with six "+"; 71 on two lines.
  HeadingCall p70;
  p70.usesei = false;
  p70.csdim = 7;
  p70.meln = {0, 0, 0, 3, 4, 5, 6, 7};
  p70.rqsz = {123456, 654321, 1};
  const std::string l70 = "! The (%1, %2, 3, 4, 5, 6, 7) submatrix with %1=1-123456, %2=1-654321.";
  ASSERT_EQ(l70.size(), 70u);
  EXPECT_EQ(heading(*this, p70), l70 + "  ++++++\n");
  EXPECT_EQ(p70.meln[1], -1);
  EXPECT_EQ(p70.meln[2], -1);
  HeadingCall p71 = p70;
  p71.meln = {0, 0, 0, 3, 4, 5, 6, 7};
  p71.rqsz = {123456, 6543210, 1};
  const std::string second = "!   with %1=1-123456, %2=1-6543210.";
  EXPECT_EQ(heading(*this, p71), "! The (%1, %2, 3, 4, 5, 6, 7) submatrix\n" + second + "  " +
                                     std::string(78 - second.size() - 2, '+') + "\n");
}

}  // namespace
}  // namespace hv
