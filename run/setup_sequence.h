// The set-up of a run (`mgsetup`), between the program's own command-line
// options and the first subinterval: options and Command file, the
// auxiliary files and the model tables, what the run does, its data files;
// and the record of what the set-up decides for the run loops.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "cmf/extra_counts.h"
#include "cmf/run_plan.h"
#include "model/axs_head.h"
#include "run/servant_watch.h"

namespace hv {

struct SetupState {
  AxsHead head;              // flags and counts of the AXS head
  ExtraCounts extra;         // counts of the extra statements
  RunPlan plan;              // what the run does, after the options
  std::string datext = std::string(40, ' ');
  bool pgdsim_axs = false;   // the AXS head's simulation flag
  bool pgdms = false;        // handed to the solution-method reader
  bool pgdocp = false;       // the run processes complementarities
  bool scratch_made = false;
  bool haveconvertediinstosums = false;
  std::int32_t maxdimptrmgprog = 0;
  std::int32_t el2un = 0;    // unit of the element scratch file
  bool exsuse = false;
  bool doclos = false, doshck = false;
  std::int32_t nsubtoac = 0;
  float cpu_start = 0.0f;
  // What a master learns from its servants' stop files, cleared here.
  MasterStopOutputs masterstop;
  // Copies for the Solution file and the closure checks.
  std::int32_t nmsts0 = 0;
  std::array<std::int32_t, 3> mstsl0{};
  std::string meth0 = std::string(6, ' ');
  bool ensop = false, pnsop = false;  // as the end of the run finds them
  // The Newton variable "$del_Newton": found, and its variable number (-1: none).
  bool delnewtl = false;
  std::int32_t delnewti = -1;
};
SetupState& setup_state();

void mgsetup(std::string& errmes);
// The middle of the set-up, from the auxiliary files to what the run does
// (steps 10 to 41): the files opened, the model tables sized from the
// Statement head and read from the Table file, the element table made.
void mgsetup_model(std::string& errmes);

}  // namespace hv
