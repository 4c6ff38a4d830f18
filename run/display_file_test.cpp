// Tests of the Display writer and its table layout through direct calls:
// whole arrays and parts, title and size lines, the page control of the
// submatrices, the dimension limit, empty counts, one-dimensional arrays,
// the decimals handed back, and the stops on bad page settings and full
// heading records.
#include "run/display_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <vector>

#include "core/testing_child.h"
#include "run/display_tables.h"
#include "sys/filetest_support.h"
#include "sys/unit_io.h"

namespace hv {
namespace {

using I8 = std::array<std::int64_t, 15>;
using I4 = std::array<std::int32_t, 15>;

constexpr std::int32_t kUnit = 1000;

// Sets 1 REG (3 named elements), 2 COM (4), 3 SRC (2), 4 SUBREG (2, a
// subset of REG), 5 NUM (elements without names).
struct Names {
  std::vector<std::string> stnm = {"REG", "COM", "SRC", "SUBREG", "NUM"};
  std::string stelst = "kkkku";
  std::vector<std::int64_t> elad = {1, 4, 8, 10, 12};
  std::vector<std::string> stel = {"north", "south", "east", "food", "cars", "steel", "services",
                                   "dom",   "imp",   "north", "east"};
  DisplayNames view() const {
    return DisplayNames{5, stnm, stelst, elad, static_cast<std::int64_t>(stel.size()), stel};
  }
};

// One display: the array's vectors (dimensions beyond `adim` at 1), its
// values, sets and settings.
struct Call {
  std::int32_t adim = 2;
  I8 dims, starts, counts;
  I4 big{}, small{};
  I8 elts{};
  char type = 'r';
  std::vector<float> reals;
  std::vector<double> doubles;
  std::vector<std::int32_t> ints;
  std::vector<std::string> labels = {std::string(80, ' ')};
  bool dspanp = false, dspoim = false, d1drow = true;
  std::int32_t page = 1, line = 15, width = 132, length = 58, ndec = 2;
  std::string cname = "X";

