// The histograms of accurate figures of a subinterval and of the whole
// simulation.
#include "sim/accuracy_figures.h"

#include <algorithm>
#include <cstddef>

namespace hv {

AccuracyFigures& accuracy_figures() {
  static AccuracyFigures record;
  return record;
}

void reset_accuracy_figures() { accuracy_figures() = AccuracyFigures(); }

void clear_subinterval_figures() {
  AccuracyFigures& f = accuracy_figures();
  f.vnpfig_sint.fill(0);
  f.dnpfig_sint.fill(0);
}

void add_accurate_figures(FigureKind kind, std::int32_t k) {
  AccuracyFigures& f = accuracy_figures();
  // Keeps the index inside the histogram: -1 lands in entry 0, and 7 or 15 in entry 6.
  const auto at = static_cast<std::size_t>(std::clamp(k, 0, AccuracyFigures::mmfig));
  const bool variable = kind == FigureKind::variable;
  // Both histograms get the same entry raised, which is what lets `drop_subinterval_figures`
  // subtract exactly.
  ++(variable ? f.vnpfig_sint : f.dnpfig_sint)[at];
  ++(variable ? f.vnpfig : f.dnpfig)[at];
}

void drop_subinterval_figures() {
  AccuracyFigures& f = accuracy_figures();
  for (std::size_t k = 0; k < f.vnpfig.size(); ++k) {
    // Must run before the subinterval's counts are cleared; a second drop then subtracts only
    // zeros.
    f.vnpfig[k] -= f.vnpfig_sint[k];
    f.dnpfig[k] -= f.dnpfig_sint[k];
  }
  clear_subinterval_figures();
}

}  // namespace hv
