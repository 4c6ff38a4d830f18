// Test driver playing a simulating program up to its Solution file: in the
// current folder it loads the Command file "sim.cmf", writes and opens the
// Auxiliary Table file, lets the run configuration create the result files
// (among them "sim.sl4"), puts the fixture model of fixture_sim_model.h
// into the tables, calls the simulation set-up with each action in turn,
// adds the results, keeps a copy of the CND work file ("cnd-copy.cdk") and
// ends the run as the main program does. Runs in a child.
//
// With typed answers the set-up runs as without a Command file: the
// answers come from the Stored-input file "sim.sti" (the choices of
// components and the verbal description up to "**end"). With shocks for
// the shock work file the set-up reads its shocks back from "sim.swk".
#pragma once

#include <string>
#include <vector>

#include "fixture_sim_model.h"
#include "sim_results.h"

namespace hv::soldriver {

struct Spec {
  std::vector<std::string> actions = {"all"};
  std::vector<int> debug;          // debug switches on (184: the "4b" form)
  bool analyse_closure = false;    // "simulation = analyse-closure ;"
  bool policy_closure = false;     // "simulation = policy-closure-analyse ;"
  bool cpdoac = false;             // the accurate run of a complementarity simulation
  char ssl = 'n';
  std::int32_t nsubtoac = 2;       // subtotals of the run
  simfix::SolutionModel model;
  std::int32_t mmshk = 20, mmlist = 20;
  bool results = true;             // add the results below
  simres::Results res;
  std::string typed;               // answers of a run without Command file
  bool recovery = false;           // input recovery of such a run
  bool svslx = false;              // choose the XAC-retained components in a dialogue
  std::vector<float> work_shocks;  // the shocks on the shock work file
};

// The results the tests add: cumulative values `cums`, levels of y and two
// subtotals.
simres::Results standard_results(const std::vector<float>& cums);

[[noreturn]] void run(const Spec& spec);

}  // namespace hv::soldriver
