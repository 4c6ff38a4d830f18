// Master and servant state of a run (module `mslave`): the role flags, the
// calculations given to servants and the names of a servant's exchange
// files. Data only; one record for the run.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace hv {

struct MslaveState {
  bool isslave = false;   // this run is a servant
  bool ismaster = false;  // this run is a master
  std::array<bool, 3> dokmstslbyslave{};  // calculation k is done by a servant
  // The servant's Finished file, which the master polls for (512 characters).
  std::string thisslavefinishedfile = std::string(512, ' ');
  // The master stop file written by a servant that stops on a fatal error.
  std::string thisslave_masterstopfile = std::string(512, ' ');
  // The job file the master wrote for this servant, and what it tells.
  std::string thisslavejobinfofile = std::string(512, ' ');
  std::string thisslavexsfile = std::string(512, ' ');  // Auxiliary Statement file the master gave
  std::string thisslavextfile = std::string(512, ' ');  // Auxiliary Table file the master gave
  std::string mastercmffile = std::string(512, ' ');  // the master's Command file
  std::int32_t thisslavekmstsl = 0;  // the multi-step calculation this servant does
  // Number of servants of a master run (at most 3), and a servant's log file.
  std::int32_t numberslaves = 0;
  std::int32_t maxnumberslaves = 0;
  std::string thisslavelogfile = std::string(512, ' ');
  // A servant's output file (its Solution file) and SLC information file.
  std::string thisslaveoutputfile = std::string(512, ' ');
  std::string thisslaveslcinfofile = std::string(512, ' ');
  // Work files the master made for a servant (512 characters each).
  std::string thisslavepwkfile = std::string(512, ' ');
  std::string thisslaveiwkfile = std::string(512, ' ');
  std::string thisslavepnsfile = std::string(512, ' ');
  std::string thisslaveensfile = std::string(512, ' ');
  std::string thisslavesbtfile = std::string(512, ' ');
  // The work folder of the servant of each multi-step calculation.
  std::array<std::string, 3> slaveworkdir{std::string(512, ' '), std::string(512, ' '), std::string(512, ' ')};
};

MslaveState& mslave();

}  // namespace hv
