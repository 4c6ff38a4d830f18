// Display tables: an array cut into two-dimensional submatrices, each with
// its heading lines and page control, printed by the matrix printer.
#include "run/display_tables.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/callstack.h"
#include "core/errors.h"
#include "core/output.h"
#include "core/stop.h"
#include "core/textfield.h"
#include "har/arg_texts.h"
#include "har/array_pos.h"
#include "har/print_matrix.h"

namespace hv {
namespace {

constexpr char kName[] = "WRRIMT";
constexpr std::size_t kDims = 15;
// Upper bound of the loop over submatrices. The dimension vectors have room for 15 entries, but
// `wrrimt` stops a call with more than 12 dimensions before it prints anything.
constexpr std::int32_t kMaxDims = 12;
// Set-and-element texts: room for 15 arguments of quoted 12-character
// names with their separators and brackets.
constexpr std::size_t kSetText = 256;

// Turns a 1-based dimension number into an index. The 0 that stands for "no such dimension" in
// `map`, `rowdim` and `coldim` would wrap to a huge index, so callers test for it first.
std::size_t at(std::int32_t n) { return static_cast<std::size_t>(n - 1); }

// Statements after a call rely on control not coming back. The default class marks a mistake in
// the calling code; the refusals over heading lines pass `user_err_id` instead.
void stop_in(std::string& errmes, std::string_view text, std::int32_t cls = prog_err_id) {
  tf_set_message(errmes, text);
  error_stop(kName, errmes, cls);
}

// Messages signal an error by a leading 'E', so an empty or blank-filled field counts as success.
bool failed(const std::string& text) { return !text.empty() && text[0] == 'E'; }

// The checks of the array handed over; `actdim` as worked out.
std::int32_t checked_actdim(const DisplayArray& a, std::string& errmes) {
  // Exactly one value type must be flagged, since the flag decides which of the three spans is
  // read.
  const std::int32_t flags = (a.usesingle ? 1 : 0) + (a.usedouble ? 1 : 0) + (a.useint ? 1 : 0);
  if (flags != 1) stop_in(errmes, "E-NHERE problem");
  // These checks cover all 15 entries, not just the first `adim`, so a caller must also fill the
  // unused ones: 0 or more for sizes and counts, 1 or more for starts.
  for (std::int32_t i = 1; i <= static_cast<std::int32_t>(kDims); ++i)
    if (a.dimarray[at(i)] < 0) stop_in(errmes, "E-Expect DimArray to be at least 0");
  for (std::int32_t i = 1; i <= static_cast<std::int32_t>(kDims); ++i)
    if (a.hmtowritearray[at(i)] < 0) stop_in(errmes, "E-Expect HMToWRiteArray to be at least 0");
  for (std::int32_t i = 1; i <= static_cast<std::int32_t>(kDims); ++i) {
    if (a.stposarray[at(i)] >= 1) continue;
    hv_to_out('t', 0, "StposArray(", std::to_string(i), ")=", std::to_string(a.stposarray[at(i)]));
    stop_in(errmes, "E-Expect StposArray to be at least 1");
  }
  std::int32_t actdim = a.adim;
  // Without a given dimension count, the last dimension with a count or start above 1 sets it.
  // Counts 3, 1, 2 with starts of 1 give 3; all ones give 0, a scalar.
  if (actdim < 1) {
    actdim = 0;
    for (std::int32_t i = 1; i <= static_cast<std::int32_t>(kDims); ++i)
      if (a.hmtowritearray[at(i)] > 1 || a.stposarray[at(i)] > 1) actdim = i;
  }
  // The part must end inside the array: start 2 with count 2 in size 3 ends at 3 and passes, count
  // 3 ends at 4 and stops. The bound of 15 keeps a larger `adim` from reading past the vectors;
  // the limit of 12 is applied later.
  for (std::int32_t i = 1; i <= std::min<std::int32_t>(actdim, kDims); ++i) {
    const std::int64_t count = a.hmtowritearray[at(i)], start = a.stposarray[at(i)], size = a.dimarray[at(i)];
    if (start + count - 1 <= size) continue;
    hv_to_out('t', 0, "HMToWriteArray(", std::to_string(i), ")=", std::to_string(count));
    hv_to_out('t', 0, "StposArray=", std::to_string(start), ", DimArray=", std::to_string(size));
    stop_in(errmes, "E-Endpos/DimArray problem");
  }
  return actdim;
}

// Page control of one submatrix from the call's control `p` (see the
// table of first, last and closed submatrices).
std::int32_t page_control(std::int32_t p, bool first, bool last, bool& closed) {
  // `closed` stays true once set, so every submatrix after the first closing one counts as closing
  // too. The result is 1 for a new page before, 2 for a footer after, 3 for both. Over three
  // submatrices, control 3 gives 1, 0, 2 and control 2 gives 0, 0, 2; a lone submatrix with
  // control 2 gives 3.
  const bool ends = last || closed;
  std::int32_t v = 0;
  if (first && ends) {
    v = p == 1 ? 1 : p >= 2 ? 3 : 0;
  } else if (first) {
    v = p == 1 || p == 3 ? 1 : 0;
  } else if (ends) {
    v = p >= 2 ? 2 : 0;
  }
  closed = ends;
  return v;
}

// One layout of a call: the effective dimensions, the multipliers and the
// texts that stay the same for every submatrix.
struct Layout {
  // An effective dimension is one showing more than one element. `map` leads from array dimension
  // to effective one (0 if none) and `rmap` leads back. `mst` and `mdo`, the start and count, are
  // indexed by effective dimension, but `mult` by array dimension. For counts 2, 1, 3, `map` is 1,
  // 0, 2 and `rmap` is 1, 3.
  std::int32_t actdim = 0, effdim = 0;
  std::array<std::int32_t, kDims> rmap{}, map{};
  std::array<std::int64_t, kDims> mst{}, mdo{}, mult{};
  // True when every dimension is shown from 1 to its full size. The values are then passed on in
  // place instead of being gathered into a work matrix.
  bool whole = true;
  std::string bigexpr;  // B: the sets of the whole array
};

// Lists the positions shown, one entry per array dimension: a fixed element or single position as
// a number, the row and column dimensions as ranges, later ones at their current position. Slice 2
// of a 3x4x2 array gives "1-3, 1-4, 2)". The opening bracket is left to the caller.
std::string position_text(const Layout& y, const DisplayArray& a, const DisplayLabels& l,
                          const std::array<std::int64_t, kDims>& pos) {
  std::string t;
  for (std::int32_t i = 1; i <= y.actdim; ++i) {
    if (i > 1) t += ", ";
    const std::int32_t j = y.map[at(i)];
    const std::int64_t elt = l.usesei ? l.eltnoarray[at(i)] : 0;
    if (elt != 0) {
      t += std::to_string(elt);
    } else if (j == 0) {
      t += std::to_string(a.stposarray[at(i)]);
    } else if (j <= 2) {
      t += std::to_string(y.mst[at(j)]) + "-" + std::to_string(y.mst[at(j)] + y.mdo[at(j)] - 1);
    } else {
      t += std::to_string(pos[at(i)]);
    }
  }
  return t + ")";
}

// An element number of 0 leaves the set's name in the text; any other number puts the element's
// name there, as in (REG,"cars").
std::string set_text(std::int32_t actdim, std::span<const std::int32_t> sets, std::span<const std::int64_t> elts,
                     const DisplayNames& n, std::string& errmes) {
  std::string sech(kSetText, ' ');
  std::int32_t len = 0;
  hvses3i8(actdim, ",", static_cast<std::int32_t>(kDims), sets, elts, n.mmnst, n.stnm, n.stelst, n.elad, n.mmel,
           n.stel, sech, len, errmes);
  return sech.substr(0, static_cast<std::size_t>(std::max(len, 0)));
}

// Declared without a general body, so only the three specialised value types can be used.
template <class T>
std::span<const T> values_of(const DisplayArray& a);
template <>
std::span<const float> values_of<float>(const DisplayArray& a) {
  return a.single;
}
template <>
std::span<const double> values_of<double>(const DisplayArray& a) {
  return a.dbl;
}
template <>
std::span<const std::int32_t> values_of<std::int32_t>(const DisplayArray& a) {
  return a.ints;
}

// The submatrices of one call, with values of type T.
template <class T>
class Submatrices {
 public:
  // Keeps references to the arguments, so they must outlive the object; `wrrimt` runs it at once
  // as a temporary. The work matrix is sized for one submatrix and reused for each.
  Submatrices(const DisplayArray& a, const Layout& y, const DisplayLabels& l, std::span<std::int32_t, 1> outfmt,
              std::span<std::int32_t, 6> pgefmt, std::span<std::int32_t, 4> cntfmt, std::span<std::int32_t, 5> valfmt,
              DisplayHeadings& h, std::int32_t callers_nmhead, std::int32_t lout, std::string& result, bool& intflg,
              char& intres, bool fpfm, bool d1drow, std::string& errmes)
      : a_(a), y_(y), l_(l), outfmt_(outfmt), pgefmt_(pgefmt), cntfmt_(cntfmt), valfmt_(valfmt), h_(h),
        callers_nmhead_(callers_nmhead), lout_(lout), result_(result), intflg_(intflg), intres_(intres), fpfm_(fpfm),
        d1drow_(d1drow), errmes_(errmes), values_(values_of<T>(a)) {
    if (!y_.whole) work_.assign(static_cast<std::size_t>(y_.mdo[0] * y_.mdo[1]), T{});
    // The printer takes the element addresses as 32-bit numbers, so they are converted once here
    // rather than for each submatrix.
    std::vector<std::int32_t>& e = elad32_;
    e.reserve(l_.names.elad.size());
    for (std::int64_t v : l_.names.elad) e.push_back(static_cast<std::int32_t>(v));
  }

