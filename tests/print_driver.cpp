// The cases of the printed-matrix driver and their run on a unit.
#include "print_driver.h"

#include <cstdio>
#include <functional>

#include "har/print_matrix.h"

namespace hv::printdrv {

// Builds a fixed list of named printing cases and runs one case's tables through wr2dmt in order.
// The builder fills each table with values computed from row and column numbers, then sets the
// formats and headings under test. The runner works on a copy of each table and takes over the
// page number, line, pause state and footer suppression left by the table before, so the order of
// tables within a case matters. It returns one line of page state per printed table, which the
// tests compare alongside the golden files.
SetTables::SetTables() {
  // The order is tied to elad {1, 11, 16}: names 1 to 10 belong to set 1, 11 to 15 to set 2, and
  // 16 lies just past the list because set 3 has no names.
  stel = {"north", "south", "east", "west", "centre", "coast", "uplands", "islands", "capital", "border",
          "agriculture", "mining", "manufactures", "services", "government"};
  // Pads to a fixed 12 characters. A longer name would be cut; "manufactures" fits exactly.
  for (std::string& s : stel) s.resize(12, ' ');
}

namespace {

Table matrix(std::int32_t rows, std::int32_t cols, const std::function<double(int, int)>& f, char dtype = 'r') {
  Table t;
  t.dtype = dtype;
  t.rows = rows;
  t.cols = cols;
  // Columns form the outer loop because values is column-major: a 2 x 2 matrix is stored as (1,1),
  // (2,1), (1,2), (2,2). f gets indices counted from 1.
  for (int j = 1; j <= cols; ++j)
    for (int i = 1; i <= rows; ++i) t.values.push_back(f(i, j));
  return t;
}

Case named(std::string name, bool terminal = false, bool intflg = false, std::string answers = "") {
  Case c;
  c.name = std::move(name);
  c.terminal = terminal;
  c.intflg = intflg;
  c.answers = std::move(answers);
  return c;
}

// Entry (2,3) is 23.25, so a misplaced value shows where it came from. The quarter is exact in
// float, so the narrowing in run_case loses nothing.
double plain(int i, int j) { return i * 10.0 + j + 0.25; }

// Rows given as one value each, repeated across the columns.
Table rows_of(std::vector<double> rowvals, std::int32_t cols, std::int32_t threshold) {
  // Column j adds j, so a row value of 2 over two columns gives 3 and 4. Two rows are identical
  // exactly when their entries in rowvals are equal.
  Table t = matrix(static_cast<std::int32_t>(rowvals.size()), cols,
                   [&](int i, int j) { return rowvals[static_cast<std::size_t>(i - 1)] + j; });
  t.valfmt[3] = threshold;
  return t;
}

// Each case name also forms its golden file name, so names must be unique and a renamed case needs
// its golden file renamed too.
std::vector<Case> build() {
  std::vector<Case> all;

  // Content codes 1-5 on one 4 x 3 matrix, continuing one page.
  {
    Case c = named("codes");
    for (int code = 1; code <= 5; ++code) {
      Table t = matrix(4, 3, plain);
      t.cntfmt[0] = code;
      t.mhead = {"Content code " + std::to_string(code)};
      c.tables.push_back(t);
    }
    all.push_back(c);
  }
  // Adjustment of the content code to one row or one column.
  {
    Case c = named("adjust");
    auto add = [&](int code, int rows, int cols) {
      Table t = matrix(rows, cols, plain);
      t.cntfmt[0] = code;
      t.mhead = {"Code " + std::to_string(code) + " on " + std::to_string(rows) + " x " + std::to_string(cols)};
      c.tables.push_back(t);
    };
    add(1, 1, 3);
    add(1, 1, 1);
    add(1, 4, 1);
    add(4, 1, 3);
    add(5, 4, 1);
    add(3, 1, 1);
    all.push_back(c);
  }
  // Page width 132 with values of width 9: 11 value columns per block.
  {
    Case c = named("wide132");
    Table t = matrix(3, 11, [](int i, int j) { return i * 1000.0 + j * 0.5; });
    t.pgefmt[1] = 132;
    c.tables.push_back(t);
    // Fifteen columns are four more than one block of 11 holds.
    Table u = matrix(3, 15, [](int i, int j) { return i - j * 0.1 + (j == 10 ? 0.0 : 0.0); });
    u.pgefmt[1] = 132;
    c.tables.push_back(u);
    Table v = matrix(3, 22, [](int i, int j) { return i + j; });
    v.pgefmt[1] = 132;
    v.cntfmt[0] = 5;
    c.tables.push_back(v);
    all.push_back(c);
  }
  // Three columns and the totals column; integer and double matrices.
  {
    Case c = named("totals3");
    c.tables.push_back(matrix(3, 3, plain));
    Table i = matrix(3, 3, [](int r, int k) { return r * 100 - k * 7; }, 'i');
    c.tables.push_back(i);
    Table d = matrix(3, 3, [](int r, int k) { return r * 1.0e6 + k / 3.0; }, 'd');
    // Values reach 3000001 here, so the width goes up from 9 to 12.
    d.valfmt = {12, 3, 1, 0, 1};
    c.tables.push_back(d);
    // Row 2 and column 2 are zero throughout, while column 3 sums to zero from -1.5, 0 and 1.5: a
    // zero total with and without nonzero entries.
    Table z = matrix(3, 3, [](int r, int k) { return (r == 2 || k == 2) ? 0.0 : r * 1.5 - k; });
    z.cntfmt[0] = 3;
    c.tables.push_back(z);
    Table s = matrix(4, 5, plain);
    s.n1 = 2;
    s.n2 = 3;
    s.s1 = 2;
    s.s2 = 3;
    c.tables.push_back(s);
    all.push_back(c);
  }
  // Element-name headings with named and unnamed rows.
  {
    Case c = named("names");
    Table t = matrix(4, 5, plain);
    t.usesei = true;
    t.stn1 = 1;
    t.stn2 = 2;
    c.tables.push_back(t);
    Table u = t;
    u.stn1 = 3;
    c.tables.push_back(u);
    // Copied from t, not u, so the rows are back on set 1 and only the columns use the unnamed set
    // 3.
    Table v = t;
    v.eln1 = 2;
    v.stn2 = 3;
    c.tables.push_back(v);
    Table w = matrix(4, 5, plain);
    w.usesei = true;
    w.stn1 = 1;
    w.stn2 = 2;
    w.pgefmt[1] = 50;
    c.tables.push_back(w);
    all.push_back(c);
  }
  // Rows numbered from 5: the row names follow the shown numbers.
  {
    Case c = named("rownum5");
    Table t = matrix(4, 3, plain);
    t.cntfmt[1] = 5;
    t.cntfmt[2] = 3;
    t.usesei = true;
    t.stn1 = 1;
    t.stn2 = 2;
    c.tables.push_back(t);
    Table u = matrix(4, 3, plain);
    u.cntfmt[1] = 5;
    c.tables.push_back(u);
    Table v = matrix(3, 2, plain);
    // Three rows from 998 run to 1000, so the row numbers grow from three to four digits.
    v.cntfmt[1] = 998;
    v.usesei = true;
    v.stn1 = 3;
    c.tables.push_back(v);
    all.push_back(c);
  }
  // Rows a, b, b, b, c with thresholds 0, 2 and 3; runs ending a block.
  {
    Case c = named("identical");
    for (int thr : {0, 2, 3}) c.tables.push_back(rows_of({1, 2, 2, 2, 3}, 2, thr));
    // The run of equal rows now ends the matrix, with no differing row after it: two rows against
    // threshold 3, then three against threshold 2.
    c.tables.push_back(rows_of({1, 2, 2}, 2, 3));
    c.tables.push_back(rows_of({1, 2, 2, 2}, 2, 2));
    Table wide = rows_of({1, 2, 2, 2, 3}, 14, 2);
    c.tables.push_back(wide);
    // Equal values in the block but different row totals.
    Table tot = matrix(4, 3, [](int i, int j) { return j == 1 && i == 3 ? 5.0 : 1.0; });
    tot.pgefmt[1] = 40;
    tot.valfmt[3] = 1;
    c.tables.push_back(tot);
    all.push_back(c);
  }
  // Page breaks: headings, matrix headings, footers, form feeds, minlin.
  {
    Case c = named("pages");
    Table t = matrix(30, 3, plain);
    t.pgefmt = {20, 80, 0, 3, 0, 3};
    t.phead = {"%L(Print test%L)%R(Page %1 %R)", "%C(rows from %2 %C)"};
    t.pfoot = {"%C(- %1 -%C)"};
    t.mhead = {"First matrix only", "Matrix, rows %2 on, columns %4 to %5"};
    t.nemhst = 1;
    c.tables.push_back(t);
    Table u = matrix(12, 3, plain);
    u.pgefmt = {20, 80, 0, 1, 0, 6};
    u.phead = t.phead;
    u.pfoot = t.pfoot;
    u.mhead = {"Second matrix, minlin 6"};
    u.fpfm = false;
    c.tables.push_back(u);
    all.push_back(c);
  }
  // A run of identical rows at a page break is reported before the footer.
  {
    Case c = named("breakrun");
    std::vector<double> rv;
    // Rows 10 to 23 are equal, a run of 14 that cannot fit with the rows before it on a 20-line
    // page. The second table has a run of only three, rows 11 to 13, below its threshold of 4.
    for (int i = 1; i <= 24; ++i) rv.push_back(i >= 10 && i <= 23 ? 10.0 : i);
    Table t = rows_of(rv, 3, 2);
    t.pgefmt = {20, 80, 0, 1, 0, 2};
    t.phead = {"Page %1"};
    t.pfoot = {"end of page %1"};
    c.tables.push_back(t);
    std::vector<double> rs;
    for (int i = 1; i <= 24; ++i) rs.push_back(i >= 11 && i <= 13 ? 11.0 : i);
    Table u = rows_of(rs, 3, 4);
    u.pgefmt = {20, 80, 0, 1, 0, 2};
    u.phead = t.phead;
    u.pfoot = t.pfoot;
    c.tables.push_back(u);
    all.push_back(c);
  }
  // Page code 2, with and without footer lines.
  {
    Case c = named("pagecode2");
    Table t = matrix(3, 2, plain);
    t.pgefmt = {20, 80, 0, 3, 0, 2};
    t.phead = {"Page %1"};
    t.pfoot = {"Footer of page %1"};
    c.tables.push_back(t);
    Table u = matrix(3, 2, plain);
    u.pgefmt = {20, 80, 0, 2, 0, 2};
    u.phead = {"Page %1"};
    c.tables.push_back(u);
    Table v = u;
    v.pgefmt = {20, 80, 0, 1, 0, 2};
    c.tables.push_back(v);
    all.push_back(c);
  }
  // Two tables on one page, continued through the page number and line.
  {
    Case c = named("continue");
    Table t = matrix(3, 2, plain);
    // The first table of a case keeps its own page number, so 4 here makes printing start on page
    // 5. The 0 in the second table is replaced by the carried 5.
    t.pgefmt = {40, 80, 4, 1, 0, 2};
    t.phead = {"Page %1"};
    t.pfoot = {"Footer %1"};
    t.mhead = {"Table one"};
    c.tables.push_back(t);
    Table u = matrix(3, 2, plain);
    u.pgefmt = {40, 80, 0, 2, 0, 2};
    u.phead = t.phead;
    u.pfoot = t.pfoot;
    u.mhead = {"Table two"};
    c.tables.push_back(u);
    all.push_back(c);
  }
  // The terminal: page breaks without pauses, and pauses answered, all on
  // one paged table with a heading and a footer.
  const auto paged = [&] {
    Table t = matrix(14, 2, plain);
    t.pgefmt = {15, 60, 0, 3, 0, 2};
    t.phead = {"Page %1"};
    t.pfoot = {"-- %1 --"};
    return t;
  };
  {
    Case c = named("term_plain", true);
    c.tables.push_back(paged());
    all.push_back(c);
  }
  {
    // The empty first answer lets printing go on; the "f" at the next pause ends the case on page
    // 2.
    Case c = named("term_pause_f", true, true, "\nf\n");
    c.tables.push_back(paged());
    all.push_back(c);
  }
  {
    // One answer serves both tables, because "n" clears intflg and run_case passes the cleared
    // flag on to the second.
    Case c = named("term_pause_n", true, true, "n\n");
    const Table t = paged();
    c.tables.push_back(t);
    Table u = t;
    u.mhead = {"Second table"};
    c.tables.push_back(u);
    all.push_back(c);
  }
  return all;
}

}  // namespace

std::vector<Case> cases() { return build(); }

std::vector<std::string> run_case(const Case& c, std::int32_t lout) {
  std::vector<std::string> states;
  static const SetTables sets;
  bool intflg = c.intflg;
  char intres = 'c';
  // -1 means no footer count has come back as zero yet.
  std::int32_t npfoot_carry = -1;
  std::array<std::int32_t, 6> last{};
  bool have_last = false;
  for (const Table& t0 : c.tables) {
    Table t = t0;
    // Only page number and line are carried; length, width, page code and minlin stay as the table
    // gives them.
    if (t.continue_page && have_last) {
      t.pgefmt[2] = last[2];
      t.pgefmt[4] = last[4];
    }
    const std::size_t n = t.values.size();
    // At least one element, so that an empty matrix still hands over a real array.
    std::vector<float> r(n > 0 ? n : 1, 0.0f);
    std::vector<std::int32_t> iv(n > 0 ? n : 1, 0);
    std::vector<double> d(n > 0 ? n : 1, 0.0);
    for (std::size_t k = 0; k < n; ++k) {
      r[k] = static_cast<float>(t.values[k]);
      // All three arrays are filled whatever the dtype, so every value must fit in 32 bits once
      // truncated, even in a real or double table.
      iv[k] = static_cast<std::int32_t>(t.values[k]);
      d[k] = t.values[k];
    }
    const std::int32_t rows = t.rows, cols = t.cols;
    // Only the array matching dtype gets the true dimensions; the other two are declared 1 x 1.
    const std::int32_t d1 = t.dtype == 'r' ? rows : 1, d2 = t.dtype == 'r' ? cols : 1;
    const std::int32_t i1 = t.dtype == 'i' ? rows : 1, i2 = t.dtype == 'i' ? cols : 1;
    const std::int32_t dd1 = t.dtype == 'd' ? rows : 1, dd2 = t.dtype == 'd' ? cols : 1;
    const std::int32_t n1 = t.n1 > 0 ? t.n1 : rows, n2 = t.n2 > 0 ? t.n2 : cols;
    std::int32_t npfoot = npfoot_carry >= 0 ? std::min<std::int32_t>(npfoot_carry, static_cast<std::int32_t>(t.pfoot.size()))
                                            : static_cast<std::int32_t>(t.pfoot.size());
    std::string result(70, ' ');
    std::string errmes(70, ' ');
    const auto mp = static_cast<std::int32_t>(t.phead.size());
    const auto mf = static_cast<std::int32_t>(t.pfoot.size());
    const auto mm = static_cast<std::int32_t>(t.mhead.size());
    wr2dmt(std::string(1, t.dtype), r, d1, d2, iv, i1, i2, dd1, dd2, d, n1, n2, t.s1, t.s2, t.outfmt, t.pgefmt,
           t.cntfmt, t.valfmt, mp, mf, mm, mp, npfoot, mm, t.phead, t.pfoot, t.mhead, lout, result, intflg, intres,
           t.fpfm, t.nemhst, t.usesei, t.stn1, t.stn2, t.eln1, t.eln2, sets.mmnst, sets.stelst, sets.elad,
           static_cast<std::int32_t>(sets.stel.size()), sets.stel, errmes);
    // Once zero, the count stays zero for the rest of the case, even for tables with footer lines.
    // A table without footers triggers this as well as the answer "n".
    if (npfoot == 0) npfoot_carry = 0;
    last = t.pgefmt;
    have_last = true;
    char line[96];
    std::snprintf(line, sizeof line, "[page %d line %d intflg %d intres %c npfoot %d]", t.pgefmt[2], t.pgefmt[4],
                  intflg ? 1 : 0, intres, npfoot);
    states.emplace_back(line);
    // The state line is stored before this test, so a case stopped by "f" still reports its last
    // table, and the result may be shorter than c.tables.
    if (intflg && intres == 'f') break;
  }
  return states;
}

}  // namespace hv::printdrv
