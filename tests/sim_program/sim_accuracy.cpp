// Accurate figures and the keep-or-redo rule of the test program.
#include "sim_accuracy.h"

#include <algorithm>
#include <cmath>

namespace hv::simprog {

std::int32_t agreeing_figures(double a, double b, std::int32_t machf) {
  const double scale = std::max(std::fabs(a), std::fabs(b));
  const double diff = std::fabs(a - b);
  // Equal values, two zeros included, get full marks here, which keeps 0/0 and the logarithm of
  // zero out of the next step.
  if (scale == 0.0 || diff == 0.0) return machf;
  // 100 against 100.02 differ by about 2.0e-4 of the larger; minus the logarithm is 3.7, so 3
  // figures agree.
  const double f = std::floor(-std::log10(diff / scale));
  return static_cast<std::int32_t>(std::clamp(f, 0.0, static_cast<double>(machf)));
}

bool enough_figures(const std::vector<std::int32_t>& figures, std::int32_t accfig, float accpc) {
  if (figures.empty()) return true;
  const auto good = std::count_if(figures.begin(), figures.end(), [accfig](std::int32_t f) { return f >= accfig; });
  // Multiplied out rather than divided: with accpc 80, 8 good values of 10 give 800 >= 800 and
  // pass.
  return 100.0 * static_cast<double>(good) >= static_cast<double>(accpc) * static_cast<double>(figures.size());
}

bool subinterval_accurate(const Figures& f, char acctst, std::int32_t accfig, float accpc) {
  const bool data = enough_figures(f.data, accfig, accpc);
  const bool solution = enough_figures(f.variables, accfig, accpc);
  if (acctst == 's') return solution;
  if (acctst == 'b') return data && solution;
  // Any criterion other than 's' or 'b' is judged on the data alone.
  return data;
}

}  // namespace hv::simprog
