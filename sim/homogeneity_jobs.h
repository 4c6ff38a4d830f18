// The companion-program part of the automated homogeneity check: finding
// the solution-report, conversion and compare programs in the suite folder,
// running their four jobs with argument vectors (never a command
// interpreter) and judging each by the file it should leave, and copying
// the compare program's output into the LOG file.
#pragma once

#include "sim/homogeneity_check.h"

namespace hv {

// Runs the four jobs when all three programs are present, then copies the
// comparison into the LOG file when the run keeps one; otherwise lists the
// missing programs and returns. A job whose output is missing stops the run.
void homogeneity_jobs(const HomogeneityNames& names, std::string& errmes);

}  // namespace hv
