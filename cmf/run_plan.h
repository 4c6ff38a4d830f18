// What the run will do (`mgpop`): what the program can do combined with the
// switches of the Command file or options menu (equations, simulation,
// final updates, displays, writes, assertions, echo of all activity), and
// the check that automatic accuracy goes with the other choices (`mgcaa`).
#pragma once

#include <cstdint>
#include <string>

#include "cmf/options_menu.h"

namespace hv {

// The flags and counts of what the program does, in and out of `mgpop`
// (`pgdocp` and the statement counts in only), and its two results.
struct RunPlan {
  bool pgdoeq = false;  // equations
  bool pgdods = false;  // displays
  bool pgdowr = false;  // writes
  bool pgdsim = false;  // a simulation
  bool pgdoud = false;  // final updates
  bool pgdoas = false;  // assertions
  bool pgdocp = false;  // the model has complementarity statements
  std::int32_t numds = 0, numdso = 0, ndspg = 0;
  std::int32_t numwr = 0, numwro = 0, nwrpg = 0;
  std::int32_t numas = 0, numaso = 0, naspg = 0;
  std::int32_t numtr = 0;
  bool doud = false;    // do the final updates
  bool echall = false;  // echo all activity
};

// Reads the switches tneq, tnds, tnwr, tnsm, tnud, tnas and ceaa of `o`;
// sets `o.svef` when equations are formed without a simulation. A model
// with complementarity statements whose simulation does no final updates
// stops the run.
void mgpop(RunPlan& p, OptionSettings& o, std::string& errmes);

// Refuses automatic accuracy with Newton's method, the low-memory options,
// a run without final updates, or SUP or SSL other than "n".
void mgcaa(bool usenwt, bool lowmem, bool scshm, bool ndewk, bool ucshm, bool doud, char sup, char ssl,
           std::string& errmes);

}  // namespace hv
