// What the run-loop tests share: the run's records put back as after its
// set-up, with no header echo and no waiting, so that a test drives the
// loops on a clean state.
#pragma once

#include "cmf/run_settings.h"
#include "core/state.h"
#include "core/testing_child.h"
#include "model/engine_counts.h"
#include "model/pass_state.h"
#include "run/main_program.h"
#include "run/mslave.h"
#include "run/run_loops.h"
#include "run/setup_sequence.h"
#include "sys/filetest_support.h"
#include "sys/oscmd.h"
#include "sys/switches.h"

namespace hv {

inline void fresh_run_loop_records() {
  testing_child::start_run_state();
  filetest::standard_switches();
  filetest::reset_registry();
  hvrun().pos(13) = 'n';  // no header echo
  os_state().sleep_seconds = [](std::int32_t) {};
  reset_run_loops();
  reset_main_program();
  reset_engine_counts();
  reset_run_settings();
  setup_state() = SetupState();
  mslave() = MslaveState();
  mgdebg() = Mgdebg();
  psimmod1() = Psimmod1();
  mgrun1().fstpas = false;
  dxinc1().dopre = true;
}

}  // namespace hv
