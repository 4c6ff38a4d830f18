// The run state that the file layer and the Header Array writer consult,
// for the programs of the tests that write files with the library outside
// a run of the model program (the fixture writer, the damage sweep's model
// writer, the fuzz targets): one reset, with no test framework linked.
#pragma once

#include <cstdint>
#include <string>

#include "core/state.h"
#include "core/stop.h"
#include "sys/creation.h"
#include "sys/switches.h"
#include "sys/units.h"

namespace hv::writer_state {

// The switches with terminal echoes, logs, recovery and conversions off, no
// stop pending, the warning counts cleared, not stopping on the first
// arithmetic problem noticed, and a fresh unit registry.
inline void reset_run_state() {
  RunControl& rc = hvrun();
  rc.reset();
  for (int p : {1, 8, 9, 10, 11, 12, 15, 17, 19, 21, 23, 25}) rc.pos(p) = 'n';
  reset_stop_state();
  hvwrn("st", 0);
  Hvbas1Variables& bas = hvbas1();
  bas.arithmeticproblemfatal = true;
  bas.numberarithmeticproblemsfound = 0;
  bas.intarithproblem = false;
  bas.hvinternalerroroccurred = false;
  std::int32_t u = 0;
  std::string d(6, ' ');
  std::string e(70, ' ');
  hvuni2("begin", u, d, e);
}

// The state a writer of fixture files starts from: the reset above, the
// Header Array echo off, and the build's compiler recorded as the model
// program's start-up records it.
inline void writer_run_state() {
  reset_run_state();
  std::string e(70, ' ');
  hvseha("off", e);
  hvscmp(e);
}

}  // namespace hv::writer_state
