// `mgtmem`: the total memory report of a run, in megabytes. It combines the
// totals that the memory estimates keep per group of arrays
// (model/memory_reports.h) with the sizes of the three equation workspaces
// (MMNZ, MMNZ1, MMNZ2), allows for memory shared through work files, and
// prints a few information lines; under debug switch 96, or when it is
// called on an error path, also the detail figures.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

struct MgtmemArgs {
  bool autacc = false;  // automatic accuracy
  std::int32_t nsint = 1;
  bool pgdsim = false;  // the run simulates
  bool svef = false;    // an Equations file is being made
  std::int32_t mmnz = 1, mmnz1 = 1, mmnz2 = 1;           // current workspace sizes
  std::int32_t mmnzbig = 1, mmnz1big = 1, mmnz2big = 1;  // largest sizes
  bool use48 = false;                                    // the SU24 factorisation is used
  std::int32_t lhsnzbig = 0;                             // largest left-hand-side nonzero count
};

// Prints the report. When `errmes` begins with "E" on entry it is kept,
// blank for the report, and put back at the end.
void mgtmem(const MgtmemArgs& a, std::string& errmes);

}  // namespace hv
