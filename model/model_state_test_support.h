// Test support: a fresh model run for the model-table tests: the run state
// started with the file layer's standard switches, and the set, subset and
// coefficient tables emptied.
#pragma once

#include <string>

#include "core/testing_child.h"
#include "model/mgbas1.h"
#include "model/mqmgcom1.h"
#include "model/set_tables.h"
#include "model/subset_map_store.h"
#include "sys/filetest_support.h"
#include "sys/switches.h"

namespace hv::model_state {

// Run state started under the standard switches, HAR-file errors not
// handled by the library.
inline void start_switched_run(std::string& e) {
  testing_child::start_run_state();
  filetest::standard_switches();
  hvseha("off", e);
}

// The model's set, subset and coefficient tables and its subset maps emptied.
inline void reset_model_tables() {
  reset_mqmgcom1();
  reset_set_neighbours();
  reset_mgbas1();
  reset_subset_map_store();
}

}  // namespace hv::model_state
