// The histograms of accurate figures: counts beyond the figures a real
// holds, and a redone subinterval taken back out of the whole simulation.
#include "sim/accuracy_figures.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

using H = AccuracyFigures::Histogram;

TEST(AccuracyFigures, CountsOutsideTheFiguresOfARealGoToTheEnds) {
  reset_accuracy_figures();
  for (std::int32_t k : {-1, 0, 3, 6, 7, 15}) add_accurate_figures(FigureKind::variable, k);
  add_accurate_figures(FigureKind::data, 2);
  const AccuracyFigures& f = accuracy_figures();
  EXPECT_EQ(f.vnpfig_sint, (H{2, 0, 0, 1, 0, 0, 3}));
  EXPECT_EQ(f.vnpfig, (H{2, 0, 0, 1, 0, 0, 3}));
  EXPECT_EQ(f.dnpfig, (H{0, 0, 1, 0, 0, 0, 0}));
}

TEST(AccuracyFigures, ARedoneSubintervalLeavesTheWholeSimulation) {
  reset_accuracy_figures();
  add_accurate_figures(FigureKind::variable, 5);
  add_accurate_figures(FigureKind::data, 4);
  clear_subinterval_figures();  // the next subinterval
  add_accurate_figures(FigureKind::variable, 1);
  add_accurate_figures(FigureKind::data, 1);
  drop_subinterval_figures();
  const AccuracyFigures& f = accuracy_figures();
  EXPECT_EQ(f.vnpfig, (H{0, 0, 0, 0, 0, 1, 0}));
  EXPECT_EQ(f.dnpfig, (H{0, 0, 0, 0, 1, 0, 0}));
  EXPECT_EQ(f.vnpfig_sint, H{});
  EXPECT_EQ(f.dnpfig_sint, H{});
}

}  // namespace
}  // namespace hv
