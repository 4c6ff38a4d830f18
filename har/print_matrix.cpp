// Printed matrices with pages: the column blocks, totals, identical rows and
// page control of one two-dimensional table.
#include "har/print_matrix.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <vector>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/str.h"
#include "core/textfield.h"
#include "har/print_fields.h"
#include "har/wrparl.h"
#include "sys/platform_params.h"
#include "sys/prompts.h"

namespace hv {
namespace {

// Prints a section of a matrix as blocks of columns with labels, totals and page breaks. wr2dmt
// checks the arguments, brings the control arrays into range, fills Layout and Chknpg, and runs
// the Printer for the value kind. Printer cuts the columns into blocks and calls chknpg as it
// reaches each row; chknpg decides on breaks and writes footers and headings. When a break falls
// due it first calls before_break, so that skipped identical rows are reported on the old page.
// Chknpg is the shared state: curlin must follow what Printer writes, and Printer resets newpge
// after a break.
constexpr char kWr2dmt[] = "WR2DMT";
constexpr char kChknpg[] = "CHKNPG";
// Values of one row line: the block's columns and the row total.
constexpr std::int32_t kRowValues = mmnc + 1;

void stop_in(const char* caller, std::string& errmes, std::string_view text, std::int32_t cls) {
  tf_set_message(errmes, text);
  error_stop(caller, errmes, cls);
}

void blank_line(std::int32_t unit) { hv_to_out('u', unit, " "); }

// A shown column number in 4 characters.
std::string column_number(std::int32_t n) {
  if (n > 9999) return "****";
  std::string s = std::to_string(n);
  return std::string(4 - s.size(), ' ') + s;
}

// The two lines of the column heading of the block `c` describes.
std::array<std::string, 2> column_heading(const Chknpg& c, std::string& errmes) {
  // The content codes as the printing code treats them: 1 shows row and column totals, 2 no
  // totals, 3 the totals without the columns, 4 column totals and 5 row totals. Code 3 has no last
  // column to share with the row totals, hence its absence here.
  const bool codes_with_last = c.conten == 1 || c.conten == 2 || c.conten == 4 || c.conten == 5;
  if (c.lastcl == 1 && !codes_with_last) stop_in(kChknpg, errmes, "E-Invalid format mix with last column", prog_err_id);
  const std::int32_t ncols = c.lastc - c.firstc + 1;
  enum class Form { full, narrow, with_totals, totals_only } form = Form::full;
  if (c.sloop == 1 && c.lastcl == 0 && (c.conten == 1 || c.conten == 3 || c.conten == 5)) {
    form = Form::totals_only;
  } else if (c.sloop == 0 && c.lastcl == 1) {
    form = Form::with_totals;
  } else if (c.sloop == 0 && ncols == c.maxnc) {
    form = Form::full;
  } else if (c.sloop == 0 && (c.conten == 2 || c.conten == 4) && ncols > 0 && ncols < c.maxnc) {
    form = Form::narrow;
  } else {
    stop_in(kChknpg, errmes, "E-Invalid format mix", prog_err_id);
  }
  const std::string left(static_cast<std::size_t>(c.lsp), ' ');
  const std::string right(static_cast<std::size_t>(c.rsp), ' ');
  std::array<std::string, 2> h;
  if (form == Form::totals_only) {
    h[0] = std::string(static_cast<std::size_t>(lrowlb), ' ') + left + "ROW";
    h[1] = "  ROW" + std::string(12, ' ') + left + "TOTALS";
    return h;
  }
  h[0] = "  COLUMN" + std::string(9, ' ');
  // One heading takes lsp + 4 + rsp characters, which wr2dmt makes equal to valwid + 1, the step
  // of the values below. For valwid 9 that is 3 + 4 + 3 = 10. A change to either side shifts the
  // headings off their columns.
  for (std::int32_t col = c.firstc; col <= c.lastc; ++col) h[0] += left + column_number(col + c.coloff) + right;
  h[1] = "  ROW";
  if (form == Form::with_totals) {
    h[0] += left + "ROW";
    // "  ROW" and 12 blanks fill the 17 characters of the row label; the blanks for the block's
    // columns follow, so TOTALS stands under the ROW of the first line.
    h[1] += std::string(12, ' ') + std::string(static_cast<std::size_t>(ncols) * static_cast<std::size_t>(c.valwid + 1), ' ') +
            left + "TOTALS";
  }
  return h;
}

struct HeadingParams {
  std::array<std::string, 5> pars;
  std::array<std::int32_t, 5> lenpar{};
  void set(std::size_t i, std::string text) {
    lenpar[i] = static_cast<std::int32_t>(text.size());
    pars[i] = std::move(text);
  }
};

void write_lines(const Chknpg& c, std::int32_t decl, std::span<const std::string> lines, std::int32_t from,
                 std::int32_t to, const HeadingParams& p, std::string& errmes) {
  wrparl(c.luout, decl, lines, from, to, p.pars, 5, p.lenpar, c.pgewid, errmes);
}

void footer(const Chknpg& c, const HeadingParams& p, std::string& errmes) {
  if (c.npfoot <= 0) return;
  if (c.luout != 0) {
    // In a file the footer is pushed to the foot of the page: with pgelen 50 and curlin 48, three
    // blank lines are written here and one more below. Once curlin has passed pgelen the count is
    // zero or less and the loop writes nothing.
    const std::int32_t n = c.pgelen - c.curlin + 1;
    for (std::int32_t i = 0; i < n; ++i) blank_line(c.luout);
  }
  blank_line(c.luout);
  write_lines(c, c.mpfoot, c.pfoot, 1, c.npfoot, p, errmes);
}

void block_headings(Chknpg& c, std::int32_t nmhdsk, const HeadingParams& p, std::string& errmes) {
  if (nmhdsk < c.nmhead) {
    blank_line(c.luout);
    write_lines(c, c.mmhead, c.mhead, nmhdsk + 1, c.nmhead, p, errmes);
    c.curlin += c.nmhead - nmhdsk + 1;
    c.lfpfm = false;
  }
  blank_line(c.luout);
  c.curlin += 1;
  const std::array<std::string, 2> h = column_heading(c, errmes);
  hv_to_out('u', c.luout, std::string(tf_trim(h[0])) + "\\\\n" + std::string(tf_trim(h[1])));
  c.curlin += 2;
  if (tf_len_trim(c.chhead) > 0) {
    hv_to_out('u', c.luout, std::string(tf_trim(c.chhead)));
    c.curlin += 1;
  }
}

}  // namespace

void chknpg(Chknpg& c, std::int32_t row, std::string& errmes) {
  const std::int32_t nmhdsk = c.lfpfm ? 0 : c.nemhst;
  c.intres = 'c';
  HeadingParams p;
  p.set(0, std::to_string(c.pgenum));
  p.set(1, std::to_string(row + c.rowoff));
  p.set(2, "");
  p.set(3, std::to_string(c.firstc + c.coloff));
  p.set(4, std::to_string(c.lastc + c.coloff));

  if (c.newpge == 0) {
    bool due = false;
    if (row == c.s1) {
      const std::int32_t names = tf_len_trim(c.chhead) > 0 ? 1 : 0;
      // A block starts on this page only if its headings, by this count, leave more than minlin
      // lines. Otherwise it begins on a new page, so headings do not stand at the foot with few
      // rows below them.
      due = c.curlin + (c.nmhead - nmhdsk) + 1 + names >= c.pgelen - c.minlin;
    } else {
      const std::int32_t room = c.pgelen - c.curlin;
      // No break is due while the remaining rows fit. Otherwise it comes when the page is full, or
      // earlier if too few rows would be carried over. With pgelen 50, minlin 5, curlin 46 and 6
      // rows after this one, 2 would be left over, so the break comes now; with 20 rows after it,
      // the page is filled first.
      due = c.e1 - row >= room &&
            (c.curlin >= c.pgelen || (c.curlin >= c.pgelen - c.minlin && c.e1 - row - room < c.minlin));
    }
    if (!due) {
      if (row == c.s1) block_headings(c, nmhdsk, p, errmes);
      return;
    }
    c.newpge = 1;
    // This has to run before the footer: the callback may print rows or a message and raise
    // curlin, from which the footer works out its blank lines.
    if (c.before_break) c.before_break();
  }

  // The footer still carries the old page number, since pgenum goes up further down and the first
  // parameter is then set again for the new headings.
  if (c.chkpft == 1) footer(c, p, errmes);
  if (c.newpge == 2) {
    c.curlin = c.pgelen;
    return;
  }

  // A new page.
  c.pgenum += 1;
  p.set(0, std::to_string(c.pgenum));
  if (c.luout != 0) {
    hv_to_out('u', c.luout, std::string(1, c.ffch));
  } else if (c.intflg) {
    std::string ans(80, ' ');
    hvpaus(ans, errmes);
    const char a = ans.empty() ? ' ' : ans[0];
    if (a == 'F' || a == 'f') {
      // The caller has to look at intres after chknpg returns: on "f" no heading has been written
      // and newpge is still 1. On "n" the output goes on, but without further pauses or footers,
      // and wr2dmt hands both changes back to its own caller.
      c.intres = 'f';
      return;
    }
    if (a == 'N' || a == 'n') {
      c.intres = 'n';
      c.intflg = false;
      c.npfoot = 0;
    }
  } else {
    blank_line(0);
  }
  c.chkpft = 1;
  if (c.nphead > 0) write_lines(c, c.mphead, c.phead, 1, c.nphead, p, errmes);
  c.curlin = c.nphead;
  block_headings(c, nmhdsk, p, errmes);
}

namespace {

// Value kinds of the three matrices: what a value is printed as, and the
// precision of row sums and of column and matrix sums.
struct RealKind {
  using Stored = float;
  using V = float;
  using RowSum = float;
  using ColSum = double;
};
// Values are widened to 64 bits because wr2d1r takes integers in that form, and the sums use the
// same width, so totals beyond the 32-bit range can be held.
struct IntKind {
  using Stored = std::int32_t;
  using V = std::int64_t;
  using RowSum = std::int64_t;
  using ColSum = std::int64_t;
};
struct DoubleKind {
  using Stored = double;
  using V = double;
  using RowSum = double;
  using ColSum = double;
};

// The layout of one call, fixed before the first block.
struct Layout {
  std::string_view dtype;
  std::int32_t s1 = 1, e1 = 1, s2 = 1, e2 = 1;
  std::int32_t conten = 1, ndec = 0, thr = 0;
  bool rows_named = false, cols_named = false;
  std::int32_t stn1 = 0, stn2 = 0, eln1 = 0, usesei = 0;
  std::int32_t mmnst = 0;
  std::string_view stelst;
  std::span<const std::int32_t> elad;
  std::int32_t mmel = 0;
  std::span<const std::string> stel;
};

template <class K>
class Printer {
 public:
  using V = typename K::V;

