// CPU time per action, when the run reports it (`rcpueachact`): the timing
// of single formulas, submatrices, backsolves and updates, one line per
// action, the kept times, and the report of the longest times of a kind.
//   `mgicpu1act`         the clock reading at the start of an action;
//   `mgcpu1act`          the end of an action (a statement number above 0),
//                        or the report of the longest times (below 0);
//   `mgcpu1actstring`    the text that names an action;
//   `mgcpu1actcpustring` the text of a time.
// A kind whose thread count (`run_settings().mgrun1`) is above 1 is timed
// by the wall clock, and its lines say "Elapsed" in place of "CPU".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

// One entry of the list of the longest submatrices (`tpsmcpuinfo`).
struct SmCpuInfo {
  std::int32_t vcno = 0;  // variable
  std::int32_t eqno = 0;  // equation
  float cputime = 0.0f;   // seconds
};
inline constexpr std::int32_t numsmcpuinfo = 10;

// The kept times, in seconds. Entry n of a per-object store is element
// n - 1; entries already reported are negated.
struct ActionTimes {
  std::vector<float> fmcputime;    // per formula (`mmnfm`)
  std::vector<float> vcbscputime;  // per backsolved variable (`mmnvc`)
  std::vector<float> csudcputime;  // per updated coefficient (`mmncs`)
  std::array<SmCpuInfo, numsmcpuinfo> smtopcpuinfo{};
  // The slot that the next longer submatrix overwrites (0 while the list
  // has never been used) and the time it holds.
  std::int32_t minsmtopcpupos = 0;
  float minsmtopcputime = 0.0f;
};
ActionTimes& action_times();
// Test aid: no stores, an unused submatrix list.
void reset_action_times();

// The three per-object stores at their capacities, every time 0 (the
// set-up does this when CPU times per action are reported).
void allocate_action_times(std::int32_t mmnfm, std::int32_t mmnvc, std::int32_t mmncs);
// Every formula time 0 (before each statement pass).
void clear_formula_times();

// acttp: "fm", "sm", "bs" or "ud"; any other stops the run.
void mgicpu1act(std::string_view acttp, double& startcpuvalue, std::string& errmes);
void mgcpu1act(std::string_view acttp, double startcpuvalue, std::int32_t igno, std::int32_t vcno,
               std::string& errmes);
// actstring and cpustring are fields (their size is their length; callers
// pass 256 and 20 characters). An unknown kind leaves `actstring` as it is.
void mgcpu1actstring(std::string_view acttp, std::int32_t igno, std::string_view varname, std::string& actstring,
                     std::string& errmes);
void mgcpu1actcpustring(float cpuseconds, std::string& cpustring, std::string& errmes);

}  // namespace hv
