// A master's start of its servants (`launch_servants`), at the first
// numbered pass of each subinterval: for each calculation given to a
// servant, its work folder is emptied of an earlier servant's files and
// gets the job file (`write_servant_job_file`: "PSP1", "MCMF", "KSNT",
// "SIDN"), the set file from the master's model tables
// (`write_servant_set_file`), the master's Command file as loaded, the
// auxiliary pair, and the SLC information file (`write_servant_inputs`);
// the program then starts through the job service with the servant option
// for that calculation and folder, standard input from /dev/null and
// standard error into the folder's standard-error file, and the master
// waits for it from then on.
#pragma once

#include <cstdint>
#include <string>

namespace hv {

// What the master hands its servants for one subinterval.
struct ServantJob {
  std::int32_t ksint = 1;   // the subinterval
  std::int32_t ksinta = 1;  // subintervals begun
  double sidone = 0.0, silen = 1.0, sitot = 1.0;  // shares of the simulation
  bool dovodurarpass1 = false;
};

struct ServantLauncher {
  // The program started as servant; blank: the running program.
  std::string program;
};
ServantLauncher& servant_launcher();

void launch_servants(const ServantJob& job, std::string& errmes);
void write_servant_job_file(std::int32_t k, const ServantJob& job, std::string& errmes);
void write_servant_set_file(std::int32_t k, std::string& errmes);
// The servant's Command file, auxiliary pair and SLC information file.
void write_servant_inputs(std::int32_t k, std::string& errmes);

}  // namespace hv