  Call() {
    dims.fill(1);
    starts.fill(1);
    counts.fill(1);
  }
  // A whole array over the sets `sets` with the sizes `sizes`; value at
  // (i, j, k ...) = the positions as decimal digits (i + 10 j + 100 k ...).
  Call(std::vector<std::int32_t> sets, std::vector<std::int64_t> sizes) : Call() {
    adim = static_cast<std::int32_t>(sets.size());
    std::int64_t total = 1;
    for (std::size_t k = 0; k < sets.size(); ++k) {
      big[k] = small[k] = sets[k];
      dims[k] = counts[k] = sizes[k];
      total *= sizes[k];
    }
    for (std::int64_t p = 0; p < total; ++p) {
      std::int64_t rest = p, code = 0, scale = 1;
      for (std::size_t k = 0; k < sets.size(); ++k) {
        code += (rest % sizes[k] + 1) * scale;
        rest /= sizes[k];
        scale *= 10;
      }
      reals.push_back(static_cast<float>(code));
    }
  }
  DisplayArray array() const {
    DisplayArray a;
    a.adim = adim;
    a.dimarray = dims;
    a.stposarray = starts;
    a.hmtowritearray = counts;
    a.usesingle = type == 'r';
    a.single = reals;
    a.usedouble = type == 'd';
    a.dbl = doubles;
    a.useint = type == 'i';
    a.ints = ints;
    return a;
  }
};

class DisplayFile : public filetest::FileTest {
 protected:
  void SetUp() override {
    FileTest::SetUp();
    testing_child::start_run_state();
    filetest::standard_switches();
  }
  // Runs `c` through `mgdsp` onto a file and returns the file.
  std::string shown(Call& c) {
    const std::string file = path("display.txt");
    unit_io::attach_file(kUnit, file);
    std::string e(70, ' ');
    mgdsp("mg", kUnit, c.cname, c.array(), c.big, c.small, c.elts, names_.view(),
          static_cast<std::int32_t>(c.labels.size()), c.labels, c.dspanp, c.dspoim, c.d1drow, c.page, c.line,
          c.width, c.length, c.ndec, e);
    unit_io::detach(kUnit);
    return testing_child::read_file(file);
  }
  Names names_;
};

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
  return n;
}

TEST_F(DisplayFile, WholeArraysPartsTitlesAndSizes) {
  struct Case {
    const char* name;
    Call call;
    std::vector<std::string> lines;  // each found in the display
  };
  std::vector<Case> cases;
  cases.push_back({"whole 3x4", Call({1, 2}, {3, 4}),
                   {"Display of (all of) 'X(REG,COM)'.\n This coefficient is of size 3x4. real (single) data.\n",
                    "  positions (1-3, 1-4) of X(REG,COM).\n",
                    "   1 north           11.00     21.00     31.00     41.00    104.00\n"}});
  {
    // Over the subset SUBREG: the values handed over are those of the part.
    Call c({1, 2}, {2, 4});
    c.small[0] = 4;
    cases.push_back({"subset", c,
                     {"Display of the X(SUBREG,COM) part of\n 'X(REG,COM)'. This part is of size 2x4. real (single) "
                      "data.\n",
                      " Next submatrix contains numbers from X(SUBREG,COM) part, which are\n"}});
  }
  {
    Call c({1, 2}, {3, 4});
    c.starts[1] = 2;
    c.counts[1] = 1;
    c.elts[1] = 2;
    cases.push_back({"fixed element", c,
                     {"Display of the X(REG,\"cars\") part of\n 'X(REG,COM)'. This part is of size 3x1. real (single) "
                      "data.\n",
                      "  positions (1-3, 2) of X(REG,COM).\n",
                      // One dimension left: a row of X(1..3, 2).
                      "                   north     south      east\n         1           21.00     22.00     23.00"}});
  }
  {
    Call c({1, 2}, {3, 4});
    c.starts[0] = 2;
    c.counts[0] = 2;
    cases.push_back({"start above 1", c,
                     {"Display of the X(REG,COM) part of\n", "  positions (2-3, 1-4) of X(REG,COM).\n",
                      "   2 south           12.00     22.00     32.00     42.00    108.00\n"
                      "   3 east            13.00     23.00     33.00     43.00    112.00\n"}});
  }
  {
    Call c;
    c.adim = 0;
    c.cname = "S";
    c.reals = {7.5f};
    cases.push_back({"scalar", c,
                     {"Display of (all of) 'S'.\n This coefficient is of size 1. real (single) data.\n",
                      "         1            7.50\n"}});
  }
  {
    Call c({5, 3}, {3, 2});
    c.type = 'd';
    c.doubles.assign(c.reals.begin(), c.reals.end());
    cases.push_back({"double", c, {" This coefficient is of size 3x2. real (double) data.\n"}});
  }
  {
    Call c({5, 3}, {3, 2});
    c.type = 'i';
    c.ints.assign(c.reals.begin(), c.reals.end());
    cases.push_back({"integer", c,
                     {" This coefficient is of size 3x2. integer data.\n",
                      // Unnamed rows show their numbers only.
                      "         2                12          22          34\n"}});
  }
  for (Case& k : cases) {
    SCOPED_TRACE(k.name);
    const std::string out = shown(k.call);
    for (const std::string& line : k.lines) EXPECT_TRUE(has(out, line)) << line << "\n---\n" << out;
  }
}

TEST_F(DisplayFile, PagesRunThroughTheFileOrStartForEachDisplay) {
  // Pages only when needed: one "+" line cut to width - 1, the page
  // number carried to the next display.
  Call c({1, 2, 3}, {3, 4, 2});
  c.width = 80;
  std::string out = shown(c);
  EXPECT_TRUE(has(out, "\n" + std::string(79, '+') + "\n")) << out;
  EXPECT_FALSE(has(out, std::string(80, '+')));
  EXPECT_TRUE(has(out, "  positions (1-3, 1-4, 2) of X(REG,COM,SRC).\n")) << out;
  EXPECT_TRUE(has(out, " Next submatrix contains numbers from X(REG,COM,\"imp\") part, which are\n")) << out;
  EXPECT_EQ(count(out, "\f"), 0u);
  EXPECT_EQ(c.page, 1);
  EXPECT_GT(c.line, 15);
  c.line = 55;  // near the end of the page: the table moves to page 2
  out = shown(c);
  EXPECT_TRUE(has(out, "\f\nPage 2 of this Display file\n" + std::string(76, '-') + "\n")) << out;
  EXPECT_EQ(c.page, 2);

  // A new page for each display: page 1 with its footer, the settings of
  // the run left as they were.
  Call n({1, 2}, {3, 4});
  n.dspanp = true;
  n.page = 7;
  n.line = 30;
  out = shown(n);
  EXPECT_EQ(out.rfind("\f\nPage 1 of Display of (all of) 'X(REG,COM)'.\n", 0), 0u) << out;
  EXPECT_TRUE(has(out, "\n" + std::string(128, '-') + "\nPage 1 of Display of (all of) 'X(REG,COM)'.\n")) << out;
  EXPECT_EQ(n.page, 7);
  EXPECT_EQ(n.line, 30);
}

TEST_F(DisplayFile, EmptySetGivesTheNoDataPage) {
  const std::string nodata = "  (There is no data to show since one of the sets is empty.)\n";
  Call c({1, 2}, {3, 0});
  c.width = 70;
  c.length = 20;
  std::string out = shown(c);
  EXPECT_TRUE(has(out, "\n\n\n \n" + std::string(69, '+') + "\nDisplay of (all of) 'X(REG,COM)'.\n")) << out;
  EXPECT_TRUE(has(out, nodata)) << out;
  EXPECT_EQ(c.page, 1);
  EXPECT_EQ(c.line, 15 + 4 + 3 + 5);

  // A page of its own: form feed, heading with page 1, the message, blank
  // lines down to the footer, footer.
  Call n = c;
  n.dspanp = true;
  n.page = 4;
  n.line = 9;
  out = shown(n);
  const std::string dashes(66, '-');
  const std::string title = "Page 1 of Display of (all of) 'X(REG,COM)'.";
  const std::string expected = "\f\n" + title + "\n This coefficient is of size 3x0. real (single) data.\n" + dashes +
                               "\n\n\n" + nodata + "\n \n" + std::string(20 - 3 - 8, '\n') + dashes + "\n" + title +
                               "\n";
  EXPECT_EQ(out, expected);
  EXPECT_EQ(n.page, 1);
  EXPECT_EQ(n.line, 8);
}

TEST_F(DisplayFile, OneDimensionAsRowOrColumnAndDecimals) {
  Call c({2}, {4});
  c.ndec = 12;
  std::string out = shown(c);
  EXPECT_EQ(c.ndec, 10);
  EXPECT_TRUE(has(out, "food")) << out;
  EXPECT_TRUE(has(out, "1.0000000000")) << out;
  // One row: the four values on one line.
  EXPECT_EQ(count(out, "\n   1 "), 0u) << out;
  c.d1drow = false;
  c.ndec = -1;
  out = shown(c);
  EXPECT_EQ(c.ndec, 0);
  EXPECT_TRUE(has(out, "   1 food               1.\n   2 cars               2.\n")) << out;
}

// The page control of the submatrices of one call, seen through the form
// feeds and footers the printer writes.
TEST_F(DisplayFile, PageControlOfTheSubmatrices) {
  struct Case {
    std::vector<std::int64_t> sizes;
    std::int32_t control;
    std::size_t feeds, footers;  // footers not counted when npos
  };
  const std::vector<Case> cases = {
      {{2, 2, 3}, 0, 0, 0},  {{2, 2, 3}, 1, 1, 0}, {{2, 2, 3}, 2, 0, 1}, {{2, 2, 3}, 3, 1, 1},
      {{2, 2}, 2, 1, 1},     {{2, 2}, 1, 1, 0},
      // With 10 dimensions, every submatrix from the end of the first block
      // of dimensions 3 to 8 on (the 64th of 256) closes its page, so each
      // one after it starts a new page.
      {std::vector<std::int64_t>(10, 2), 2, 192, std::string::npos},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.sizes.size()) + " dims, control " + std::to_string(k.control));
    std::vector<std::int32_t> sets(k.sizes.size(), 5);
    Call c(sets, k.sizes);
    std::array<std::int32_t, 1> outfmt{1};
    // Pages long enough to hold the first 63 submatrices.
    std::array<std::int32_t, 6> pgefmt{1000, 132, 0, k.control, 0, 9};
    std::array<std::int32_t, 4> cntfmt{1, 1, 1, 1};
    std::array<std::int32_t, 5> valfmt{9, 2, 1, 1, 1};
    const std::vector<std::string> phead = {"Head of page %1", "", "", "", ""};
    const std::vector<std::string> pfoot = {"Foot of page %1", "", "", ""};
    std::vector<std::string> mhead(8, std::string(200, ' '));
    DisplayHeadings h{5, 4, 8, 1, 1, 0, phead, pfoot, mhead, 0};
    DisplayLabels l;
    l.cname = "X";
    const std::string file = path("pages.txt");
    unit_io::attach_file(kUnit, file);
    std::string e(70, ' '), result(70, ' ');
    bool intflg = false;
    char intres = 'c';
    wrrimt(c.array(), outfmt, pgefmt, cntfmt, valfmt, h, kUnit, result, intflg, intres, true, l, true, e);
    unit_io::detach(kUnit);
    const std::string out = testing_child::read_file(file);
    EXPECT_EQ(count(out, "\f"), k.feeds);
    if (k.footers != std::string::npos) {
      EXPECT_EQ(count(out, "Foot of page"), k.footers);
    }
    // Without set and element labels: one heading line per submatrix, and
    // the heading counts as at entry.
    EXPECT_TRUE(has(out, "Next submatrix contains numbers from (1-2, 1-2")) << out.substr(0, 400);
    EXPECT_EQ(h.nmhead, 0);
  }
}

