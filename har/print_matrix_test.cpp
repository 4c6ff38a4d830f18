// Tests of the matrix printer's own checks: each stop in a child process
// with its text and exit status, the section without rows or columns, the
// corrections of the control arrays, and the page control's format checks.
#include "har/print_matrix.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "har/har_test_support.h"
#include "sys/filetest_support.h"

namespace hv {
namespace {

// One call of the printer on a 2 x 3 matrix of each type.
struct Call {
  std::string dtype = "r";
  std::int32_t d1 = 2, d2 = 3, id1 = 2, id2 = 3, dd1 = 2, dd2 = 3;
  std::int32_t n1 = 2, n2 = 3, s1 = 1, s2 = 1;
  std::array<std::int32_t, 1> outfmt{1};
  std::array<std::int32_t, 6> pgefmt{60, 80, 0, 0, 0, 2};
  std::array<std::int32_t, 4> cntfmt{1, 1, 1, 1};
  std::array<std::int32_t, 5> valfmt{9, 2, 1, 0, 1};
  std::vector<std::string> phead, pfoot, mhead;
  std::string result = std::string(70, ' ');
  std::int32_t lout = 0;
  std::vector<std::int32_t> ivals = std::vector<std::int32_t>(6, 1);

  void operator()() {
    const std::vector<float> r(6, 1.0f);
    const std::vector<std::int32_t>& i = ivals;
    const std::vector<double> d(6, 1.0);
    const std::vector<std::int32_t> elad = {1};
    const std::vector<std::string> stel = {"north       "};
    std::int32_t npfoot = static_cast<std::int32_t>(pfoot.size());
    const auto mp = static_cast<std::int32_t>(phead.size());
    const auto mm = static_cast<std::int32_t>(mhead.size());
    bool intflg = false;
    char intres = 'c';
    std::string errmes(70, ' ');
    wr2dmt(dtype, r, d1, d2, i, id1, id2, dd1, dd2, d, n1, n2, s1, s2, outfmt, pgefmt, cntfmt, valfmt, mp, npfoot,
           mm, mp, npfoot, mm, phead, pfoot, mhead, lout, result, intflg, intres, true, 0, false, 0, 0, 0, 0, 1, "k",
           elad, 1, stel, errmes);
  }
};

class PrintMatrix : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_child::start_run_state();
    filetest::standard_switches();
  }
};

TEST_F(PrintMatrix, StopsWithTheirTextsAndStatus) {
  auto with = [](auto change) {
    Call c;
    change(c);
    return c;
  };
  HAR_EXPECT_STOP(with([](Call& c) { c.dtype = "x"; })(), 4, "E-Unexpected DTYPE: x");
  HAR_EXPECT_STOP(with([](Call& c) { c.id2 = 0; })(), 1, "E - Array dimensions non positive");
  HAR_EXPECT_STOP(with([](Call& c) { c.n1 = -1; })(), 1, "E - Sub array dimensions non positive");
  HAR_EXPECT_STOP(with([](Call& c) { c.s2 = 0; })(), 1, "E - Start positions non positive");
  HAR_EXPECT_STOP(with([](Call& c) { c.s1 = 2; })(), 4, "E - End positions outside real array bounds");
  HAR_EXPECT_STOP(with([](Call& c) {
                    c.dtype = "i";
                    c.n2 = 4;
                  })(),
                  4, "E - End positions outside integer array bounds");
  // The declared extents larger than the array handed over.
  HAR_EXPECT_STOP(with([](Call& c) { c.d1 = 3; })(), 4, "E - End positions outside real array bounds");
  HAR_EXPECT_STOP(with([](Call& c) {
                    c.dtype = "d";
                    c.s2 = 2;
                  })(),
                  4, "E1=2, E2=4");
  HAR_EXPECT_STOP(with([](Call& c) {
                    c.dtype = "d";
                    c.s2 = 2;
                  })(),
                  4, "DoubleDim1,2 = 2 3");
  HAR_EXPECT_STOP(with([](Call& c) {
                    c.dtype = "d";
                    c.s2 = 2;
                  })(),
                  4, "E - End positions outside double prec array bounds");
  // Page length 15, two heading lines, one footer: 10 lines for rows,
  // fewer than minlin 6 + 5 matrix heading lines.
  HAR_EXPECT_STOP(with([](Call& c) {
                    c.pgefmt = {15, 80, 0, 0, 0, 6};
                    c.phead = {"a", "b"};
                    c.pfoot = {"f"};
                    c.mhead = {"1", "2", "3", "4", "5"};
                  })(),
                  1, "E-Page length too small");
  // Pages wider than 200 characters, or too narrow for one value column.
  HAR_EXPECT_STOP(with([](Call& c) { c.pgefmt[1] = 201; })(), 1, " %% Page width 201 cannot hold this matrix.");
  HAR_EXPECT_STOP(with([](Call& c) { c.pgefmt[1] = 201; })(), 1, "E-Page width problem");
  HAR_EXPECT_STOP(with([](Call& c) {
                    c.valfmt[0] = 23;
                    c.pgefmt[1] = 40;
                  })(),
                  1, " %% Page width 40 cannot hold this matrix.");
  // A value wider than a row line allows.
  HAR_EXPECT_STOP(with([](Call& c) {
                    c.valfmt[0] = 40;
                    c.pgefmt[1] = 200;
                  })(),
                  4, "E-VALWID problem");
}

