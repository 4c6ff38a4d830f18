// The write path of arrays on text data files (`rwrictx` with "w"), the
// string lines (`wronestring`) and the coefficient front end with subset
// maps (`rwrictxss`).
#include "har/text_write.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "core/callstack.h"
#include "core/numtext.h"
#include "core/output.h"
#include "core/state.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/arg_texts.h"
#include "har/array_pos.h"
#include "har/array_statements.h"
#include "har/header_lists.h"
#include "har/size_text.h"
#include "har/subset_transfer.h"
#include "har/text_headings.h"
#include "har/text_listing.h"
#include "har/text_read.h"

namespace hv {
namespace {

// The literal holds two backslashes and an n, not a newline character; it is handed to `hv_to_out`
// in that form.
constexpr std::string_view kBreak = "\\\\n";
constexpr char kName[] = "RWRICTX";
// Bounds the dimensions twice in `rwrictx_write`: those of the array when a section is gathered,
// and those of the shown array when it is laid out.
constexpr std::int32_t kMaxLoopDims = 10;
// A longer corner cell is cut to 47 characters plus ".. ", which makes exactly 50.
constexpr std::size_t kHeaderCellMax = 50;  // mmcsexptousesse
constexpr std::size_t kLabelCellMax = 40;
constexpr std::size_t kStringLine = 1024;
constexpr std::int32_t kLabelNameLength = 12;
// Unlabelled 8-byte cells: 15 significant digits in fixed form, 16 in
// exponent form with "D"; the field is wide enough for every such text.
constexpr int kWideCell = 25;

// The abort after `error_stop` keeps the noreturn promise even if that call comes back, so callers
// need no code after a stop.
[[noreturn]] void stop_as(const char* routine, std::string& errmes, std::string_view text, std::int32_t type) {
  tf_set_message(errmes, text);
  error_stop(routine, errmes, type);
  std::abort();
}

std::string num(std::int64_t v) { return std::to_string(v); }

// Only the first three characters count, so "column" acts as "col". Shorter options are filled
// with blanks, which lets the result be compared with three-letter names without a length test.
// Case matters.
std::string style_of(std::string_view dftopt) {
  std::string s(dftopt.substr(0, std::min<std::size_t>(3, dftopt.size())));
  s.resize(3, ' ');
  return s;
}

// The result is a view into the argument, so it may be used only while that text is alive and
// unchanged. An all-blank text gives an empty view.
std::string_view trimmed_both(std::string_view s) {
  s = tf_trim(s);
  const std::size_t f = s.find_first_not_of(' ');
  return f == std::string_view::npos ? std::string_view() : s.substr(f);
}

// The source of the values: the caller's arrays in place, or the work
// vectors of the gather.
struct Source {
  // These are views without ownership. Only the one for the kind in use is read, and the storage
  // behind it has to outlive the whole layout loop.
  std::span<const float> r4;
  std::span<const double> r8;
  std::span<const std::int32_t> i4;
  std::span<const char> ch;
  std::int64_t size = 0;  // declared size of the array in use
  std::int32_t stride = 0;  // characters from one string to the next
  std::int32_t first = 1;   // first character of string 1
};

}  // namespace

// Returns silently for a style that can be written and stops otherwise. A unit below 1 counts as
// the terminal, where the two spreadsheet styles are refused; "row" and "col" are accepted on
// every unit.
void rwrictx_check_write_style(std::int32_t actun, std::string_view dftopt, std::string& errmes) {
  const std::string style = style_of(dftopt);
  const bool known = style == "row" || style == "col" || style == "sse" || style == "sso";
  const bool sheet = style == "sse" || style == "sso";
  if (known && !(sheet && actun < 1)) return;
  hv_to_out('t', 0, "DFTOPT=\"", std::string(tf_trim(dftopt)), "\"");
  if (!known)
    hv_to_out('t', 0, " Allowed values of DFTOPT are row, col, sse or sso");
  else
    hv_to_out('t', 0, " Terminal writes (unit ", num(actun), ") are not allowed for DFTOPT=\"",
              std::string(tf_trim(dftopt)), "\"");
  stop_as(kName, errmes, "E - bad call to RWRICTX", prog_err_id);
}

// Writes one string as one line: the string, a "!" and a label naming its element. With a length l
// of 4 the string fills indexes 0 to 3, the "!" stands at index 6 and the label starts at index 9.
// `thisargposarray` must already hold the position of this string, since the label is built from
// it and not from `thisstringnumber`.
void wronestring(std::int32_t actun, std::int64_t thisstringnumber, std::int64_t sizestringchararray,
                 std::span<const char> stringchararray, std::int32_t charstpos, std::int32_t lenstringsinmemory,
                 std::int32_t lenstringstoreadorwrite, std::int32_t csdim,
                 std::span<const std::int64_t> thisargposarray, std::span<const std::int32_t> setnoarray,
                 std::int32_t mmnst, std::string_view stelst, std::span<const std::int64_t> elad, std::int64_t mmel,
                 std::int32_t llstel, std::span<const std::string> stel, std::string& errmes) {
  static constexpr char kOwn[] = "WrOneString";
  CallName cn(kOwn);
  // 1.
  const std::int64_t l = lenstringstoreadorwrite;
  std::string line(kStringLine, ' ');
  // 2.
  const std::int64_t skip = (thisstringnumber - 1) * lenstringsinmemory + charstpos - 1;
  // No more than one stored string is taken. When l is larger, the blanks already in the line fill
  // the rest, so the "!" keeps its column. For string 3 with strings of 10 characters and
  // `charstpos` 1, 20 characters are skipped.
  const std::int64_t take = std::min<std::int64_t>(lenstringsinmemory, l);
  if (skip < 0) stop_as(kOwn, errmes, "E-Expect SkipPosCharArray at least 0", prog_err_id);
  // The end is held against both the declared size and the real span, before the copy touches the
  // array.
  if (skip + take > sizestringchararray || skip + take > static_cast<std::int64_t>(stringchararray.size()))
    stop_as(kOwn, errmes, "E-SizeStringCharArray problem", prog_err_id);
  // The starting line of 1024 has room up to l = 1018; beyond that it must grow first, or the "!"
  // at l + 2 could fall outside it.
  if (l + 6 > static_cast<std::int64_t>(kStringLine)) line.resize(static_cast<std::size_t>(l) + 6, ' ');
  std::copy_n(stringchararray.begin() + skip, take, line.begin());
  // 3.
  line[static_cast<std::size_t>(l + 2)] = '!';
  std::string label(kStringLine, ' ');
  std::int32_t llabel = 0;
  hvatc3i8(csdim, thisargposarray, true, setnoarray, mmnst, stelst, elad, mmel, llstel, stel, ":", false, false, {},
           label, llabel, errmes);
  // Cutting the line to l + 5 characters fixes where the label begins. Only `llabel` characters of
  // the label field are meaningful; the rest is fill.
  line.resize(static_cast<std::size_t>(l + 5), ' ');
  line.append(label, 0, static_cast<std::size_t>(llabel));
  // 4.
  hv_to_out('u', actun, std::string(tf_trim(line)));
}

// Writes the section given by `start` and `count`: first the headings through `txphmd2`, then the
// values as a series of matrices of the required sizes. The values come from the caller's array in
// place when `readwritedirectly` is true, which needs the section to be consecutive in memory, and
// otherwise from a gathered copy. `dims`, `start` and `count` are read at all 15 positions, so
// unused dimensions need start 1 and count 1. `doneok` turns false when the headings fail or the
// section passes the end of the array.
void rwrictx_write(std::int32_t actun, bool fixdim, std::int32_t csdim, bool readwritedirectly,
                   std::span<const std::int64_t> dims, std::span<const std::int64_t> start,
                   std::span<const std::int64_t> count, std::span<const std::int32_t> orsz, bool usesinglearray,
                   std::int64_t sizesinglearray, std::span<const float> singlearray, bool usedoublearray,
                   std::int64_t sizedoublearray, std::span<const double> doublearray, bool useintarray,
                   std::int64_t sizeintarray, std::span<const std::int32_t> intarray, bool usechararray,
                   std::int64_t sizechararray, std::span<const char> chararray, std::int32_t lenstringsinmemory,
                   std::int32_t charstpos, std::int32_t lenstringstoreadorwrite, std::string& dftopt,
                   std::string_view datsep, bool solnfl, std::int32_t mcprow, bool neltx, bool usesei,
                   std::string_view csname, std::span<const std::int32_t> setnoarray,
                   std::span<const std::int64_t> eltnoarray, std::int32_t mmnst, std::span<const std::string> stnm,
                   std::string_view stelst, std::span<const std::int32_t> elad4, std::int32_t mmel4,
                   std::span<const std::int64_t> elad, std::int64_t mmel, std::span<const std::string> stel,
                   bool report, bool& doneok, bool wrhdln, std::string_view wrhead, std::string_view wrlnm,
                   std::string& errmes) {
  // Single and double arrays share 'r'; the heading code is not told which one it is.
  const char dtype = useintarray ? 'i' : usechararray ? 'c' : 'r';
  const std::string style = style_of(dftopt);
  const std::int32_t l = lenstringstoreadorwrite;
  // The clamp keeps every loop over the dimensions inside the 15-long arrays.
  const auto ncs = static_cast<std::size_t>(std::clamp(csdim, 0, 15));
  // 2.
  const bool ssel = style == "sse" && usesei;
  // The style "sse" without set and element names is laid out like "sso", that is, without labels.
  const bool ssnel = style == "sso" || (style == "sse" && !usesei);
  // When cells are separated by commas, a comma inside a heading expression would split it into
  // further cells, so the sets are joined with ":" there.
  const std::string setsep = (style == "sse" || style == "sso") && datsep == "," ? ":" : ",";
  bool wras = false;
  for (std::size_t k = 0; k < ncs; ++k) wras = wras || count[k] == 1;
  const bool addlab = !neltx && csdim != 0;

  std::array<std::int32_t, 15> setno4{};
  std::array<std::int32_t, 15> eltno4{};
  // 32-bit copies for the routines that take no 64-bit numbers. Dimensions beyond the given spans
  // get set 0 and element 0.
  for (std::size_t k = 0; k < 15; ++k) {
    setno4[k] = k < setnoarray.size() ? setnoarray[k] : 0;
    if (k < eltnoarray.size()) hvi8toi4(eltnoarray[k], eltno4[k], errmes);
  }
  // 3.
  if (usesei) {
    std::string sech(kStringLine, ' ');
    std::int32_t lsech = 0;
    hvses3(csdim, ",", 15, setno4, eltno4, mmnst, stnm, stelst, elad4, mmel4, stel, sech, lsech, errmes);
    hv_to_out('u', actun, kBreak, "! Coefficient ", std::string(tf_trim(csname)),
              sech.substr(0, static_cast<std::size_t>(lsech)));
  }
  // 4.
  bool isrd = false, iswr = false, isterm = false, perfm = false;
  std::array<std::int32_t, 15> rqsz{}, rqmap{};
  // Sizes start as 1, so a one-dimensional array can be handled below as a matrix with a single
  // column.
  rqsz.fill(1);
  std::int32_t rqdim = 0;
  std::int32_t lenonfile = l;
  txphmd2("w", actun, dtype, true, fixdim, dftopt, datsep, solnfl, wras, orsz, isrd, iswr, isterm, rqsz, rqdim,
          rqmap, lenonfile, usesei, perfm, doneok, wrhdln, wrhead, wrlnm, errmes);
  // No value has been written yet at this point; the caller learns of the failure through `doneok`
  // alone.
  if (!doneok) return;
  std::array<std::int64_t, 15> last{};
  // The last position is inclusive: start 4 with count 3 ends at 6, and count 0 ends one before
  // the start.
  for (std::size_t k = 0; k < 15; ++k) last[k] = start[k] + count[k] - 1;
  if (!readwritedirectly) {
    for (std::size_t k = 0; k < 15; ++k) {
      // With a dimension of 5, a section from 4 to 6 is refused here, before the gather could
      // index past that dimension.
      if (last[k] > dims[k]) {
        hv_to_out('t', 0, "I=", num(static_cast<std::int64_t>(k + 1)));
        hv_to_out('t', 0, "EndPosArray(i)=", num(last[k]), ", DimArray(i)=", num(dims[k]));
        rwrictx_too_small_lines();
        doneok = false;
        return;
      }
    }
  }
  // One zero count makes the product zero, which leads to the "no data" line in place of a layout.
  std::int64_t nvals = 1;
  for (std::size_t k = 0; k < 15; ++k) nvals *= count[k];

  // 5. The source: the caller's array in place, or the gathered section.
  Source src;
  // The zero-based index of the first value in the source. It stays 0 for a gathered copy, which
  // begins with the first value of the section.
  std::int64_t offset = 0;
  std::vector<float> ws;
  std::vector<double> wd;
  std::vector<std::int32_t> wi;
  std::vector<char> wc;
  if (readwritedirectly) {
    src = {singlearray, doublearray, intarray, chararray, 0, lenstringsinmemory, charstpos};
    src.size = usesinglearray ? sizesinglearray : usedoublearray ? sizedoublearray : useintarray ? sizeintarray : sizechararray;
    std::int64_t p = 0;
    // Only the first position is needed, as the values follow one another. In a 2 by 3 array, the
    // section that is column 3 starts at position 5, so the offset is 4.
    hvarrposi8(15, 15, start, dims, p, errmes);
    offset = p - 1;
  } else {
    if (csdim > kMaxLoopDims) stop_as(kName, errmes, "E-Not implemented for CSDIM>10 [1]", prog_err_id);
    const auto n = static_cast<std::size_t>(std::max<std::int64_t>(nvals, 0));
    const auto lz = static_cast<std::size_t>(std::max(l, 0));
    try {
      // Only the vector of the kind in use gets a length. Strings are set to blanks first, so a
      // stored string shorter than l ends in blanks.
      if (usesinglearray) ws.resize(n);
      if (usedoublearray) wd.resize(n);
      if (useintarray) wi.resize(n);
      if (usechararray) wc.assign(n * lz, ' ');
    } catch (const std::bad_alloc&) {
      error_stop(kName, errmes, alloc_err_id, 1);
    }
    std::array<std::int64_t, 15> mult{};
    hvcmultarr(15, dims, mult, errmes);
    // A switch in the shared state makes each position be computed a second way and compared; a
    // difference stops the program.
    const bool check = hvbas1().checkwithhvarrpos;
    std::array<std::int64_t, 15> apos{};
    for (std::size_t k = 0; k < 15; ++k) apos[k] = start[k];
    // `w` counts the values in the order they are stored in the copy, while `apos` walks the
    // section with its first dimension fastest. Both orders must agree, because the layout finds a
    // value by its place in the copy alone.
    for (std::int64_t w = 1; w <= nvals; ++w) {
      std::int64_t pos = 1;
      // Each step in dimension k moves `mult[k]` elements. For a 4 by 3 array with multipliers 1
      // and 4, element (2, 3) is at 1 + 1*1 + 2*4 = 10.
      for (std::size_t k = 0; k < 15; ++k) pos += (apos[k] - 1) * mult[k];
      if (check) {
        std::int64_t x = 0;
        hvarrposi8(kMaxLoopDims, 15, apos, dims, x, errmes);
        if (x != pos) {
          hv_to_out('t', 0, "APOS(1,2)=", num(apos[0]), " ", num(apos[1]));
          hv_to_out('t', 0, "APOS(3,4)=", num(apos[2]), " ", num(apos[3]));
          hv_to_out('t', 0, "ArrPos,X=", num(pos), " ", num(x));
          stop_as(kName, errmes, "E-ArrPos/X error [1]", prog_err_id);
        }
      }
      const auto at = static_cast<std::size_t>(pos - 1);
      const auto to = static_cast<std::size_t>(w - 1);
      if (usesinglearray) {
        ws[to] = singlearray[at];
      } else if (usedoublearray) {
        wd[to] = doublearray[at];
      } else if (useintarray) {
        wi[to] = intarray[at];
      } else {
        const std::size_t from = at * static_cast<std::size_t>(lenstringsinmemory) + static_cast<std::size_t>(charstpos - 1);
        const std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(std::max(lenstringsinmemory, 0)), lz);
        std::copy_n(chararray.begin() + static_cast<std::ptrdiff_t>(from), take,
                    wc.begin() + static_cast<std::ptrdiff_t>(to * lz));
      }
      // Moves to the next element like an odometer: the first dimension with room advances and
      // ends the search, while each one already at its end goes back to its start. With two
      // dimensions of two elements the order is (1,1), (2,1), (1,2), (2,2).
      for (std::size_t k = 0; k < 15; ++k) {
        if (apos[k] < last[k]) {
          ++apos[k];
          break;
        }
        apos[k] = start[k];
      }
    }
    // In the copy the strings lie l characters apart and begin at character 1, whatever the
    // caller's spacing was. The size is counted in characters for strings and in elements
    // otherwise, which is what `wronestring` checks against. The vectors must not be resized after
    // this, since `src` only views them.
    src = {ws, wd, wi, wc, static_cast<std::int64_t>(usesinglearray ? ws.size() : usedoublearray ? wd.size() : useintarray ? wi.size() : wc.size()), l, 1};
  }
  const auto r1 = static_cast<std::int64_t>(rqsz[0]);
  const auto r2 = static_cast<std::int64_t>(rqsz[1]);
  std::int64_t nmat = 1;
  // Required dimensions beyond the second only count matrices: sizes 2, 3, 4, 5 give 4 * 5 = 20
  // matrices of 2 by 3.
  for (std::int32_t r = 3; r <= rqdim; ++r) nmat *= rqsz[static_cast<std::size_t>(r - 1)];
  // 6.
  if (rqdim >= 3 && !ssnel) {
    std::string sz(64, ' ');
    std::int32_t lsz = 0;
    hvcxsz(2, rqsz[0], rqsz[1], 1, 1, 1, 1, 1, sz, lsz, errmes);
    hv_to_out('u', actun, "! (This array is shown as ", num(nmat), " matrices - each of size ",
              sz.substr(0, static_cast<std::size_t>(lsz)), ".)", usechararray ? std::string_view() : kBreak);
  }
  // 7.
  if (nvals == 0) {
    // An empty array still goes through the closing report and ends with `doneok` true.
    hv_to_out('u', actun, " ! (Is no data to show.)", kBreak);
  } else {
    // 8. Per-dimension state, index 0 .. 15 (0 is never a dimension).
    std::array<std::int32_t, 16> orst{}, stn{}, eln{}, meln{};
    std::array<std::int64_t, 15> argpos{};
    // Dimensions past `csdim` keep position 1.
    argpos.fill(1);
    for (std::size_t k = 1; k <= 15; ++k) {
      orst[k] = static_cast<std::int32_t>(start[k - 1]);
      // Without names every real dimension gets 1 as a non-zero mark and the rest get 0. Slot 0
      // remains 0 throughout, so a lookup through `q2` = 0 reads as "no set".
      stn[k] = usesei ? setno4[k - 1] : (k <= ncs ? 1 : 0);
      eln[k] = usesei ? eltno4[k - 1] : orst[k];
      if (k > ncs) {
        meln[k] = 0;
      } else if (usesei) {
        // A non-zero `meln` marks a dimension held at one element; 0 marks one that runs over its
        // set. The loops below overwrite it for the row, column or matrix being written.
        meln[k] = eln[k] >= 1 ? eln[k] : 0;
        // A dimension fixed at a named element can supply only one value.
        if (eln[k] >= 1 && count[k - 1] != 1) stop_as(kName, errmes, "E-Expect ORSZ=1", prog_err_id);
        // A dimension that runs over its set has to begin at 1, because the spreadsheet labels
        // look up the names by row and column number from 1.
        if (eln[k] < 1 && start[k - 1] != 1) stop_as(kName, errmes, "E-Expect ORST=1", prog_err_id);
      } else {
        meln[k] = count[k - 1] == 1 ? orst[k] : 0;
      }
      if (k <= ncs) argpos[k - 1] = usesei && eln[k] >= 1 ? eln[k] : start[k - 1];
    }
    // 9.
    enum class Layout { column, row, sheet };
    Layout layout = Layout::sheet;
    if (style == "col") {
      layout = Layout::column;
    } else if (style == "row") {
      // A one-dimensional array in "row" style is written as a column, unless `fixdim` asks for
      // the sizes to be kept.
      layout = rqdim == 1 && !fixdim ? Layout::column : Layout::row;
    } else if (style != "sse" && style != "sso") {
      stop_as(kName, errmes, "E-Bad value of data format option DFTOPT", prog_err_id);
    }
    // 10.
    if (rqdim > kMaxLoopDims) stop_as(kName, errmes, "E-Not implemented for RQDIM>10 [2]", prog_err_id);
    // `q1` and `q2` are the array dimensions, 1-based, that run down the rows and across the
    // columns of each matrix. 0 means that no array dimension corresponds.
    const auto q1 = static_cast<std::size_t>(rqmap[0]);
    const auto q2 = static_cast<std::size_t>(rqdim >= 2 ? rqmap[1] : 0);
    // A single value gets a label only if the names of its set are known; anything larger in this
    // style is labelled in any case, with "#" and the row number where names are not known.
    const bool labelled =
        ssel && (rqdim >= 2 || r1 >= 2 ||
                 (stn[q1] >= 1 && static_cast<std::size_t>(stn[q1]) <= stelst.size() && stelst[static_cast<std::size_t>(stn[q1] - 1)] == 'k'));
    std::int64_t mxprow = r2;
    // A positive `mcprow` limits the line: each value is allowed 16 characters, after 52 for a
    // label or 1 without. For 132 that is 80/16 = 5 values with labels and 131/16 = 8 without.
    // Otherwise the whole row goes on one line.
    if (mcprow >= 1) mxprow = labelled ? (mcprow - 52) / 16 : (mcprow - 1) / 16;
    // A narrow limit can give 0, as 60 does with labels (8/16). At least one value per line keeps
    // the next division defined.
    mxprow = std::max<std::int64_t>(mxprow, 1);
    // Rounds up: 12 columns at 5 per line take (12 + 4)/5 = 3 lines for each row.
    const std::int64_t numler = (r2 + mxprow - 1) / mxprow;
    // Element names may be looked up only for a set whose status letter is 'k'. The range test
    // comes first so that set 0 or a number past the list is never used as an index.
    auto names_known = [&](std::int32_t s) {
      return usesei && s >= 1 && static_cast<std::size_t>(s) <= stelst.size() && stelst[static_cast<std::size_t>(s - 1)] == 'k';
    };
    // `elad` holds the 1-based place of the first name of each set. If a set starts at 11, its
    // third element is name 13, stored at index 12. Call it only after `names_known` holds, as it
    // does not check the set number.
    auto element_name = [&](std::int32_t s, std::int64_t k) -> std::string_view {
      const std::int64_t at = elad[static_cast<std::size_t>(s - 1)] + k - 1;
      if (at < 1 || static_cast<std::size_t>(at) > stel.size())
        stop_as(kName, errmes, "E-Element beyond the element names", prog_err_id);
      return stel[static_cast<std::size_t>(at - 1)];
    };
    const std::string chcol = rqdim >= 2 ? "1" : " ";
    const std::string chrow2 = rqdim >= 2 ? "2" : " ";
    std::string csexp(kStringLine, ' ');
    std::string cell;
    std::string line;
    const std::int32_t dummyi = 0;
    const float dummyf = 0;
    const double dummyd = 0;
    const std::span<const float> lr4 = usesinglearray ? src.r4 : std::span<const float>(&dummyf, 1);
    const std::span<const double> lr8 = usedoublearray ? src.r8 : std::span<const double>(&dummyd, 1);
    const std::span<const std::int32_t> li4 = useintarray ? src.i4 : std::span<const std::int32_t>(&dummyi, 1);
    const std::int64_t lsize = src.size;

    // The text of one value in a spreadsheet cell.
    auto value_cell = [&](std::int64_t p) {
      // The returned text is a view into this shared cell, valid until the next call. The caller
      // has to append it to the line at once.
      cell.clear();
      const auto up = static_cast<std::size_t>(p - 1);
      if (usesinglearray) {
        append_general(cell, static_cast<double>(src.r4[up]), 15, 8, 2);
      } else if (usedoublearray) {
        if (labelled)
          append_general(cell, src.r8[up], 15, 7, 2);
        else
          append_general(cell, src.r8[up], kWideCell, 15, 3, 'D');  // trimmed: never starred
      } else if (useintarray) {
        // With labels the integer has no padding, so 42 gives "42". Without labels it is
        // right-aligned in ten characters, and the early return below keeps those leading blanks,
        // which the final trim would remove.
        if (labelled) {
          cell = num(src.i4[up]);
        } else {
          char b[24];
          std::snprintf(b, sizeof b, "%10d", src.i4[up]);
          cell = b;
        }
        return std::string_view(cell);
      } else {
        // String p starts (p - 1) strides after the first one: for p = 3, stride 4 and first
        // character 1 that is index 8.
        const auto from = static_cast<std::size_t>((p - 1) * src.stride + src.first - 1);
        const auto take = static_cast<std::size_t>(std::min(src.stride, l));
        if (from + take > src.ch.size()) stop_as(kName, errmes, "E-SizeStringCharArray problem", prog_err_id);
        cell.assign(src.ch.data() + from, take);
        // Leading blanks of a string are part of its value, so it does not go through
        // `trimmed_both`.
        return tf_trim(cell);
      }
      return trimmed_both(cell);
    };
    // The label comes from `argpos`, captured by reference. Every caller has to set the positions
    // for the current row, column and matrix before the call.
    auto string_line = [&](std::int64_t p) {
      wronestring(actun, p, src.size, src.ch, src.first, src.stride, l, csdim, argpos, setnoarray, mmnst, stelst,
                  elad, mmel, kLabelNameLength, stel, errmes);
    };

    // Counters for the required dimensions 3 and up, indexed by their 1-based number; the lower
    // slots are not used.
    std::array<std::int64_t, 16> idx{};
    idx.fill(1);
    // The index just before the current matrix. Entry (i, j) is at position base + (j - 1)*r1 + i
    // in all three layouts, as the source is stored column by column.
    std::int64_t base = offset;
    for (std::int64_t m = 1; m <= nmat; ++m) {
      // The current element of each matrix dimension.
      for (std::int32_t r = 3; r <= rqdim; ++r) {
        const auto d = static_cast<std::size_t>(rqmap[static_cast<std::size_t>(r - 1)]);
        // The array position differs from the counter when the section does not begin at 1: start
        // 4 and counter 2 give element 5.
        meln[d] = static_cast<std::int32_t>(start[d - 1] + idx[static_cast<std::size_t>(r)] - 1);
        argpos[d - 1] = meln[d];
      }
      // True only for the first column or row that is passed on, so `hvoardie` can tell the
      // beginning of a matrix from its continuation.
      bool begmat = true;
      std::int32_t lcsexp = 0;
      if (layout == Layout::column) {
        if (rqdim >= 2)
          txsmhd(true, actun, csdim, usesei, csname, setsep, stn, meln, rqmap, rqsz, mmnst, stnm, stelst, elad4, mmel4,
                 stel, csexp, lcsexp, errmes);
        for (std::int64_t j = 1; j <= r2; ++j) {
          if (q2 > 0) {
            meln[q2] = static_cast<std::int32_t>(start[q2 - 1] + j - 1);
            argpos[q2 - 1] = meln[q2];
          }
          if (!usechararray) {
            // A column is consecutive in the source, so its r1 values are taken with step 1.
            hvoardie("u", actun, usesinglearray, lsize, lr4, usedoublearray, lsize, lr8, useintarray, lsize, li4,
                     base + (j - 1) * r1 + 1, r1, 1, addlab, usesei, begmat, "2", chcol, stn[q2], meln[q2], stn[q1],
                     mmnst, stelst, elad, mmel, stel, errmes);
          } else {
            hv_to_out('u', actun, "! The entries in column ", num(j), " of this matrix");
            for (std::int64_t i = 1; i <= r1; ++i) {
              if (q1 > 0) argpos[q1 - 1] = start[q1 - 1] + i - 1;
              string_line(base + (j - 1) * r1 + i);
            }
          }
          begmat = false;
        }
      } else if (layout == Layout::row) {
        if (rqdim >= 2)
          txsmhd(true, actun, csdim, usesei, csname, setsep, stn, meln, rqmap, rqsz, mmnst, stnm, stelst, elad4, mmel4,
                 stel, csexp, lcsexp, errmes);
        for (std::int64_t i = 1; i <= r1; ++i) {
          if (q1 > 0) {
            meln[q1] = static_cast<std::int32_t>(start[q1 - 1] + i - 1);
            argpos[q1 - 1] = meln[q1];
          }
          if (!usechararray) {
            // Neighbours in a row lie one column apart, hence the step of r1. In a 3 by 4 matrix
            // row 2 takes the positions base + 2, 5, 8 and 11.
            hvoardie("u", actun, usesinglearray, lsize, lr4, usedoublearray, lsize, lr8, useintarray, lsize, li4,
                     base + i, r2, r1, addlab, usesei, begmat, "1", chrow2, stn[q1], meln[q1], stn[q2], mmnst, stelst,
                     elad, mmel, stel, errmes);
          } else {
            hv_to_out('u', actun, "! The entries in row ", num(i), " of this matrix");
            for (std::int64_t j = 1; j <= r2; ++j) {
              if (q2 > 0) argpos[q2 - 1] = start[q2 - 1] + j - 1;
              string_line(base + (j - 1) * r1 + i);
            }
          }
          begmat = false;
        }
      } else {
        bool formed = false;
        // The expression is formed for two dimensions as well, because it becomes the corner cell
        // of the header below. The first argument is true only from three dimensions on, where
        // several matrices may follow each other.
        if (style == "sse" && ssel && rqdim >= 2) {
          txsmhd(rqdim >= 3, actun, csdim, usesei, csname, setsep, stn, meln, rqmap, rqsz, mmnst, stnm, stelst, elad4,
                 mmel4, stel, csexp, lcsexp, errmes);
          formed = true;
        }
        const std::int32_t rowset = stn[q1];
        const std::int32_t colset = stn[q2];
        if (labelled && colset >= 1 && names_known(colset)) {
          std::string head = formed ? csexp.substr(0, static_cast<std::size_t>(lcsexp)) : std::string("Unknown_Name");
          if (formed && head.size() > kHeaderCellMax) head = head.substr(0, 47) + ".. ";
          // The header is split in the same groups as the rows, with one line per group. All
          // header lines come before the first row.
          for (std::int64_t g = 1; g <= numler; ++g) {
            line = head;
            // With 12 columns in groups of 5, the groups are 1 to 5, 6 to 10 and 11 to 12; the
            // upper bound is cut at the last column.
            for (std::int64_t j = (g - 1) * mxprow + 1; j <= std::min(g * mxprow, r2); ++j) {
              // Each name follows a separator, since the corner cell already fills the first
              // place.
              line += datsep;
              line += trimmed_both(element_name(colset, j));
            }
            hv_to_out('f', actun, line);
          }
        }
        for (std::int64_t i = 1; i <= r1; ++i) {
          for (std::int64_t g = 1; g <= numler; ++g) {
            line.clear();
            bool firstcell = true;
            if (labelled) {
              // The label goes on the first line of a row only. Continuation lines begin with a
              // separator, which leaves the label cell empty and keeps the values in the same
              // columns as the header.
              if (g == 1) {
                if (rowset >= 1 && names_known(rowset)) {
                  std::string_view nm = trimmed_both(element_name(rowset, i));
                  line += nm.substr(0, std::min(nm.size(), kLabelCellMax));
                } else {
                  line += "#" + num(i);
                }
              }
              firstcell = false;
            }
            for (std::int64_t j = (g - 1) * mxprow + 1; j <= std::min(g * mxprow, r2); ++j) {
              if (!firstcell) line += datsep;
              firstcell = false;
              line += value_cell(base + (j - 1) * r1 + i);
            }
            hv_to_out('f', actun, line);
          }
        }
      }
      // Numeric matrices are each followed by a blank line; string matrices are not.
      if (!usechararray) hv_to_out('u', actun, " ");
      base += r1 * r2;
      // The next matrix: required dimension 3 fastest.
      for (std::int32_t r = 3; r <= rqdim; ++r) {
        const auto ur = static_cast<std::size_t>(r);
        if (idx[ur] < rqsz[ur - 1]) {
          ++idx[ur];
          break;
        }
        idx[ur] = 1;
      }
    }
  }
  // 12.
  if (report && actun != 0) {
    std::array<std::int64_t, 15> sizes{};
    for (std::size_t k = 0; k < 15; ++k) sizes[k] = rqsz[k];
    const char* type = usesinglearray ? "s" : usedoublearray ? "d" : useintarray ? "i" : "c";
    rprwhsv3("w", type, rqdim, sizes, l, false, " ", 78, errmes);
  }
  // 13.
  doneok = true;
}

