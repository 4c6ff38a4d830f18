// Units and open flags of a run's result and work files. The solution-method
// reader takes a unit from the registry for each file kind when it starts;
// the file half of that reader opens the files on them, and the end of a
// run closes, keeps or deletes each by its open and keep flags.
//   `Mgun1`  Equations, BCV, Solution and XAC units, and the open Auxiliary
//            Table file;
//   `Mglg1`  the open and keep flags of those files and of the Display file;
//   `E2wk`   the second Equations work file;
//   `WorkUnits` the Display unit and the work-file units of the simulation.
#pragma once

#include <array>
#include <cstdint>

namespace hv {

struct Mgun1 {
  std::int32_t eqsun = 0, bcvun = 0, slnun = 0, slxun = 0;
  std::int32_t axtun = 0;  // the Auxiliary Table file, open while the run is set up
};

struct Mglg1 {
  bool eqsop = false, bcvop = false, slnop = false, slxop = false, dspop = false;
  bool kpdsp = false, kpeqs = false;
};

struct E2wk {
  std::int32_t e2kun = 0;
  bool use2un = false, e2kop = false;
};

struct WorkUnits {
  std::int32_t dspun = 0;
  std::int32_t cwkun = 0, swkun = 0, pwkun = 0, dwkun = 0, iwkun = 0, ewkun = 0, uwun = 0;
  std::int32_t envun = 0, shun = 0;
  std::array<std::int32_t, 4> uxun{};  // updated files of the separate multi-step solutions
  std::int32_t pnsun = 0, ensun = 0, sbtun = 0;
  std::int32_t smdun = 0, stpun = 0;   // -1 until the file half names them
};

Mgun1& mgun1();
Mglg1& mglg1();
E2wk& e2wk();
WorkUnits& work_units();

// Test aid: the four records as at the start of the process.
void reset_result_units();

}  // namespace hv
