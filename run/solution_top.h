// The simulation set-up and the top of the Solution file (`mgssim`): the
// per-variable counts of exogenous, endogenous and shocked components of
// the backsolved and condensed variables, the choice of the components
// whose cumulative results the simulation keeps ("cumulatively-retained
// endogenous") and of those kept for the extrapolation accuracy file
// ("XAC-retained"), the verbal description, the shock markers of a
// policy-closure analysis; then the top of the Solution file (variables,
// model, description, closure, shocks, retained components, sets and
// subsets) and, unless the run only analyses its closure, the CND work file
// with the two retained lists.
//
// Actions: "all"; "notstss", everything but the set and subset headers;
// "juststss", only those headers, at the end of what the file holds. "all"
// and "notstss" serve at most once per run.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "sim/component_selection.h"

namespace hv {

struct MgondfArgs;
struct OptionSettings;

// Settings of the simulating program that the set-up reads.
struct SolutionTopInputs {
  bool svslx = false;   // choose the XAC-retained components in a dialogue
  float usu12 = 0.1f;   // the LU pivot threshold ("UVAL")
  std::int32_t mmr = 0, mmc = 0;  // record limits of real and string chains ("4b"); 0: the platform's
  bool cprdos = false;  // redo the accurate run's steps (complementarities)
  bool scshm = false;   // shocks share memory
  // The solution settings as the run uses them.
  std::string method = std::string(6, ' ');
  std::int32_t nmstsl = 1;
  std::array<std::int32_t, 3> mstsl{};
  std::int32_t nsint = 1;
  // The model identification.
  std::string model = std::string(8, ' ');
  std::int32_t vers = 0;
  std::string modid = std::string(60, ' ');
};

// The settings from what the solution-method reader and the options give.
SolutionTopInputs solution_top_inputs(const MgondfArgs& ondf, const OptionSettings& opt);

struct SolutionTop {
  bool wrtpsl = false;  // the top of the Solution file has been written
  SolutionTopInputs in;
  // What the set-up leaves for the later steps.
  std::int32_t tcend = 0;  // cumulatively-retained endogenous components
  std::int32_t tslx = 0;   // XAC-retained components
  std::int32_t tcndr = 0;  // endogenous components of the backsolved and condensed variables
  bool slxoncndwk = false; // the CND work file holds "SLXR"
  component_selection cnd, slx;  // the two retained selections
};
SolutionTop& solution_top();
// Test aid: the record as at the start of the process.
void reset_solution_top();

// `lhrhdn`: the shocks are on the shock work file and are read back first;
// `ssl` the run's "SSL" setting ("n" none); `npassa` is not used;
// `autacc` automatic accuracy (for the verbal description).
void mgssim(std::string_view action, bool lhrhdn, char ssl, std::int32_t npassa, bool autacc, std::string& errmes);

// The main program's call, for the set and subset headers.
void mgssim(std::string_view action, std::string& errmes);

}  // namespace hv
