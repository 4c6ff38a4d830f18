// The end-of-run file summary of a model program (`mgcmf`): closes every
// result and work file still open, keeping the results and deleting the work
// files (those closed with the work-file status stay under debug switch
// 124), reports the kept result files, writes the solution settings to the
// report file, deletes incomplete new Equations and LU files after an error,
// removes the work folders of a master's servants and ends with the lines on
// the Command file the inputs came from.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace hv {

struct MgcmfArgs {
  bool usoebc = false;  // the run started from existing Equations and BCV files
  bool pgdsim = false, pgdoud = false;
  bool abtsim = false;  // the simulation was abandoned
  bool iscmdf = false;  // inputs came from a Command file
  std::string method = std::string(6, ' ');
  std::int32_t rdtun = 0;
  bool rdtop = false;
  bool dolev = false;
  std::int32_t nsubto = 0, nsint = 1;
  std::int32_t nmstsl = 0;
  std::array<std::int32_t, 3> mstsl{};
  std::int32_t numcp = 0;
  bool autacc = false;
};

// Runs once, immediately before the final stop. A message beginning "E" in
// `errmes` puts the routine in its error mode; a failing close on the way
// does the same, and its message stays in `errmes`.
void mgcmf(const MgcmfArgs& a, std::string& errmes);

}  // namespace hv