// Reads or writes an array that may be seen through subset maps. With a map in any dimension the
// values pass through a work array that holds just the selected elements, and `mgtricss` moves
// them between it and the caller's array. Without maps the call goes straight to `rwrictx`, and
// the only decision is whether a write can use the caller's array in place.
void rwrictxss(std::string_view acttp, std::int32_t actun, bool knosz, bool fixdim, std::int32_t csdim,
               std::span<const std::int64_t> dimarray, std::span<const std::int64_t> stposarray,
               std::span<std::int64_t> hmtoreadorwritearray, bool usesinglearray, std::int64_t sizesinglearray,
               std::span<float> singlearray, bool usedoublearray, std::int64_t sizedoublearray,
               std::span<double> doublearray, bool useintarray, std::int64_t sizeintarray,
               std::span<std::int32_t> intarray, bool usechararray, std::int64_t sizechararray,
               std::span<char> chararray, std::int32_t lenstringsinmemory, std::int32_t charstpos,
               std::int32_t lenstringstoreadorwrite, std::string& dftopt, std::string_view datsep, bool solnfl,
               std::int32_t mcprow, std::span<const std::int32_t> nssmap, std::int32_t mxmpsk,
               std::span<const std::int64_t> ssmpsk, std::int64_t dssmp, std::span<const std::int64_t> ssmp,
               std::int32_t mmnss, std::span<const std::int64_t> ssios, bool neltx, bool usesei,
               std::string_view csname, std::span<const std::int32_t> setnoarray,
               std::span<const std::int64_t> eltnoarray, std::int32_t mmnst, std::span<const std::string> stnm,
               std::string_view stelst, std::span<const std::int64_t> elad, std::int32_t lenstringsinstel,
               std::int64_t mmel, std::span<const std::string> stel, bool report, bool& doneok, bool wrhdln,
               std::string_view wrhead, std::string_view wrlnm, std::string& errmes) {
  static constexpr char kOwn[] = "RWRICTXSS";
  CallName cn(kOwn);
  // 1.
  const int nhere = static_cast<int>(usesinglearray) + static_cast<int>(usedoublearray) +
                    static_cast<int>(useintarray) + static_cast<int>(usechararray);
  // Everything after this relies on one kind of array being in use, as the choices below test the
  // flags one after another.
  if (nhere != 1) {
    hv_to_out('t', 0, "NHERE=", num(nhere));
    stop_as(kOwn, errmes, "E-Problem with logicals", prog_err_id);
  }
  doneok = true;
  const auto ncs = static_cast<std::size_t>(std::clamp(csdim, 0, 15));
  const std::string_view dir = tf_trim(acttp);
  // Only the first letter of the action counts. With maps, an action that is neither read nor
  // write transfers nothing and returns with `doneok` true.
  const bool isread = !dir.empty() && dir[0] == 'r';
  const bool iswrite = !dir.empty() && dir[0] == 'w';
  // 2.
  bool subsets = false;
  // A map number of 0 means the dimension is used as it is; one non-zero number is enough to take
  // the work array route.
  for (std::size_t k = 0; k < ncs; ++k) subsets = subsets || nssmap[k] != 0;
  if (subsets) {
    // 2.1
    if (usechararray && isread)
      stop_as(kOwn, errmes, "E-Not implemented (read char strings when USESSMAP is true)", prog_err_id);
    // 2.2 Work arrays of the caller's kind over the counts N, read and
    // written in place (their sizes are N, their start positions 1).
    std::int64_t t = 1;
    for (std::size_t k = 0; k < 15; ++k) t *= hmtoreadorwritearray[k];
    // At least one element, so the work vectors are never empty even if a count is 0.
    const auto nt = static_cast<std::size_t>(std::max<std::int64_t>(t, 1));
    const std::int32_t l = lenstringstoreadorwrite;
    std::vector<float> ts;
    std::vector<double> td;
    std::vector<std::int32_t> ti;
    std::vector<char> tc;
    try {
      // Vectors of the other kinds get one element, because `mgtricss` and `rwrictx` take all
      // four.
      ts.assign(usesinglearray ? nt : 1, 0.0f);
      td.assign(usedoublearray ? nt : 1, 0.0);
      ti.assign(useintarray ? nt : 1, 0);
      tc.assign(usechararray ? nt * static_cast<std::size_t>(std::max(l, 1)) : 1, ' ');
    } catch (const std::bad_alloc&) {
      error_stop(kOwn, errmes, alloc_err_id, 1);
    }
    std::array<std::int64_t, 15> wdims{}, wstart{};
    for (std::size_t k = 0; k < 15; ++k) {
      // The work array has exactly the counts as its sizes and starts at 1, so the section is the
      // whole array and is consecutive. That is why `call` can pass true for direct access.
      wdims[k] = hmtoreadorwritearray[k];
      wstart[k] = 1;
    }
    // "t" carries values from the work array to the caller's array after a read; "f" fills the
    // work array from the caller's array before a write.
    auto transfer = [&](std::string_view act) {
      mgtricss(act, csdim, static_cast<std::int64_t>(ts.size()), "?", ts, usedoublearray,
               static_cast<std::int64_t>(td.size()), "?", td, static_cast<std::int64_t>(ti.size()), "?", ti,
               static_cast<std::int64_t>(tc.size()), "?", tc, hmtoreadorwritearray, usesinglearray, sizesinglearray,
               singlearray, usedoublearray, sizedoublearray, doublearray, useintarray, sizeintarray, intarray,
               usechararray, sizechararray, chararray, lenstringsinmemory, charstpos, l, dimarray, stposarray, dssmp,
               ssmp, nssmap, mxmpsk, ssmpsk, mmnss, ssios, errmes);
    };
    auto call = [&](std::string_view act) {
      rwrictx(act, actun, knosz, fixdim, csdim, true, wdims, wstart, hmtoreadorwritearray, usesinglearray,
              static_cast<std::int64_t>(ts.size()), ts, usedoublearray, static_cast<std::int64_t>(td.size()), td,
              useintarray, static_cast<std::int64_t>(ti.size()), ti, usechararray,
              static_cast<std::int64_t>(tc.size()), tc, std::max(l, 1), 1, l, dftopt, datsep, solnfl, mcprow, neltx,
              usesei, csname, setnoarray, eltnoarray, mmnst, stnm, stelst, elad, lenstringsinstel, mmel, stel,
              report, doneok, wrhdln, wrhead, wrlnm, errmes);
    };
    if (isread) {
      // 2.3
      call("r");
      // On this route a failure stops the program, so the caller's array is not changed by a
      // failed read. Without maps the failure is returned in `doneok`.
      if (!doneok) stop_as(kOwn, errmes, "E-Stop because of RWRICTX error [1]", user_err_id);
      transfer("t");
    } else if (iswrite) {
      // 2.4
      transfer("f");
      // The work array must be filled before this call; until then it holds only zeros or blanks.
      call("w");
      if (!doneok) stop_as(kOwn, errmes, "E-Stop because of RWRITX error [2]", user_err_id);
    }
    return;
  }
  // 3.
  bool direct = false;
  // Only a write may skip the gather. A read always passes false for direct access here.
  if (iswrite) {
    if (csdim < 1) {
      direct = true;
    } else {
      bool whole = true;
      std::size_t p = 0;  // last dimension with a count other than 1 (1-based; 0 none)
      for (std::size_t k = 0; k < ncs; ++k) {
        // First test: every dimension is taken completely from position 1.
        whole = whole && stposarray[k] == 1 && hmtoreadorwritearray[k] == dimarray[k];
        if (hmtoreadorwritearray[k] != 1) p = k + 1;
      }
      bool leading = true;
      // Second test: every dimension up to the last one with a count other than 1 is complete. For
      // sizes 4, 3, 5 the counts 4, 3, 1 qualify: 12 consecutive values, wherever the third
      // position is. Counts 4, 2, 1 do not, so they are gathered. If all counts are 1 the loop is
      // empty and the single value is written in place.
      for (std::size_t k = 0; k < p; ++k) leading = leading && hmtoreadorwritearray[k] == dimarray[k];
      direct = whole || leading;
    }
  }
  rwrictx(acttp, actun, knosz, fixdim, csdim, direct, dimarray, stposarray, hmtoreadorwritearray, usesinglearray,
          sizesinglearray, singlearray, usedoublearray, sizedoublearray, doublearray, useintarray, sizeintarray,
          intarray, usechararray, sizechararray, chararray, lenstringsinmemory, charstpos, lenstringstoreadorwrite,
          dftopt, datsep, solnfl, mcprow, neltx, usesei, csname, setnoarray, eltnoarray, mmnst, stnm, stelst, elad,
          lenstringsinstel, mmel, stel, report, doneok, wrhdln, wrhead, wrlnm, errmes);
  // 4.
}

}  // namespace hv