TEST_F(DisplayFile, TwelveDimensionsPrintedThirteenStopped) {
  Call c;
  c.adim = 12;
  c.big.fill(5);
  c.small.fill(5);
  c.reals = {3.0f};
  const std::string out = shown(c);
  EXPECT_TRUE(has(out, "  positions (1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1) of X(")) << out;
  c.adim = 13;
  HV_EXPECT_EXIT_CAPTURED(shown(c), 4, "thirteen");
  EXPECT_TRUE(has(testing_child::read_captured("thirteen").out, "E-Not implemented for ACTDIM>12"));
}

TEST_F(DisplayFile, ZeroCountGivesOnlyItsLine) {
  Call c({1, 2}, {3, 0});
  std::array<std::int32_t, 1> outfmt{1};
  std::array<std::int32_t, 6> pgefmt{58, 132, 1, 0, 15, 9};
  std::array<std::int32_t, 4> cntfmt{1, 1, 1, 1};
  std::array<std::int32_t, 5> valfmt{9, 2, 1, 1, 1};
  std::vector<std::string> mhead(8, std::string(200, ' '));
  DisplayHeadings h{5, 4, 8, 0, 0, 2, {}, {}, mhead, 2};
  DisplayLabels l;
  l.usesei = true;
  l.cname = "X";
  l.setnoarray = c.big;
  l.eltnoarray = c.elts;
  l.names = names_.view();
  std::string e(70, ' '), result(70, ' ');
  bool intflg = false;
  char intres = 'c';
  const std::string out = filetest::terminal_of(
      [&] { wrrimt(c.array(), outfmt, pgefmt, cntfmt, valfmt, h, 0, result, intflg, intres, true, l, true, e); });
  EXPECT_EQ(out, " \n \n  This array has a zero dimension and hence contains no data.\n  \n");
  EXPECT_EQ(h.nmhead, 2);
}

// Stops before anything is written to the Display file.
TEST_F(DisplayFile, StopsOnPageSettingsAndFullHeadings) {
  struct Case {
    const char* tag;
    std::int32_t width, length, labels;
    int status;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"wid69", 69, 58, 0, 4, "E-DSPWID or DSPLPG not as expected"},
      {"wid201", 201, 58, 0, 4, "E-DSPWID or DSPLPG not as expected"},
      {"len19", 132, 19, 0, 4, "E-DSPWID or DSPLPG not as expected"},
      {"full", 132, 58, 3, 1, "E-Too many matrix headers already defined"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.tag);
    Call c({1, 2}, {3, 4});
    c.width = k.width;
    c.length = k.length;
    for (std::int32_t n = 1; n <= k.labels; ++n) c.labels.push_back("Label " + std::to_string(n));
    HV_EXPECT_EXIT_CAPTURED(shown(c), k.status, k.tag);
    EXPECT_TRUE(has(testing_child::read_captured(k.tag).out, k.message));
    EXPECT_EQ(testing_child::read_file(path("display.txt")), "");
  }
}

}  // namespace
}  // namespace hv