  // False when the printer returned an error.
  bool run() {
    // Saved first because `pgefmt_[3]` is overwritten with each submatrix's own page control. It
    // isn't put back, so the caller finds the last submatrix's value there.
    const std::int32_t control = pgefmt_[3];
    std::array<std::int64_t, kDims> idx;
    idx.fill(1);
    bool first = true, closed = false;
    for (;;) {
      // Only effective dimensions from the third on move with the loop; the others stay at their
      // start. With start 2 and index 3 the position is 4.
      std::array<std::int64_t, kDims> pos;
      for (std::int32_t i = 1; i <= static_cast<std::int32_t>(kDims); ++i) {
        const std::int32_t j = i <= y_.actdim ? y_.map[at(i)] : 0;
        pos[at(i)] = j >= 3 ? y_.mst[at(j)] + idx[at(j)] - 1 : a_.stposarray[at(i)];
      }
      bool last = true;
      // Looks at dimensions 3 to 8 only. With ten dimensions of size 2 it first holds at the 64th
      // of 256 submatrices, and `closed` then keeps the later ones closing as well.
      for (std::int32_t j = 3; j <= 8; ++j) last = last && idx[at(j)] == y_.mdo[at(j)];
      pgefmt_[3] = page_control(control, first, last, closed);
      if (!one(pos, first)) return false;
      first = false;
      // An answer of 'f' ends the display early but counts as success, so `wrrimt` still restores
      // the heading counts.
      if (intflg_ && intres_ == 'f') return true;
      // The next combination of the loop dimensions, the third fastest.
      std::int32_t j = 3;
      while (j <= kMaxDims && idx[at(j)] == y_.mdo[at(j)]) idx[at(j++)] = 1;
      // Every loop dimension has wrapped, so all combinations are done. Unused ones have count 1
      // and wrap at once, which is why a two-dimensional array gets exactly one pass.
      if (j > kMaxDims) return true;
      ++idx[at(j)];
    }
  }

