// A master's set-up (`mgmaster_setup`): the checks that decide whether a
// run asking for servants stays a master, the choice of the calculations
// its servants do (`choose_servant_calculations`), the names of their
// folders and files, and the folders themselves, each of which must be a
// real folder once made.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

// What the checks look at, gathered by the caller from the run's settings.
struct MasterSetupFacts {
  bool simulates = false;            // the run does a simulation
  std::int32_t nmstsl = 0;           // number of multi-step calculations
  bool sharing_memory = false;       // either memory-sharing switch is on
  bool existing_eq_bcv = false;      // existing Equations and BCV files are used
  bool complementarities = false;    // the model has complementarities
  bool approx_run = true;            // the approximate run is done
  bool accurate_run_skipped = false;
  bool subtotals = false;            // the run has subtotals
  bool approx_run_subtotals = true;  // the approximate run does subtotals
};

// Does nothing unless `ismaster`. Information lines go to terminal and LOG;
// the refusals stop the run.
void mgmaster_setup(const MasterSetupFacts& facts, std::string& errmes);
// Sets `dokmstslbyslave` and `slavekmstsl` from `numberslaves`, `nmstsl`
// and debug switch 145.
void choose_servant_calculations(std::int32_t nmstsl);

}  // namespace hv
