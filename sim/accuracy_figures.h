// The histograms of accurate figures that the accuracy faces read.
//
// Entry k of a histogram counts the results accurate to k figures: the
// variable histogram counts variable components, the data histogram the
// updated data values. The extrapolation of a subinterval adds each
// result's count as it estimates it (`add_accurate_figures`), to the
// subinterval's histograms and to those of the whole simulation. The main
// program clears the whole record at the start of a run and the
// subinterval's histograms at the start of each subinterval; when a
// subinterval is redone, its counts are taken back out of the whole
// simulation's (`drop_subinterval_figures`), since a redone subinterval
// does not make the solution.
#pragma once

#include <array>
#include <cstdint>

namespace hv {

struct AccuracyFigures {
  // The last entry: the figures a 4-byte real holds (the platform's
  // "machf").
  static constexpr std::int32_t mmfig = 6;
  using Histogram = std::array<std::int32_t, mmfig + 1>;
  Histogram vnpfig_sint{}, dnpfig_sint{};  // this subinterval
  Histogram vnpfig{}, dnpfig{};            // the whole simulation
};
AccuracyFigures& accuracy_figures();

// The start of a run: every histogram empty.
void reset_accuracy_figures();
// The start of a subinterval: its histograms empty.
void clear_subinterval_figures();

enum class FigureKind { variable, data };
// One result accurate to `k` figures; a count below 0 counts as 0, one
// above `mmfig` (every figure agreeing) as `mmfig`.
void add_accurate_figures(FigureKind kind, std::int32_t k);

// The subinterval is redone: its counts leave the whole simulation's
// histograms, and its own are emptied.
void drop_subinterval_figures();

}  // namespace hv
