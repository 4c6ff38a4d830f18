// Units and open flags of a run's result and work files. The solution-method
// reader takes a unit from the registry for each file kind when it starts;
// the file half of that reader opens the files on them, and the end of a
// run closes, keeps or deletes each by its open and keep flags.
//   `Mgun1`  Equations, BCV, Solution and XAC units, and the open Auxiliary
//            Table file;
//   `Mglg1`  the open and keep flags of those files and of the Display file;
//   `E2wk`   the second Equations work file;
//   `WorkUnits` the Display unit and the work-file units of the simulation;
//   `Mgslc1`  the SLC file;
//   `EngineWorkFiles` the engine's own work files, the condensation work
//            file and the file of coefficient values at every step.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace hv {

struct Mgun1 {
  std::int32_t eqsun = 0, bcvun = 0, slnun = 0, slxun = 0;
  std::int32_t axtun = 0;  // the Auxiliary Table file, open while the run is set up
  std::int32_t axsun = 0;  // the Auxiliary Statement file
  std::int32_t saveun = 0, exsun = 0;  // the saved LU file, the extra-solution work file
};

struct Mglg1 {
  bool eqsop = false, bcvop = false, slnop = false, slxop = false, dspop = false;
  bool kpdsp = false, kpeqs = false;
  bool kpsln = false, kpslx = false;  // keep the new Solution and XAC files
  bool kpbcv = false;                  // keep the new BCV file
  bool smdop = false, stpop = false, kpsmd = false, kpstp = false;  // SMD and STP files
  bool axsop = false, axtop = false;  // Auxiliary Statement and Table files
  // Work files of the simulation, the LU file and the saved LU file.
  bool cwkop = false, dwkop = false, ewkop = false, iwkop = false, swkop = false, uwkop = false;
  bool pwkop = false, exsop = false, sbtop = false, pnsop = false, ensop = false;
  bool luop = false, savelu = false;
};

struct Mgslc1 {
  std::int32_t slcun = 0;
  bool slcop = false, kpslc = false;
  bool delnewslc = false;  // delete the new SLC file at the end (mgslc2)
};

struct EngineWorkFiles {
  // Use flag, open flag and unit of each engine work file.
  bool usefgawk = false, fgawkop = false;
  std::int32_t fgawkun = 0;
  bool usemvwk = false, mvwkop = false;
  std::int32_t mvwkun = 0;
  bool usesol1wk = false, sol1wkop = false;
  std::int32_t sol1wkun = 0;
  bool usemstsolwk = false, mstsolwkop = false;
  std::int32_t mstsolwkun = 0;
  bool usesimwk = false, simwkop = false;
  std::int32_t simwkun = 0;
  // Their names (512 characters each), and the sharing of the updated and
  // variable values.
  std::string fgawkfil = std::string(512, ' '), mvwkfil = std::string(512, ' ');
  std::string sol1wkfil = std::string(512, ' '), mstsolwkfil = std::string(512, ' ');
  std::string simwkfil = std::string(512, ' ');
  bool udcshm = false, vcshm = false;
  // The condensation work file (512 characters).
  bool iscndwkfil = false;
  std::string cndwkfil = std::string(512, ' ');
  // Coefficient values at every step (mgrun1).
  bool dumpcuvallsteps = false;
  std::int32_t dumpcuvallstepsunit = 0;
  std::string dumpcuvallstepsfile = std::string(512, ' ');
  // The file of the accuracy summary of an automatic-accuracy run (mgaal1,
  // mgaal2): named and made empty here, filled by the extrapolation.
  bool doaal = false;
  std::string aalfil = std::string(512, ' ');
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
Mgslc1& mgslc1();
EngineWorkFiles& engine_work_files();

// Test aid: the records as at the start of the process.
void reset_result_units();

}  // namespace hv
