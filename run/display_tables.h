// Table layout of the Display file (`wrrimt`): a flat column-major array of
// up to 12 dimensions, or the part of it given by start positions and
// counts, printed as a sequence of two-dimensional submatrices through the
// matrix printer `wr2dmt`. The first two dimensions that show more than one
// element are the rows and columns; every further such dimension is looped
// over, the third fastest. Before each submatrix two heading lines (one
// without set and element labels) say which part of the array it holds,
// and the page control of the call decides whether it starts a new page or
// closes its page.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace hv {

// The array handed over: its dimension count (below 1: worked out from
// the counts and start positions), the 15-entry vectors of sizes, start
// positions and counts to show, and exactly one flagged value array.
struct DisplayArray {
  std::int32_t adim = 0;
  std::span<const std::int64_t> dimarray, stposarray, hmtowritearray;
  bool usesingle = false;
  std::span<const float> single;
  bool usedouble = false;
  std::span<const double> dbl;
  bool useint = false;
  std::span<const std::int32_t> ints;
};

// Set and element name tables: set names, one status letter per set ("k":
// element names known), the position in `stel` of each set's first element
// name, the element names.
struct DisplayNames {
  std::int32_t mmnst = 0;
  std::span<const std::string> stnm;
  std::string_view stelst;
  std::span<const std::int64_t> elad;
  std::int64_t mmel = 0;
  std::span<const std::string> stel;
};

// Set and element labels of a display: asked for with `usesei`; the
// array's name and, per dimension, its set and any fixed element.
struct DisplayLabels {
  bool usesei = false;
  std::string_view cname;
  std::span<const std::int32_t> setnoarray;
  std::span<const std::int64_t> eltnoarray;
  std::int32_t lenstringsinstel = 12;
  DisplayNames names;
};

// The heading records handed to the matrix printer: capacities and counts
// of the page heading, page footer and matrix heading. `mhead` must have
// room for the two lines added after the caller's.
struct DisplayHeadings {
  std::int32_t mphead = 0, mpfoot = 0, mmhead = 0;
  std::int32_t nphead = 0, npfoot = 0, nmhead = 0;
  std::span<const std::string> phead, pfoot;
  std::span<std::string> mhead;
  std::int32_t nemhst = 0;
};

// Prints the array to `lout` (the terminal for 0). `pgefmt`(4) is the
// page control of the whole call (0 to 3); the printer returns the page
// and line reached in `pgefmt`(3) and (5). The heading counts are as at
// entry on return. An error returned by the printer leaves its message
// in `errmes` or `result` (first character "E"); every other failure
// stops the run.
void wrrimt(const DisplayArray& a, std::span<std::int32_t, 1> outfmt, std::span<std::int32_t, 6> pgefmt,
            std::span<std::int32_t, 4> cntfmt, std::span<std::int32_t, 5> valfmt, DisplayHeadings& h,
            std::int32_t lout, std::string& result, bool& intflg, char& intres, bool fpfm, const DisplayLabels& l,
            bool d1drow, std::string& errmes);

}  // namespace hv