  Printer(std::span<const typename K::Stored> a, std::int32_t ld, const Layout& l, Chknpg& c, std::string& errmes)
      : a_(a), ld_(ld), l_(l), c_(c), errmes_(errmes) {}

  // Prints every block; false when the user asked to finish at a pause.
  bool run() {
    typename K::ColSum matrix_total{};
    // With the columns left out there is one block, of row totals. The matrix total is summed here
    // in advance, because the block's totals step has no column sums to collect it from.
    if (l_.conten == 3) {
      for (std::int32_t j = l_.s2; j <= l_.e2; ++j)
        for (std::int32_t i = l_.s1; i <= l_.e1; ++i) matrix_total += at(i, j);
      return block(l_.s2, l_.e2, 0, 1, matrix_total);
    }
    const bool codes15 = l_.conten == 1 || l_.conten == 5;
    const std::int32_t upto = codes15 ? l_.e2 + 1 : l_.e2;
    for (std::int32_t firstc = l_.s2; firstc <= upto; firstc += c_.maxnc) {
      const std::int32_t lastc = std::min(firstc + c_.maxnc - 1, l_.e2);
      const std::int32_t sloop = firstc > l_.e2 ? 1 : 0;
      // ncleft is the number of columns in an incomplete last block, which then has room for the
      // row totals. With 10 columns and maxnc 4 the blocks are 1-4, 5-8 and 9-10 with the totals.
      // With 8 columns ncleft is 0, both blocks are full, and firstc reaches 9, one past the end,
      // which gives a block of totals alone (sloop 1).
      const std::int32_t lastcl = codes15 && sloop == 0 && lastc == l_.e2 && c_.ncleft > 0 ? 1 : 0;
      if (!block(firstc, lastc, lastcl, sloop, matrix_total)) return false;
    }
    return true;
  }

