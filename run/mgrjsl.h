// A servant's reader of the job file its master wrote (`mgrjsl`), one
// action at a time: "psp1" the VoduRar pass-1 flag (header "PSP1"),
// "cmffile" the master's Command-file name ("MCMF", into `mastercmffile`
// of run/mslave.h), "ksint" the subinterval and the shares of the
// simulation ("KSNT", "SIDN"), "rest" those and the master's further
// settings ("CPDA", "LNZ1", "NZBG", "US48", "MSTS" into `cumcol`, "P2L2").
// What the master sent is checked before it is used: the subinterval must
// lie in the run and the shares satisfy 0 <= done <= total <= 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hv {

struct JobFileValues {
  std::int32_t ksinttodo = 0, ksintatouse = 0;
  double sidone = 0.0, silen = 0.0, sitot = 0.0;
  std::int32_t lhsnz1 = 0;
  bool use48 = false;
  std::int32_t mmnzmaster = 0, mmnz1master = 0, mmnz2master = 0;
  bool mastercpdoac = false;
  bool masterdovodurarpass1 = false;
  bool piv2lh2valid = false;
};

// `nsint` is the number of subintervals of the run ("ksint", "rest").
void mgrjsl(std::string_view action, std::int32_t totrow, std::int32_t nsint, JobFileValues& out,
            std::string& errmes);
// `mgrjsl` with the action "cmffile".
void mgrjsl_cmffile(std::string& errmes);

}  // namespace hv
