// Test driver of the set-up of a model program's run: builds in code the
// part of the model tables that the run configuration reads (the logical
// files), sets the run up as the main program does (Command file loaded and
// stored, or answers piped in as typed input; a report file; a servant with
// its job file), runs one stage of the configuration and writes the name
// table to a dump file, then ends the run. Runs in a child; later stages of
// the configuration add their own `Stage` entry points.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cmf/data_files.h"
#include "cmf/mgondf.h"

namespace hv::setup_driver {

// One logical file of the model.
struct FileRow {
  std::string name;          // logical name
  std::string type;          // "old", "new", "wuv"
  char form = 'h';           // 'h', 't', 'g'
  char udst = ' ';           // 'y': some data read from it are updated
  std::int32_t recl = 0;     // record length of a text file
  std::string actual;        // the model's own actual name (flstat "a")
  bool in_use = true;
};

struct RunSetup {
  std::vector<FileRow> files;
  std::int32_t capacity = 0;     // rows of the table; 0: files + 1
  bool terminal_data_updated = false;  // the extra row's update flag
  std::string cmf;               // Command file in the folder; empty: names typed
  std::string answers;           // lines piped in as the typed input
  bool report = true;            // a report file "report.txt"
  bool servant = false;
  std::int32_t kmstsl = 1;       // the servant's calculation
  std::string master_cmf;        // the master's Command-file name (job file)
  std::string axs, axt;          // Auxiliary file names without suffix
  std::vector<int> debug;        // debug switches on
  bool recovery = false;         // input recovery mode (typed names asked again)
  DataFileJob job;
};

// In the current folder: sets the run up, runs `mgoadf`, writes the name
// table to "name-table.txt" and ends the run (status 0), unless a routine
// stops it first.
[[noreturn]] void run_mgoadf(const RunSetup& s);

// The name table as the dump shows it.
std::string dump_name_table(const LogicalFiles& fl, const DataFileJob& job);

// The solution-method stage: the main program's variables on entry to the
// reader, with the command-line values it hands over, and the switches set
// before it (recovery mode, the program's Newton flag, "NWT = yes ;").
struct MethodStage {
  MgondfArgs args;
  bool recovery = false;
  bool newton_flag = false;
  bool nwt_yes = false;
  // Settings that earlier readers leave for the file half.
  bool cpskac = false, csshm = false, nzshm = false, use2un = false;
  bool axt_stamp = true;  // the Auxiliary Table file has its DTXT stamp
  // A servant's files named by its master: its output file "<stem>.sl4",
  // its SLC information file "<stem>.slc" and its work files with the
  // suffixes ".pwk", ".iwk", ".pn0", ".en0" and ".sbt".
  std::string servant_stem;
};

// In the current folder: sets the run up, runs the first half of `mgondf`,
// writes the solution settings, the units and suffixes taken, the
// Command-file root and the statement store (taken statements marked "*")
// to "solution.txt" and ends the run.
[[noreturn]] void run_mgondf_first_half(const RunSetup& s, const MethodStage& m);

// How the result-file stage ends: as a normal run, or after an error.
enum class RunEnd { normal, error };

// In the current folder: writes the Auxiliary Table file "sim.axt" (DTXT,
// MQFL, STFL, TSFN) and opens it, runs the whole of `mgondf`, writes what
// it settled to "result-files.txt", then ends the run as the main program
// does: the files are completed (the CVL file written and closed, the new
// Equations, Solution, SLC and XAC files marked to be kept) and `mgcmf`
// runs; with `RunEnd::error` `mgcmf` runs in its error mode and the run
// stops with a user error.
[[noreturn]] void run_mgondf_result_files(const RunSetup& s, const MethodStage& m, RunEnd end = RunEnd::normal);

std::string dump_solution(const MgondfArgs& a, const MgondfState& st, const Hvcm& cm);

}  // namespace hv::setup_driver