 private:
  // Position of the element at `pos` in the array handed over (1-based,
  // the direct column-major formula).
  std::int64_t position(const std::array<std::int64_t, kDims>& pos) const {
    // For a 3x4x2 array the multipliers are 1, 3 and 12, so (2, 3, 2) lies at 1 + 1 + 6 + 12 = 20.
    std::int64_t p = 1;
    for (std::int32_t i = 1; i <= y_.actdim; ++i) p += (pos[at(i)] - 1) * y_.mult[at(i)];
    return p;
  }

  void headings(const std::array<std::int64_t, kDims>& pos) {
    // A scalar has no heading line reserved by `wrrimt`, so none may be written.
    if (y_.actdim < 1) return;
    const std::string ptext = position_text(y_, a_, l_, pos);
    // The first row after the caller's own heading lines; each submatrix overwrites the one
    // before.
    std::string& line1 = h_.mhead[static_cast<std::size_t>(callers_nmhead_)];
    if (!l_.usesei) {
      line1 = "Next submatrix contains numbers from (" + ptext;
      return;
    }
    // Loop dimensions are named by their current element, the others by their set or the element
    // the caller fixed.
    std::array<std::int64_t, kDims> elts{};
    for (std::int32_t i = 1; i <= y_.actdim; ++i)
      elts[at(i)] = y_.map[at(i)] >= 3 ? pos[at(i)] : l_.eltnoarray[at(i)];
    const std::string_view name = tf_trim(l_.cname);
    const std::string cname = name.empty() ? std::string(" ") : std::string(name);
    line1 = " Next submatrix contains numbers from " + cname +
            set_text(y_.actdim, l_.setnoarray, elts, l_.names, errmes_) + " part, which are";
    h_.mhead[static_cast<std::size_t>(callers_nmhead_) + 1] =
        "  positions (" + ptext + " of " + cname + y_.bigexpr + ".";
  }

