// WRITE(TABLE) statements: comma-separated tables of several coefficients
// or variables over shared indices.
#include "model/write_table.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <new>
#include <vector>

#include "core/callstack.h"
#include "core/format.h"
#include "core/output.h"
#include "core/sorting.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "core/words.h"
#include "har/arg_texts.h"
#include "model/arg_set_lookups.h"
#include "model/col_order_text.h"
#include "model/component_values.h"
#include "model/full_arg_sets.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"
#include "model/string_store.h"
#include "model/subset_relation.h"
#include "model/table_alloc.h"
#include "sys/unit_io.h"

namespace hv {
namespace {

// Writes one table statement as comma-separated records, with a row for each combination of the
// free indices and a column for each coefficient or variable. Every column is prepared before
// output starts: each index gets either a fixed position or a chain from the row's set to the
// column's own argument set. The row loops then turn their counters into positions per column,
// fetch the values and append the cells. The chains of all columns lie in one shared vector, and
// errors stop the run.
constexpr char kName[] = "MGWRTBL";
constexpr std::int32_t kMaxNumSsMap = 1000;  // chain entries of all columns
constexpr std::int32_t kMaxLevel = 30;       // entries of one chain
constexpr std::size_t kMaxLenLine = 4096;
constexpr std::size_t kMaxLenCell = 64;
constexpr std::size_t kRowRangeLength = 1024;
constexpr std::size_t kStringArea = 1024;

std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// Puts the text into the caller's own `errmes`; the abort keeps the `noreturn` promise.
[[noreturn]] void stop_with(std::string& errmes, std::string_view text) {
  tf_set_message(errmes, text);
  error_stop(kName, errmes, prog_err_id);
  std::abort();
}

// One column: what it is, and per index how a row position reaches the
// column's own argument set (a fixed element's position, or the row's
// position carried up a chain of SUBSET declarations).
struct Column {
  std::string kind;  // "cs" or "vc"
  std::int32_t number = 0;
  char type = 'r';
  std::int32_t nind = 0;
  std::array<std::int32_t, 15> argsets{};
  // Counted from 1 within the column's own set, and set only for an index with a fixed element.
  std::array<std::int32_t, 15> fixedpos{};
  // Slice of the shared chain vector, as an offset from 0 and a number of entries.
  std::array<std::int32_t, 15> chainstart{}, chainlength{};
  std::array<char, 15> steps{};  // 'n' through maps, 'i' by offsets
  // Recomputed for each row; both the row label and the cell fetch read it.
  std::array<std::int32_t, 15> position{};
  ComponentSource source;
  bool opened = false;
};

// A line of the table as written: one blank, then the text.
void write_record(std::int32_t wrun, std::string_view text, std::string& errmes) {
  std::string record(" ");
  record += text;
  const int status = unit_io::write_line(wrun, record);
  if (status != 0) {
    error_stop(kName, errmes, write_err_id, status);
    std::abort();
  }
}

// Trailing blanks dropped, at least one character kept.
std::string_view cell_text(std::string_view text) {
  const std::string_view t = tf_trim(text);
  return t.empty() ? text.substr(0, 1) : t;
}

const fmt::Descriptor& cell_form() {
  // Parsed on first use and shared by all real cells.
  static const fmt::Descriptor d = *fmt::parse_descriptor("(1PG15.8E2)");
  return d;
}

}  // namespace

void mgwrtbl(std::int32_t igno, std::int32_t thiswriteno, std::int32_t wrun, std::string& errmes) {
  CallName cn(kName);
  const Mqmgcom1& m = mqmgcom1();
  const Dxinc3& d3 = dxinc3();
  const char ttype = m.wrtabletype[at(thiswriteno)];
  if (ttype != 'S' && ttype != 'L' && ttype != 'N') stop_with(errmes, std::string("E-Unexpected wrTableType: ") + ttype);
  const bool labels = ttype != 'N';
  const bool longnames = ttype == 'L';

  // The columns of all statements lie end to end in `cvwritetable`. Earlier counts of 3 and 2 put
  // this statement's first column at 6. Statements of type 'n' add nothing, whereas 'N' is a table
  // type and counts.
  std::int32_t first = 1;
  for (std::int32_t w = 1; w < thiswriteno; ++w)
    if (m.wrtabletype[at(w)] != 'n') first += m.numcvwritetable[at(w)];
  const std::int32_t ncol = m.numcvwritetable[at(thiswriteno)];

  // The statement's sets and fixed elements, from its first column.
  const std::int32_t lead = m.cvwritetable[at(first)];
  const std::string leadkind = lead > 0 ? "cs" : "vc";
  const std::int32_t nind = lead > 0 ? m.csnind[at(lead)] : m.vcnind[at(-lead)];
  std::array<std::int32_t, 7> argsetno{}, argeltno{};
  getrwdseteltargno("wr", leadkind, thiswriteno, argsetno, argeltno, errmes);
  // `argsetno` and `argeltno` have room for seven indices.
  const std::int32_t nargs = std::clamp(nind, 0, 7);

  std::vector<Column> cols;
  std::vector<std::int32_t> chains;
  try {
    cols.resize(static_cast<std::size_t>(std::max(ncol, 0)));
    // Reserving the full limit inside the try means the later inserts, kept within it by the size
    // check, allocate nothing more.
    chains.reserve(kMaxNumSsMap);
  } catch (const std::bad_alloc&) {
    error_stop(kName, errmes, alloc_err_id, kTableAllocStatus);
    std::abort();
  }

  const bool skipvodurar = m.igvodurar[at(igno)] == 'n';
  for (std::int32_t c = 0; c < ncol; ++c) {
    Column& col = cols[static_cast<std::size_t>(c)];
    const std::int32_t entry = m.cvwritetable[at(first + c)];
    col.kind = entry > 0 ? "cs" : "vc";
    col.number = entry > 0 ? entry : -entry;
    col.type = entry > 0 ? m.cstp[at(col.number)] : 'r';
    getfullargsetno(col.kind, col.number, col.nind, col.argsets, errmes);
    for (std::int32_t k = 1; k <= nargs; ++k) {
      const auto u = at(k);
      const std::int32_t own = col.argsets[u];
      // Element number 0 marks an index that runs over a set; any other value is an element's
      // position in that set.
      if (argeltno[u] == 0) {
        const std::int32_t rows = argsetno[u];
        std::array<std::int32_t, kMaxLevel> chain{};
        std::int32_t level = 0;
        if (!mqsmis_model(rows, own, skipvodurar, m.numss, level, chain, "MAXLEVEL", errmes))
          not_a_subset_stop(kName, rows, own, errmes);
        if (static_cast<std::int32_t>(chains.size()) + level > kMaxNumSsMap)
          stop_with(errmes, "E-TotNumSSMap is too small");
        // Taken before the insert, so it points at the first new entry: with 4 entries present and
        // a chain of 2, the start is 4 and the size becomes 6.
        col.chainstart[u] = static_cast<std::int32_t>(chains.size());
        col.chainlength[u] = level;
        chains.insert(chains.end(), chain.begin(), chain.begin() + level);
        col.steps[u] = m.sttp[at(rows)] == 'i' && m.sttp[at(own)] == 'i' ? 'i' : 'n';
      } else {
        // The fixed element is known by its position in the statement's set, which may differ in
        // the column's own set, so it is looked up there again by name.
        const std::string& name = d3.stel[at(m.stadd[at(argsetno[u])] + argeltno[u] - 1)];
        bool found = false;
        std::int32_t pos = 0;
        gicfd(tf_trim(name), d3.mmel, d3.stel, m.stadd[at(own)], m.ssz[at(own)], found, pos, errmes);
        if (!found)
          stop_with(errmes, "E-Element " + std::string(tf_trim(name)) + " not found in " + tf_fit(m.stnam[at(own)], 12));
        // The search gives a place in the whole element table: place 34 in a set starting at 31 is
        // position 4.
        col.fixedpos[u] = pos - m.stadd[at(own)] + 1;
      }
    }
  }

  std::array<std::int32_t, 15> loopsize;
  // Fixed and absent indices keep size 1, so the same two loops serve tables with no, one or two
  // free indices. An empty set gives 0 and therefore no rows.
  loopsize.fill(1);
  for (std::int32_t k = 1; k <= nargs; ++k)
    if (argeltno[at(k)] == 0) loopsize[at(k)] = m.ssz[at(argsetno[at(k)])];
  std::int32_t nrows = 1;
  intprod(nargs, loopsize, nrows, errmes);

  // The row range: per index its set, or its fixed element in quotes.
  std::string range(kRowRangeLength, ' ');
  std::int32_t lrange = 0;
  const std::string_view stelst(m.stelst.data(), m.stelst.size());
  hvses3(nargs, ":", 7, argsetno, argeltno, m.mmnst, m.stnam, stelst, m.stadd, d3.mmel, d3.stel, range, lrange, errmes);
  std::string_view rowrange(range.data(), static_cast<std::size_t>(lrange));
  // A single index loses the first and last character of its range text; the size test keeps the
  // unsigned subtraction from wrapping.
  if (nargs == 1 && rowrange.size() >= 2) rowrange = rowrange.substr(1, rowrange.size() - 2);

  for (int i = 0; i < 3; ++i) write_record(wrun, " ", errmes);
  write_record(wrun, "  ! Table with " + std::to_string(ncol) + " columns of values", errmes);
  write_record(wrun, "  ! Table has " + std::to_string(nrows) + " rows which range over " + std::string(rowrange),
               errmes);
  write_record(wrun, " ", errmes);
  std::string line = labels ? "    " + std::string(rowrange) + "  , " : std::string(6, ' ');
  for (std::int32_t c = 0; c < ncol; ++c) {
    const Column& col = cols[static_cast<std::size_t>(c)];
    if (c > 0) line += "  ";
    line += tf_trim(col.kind == "cs" ? m.csnam[at(col.number)] : m.vcnam[at(col.number)]);
    line += ",";
  }
  line += " ";
  // A heading that is too long is cut, whereas a data row that is too long stops the run.
  if (line.size() > kMaxLenLine) line.resize(kMaxLenLine);
  write_record(wrun, line, errmes);

  // `counter` holds two row indices, so a third would read beyond its end.
  if (nargs > 2 || nind > 2) stop_with(errmes, "E-Not implemented");

  // The row label takes whatever the record can hold around it: four
  // blanks before it, " ," after it.
  std::string label(kMaxLenLine - 6, ' ');
  std::string strings(kStringArea, ' ');
  // The field length must match the name table chosen on the next line.
  const std::int32_t namelen = longnames ? 40 : 12;
  const std::vector<std::string>& names = longnames ? d3.longstel : d3.stel;
  // The first index runs fastest: sizes 2 and 3 give (1,1), (2,1), (1,2) and so on.
  for (std::int32_t i2 = 1; i2 <= loopsize[1]; ++i2) {
    for (std::int32_t i1 = 1; i1 <= loopsize[0]; ++i1) {
      const std::array<std::int32_t, 2> counter{i1, i2};
      // Positions of all columns are set before the label is built, as the label reads those of
      // the first column.
      for (Column& col : cols) {
        for (std::int32_t k = 1; k <= nargs; ++k) {
          const auto u = at(k);
          if (argeltno[u] != 0) {
            col.position[u] = col.fixedpos[u];
            continue;
          }
          const std::span<const std::int32_t> chain(chains.data() + col.chainstart[u],
                                                    static_cast<std::size_t>(col.chainlength[u]));
          col.position[u] = static_cast<std::int32_t>(carry_up_chain(col.steps[u], col.chainlength[u], chain, counter[u]));
        }
      }
      if (labels) {
        // The carried position is paired with the first column's own sets, so the label names the
        // row's element even where that set is larger than the row's.
        const Column& col = cols.front();
        std::int32_t llabel = 0;
        hvatc3i4(nargs, col.position, true, col.argsets, m.mmnst, stelst, m.stadd, d3.mmel, namelen, names, ":",
                 false, false, {}, label, llabel, errmes);
        line = "    " + label.substr(0, static_cast<std::size_t>(llabel)) + " ,";
      } else {
        line.assign(5, ' ');
      }
      for (Column& col : cols) {
        std::string cell;
        if (col.type == 's') {
          std::int64_t end = 0;
          get1vchcs(col.number, col.position, static_cast<std::int64_t>(kStringArea), 1, strings, end, errmes);
          // Keeps between 1 and 64 characters: an end of 100 gives 64, an end of 0 still gives
          // one.
          const std::size_t len = std::min<std::size_t>(static_cast<std::size_t>(std::max<std::int64_t>(end, 0)), kMaxLenCell);
          cell = cell_text(std::string_view(strings.data(), std::max<std::size_t>(len, 1)));
        } else {
          // Opened at the first cell that needs it, once per column; string columns never open a
          // source.
          if (!col.opened) {
            col.source.open(col.number, col.kind, errmes);
            col.opened = true;
          }
          float rv = 0.0f;
          double dv = 0.0;
          std::int32_t iv = 0;
          col.source.fetch(col.position, rv, dv, iv, errmes);
          // The source's kind decides which of the three variables is read. Single precision is
          // widened to share the one format, and integers are written plain.
          if (col.source.isreal()) cell = cell_text(fmt::edit_real(static_cast<double>(rv), cell_form()));
          else if (col.source.isdouble()) cell = cell_text(fmt::edit_real(dv, cell_form()));
          else cell = std::to_string(iv);
        }
        // The limit less one leaves room for the comma: a line of 4000 characters takes a cell of
        // up to 93, which fills it to exactly 4096.
        if (line.size() + 2 + cell.size() > kMaxLenLine - 1) stop_with(errmes, "E-MaxLenLine is too small");
        line += "  ";
        line += cell;
        line += ",";
      }
      write_record(wrun, line, errmes);
    }
  }
}

}  // namespace hv