TEST_F(PrintMatrix, SectionWithoutRowsOrColumnsPrintsOnlyTheZeroDimensionText) {
  for (auto dims : {std::array<std::int32_t, 2>{0, 3}, std::array<std::int32_t, 2>{2, 0}}) {
    Call c;
    c.n1 = dims[0];
    c.n2 = dims[1];
    c.pgefmt = {5, 300, -1, 9, 99, 0};
    c.cntfmt = {9, 0, 0, 0};
    const auto pg = c.pgefmt;
    const auto cn = c.cntfmt;
    const std::string out = filetest::terminal_of([&] { c(); });
    EXPECT_EQ(out, " \n \n  This array has a zero dimension and hence contains no data.\n  \n");
    EXPECT_EQ(c.pgefmt, pg);
    EXPECT_EQ(c.cntfmt, cn);
  }
}

TEST_F(PrintMatrix, ControlEntriesOutOfRangeAreCorrectedInPlace) {
  Call c;
  c.outfmt = {7};
  c.pgefmt = {14, 30, -3, 9, 99, 1};
  c.cntfmt = {7, 0, -2, 5};
  c.valfmt = {2, -1, 5, -4, 3};
  const std::string out = filetest::terminal_of([&] { c(); });
  EXPECT_EQ(c.outfmt, (std::array<std::int32_t, 1>{1}));
  // Page code 9 is taken as 0: no page is begun, and the lines printed
  // follow the 15 lines taken as used.
  EXPECT_EQ(c.pgefmt[0], 15);
  EXPECT_EQ(c.pgefmt[1], 40);
  EXPECT_EQ(c.pgefmt[2], 1);
  EXPECT_EQ(c.pgefmt[3], 0);
  EXPECT_EQ(c.pgefmt[5], 2);
  // The content code comes back as given; the others are corrected.
  EXPECT_EQ(c.cntfmt, (std::array<std::int32_t, 4>{7, 1, 1, 1}));
  EXPECT_EQ(c.valfmt, (std::array<std::int32_t, 5>{3, 0, 1, 2, 1}));
  // Page code 0 on a page taken as full (line 15 of 15) starts a new page
  // at the first row; values of width 6 with no decimals, three columns
  // per block of a 40-character page, so the totals column gets its own
  // block; the threshold 2 prints the short run of identical rows at the
  // end of the block.
  EXPECT_EQ(out,
            " \n \n"
            "   COLUMN             1      2      3\n"
            "   ROW\n"
            "          1           1.     1.     1.\n"
            "          2           1.     1.     1.\n"
            "    COLUMN\n"
            "    TOTALS            2.     2.     2.\n"
            " \n"
            "                   ROW\n"
            "   ROW             TOTALS\n"
            "          1           3.\n"
            "          2           3.\n"
            "    MATRIX\n"
            "    TOTAL             6.\n");
  EXPECT_EQ(c.pgefmt[4], 16);
}

TEST_F(PrintMatrix, IntegerTotalsBeyondFourBytesAreShownWhole) {
  Call c;
  c.dtype = "i";
  c.ivals = {2000000000, 2000000000, 2000000000, 2000000000, -7, 7};
  const std::string out = filetest::terminal_of([&] { c(); });
  EXPECT_NE(out.find("          1        2000000000  2000000000          -7  3999999993"), std::string::npos) << out;
  EXPECT_NE(out.find("    TOTALS         4000000000  4000000000           0  8000000000"), std::string::npos) << out;
}

TEST_F(PrintMatrix, PageControlRefusesBlocksOfNoKnownForm) {
  Chknpg c;
  c.s1 = 1;
  c.e1 = 2;
  c.pgelen = 50;
  c.maxnc = 4;
  c.firstc = 1;
  c.lastc = 2;
  std::string errmes(70, ' ');
  c.conten = 3;
  c.lastcl = 1;
  HAR_EXPECT_STOP(chknpg(c, 1, errmes), 4, "E-Invalid format mix with last column");
  c.conten = 1;
  c.lastcl = 0;
  HAR_EXPECT_STOP(chknpg(c, 1, errmes), 4, "E-Invalid format mix");
  c.conten = 2;
  c.sloop = 1;
  HAR_EXPECT_STOP(chknpg(c, 1, errmes), 4, "E-Invalid format mix");
}

}  // namespace
}  // namespace hv