  bool one(std::array<std::int64_t, kDims> pos, bool first) {
    // 0 means there is no such dimension: a scalar has neither, a single column has no column
    // dimension.
    const std::int32_t rowdim = y_.effdim >= 1 ? y_.rmap[0] : 0;
    const std::int32_t coldim = y_.effdim >= 2 ? y_.rmap[1] : 0;
    std::span<const T> arr;
    if (!y_.whole) {
      // The submatrix gathered, rows first.
      const std::int64_t rows = y_.mdo[0], cols = y_.mdo[1];
      if (rowdim > 0) pos[at(rowdim)] = y_.mst[0];
      if (coldim > 0) pos[at(coldim)] = y_.mst[1];
      // Position of the submatrix's first element; the steps lead from there to the next row and
      // column. For column 2 of a 3x4 array, base is 4 and the row step 1, so elements 4, 5 and 6
      // are copied.
      const std::int64_t base = position(pos);
      const std::int64_t rstep = rowdim > 0 ? y_.mult[at(rowdim)] : 0;
      const std::int64_t cstep = coldim > 0 ? y_.mult[at(coldim)] : 0;
      for (std::int64_t i2 = 0; i2 < cols; ++i2)
        for (std::int64_t i1 = 0; i1 < rows; ++i1)
          work_[static_cast<std::size_t>(i1 + rows * i2)] =
              values_[static_cast<std::size_t>(base + i1 * rstep + i2 * cstep - 1)];
      arr = work_;
    } else {
      if (rowdim > 0) pos[at(rowdim)] = 1;
      if (coldim > 0) pos[at(coldim)] = 1;
      // No copy is needed: dimensions before or between rows and columns have size 1, so the
      // submatrix is contiguous. The second slice of a 3x4x2 array starts at offset 12.
      arr = values_.subspan(static_cast<std::size_t>(position(pos) - 1));
    }
    headings(pos);
    // Passes the starting positions on, so that a part beginning at row 2 is numbered 2, 3 and not
    // 1, 2.
    cntfmt_[1] = static_cast<std::int32_t>(y_.mst[0]);
    cntfmt_[2] = static_cast<std::int32_t>(y_.mst[1]);
    std::int32_t stn1 = 0, stn2 = 0, eln1 = 0, eln2 = 0;
    if (l_.usesei) {
      if (rowdim > 0) {
        stn1 = l_.setnoarray[at(rowdim)];
        eln1 = static_cast<std::int32_t>(l_.eltnoarray[at(rowdim)]);
      }
      if (coldim > 0) {
        stn2 = l_.setnoarray[at(coldim)];
        eln2 = static_cast<std::int32_t>(l_.eltnoarray[at(coldim)]);
      }
    }
    auto n1 = static_cast<std::int32_t>(y_.mdo[0]);
    auto n2 = static_cast<std::int32_t>(y_.mdo[1]);
    if (d1drow_ && y_.effdim == 1) {
      // One dimension shown as a row.
      if (y_.mdo[1] != 1) stop_in(errmes_, "E-MDO(1) error");
      // Only the shape and the names are swapped. A single column and a single row have the same
      // storage order, so the values stay put.
      n2 = n1;
      n1 = 1;
      std::swap(stn1, stn2);
      std::swap(eln1, eln2);
    }
    const float onereal = 0.0f;
    const double onedouble = 0.0;
    const std::int32_t oneint = 0;
    std::span<const float> r(&onereal, 1);
    std::span<const double> d(&onedouble, 1);
    std::span<const std::int32_t> iv(&oneint, 1);
    std::int32_t d1 = 1, d2 = 1, id1 = 1, id2 = 1, dd1 = 1, dd2 = 1;
    const char* dtype = "r";
    if constexpr (std::is_same_v<T, float>) {
      r = arr;
      d1 = n1;
      d2 = n2;
    } else if constexpr (std::is_same_v<T, double>) {
      dtype = "d";
      d = arr;
      dd1 = n1;
      dd2 = n2;
    } else {
      dtype = "i";
      iv = arr;
      id1 = n1;
      id2 = n2;
    }
    wr2dmt(dtype, r, d1, d2, iv, id1, id2, dd1, dd2, d, n1, n2, 1, 1, outfmt_, pgefmt_, cntfmt_, valfmt_, h_.mphead,
           h_.mpfoot, h_.mmhead, h_.nphead, h_.npfoot, h_.nmhead, h_.phead, h_.pfoot, h_.mhead, lout_, result_,
           intflg_, intres_, fpfm_ && first, h_.nemhst, l_.usesei, stn1, stn2, eln1, eln2, l_.names.mmnst,
           l_.names.stelst, elad32_, static_cast<std::int32_t>(l_.names.mmel), l_.names.stel, errmes_);
    // Either text can carry the printer's error. Returning false ends the loop and makes `wrrimt`
    // return without restoring the heading counts.
    if (failed(errmes_) || failed(result_)) {
      peret(kName);
      return false;
    }
    return true;
  }