 private:
  V at(std::int32_t i, std::int32_t j) const {
    // The array is stored by columns and i and j count from 1: with ld_ 10, row 3 of column 2 is
    // element 12.
    return static_cast<V>(a_[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(ld_)]);
  }

  typename K::RowSum row_total(std::int32_t i) const {
    typename K::RowSum s{};
    for (std::int32_t j = l_.s2; j <= l_.e2; ++j) s += static_cast<typename K::RowSum>(at(i, j));
    return s;
  }

  // The values a row line of the current block shows.
  std::vector<V> row_values(std::int32_t i) const {
    std::vector<V> v;
    if (c_.sloop == 0)
      for (std::int32_t j = c_.firstc; j <= c_.lastc; ++j) v.push_back(at(i, j));
    // The row total covers the whole section from s2 to e2, not just the columns of this block. In
    // a block of totals alone it is the one value that rows are compared by, so rows with
    // different elements but equal totals count as identical there.
    if (with_total_) v.push_back(static_cast<V>(row_total(i)));
    return v;
  }

  void write_values(std::string_view rowst, const std::vector<V>& v) {
    const auto n = static_cast<std::int32_t>(v.size());
    // wr2d1r tests the declared length kRowValues against the size of the span, so the buffer is
    // always that long. The zeros after the first n values are not printed.
    std::vector<V> buf(static_cast<std::size_t>(kRowValues));
    std::copy(v.begin(), v.end(), buf.begin());
    if constexpr (std::is_same_v<K, RealKind>) {
      wr2d1r(l_.dtype, c_.luout, l_.ndec, c_.valwid, rowst, kRowValues, buf, {}, {}, n, errmes_);
    } else if constexpr (std::is_same_v<K, IntKind>) {
      wr2d1r(l_.dtype, c_.luout, l_.ndec, c_.valwid, rowst, kRowValues, {}, buf, {}, n, errmes_);
    } else {
      wr2d1r(l_.dtype, c_.luout, l_.ndec, c_.valwid, rowst, kRowValues, {}, {}, buf, n, errmes_);
    }
  }

