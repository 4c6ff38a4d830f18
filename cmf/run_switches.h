// Run switches from the Command file (`mgopcf`): the statements that are
// neither file names nor the solution method become the settings of the
// run, read in one fixed order: the log file, simulation mode, CPU report,
// yes/no switches, assertions, accuracy figure, display layout, Newton
// reports, levels and closure statements and the information files (this
// file); data checks, complementarity, initial values, run modes, servants
// and output switches (cmf/data_checks.cpp); the LU family, memory sharing
// and pivot statements (cmf/lu_options.cpp).
//
// A statement that is absent leaves its setting as it was; each accepted
// statement is echoed in parentheses; a refusal prints its " %%" line and
// stops the run.
#pragma once

#include <string>
#include <string_view>

#include "cmf/hvcm.h"
#include "cmf/options_menu.h"
#include "cmf/run_settings.h"

namespace hv {

// `caller` "mg" (model program) or "dx" (interpreter); `o` the settings
// `mgcop` returned, `a` the main program's own variables, `prognv` the
// program's identification line (head of a new log file).
void mgopcf(std::string_view caller, OptionSettings& o, CmfRunArgs& a, Hvcm& cm, std::string_view prognv,
            std::string& errmes);

namespace opcf {

// What every step of one `mgopcf` call reaches.
struct Call {
  std::string_view caller;
  OptionSettings& o;
  CmfRunArgs& a;
  Hvcm& cm;
  std::string_view prognv;
  std::string& errmes;
  bool cmrtok = false;  // the Command-file name ends in ".cmf"
  std::string cmroot = std::string(512, ' ');
  std::int32_t lcmroot = 0;
};

// Ends the run from routine "MGOPCF" with `text` (blank: the message
// argument unchanged).
[[noreturn]] void stop(Call& c, std::string_view text, std::int32_t cls);
// "\\n (" text ".)" in mode "t".
void echo(std::string_view text);

void log_file(Call& c);                    // step 3
void switches(Call& c);                    // step 4
void checks_and_complementarity(Call& c);  // step 5
void singular_equations(Call& c);          // step 6
void initial_values(Call& c);              // step 7
void lu_family(Call& c);                   // step 8
void run_modes_and_servants(Call& c);      // step 9
void pivots(Call& c);                      // step 10
void output_switches(Call& c);             // step 11

}  // namespace opcf
}  // namespace hv