  const DisplayArray& a_;
  const Layout& y_;
  const DisplayLabels& l_;
  std::span<std::int32_t, 1> outfmt_;
  std::span<std::int32_t, 6> pgefmt_;
  std::span<std::int32_t, 4> cntfmt_;
  std::span<std::int32_t, 5> valfmt_;
  DisplayHeadings& h_;
  std::int32_t callers_nmhead_;
  std::int32_t lout_;
  std::string& result_;
  bool& intflg_;
  char& intres_;
  bool fpfm_;
  bool d1drow_;
  std::string& errmes_;
  std::span<const T> values_;
  std::vector<T> work_;
  std::vector<std::int32_t> elad32_;
};

}  // namespace

void wrrimt(const DisplayArray& a, std::span<std::int32_t, 1> outfmt, std::span<std::int32_t, 6> pgefmt,
            std::span<std::int32_t, 4> cntfmt, std::span<std::int32_t, 5> valfmt, DisplayHeadings& h,
            std::int32_t lout, std::string& result, bool& intflg, char& intres, bool fpfm, const DisplayLabels& l,
            bool d1drow, std::string& errmes) {
  CallName cn(kName);
  Layout y;
  y.actdim = checked_actdim(a, errmes);

  // Tested before any heading line is reserved, so the caller's counts are untouched on this
  // return.
  for (std::int32_t i = 1; i <= std::min<std::int32_t>(y.actdim, kDims); ++i) {
    if (a.hmtowritearray[at(i)] != 0) continue;
    hv_to_out('u', lout, "\\\\n\\\\n This array has a zero dimension and hence contains no data.\\\\n");
    return;
  }

  // 1-2. Multipliers and effective dimensions.
  const std::int32_t dims = std::min<std::int32_t>(y.actdim, kDims);
  y.mult.fill(1);
  hvcmultarr(dims, a.dimarray, y.mult, errmes);
  if (failed(errmes)) error_stop(kName, errmes, user_err_id);
  // Ones make missing dimensions harmless: a scalar becomes a 1x1 matrix and unused loop
  // dimensions run once.
  y.mst.fill(1);
  y.mdo.fill(1);
  for (std::int32_t i = 1; i <= dims; ++i) {
    if (a.hmtowritearray[at(i)] <= 1) continue;
    ++y.effdim;
    y.rmap[at(y.effdim)] = i;
    y.map[at(i)] = y.effdim;
    y.mst[at(y.effdim)] = a.stposarray[at(i)];
    y.mdo[at(y.effdim)] = a.hmtowritearray[at(i)];
  }

  // 3. The sets of the whole array.
  if (l.usesei && y.actdim >= 1) {
    // All-zero elements make the text name full sets, even where the part shown fixes an element.
    const std::array<std::int64_t, kDims> none{};
    y.bigexpr = set_text(dims, l.setnoarray, none, l.names, errmes);
  }

  // 4. Room for the two (or one) heading lines of each submatrix.
  const std::int32_t callers_nmhead = h.nmhead;
  tstlei(h.mmhead, static_cast<std::int32_t>(h.mhead.size()), "E 1 260", errmes);
  if (y.actdim >= 1) {
    const char* refusal = nullptr;
    if (!h.mhead.empty() && h.mhead[0].size() < 70) {
      refusal = "E-Matrix headers too short";
    } else if (h.nmhead >= h.mmhead - (l.usesei ? 1 : 0)) {
      // With room for 8 lines and labels on, 6 lines already in use are accepted and 7 refused,
      // because two more are needed.
      refusal = "E-Too many matrix headers already defined";
    }
    if (refusal != nullptr) {
      tf_set_message(result, refusal);
      stop_in(errmes, refusal, user_err_id);
    }
    // Raised so that the printer includes the new lines; `callers_nmhead` still tells where they
    // begin.
    h.nmhead += l.usesei ? 2 : 1;
  }

  // 5. Work matrix and the dimension limit.
  for (std::int32_t i = 1; i <= dims; ++i)
    y.whole = y.whole && a.hmtowritearray[at(i)] == a.dimarray[at(i)] && a.stposarray[at(i)] == 1;
  if (y.actdim > kMaxDims) stop_in(errmes, "E-Not implemented for ACTDIM>12");

  const std::int32_t nphead = h.nphead, npfoot = h.npfoot;
  bool ok = true;
  if (a.usesingle) {
    ok = Submatrices<float>(a, y, l, outfmt, pgefmt, cntfmt, valfmt, h, callers_nmhead, lout, result, intflg, intres,
                            fpfm, d1drow, errmes)
             .run();
  } else if (a.usedouble) {
    ok = Submatrices<double>(a, y, l, outfmt, pgefmt, cntfmt, valfmt, h, callers_nmhead, lout, result, intflg, intres,
                             fpfm, d1drow, errmes)
             .run();
  } else {
    ok = Submatrices<std::int32_t>(a, y, l, outfmt, pgefmt, cntfmt, valfmt, h, callers_nmhead, lout, result, intflg,
                                   intres, fpfm, d1drow, errmes)
             .run();
  }
  if (!ok) return;
  // Gives the caller back its own counts, so the submatrix lines don't pile up over repeated
  // calls.
  h.nphead = nphead;
  h.npfoot = npfoot;
  h.nmhead = callers_nmhead;
}

}  // namespace hv