  void print_row(std::int32_t i) {
    std::string rowst(static_cast<std::size_t>(lrowlb), ' ');
    wr2drs(rowst, i + c_.rowoff, l_.stn1, l_.eln1, l_.usesei != 0, l_.mmnst, l_.stelst, l_.elad, l_.mmel, l_.stel,
           errmes_);
    write_values(rowst, row_values(i));
    c_.curlin += 1;
    lastpr_ = i;
  }

  void identical_message(std::int32_t k) {
    hv_to_out('u', c_.luout, "                      NEXT ", str_from_int(k), " ROWS ARE IDENTICAL WITH ROW ",
              str_from_int(lastpr_ + c_.rowoff), ".");
    c_.curlin += 1;
  }

  // Page control again before a row printed late; false after "f".
  bool recheck(std::int32_t row) {
    // Called while in_run_ is false, so a break that falls due here does not make before_break
    // report the very rows the caller is printing. newpge is cleared, or the next chknpg would
    // start another page.
    chknpg(c_, row, errmes_);
    if (c_.intflg && c_.intres == 'f') return false;
    if (c_.newpge == 1) c_.newpge = 0;
    return true;
  }

  // The run of skipped rows before `row`, reported when a page break
  // falls due at `row`: one message line, or the rows themselves when the
  // run is shorter than the threshold.
  void flush_before_break(std::int32_t row) {
    const std::int32_t k = row - lastpr_ - 1;
    if (k <= 0) return;
    if (k >= l_.thr) {
      identical_message(k);
      // The skipped rows now count as dealt with. Without this, block would find the same run
      // again after the break and report it twice.
      lastpr_ = row - 1;
      return;
    }
    for (std::int32_t i = lastpr_ + 1; i < row; ++i) print_row(i);
  }

