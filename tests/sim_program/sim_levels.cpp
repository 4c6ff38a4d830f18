// Level updates, Gragg's steps and the extrapolation of the test program.
#include "sim_levels.h"

#include <cstddef>

namespace hv::simprog {

std::vector<double> absolute_changes(const Columns& c, const std::vector<double>& at, const std::vector<double>& sol) {
  std::vector<double> d(at.size(), 0.0);
  for (std::size_t j = 0; j < at.size(); ++j) d[j] = c.type[j] == 'p' ? at[j] * sol[j] / 100.0 : sol[j];
  return d;
}

void apply_pass(const Columns& c, Path& p, const std::vector<double>& sol, std::int32_t pass, std::int32_t nstep,
                bool gragg) {
  // The changes are taken at cur, not prev, because the solution belongs to the system formed
  // there: 20 per cent at a level of 1.5 is 0.3, whichever formula below uses it.
  const std::vector<double> d = absolute_changes(c, p.cur, sol);
  std::vector<double> next(p.cur.size());
  for (std::size_t j = 0; j < next.size(); ++j) {
    if (!gragg || pass == 1)
      next[j] = p.cur[j] + d[j];
    else if (pass <= nstep)
      next[j] = p.prev[j] + 2.0 * d[j];
    else
      next[j] = 0.5 * (p.cur[j] + p.prev[j] + d[j]);
  }
  // prev must take cur before cur is replaced, as a leapfrog pass steps from the point two back.
  p.prev = p.cur;
  p.cur = next;
}

std::vector<double> extrapolate(const std::vector<std::int32_t>& steps, const std::vector<std::vector<double>>& values,
                                bool gragg) {
  const std::size_t n = steps.size();
  std::vector<double> h(n);
  for (std::size_t k = 0; k < n; ++k) {
    const double inv = 1.0 / steps[k];
    h[k] = gragg ? inv * inv : inv;
  }
  std::vector<double> out(values.at(0).size(), 0.0);
  for (std::size_t k = 0; k < n; ++k) {
    // The step counts must differ, as h[m] - h[k] divides. Gragg steps 2 and 4 give h of 1/4 and
    // 1/16, hence weights -1/3 and 4/3, which sum to 1.
    double w = 1.0;  // the Lagrange weight of point k at h = 0
    for (std::size_t m = 0; m < n; ++m)
      if (m != k) w *= h[m] / (h[m] - h[k]);
    for (std::size_t j = 0; j < out.size(); ++j) out[j] += w * values[k][j];
  }
  return out;
}

}  // namespace hv::simprog
