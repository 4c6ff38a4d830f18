// Automatic accuracy in the test program: the work files it keeps, the
// start values of each calculation, the decision at the end of each
// subinterval (kept, or done again with half the length) and the accuracy
// reports at the end of the run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cmf/mgondf.h"
#include "fixture_sim_model.h"
#include "sim_levels.h"

namespace hv::simprog {

struct AutoAccuracy {
  std::int32_t uwun = 0;    // unit of the Update Work file (opened by each write)
  std::int32_t strhnz = 0;  // entries on the Equations work file
  std::int32_t machf = 6;
  std::string uwfil = "sim.uwk", iwfil = "sim.iwk", slcfil = "sim.slc";
  std::vector<bool> judged;  // the columns whose accuracy counts (not the Newton column)
  double next_silen = 0.0;   // the length of a subinterval done again
};

// The coefficients, the SLC file and the work files of the run.
AutoAccuracy start_automatic_accuracy(const simfix::SimModel& m, std::string& errmes);

// The coefficients at the start of a calculation: the pre-simulation
// values from the SLC file in the first subinterval, else those of the
// Interval Work file.
void start_coefficients(const AutoAccuracy& acc, std::int32_t ksint, std::int32_t kmstsl, std::string& errmes);

struct Subinterval {
  std::int32_t ksint, ksinta, nsint;
  double silen;
  bool forced;          // done again whatever its accuracy
  std::int32_t nwens0;  // residual warnings before it
};

// The calculations' results (`steps` of each, then the extrapolation) of
// a subinterval that started at `start`, the run having started at
// `start0`: the accuracy of the subinterval, the end-solution files, and
// the faces when it is kept. False: done again with `next_silen`.
bool end_of_subinterval(AutoAccuracy& acc, const MgondfArgs& a, const Subinterval& si, const Columns& cols,
                        const std::vector<double>& start0, const std::vector<double>& start,
                        const std::vector<std::int32_t>& steps, const std::vector<std::vector<double>>& results,
                        bool gragg, std::string& errmes);

// The faces of the whole run and the summary of residual warnings.
void end_of_run(const MgondfArgs& a, std::int32_t ksint, bool wrnens, std::string& errmes);

}  // namespace hv::simprog
