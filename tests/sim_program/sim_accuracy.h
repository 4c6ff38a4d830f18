// The test program's own rule for automatic accuracy. A subinterval is
// solved by three multi-step calculations and extrapolated; the accuracy
// of the extrapolated result of each value is estimated as the number of
// figures (0 to `machf`) to which it agrees with the extrapolation over
// the two longer calculations alone. Variable components are judged by
// their change over the subinterval (per cent for a levels component),
// data (the levels of X1 and X2) by their values. The subinterval is kept
// when at least `accpc` per cent of the values the criterion names (data,
// solution or both) are accurate to `accfig` figures or more.
#pragma once

#include <cstdint>
#include <vector>

namespace hv::simprog {

std::int32_t agreeing_figures(double a, double b, std::int32_t machf);

// Whether at least `accpc` per cent of `figures` reach `accfig`; an empty
// list passes.
bool enough_figures(const std::vector<std::int32_t>& figures, std::int32_t accfig, float accpc);

struct Figures {
  std::vector<std::int32_t> variables, data;
};

// `acctst` "d" data, "s" solution, "b" both.
bool subinterval_accurate(const Figures& f, char acctst, std::int32_t accfig, float accpc);

}  // namespace hv::simprog