  bool block(std::int32_t firstc, std::int32_t lastc, std::int32_t lastcl, std::int32_t sloop,
             typename K::ColSum& matrix_total) {
    c_.firstc = firstc;
    c_.lastc = lastc;
    c_.lastcl = lastcl;
    c_.sloop = sloop;
    with_total_ = sloop == 1 || (lastcl == 1 && (l_.conten == 1 || l_.conten == 5));
    element_heading();

    lastpr_ = l_.s1 - 1;
    in_run_ = l_.thr >= 1;
    std::int32_t row = l_.s1;
    // Skipped rows before a page break are reported before the footer.
    c_.before_break = [this, &row] {
      if (in_run_) {
        in_run_ = false;
        flush_before_break(row);
        in_run_ = true;
      }
    };
    std::vector<V> prev;
    for (; row <= l_.e1; ++row) {
      std::vector<V> cur = row_values(row);
      chknpg(c_, row, errmes_);
      if (c_.intflg && c_.intres == 'f') return done(false);
      bool fresh = false;
      if (c_.newpge == 1) {
        c_.newpge = 0;
        // The first row on a new page is printed even if it equals the one before, so a later
        // message about identical rows names a row that stands on the same page.
        fresh = true;
      }
      if (l_.thr >= 1 && row != l_.s1 && !fresh) {
        // Rows are compared by the values shown, before formatting. A NaN differs from itself, so
        // a row containing one is always printed. A skipped row leaves lastpr_ alone, and the
        // length of the run follows from it.
        if (cur == prev) continue;
        in_run_ = false;
        const std::int32_t k = row - lastpr_ - 1;
        if (k >= l_.thr) {
          identical_message(k);
        } else if (k > 0) {
          for (std::int32_t i = lastpr_ + 1; i < row; ++i) {
            // A run shorter than the threshold is printed after all. The chknpg call made for this
            // row covers the first of them; the later ones need their own check, since curlin has
            // moved. row - k stays fixed while print_row advances lastpr_.
            if (i > row - k && !recheck(row)) return done(false);
            print_row(i);
          }
        }
        in_run_ = true;
      }
      print_row(row);
      prev = std::move(cur);
    }
    // A run of identical rows that ends the block.
    if (l_.thr >= 1 && lastpr_ < l_.e1) {
      in_run_ = false;
      const std::int32_t k = l_.e1 - lastpr_;
      if (k >= l_.thr) {
        identical_message(k);
      } else {
        for (std::int32_t i = lastpr_ + 1; i <= l_.e1; ++i) {
          // As in the loop above, the first row of the run goes out without a new check, here
          // because the last pass already called chknpg for row e1.
          if (i > l_.e1 - k + 1 && !recheck(l_.e1)) return done(false);
          print_row(i);
        }
      }
    }
    c_.before_break = nullptr;
    totals(matrix_total);
    return true;
  }

  bool done(bool ok) {
    c_.before_break = nullptr;
    return ok;
  }

  void element_heading() {
    // Cleared for every block, as chknpg reads an empty chhead as "no name line" when it counts
    // and writes headings. It must be set before the block's first chknpg call.
    c_.chhead.clear();
    if (c_.sloop == 1 || !l_.cols_named) return;
    std::string h = l_.rows_named ? tf_fit(" No. Name", static_cast<std::size_t>(lrowlb))
                                  : std::string(static_cast<std::size_t>(lrowlb), ' ');
    std::string field(static_cast<std::size_t>(c_.valwid + 1), ' ');
    for (std::int32_t j = c_.firstc; j <= c_.lastc; ++j) {
      const std::string& name = wr2d_element_name(l_.stn2, j, l_.elad, l_.mmel, l_.stel, kWr2dmt, errmes_);
      hvptcs('c', std::string_view(name).substr(0, 12), field, errmes_);
      h += field;
    }
    c_.chhead = h;
  }

