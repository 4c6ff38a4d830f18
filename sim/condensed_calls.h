// The main program's calls of the condensed-system routines: each gathers
// its arguments from the model's records (the variable, equation, set and
// statement tables of `mqmgcom1`, the engine counts of `dxinc1` and
// `dxinc5`, the simulation results) and calls the routine of
// sim/condensed_sizes.h. The totals of the condensed system that `mgpreq`
// works out are kept in `condensed_totals()`.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

// Rows and columns of the condensed system of the run.
struct CondensedTotals {
  std::int32_t totcol = 0, totrow = 0;
};
CondensedTotals& condensed_totals();

// Block sizes of the variables into `ncp`.
void mgobsz(std::string& errmes);
// Block sizes of variables and equations, their offsets `colbf`/`rowbf`
// and the totals, checked against MMNROW and MMNCOL.
void mgpreq(std::string& errmes);
// `which`: "c" fills the condensed-variable lists (`numcvc` of them), "b"
// the condensed-and-backsolved ones (`numbvc`).
void mgcvc(std::string_view which, std::string& errmes);
// Levels flags `vclvc1` of the condensed and backsolved variables and
// `tlval`.
void mglevc(std::string& errmes);
// Start values of the variables from the end-of-step solution.
void mgetsp(std::string& errmes);
// `lsactp` (2 characters) and `lsacno`: the last shock-action code and
// count; `flag` set when no qualifying statement follows the statements of
// the Auxiliary Statement file.
void mglssw(bool final_levels, std::string& lsactp, std::int32_t& lsacno, bool& flag, std::string& errmes);

}  // namespace hv
