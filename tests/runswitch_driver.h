// Test driver of the run settings from the Command file: runs a model
// program's start-up and option selection on the given command-line words
// (with "-cmf <file>"), loads and stores the Command file, then the option
// reader `mgopcf`, `mgpop`, `mgsnz` and, with automatic accuracy, `mgcaa`,
// and dumps every setting as name=value to a file before the run ends.
// Runs in a child.
#pragma once

#include <string>
#include <vector>

#include "cmf/run_plan.h"

namespace hv::runswitch_driver {

// What the model and the rest of the set-up hand over.
struct Job {
  std::vector<std::string> words;  // command-line words
  std::string caller = "mg";       // caller word of mgopcf
  std::string snz_caller = "mg";   // caller word of mgsnz
  RunPlan plan;                    // what the program can do
  bool autacc = false;             // automatic accuracy is on
  bool lowmem = false;             // a low-memory option is on
  bool isslave = false;            // the run is a servant
  std::string slavelog;            // its log file
  bool end_temp_log = false;       // the temporary log is ended before the options
  bool master_cmdline = false;     // the command line asked for master mode
  int master_servants = 0;
};

// Never returns: the run ends with status 0 after the dump, or through the
// error stop of the routine that refused a statement.
[[noreturn]] void run(const Job& job, const std::string& dump_path);

// Every setting as "name=value", one a line.
std::string dump_settings();

}  // namespace hv::runswitch_driver