  void totals(typename K::ColSum& matrix_total) {
    if (l_.conten == 2 || l_.conten == 5) return;
    if (c_.sloop == 1) {
      hv_to_out('u', c_.luout, "   MATRIX");
      write_values(tf_fit("   TOTAL", static_cast<std::size_t>(lrowlb)), {static_cast<V>(matrix_total)});
      c_.curlin += 3;
      return;
    }
    std::vector<V> v;
    for (std::int32_t j = c_.firstc; j <= c_.lastc; ++j) {
      typename K::ColSum s{};
      for (std::int32_t i = l_.s1; i <= l_.e1; ++i) s += static_cast<typename K::ColSum>(at(i, j));
      // The matrix total grows from block to block, so the blocks have to run from left to right.
      // It is complete when the block with the last column adds its sums, and is then written
      // beside them or in the following block of totals.
      matrix_total += s;
      v.push_back(static_cast<V>(s));
    }
    if (c_.lastcl == 1) v.push_back(static_cast<V>(matrix_total));
    hv_to_out('u', c_.luout, "   COLUMN");
    write_values(tf_fit("   TOTALS", static_cast<std::size_t>(lrowlb)), v);
    c_.curlin += 3;
  }

  std::span<const typename K::Stored> a_;
  std::int32_t ld_;
  const Layout& l_;
  Chknpg& c_;
  std::string& errmes_;
  bool with_total_ = false;
  bool in_run_ = false;
  std::int32_t lastpr_ = 0;
};

}  // namespace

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
            std::span<const std::string> stel, std::string& errmes) {
  // 1-3. The matrix and the section.
  const std::string_view dt = tf_trim(dtype);
  if (dt != "r" && dt != "i" && dt != "d") {
    stop_in(kWr2dmt, errmes, "E-Unexpected DTYPE: " + std::string(dtype), prog_err_id);
    return;
  }
  // All three pairs of extents must be positive, including those of the two arrays that dtype does
  // not select. The product formed below in unsigned 64 bits relies on this, since a negative
  // extent would turn into a huge number.
  if (d1 < 1 || d2 < 1 || id1 < 1 || id2 < 1 || doubledim1 < 1 || doubledim2 < 1) {
    stop_in(kWr2dmt, errmes, "E - Array dimensions non positive", user_err_id);
    return;
  }
  if (n1 < 0 || n2 < 0) {
    stop_in(kWr2dmt, errmes, "E - Sub array dimensions non positive", user_err_id);
    return;
  }
  if (s1 < 1 || s2 < 1) {
    stop_in(kWr2dmt, errmes, "E - Start positions non positive", user_err_id);
    return;
  }
  const std::int32_t e1 = s1 + n1 - 1;
  const std::int32_t e2 = s2 + n2 - 1;
  // The declared extents must also lie within the array handed over.
  auto outside = [&](std::int32_t dim1, std::int32_t dim2, std::size_t size) {
    return e1 > dim1 || e2 > dim2 || static_cast<std::uint64_t>(dim1) * static_cast<std::uint64_t>(dim2) > size;
  };
  if (dt == "r" && outside(d1, d2, rarray.size())) {
    stop_in(kWr2dmt, errmes, "E - End positions outside real array bounds", prog_err_id);
    return;
  }
  if (dt == "i" && outside(id1, id2, iarray.size())) {
    stop_in(kWr2dmt, errmes, "E - End positions outside integer array bounds", prog_err_id);
    return;
  }
  if (dt == "d" && outside(doubledim1, doubledim2, doublearray.size())) {
    hv_to_out('t', 0, "E1=", str_from_int(e1), ", E2=", str_from_int(e2));
    hv_to_out('t', 0, "DoubleDim1,2 = ", str_from_int(doubledim1), " ", str_from_int(doubledim2));
    stop_in(kWr2dmt, errmes, "E - End positions outside double prec array bounds", prog_err_id);
    return;
  }

  // 4. Nothing to print.
  if (n1 == 0 || n2 == 0) {
    hv_to_out('u', lout, "\\\\n\\\\n This array has a zero dimension and hence contains no data.\\\\n");
    return;
  }

  // 5. The control arrays and the page state.
  outfmt[0] = 1;
  // Values out of range are corrected in the caller's own arrays, without a message. The line
  // position pgefmt[4] is held between 0 and the page length, so pgefmt[0] has to be settled
  // before it.
  if (pgefmt[0] <= 14) pgefmt[0] = 15;
  if (pgefmt[1] < 40) pgefmt[1] = 40;
  if (pgefmt[2] < 0) pgefmt[2] = 0;
  if (pgefmt[3] < 0 || pgefmt[3] > 3) pgefmt[3] = 0;
  if (pgefmt[4] < 0) pgefmt[4] = 0;
  if (pgefmt[4] > pgefmt[0]) pgefmt[4] = pgefmt[0];
  if (pgefmt[5] < 2) pgefmt[5] = 2;
  const std::int32_t caller_conten = cntfmt[0];
  // Unlike its neighbours, a bad content code is replaced only in the local copy. The copy is also
  // simplified further down, and the caller's value stays as it was.
  std::int32_t conten = (cntfmt[0] < 1 || cntfmt[0] > 5) ? 1 : cntfmt[0];
  if (cntfmt[1] < 1) cntfmt[1] = 1;
  if (cntfmt[2] < 1) cntfmt[2] = 1;
  cntfmt[3] = 1;
  if (valfmt[0] <= 2) valfmt[0] = 3;
  if (valfmt[1] < 0) valfmt[1] = 0;
  if (valfmt[2] != 1 && valfmt[2] != 2) valfmt[2] = 1;
  if (valfmt[3] < 0) valfmt[3] = 2;
  if (valfmt[4] != 0 && valfmt[4] != 1) valfmt[4] = 1;

  const std::int32_t pgecod = pgefmt[3];
  Chknpg c;
  c.luout = lout;
  c.s1 = s1;
  c.e1 = e1;
  c.newpge = (pgecod == 1 || pgecod == 3) ? 1 : 0;
  // When the output begins with a new page there is no earlier page to close, so the first footer
  // is held back. chknpg sets the flag to 1 once that page has begun.
  c.chkpft = c.newpge == 1 ? 0 : 1;
  c.curlin = c.newpge == 1 ? 0 : pgefmt[4];
  c.pgenum = pgefmt[2];
  c.pgewid = pgefmt[1];
  c.minlin = pgefmt[5];
  // Totals over a single row or column would repeat the values. A section of one row changes code
  // 1 to 5, one column changes it to 4, and a single element to 2; codes 4 and 5 are reduced to 2
  // on the same grounds.
  if (conten == 1) {
    if (n1 == 1)
      conten = n2 == 1 ? 2 : 5;
    else if (n2 == 1)
      conten = 4;
  } else if (conten == 4 && n1 == 1) {
    conten = 2;
  } else if (conten == 5 && n2 == 1) {
    conten = 2;
  }
  c.conten = conten;

  // The heading records must hold the lines in use.
  tstlei(nphead, mphead, "E 1 210", errmes);
  tstlei(npfoot, mpfoot, "E 1 220", errmes);
  tstlei(nmhead, mmhead, "E 1 230", errmes);
  tstlei(mphead, static_cast<std::int32_t>(phead.size()), "E 1 240", errmes);
  tstlei(mpfoot, static_cast<std::int32_t>(pfoot.size()), "E 1 250", errmes);
  tstlei(mmhead, static_cast<std::int32_t>(mhead.size()), "E 1 260", errmes);
  c.mphead = mphead;
  c.nphead = std::max<std::int32_t>(nphead, 0);
  c.phead = phead;
  c.mpfoot = mpfoot;
  c.npfoot = std::max<std::int32_t>(npfoot, 0);
  c.pfoot = pfoot;
  c.mmhead = mmhead;
  c.nmhead = std::max<std::int32_t>(nmhead, 0);
  c.mhead = mhead;
  c.nemhst = nemhst;
  c.lfpfm = fpfm;
  c.intflg = intflg;
  c.intres = intres;

  // 6. The page length.
  c.pgelen = pgefmt[0] - c.npfoot - c.nphead - 2;
  if (c.pgelen < c.minlin + c.nmhead) {
    tf_set_message(result, "E-Page length too small");
    stop_in(kWr2dmt, errmes, "E-Page length too small", user_err_id);
    return;
  }

  // 7. Column layout.
  const std::int32_t ndec = valfmt[1];
  // Eleven characters hold the longest 32-bit integer, -2147483648. For reals, ndec + 6 holds a
  // negative number in exponent form without its leading zero: two decimals need 8 characters, as
  // in "-.12E+07".
  c.valwid = dt == "i" ? 11 : std::max({6, valfmt[0], ndec + 6});
  if (dt == "i") {
    c.lsp = 4;
    c.rsp = 4;
  } else {
    c.lsp = (c.valwid - 3) / 2;
    c.rsp = std::max(0, c.valwid - c.lsp - 3);
  }
  // The label takes 17 characters and each value valwid + 1: a page 80 wide with valwid 9 holds
  // (80 - 17) / 10 = 6 columns.
  std::int32_t maxnc = (c.pgewid - 17) / (c.valwid + 1);
  if (c.pgewid > kWr2dmtMaxWidth || maxnc <= 0) {
    // A row line and a column heading are at most 200 characters, and a
    // block needs room for one column.
    hv_to_out('t', 0, " %% Page width ", str_from_int(c.pgewid), " cannot hold this matrix.");
    stop_in(kWr2dmt, errmes, "E-Page width problem", user_err_id);
    return;
  }
  // With row totals possible, one place more than the number of columns is allowed, so that a
  // narrow matrix and its totals can share one block. The limit mmnc tested next is what keeps a
  // row within the kRowValues buffer of write_values.
  maxnc = (conten == 2 || conten == 4) ? std::min(maxnc, n2) : std::min(maxnc, n2 + 1);
  incpar(maxnc, mmnc, "MMNC", errmes);
  c.maxnc = maxnc;
  c.ncleft = (conten == 1 || conten == 5) ? n2 % maxnc : 0;
  std::int32_t ffcode = 12;
  hvbnf1("ff", ffcode, errmes);
  c.ffch = static_cast<char>(ffcode);
  // Offsets from array positions to shown numbers: a section that starts at row 5 and is to be
  // numbered from 1 gets -4, so row 5 is labelled 1.
  c.rowoff = cntfmt[1] - s1;
  c.coloff = cntfmt[2] - s2;

  Layout l;
  l.dtype = dt;
  l.s1 = s1;
  l.e1 = e1;
  l.s2 = s2;
  l.e2 = e2;
  l.conten = conten;
  l.ndec = ndec;
  l.thr = valfmt[3];
  l.stn1 = stn1;
  l.stn2 = stn2;
  l.eln1 = eln1;
  l.usesei = usesei ? 1 : 0;
  l.mmnst = mmnst;
  l.stelst = stelst;
  l.elad = elad;
  l.mmel = mmel;
  l.stel = stel;
  l.rows_named = wr2d_set_named(usesei, stn1, eln1, mmnst, stelst, elad, errmes);
  l.cols_named = wr2d_set_named(usesei, stn2, eln2, mmnst, stelst, elad, errmes);

  // 8-9. The blocks.
  bool finished = true;
  if (dt == "r") {
    finished = Printer<RealKind>(rarray, d1, l, c, errmes).run();
  } else if (dt == "i") {
    finished = Printer<IntKind>(iarray, id1, l, c, errmes).run();
  } else {
    finished = Printer<DoubleKind>(doublearray, doubledim1, l, c, errmes).run();
  }

  // 10. The end of the last page.
  if (finished && (pgecod == 2 || pgecod == 3)) {
    c.newpge = 2;
    chknpg(c, e1, errmes);
  }
  // The page number and line go back to the caller, so that a following call with the same arrays
  // can continue on the same page. This also happens after "f".
  pgefmt[2] = c.pgenum;
  pgefmt[4] = c.curlin;
  cntfmt[0] = caller_conten;
  npfoot = c.npfoot;
  intflg = c.intflg;
  intres = c.intres;
}

}  // namespace hv
