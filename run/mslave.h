// Master and servant state of a run (module `mslave`): the role flags, the
// calculations given to servants, the master's names of every servant's
// folder and exchange files (per calculation 1 to 3), a servant's names of
// its own, and the process handles the job service keeps for a master's
// servants (`mslave_methods`). Data only; one record for the run.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace hv {

inline std::string blank512() { return std::string(512, ' '); }
using Names3 = std::array<std::string, 3>;
inline Names3 blank512x3() { return {blank512(), blank512(), blank512()}; }

struct MslaveState {
  bool isslave = false;   // this run is a servant
  bool ismaster = false;  // this run is a master
  std::array<bool, 3> dokmstslbyslave{};     // calculation k is done by a servant
  std::array<bool, 3> doingkmstslbyslave{};  // a servant runs calculation k, not yet seen finish
  std::array<std::int32_t, 3> slavekmstsl{};  // k when a servant does calculation k, else 0
  std::int32_t thisslavekmstsl = 0;  // the multi-step calculation this servant does
  std::int32_t thisslaveksint = 0;   // the subinterval this servant does
  std::int32_t thisslaveksinta = 0;  // second value of the job file's subinterval header
  bool masteruseshvisjobdone = true;  // the master also asks the job service
  // Number of servants of a master run, and the number first asked for.
  std::int32_t numberslaves = 0;
  std::int32_t maxnumberslaves = 0;
  std::string mastercmffile = blank512();  // the master's Command file

  // The master's names, per calculation.
  Names3 slaveworkdir = blank512x3(), slavesetinfofile = blank512x3(), slaveslcinfofile = blank512x3(),
         slavetopsolfile = blank512x3(), slaveoutputfile = blank512x3(), slavejobinfofile = blank512x3(),
         slavelogfile = blank512x3(), slavecmffile = blank512x3(), slavexsfile = blank512x3(),
         slavextfile = blank512x3(), slaveswkfile = blank512x3(), slavepwkfile = blank512x3(),
         slavesbtfile = blank512x3(), slavebcvfile = blank512x3(), slaveiwkfile = blank512x3(),
         slavepnsfile = blank512x3(), slaveensfile = blank512x3(), slavestopfile = blank512x3(),
         masterstopfile = blank512x3(), slavefinishedfile = blank512x3(), slaverunningfile = blank512x3(),
         slavestandarderrorfile = blank512x3();

  // A servant's names of its own folder and files.
  std::string thisslaveworkdir = blank512(), thisslavesetinfofile = blank512(), thisslaveslcinfofile = blank512(),
              thisslavetopsolfile = blank512(), thisslaveoutputfile = blank512(),
              thisslavejobinfofile = blank512(), thisslavelogfile = blank512(), thisslavecmffile = blank512(),
              thisslavexsfile = blank512(), thisslavextfile = blank512(), thisslaveswkfile = blank512(),
              thisslavepwkfile = blank512(), thisslavesbtfile = blank512(), thisslavebcvfile = blank512(),
              thisslaveiwkfile = blank512(), thisslavepnsfile = blank512(), thisslaveensfile = blank512(),
              thisslave_slavestopfile = blank512(), thisslave_masterstopfile = blank512(),
              thisslavefinishedfile = blank512(), thisslaverunningfile = blank512();

  // Short names of the work files.
  std::string slaveswkshortname = blank512(), slavepwkshortname = blank512(), slavesbtshortname = blank512(),
              slavebcvshortname = blank512(), slaveiwkshortname = blank512(), slaveensshortname = blank512(),
              slavepnsshortname = blank512();
  std::string slavemgmnzworkshortname = [] {
    std::string s = blank512();
    s.replace(0, 9, "hvxxx.w5k");
    return s;
  }();

  // Per calculation, the servant process for the job service (0: none).
  std::array<std::int64_t, 3> slaveprocesshandle{}, slavethreadhandle{};
};

MslaveState& mslave();

}  // namespace hv
