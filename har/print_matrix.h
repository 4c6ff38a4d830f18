// Printed matrices with pages (`wr2dmt`) and their page control (`chknpg`):
// a rectangular section of a real, integer or double matrix is printed on a
// print unit or the terminal in blocks of columns that fit the page width,
// with row and column labels by number or by set-element name, optional row
// totals, column totals and the matrix total, page and matrix headings and
// page footers, page breaks that keep a minimum number of rows together, and
// runs of rows that repeat the row before them replaced by one line. The
// page number and the used lines go back to the caller so that consecutive
// tables continue the same pages.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// Most columns in one block.
inline constexpr std::int32_t mmnc = 100;
// Widest page a printed matrix can have.
inline constexpr std::int32_t kWr2dmtMaxWidth = 200;

// What `chknpg` needs of the call in progress and of the block being
// printed, and the page state it carries (in and out). The column headings
// of the blocks are formed from the layout fields when they are written.
struct Chknpg {
  std::int32_t luout = 0;
  std::int32_t s1 = 1, e1 = 1;
  std::int32_t pgelen = 0, pgewid = 0, minlin = 2;
  char ffch = '\f';
  std::int32_t mphead = 0, nphead = 0;
  std::span<const std::string> phead;
  std::int32_t mmhead = 0, nmhead = 0;
  std::span<const std::string> mhead;
  std::int32_t mpfoot = 0;
  std::span<const std::string> pfoot;
  std::int32_t conten = 1;
  // The block: its columns, whether it ends with the totals column
  // (`lastcl`) or holds only it (`sloop`), and the shown numbers' offsets.
  std::int32_t lastcl = 0, sloop = 0;
  std::int32_t rowoff = 0, coloff = 0;
  std::int32_t firstc = 1, lastc = 1;
  std::int32_t ncleft = 0;
  // Layout of a column: columns per full block, value width, and the
  // blanks left and right of a column number.
  std::int32_t maxnc = 1, valwid = 11, lsp = 4, rsp = 4;
  std::int32_t nemhst = 0;
  std::string chhead;  // element-name heading of the block (blank: none)
  // Page state.
  std::int32_t chkpft = 0, pgenum = 0, npfoot = 0, newpge = 0, curlin = 0;
  bool intflg = false;
  char intres = 'c';
  bool lfpfm = false;
  // Called when a page break falls due, before the footer of the old page.
  std::function<void()> before_break;
};

// Page control before printing row `row` (and, with `newpge` 2, the end of
// the last page): starts a new page when one is due, with footer, form
// feed or pause, page heading, and writes the headings of a block at its
// first row.
void chknpg(Chknpg& c, std::int32_t row, std::string& errmes);

// Prints rows `s1`.. and columns `s2`.. (`n1` x `n2`) of the matrix chosen
// by `dtype` ("r" `rarray` d1 x d2, "i" `iarray` id1 x id2, "d"
// `doublearray` doubledim1 x doubledim2; column-major). The control arrays
// are corrected in place; `pgefmt`(3) and (5) return the page and the line
// reached; `npfoot`, `intflg` and `intres` change by the pause answers.
void wr2dmt(std::string_view dtype, std::span<const float> rarray, std::int32_t d1, std::int32_t d2,
            std::span<const std::int32_t> iarray, std::int32_t id1, std::int32_t id2, std::int32_t doubledim1,
            std::int32_t doubledim2, std::span<const double> doublearray, std::int32_t n1, std::int32_t n2,
            std::int32_t s1, std::int32_t s2, std::span<std::int32_t, 1> outfmt, std::span<std::int32_t, 6> pgefmt,
            std::span<std::int32_t, 4> cntfmt, std::span<std::int32_t, 5> valfmt, std::int32_t mphead,
            std::int32_t mpfoot, std::int32_t mmhead, std::int32_t nphead, std::int32_t& npfoot, std::int32_t nmhead,
            std::span<const std::string> phead, std::span<const std::string> pfoot, std::span<const std::string> mhead,
            std::int32_t lout, std::string& result, bool& intflg, char& intres, bool fpfm, std::int32_t nemhst,
            bool usesei, std::int32_t stn1, std::int32_t stn2, std::int32_t eln1, std::int32_t eln2,
            std::int32_t mmnst, std::string_view stelst, std::span<const std::int32_t> elad, std::int32_t mmel,
            std::span<const std::string> stel, std::string& errmes);

}  // namespace hv
