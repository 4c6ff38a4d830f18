// The files a run with a Command file will write, gathered before the first
// of them is made (`run_output_files`): the open LOG file, the Equations and
// Solution files with the SLC, UDC and AVC files beside the Solution file,
// the CVL file, the Display file, the new data files and the extra FILE
// outputs of the table of logical files (their names from the model or from
// "file <logical> = <name> ;"), and the updated data files. The program's
// own work and temporary files are not among them: it reopens those itself.
// `refuse_output_clashes` stops the run when one of them is a file the run
// reads or when two of them are one file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cmf/hvcm.h"
#include "cmf/mgondf.h"
#include "sys/run_files.h"

namespace hv {

// A trimmed name; `data` for a data file (new, extra FILE output or
// updated version), with its logical name and number in the table of
// logical files.
struct RunOutput {
  std::string name;
  bool data = false;
  std::string lname;
  std::int32_t file = 0;
  bool updated = false;
};

// In the order the run makes the files; statements are read without being
// taken.
std::vector<RunOutput> run_output_files(const MgondfArgs& a, const MgondfState& st, Hvcm& cm,
                                        const LogicalFiles& fl, std::string& errmes);

// For every output in turn: the run's identity check against the files it
// reads and the outputs before it (a data file named like an original data
// file gets the data files' own refusal first); each output is then noted
// among the run's outputs, which its own work files may not take either.
void refuse_output_clashes(const MgondfArgs& a, const MgondfState& st, Hvcm& cm, const LogicalFiles& fl,
                           std::string& errmes);

}  // namespace hv
