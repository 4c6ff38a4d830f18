// The Solution file of the test program's run: the file opened as a
// simulating program opens it, its top written by the simulation set-up
// (variables, closure and shocks read back from the shock work file,
// retained components, sets), then the results by the tests' results
// writer: the cumulative result of every cumulatively-retained endogenous
// component and the levels before and after of the levels variables.
#pragma once

#include <string>
#include <vector>

#include "fixture_sim_model.h"

namespace hv {
struct MgondfArgs;
}

namespace hv::simprog {

// The cumulative result of each column between the values `start` and
// `end`: the percentage change of a levels variable's component, the
// change of a change variable's.
std::vector<double> cumulative_results(const simfix::SimModel& m, const std::vector<double>& start,
                                       const std::vector<double>& end);

// Writes the Solution file `name` (suffix included) of a run from `start`
// to `end` (one value per column). The model's tables, its closure and the
// shock work file are as the run leaves them; `a` gives the method and
// steps of the run.
void write_solution_file(const std::string& name, const simfix::SimModel& m, const MgondfArgs& a,
                         const std::vector<double>& start, const std::vector<double>& end, std::string& errmes);

}  // namespace hv::simprog
