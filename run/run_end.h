// The end of a run (`mg_run_end`), after the run loops: the total CPU
// line (skipped, as all up to the singularity check, by a servant that was
// told to stop); for a run that is not a servant, its files closed, kept or deleted, the advice on the sparse factorisation's
// workspace, the report-file figures, the memory summary, the convergence
// warnings and the warning summaries; then the checks of structural
// singularity and residuals, a servant's kept files, the summary of files
// and settings, the accuracy warnings, the shock-solution check and the
// final stop (`hvstop`).
#pragma once

#include <string>

namespace hv {

[[noreturn]] void mg_run_end(std::string& errmes);

}  // namespace hv
