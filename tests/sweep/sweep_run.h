// The runner of the damage sweep: runs cases side by side, each in a
// scratch folder of its own (the program placed beside the model's files,
// one of them damaged), under a time limit and a memory limit, with no
// standard input, and classifies how each ended: exit status or signal,
// a sanitizer report in its output, an input file changed or gone, a run
// stopped at the time limit, its wall time and peak memory.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sweep_cases.h"

namespace hv::sweep {

struct Settings {
  std::string build;     // folder of the built programs
  std::string work;      // the case folders are made under it
  std::string folder_prefix = "case-";  // a case folder's name: this and the case's place in the list
  int jobs = 1;
  double timeout = 20.0;           // seconds per run
  std::int64_t memory_mib = 4096;  // address space (Release) or resident size (sanitizers)
  bool sanitize = false;           // programs built with the sanitizers
  bool keep = false;               // keep the folders of findings
  bool keep_all = false;           // keep every case's folder
};

// A model's undamaged files, by name in its folder.
struct ModelFiles {
  std::vector<std::pair<std::string, Bytes>> files;
};

struct Outcome {
  int exit_code = -1;  // when the program exited
  int signal = 0;      // when a signal ended it
  std::string caught;  // a fatal signal the program's own handler reported ("SIGSEGV")
  bool hang = false;   // stopped at the time limit
  bool sanitizer = false;
  bool inputs_changed = false;
  bool e_line = false;      // an "E-" line in the output
  bool names_file = false;  // the "E-" line or one of the 15 lines before it names the damaged file
  double seconds = 0.0;
  std::int64_t max_rss_kib = 0;
  std::string message;  // the line that tells how the run ended

  // Anything other than exit 0 or 1, a sanitizer report, a hang or an
  // input changed.
  bool finding() const;
  // "exit N", "signal NAME", "caught NAME" (the program's handler ended
  // it, with its own exit status) or "hang".
  std::string kind() const;
};

// Runs every case; `files` holds the undamaged files of each model (by
// model number). `progress` is called after each run with the count done.
std::vector<Outcome> run_cases(const std::vector<Case>& cases, const std::vector<ModelFiles>& files,
                               const Settings& s, const std::function<void(std::size_t)>& progress);

}  // namespace hv::sweep
