// The share of each shock for one step (`mgpshk`): a change shock is cut
// into equal parts, a percentage-change shock so that its parts, applied
// one after another to the levels value reached so far, make the whole
// shock. On the first pass of a simulation two checks look ahead for a
// percentage shock that would take its levels value to zero (or close to
// it before the last Gragg step).
//
// `StepPosition` gathers where a pass stands; `step_shock_settings` holds
// the run's settings of the partition that the run loops keep up to date
// (the step lengths of the approximate complementarity run and the
// solution method), and where the run stands with the Newton action and
// the right-hand-side setting of the pass, for the run's form of `mgprs`.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace hv {

struct StepPosition {
  std::int32_t kstep = 1, kstepa = 1, nstep = 1;  // step whose share is made; pass; steps
  std::int32_t ksint = 1, nsint = 1;              // subinterval and their number
  std::int32_t kmstsl = 1, nmstsl = 1;            // multi-step calculation and their number
  std::array<std::int32_t, 3> mstsl{1, 0, 0};     // steps of each calculation
  bool autacc = false;                            // automatic accuracy
  double sidone = 0.0, silen = 1.0;               // part done before this subinterval; its length
};

struct StepShockSettings {
  bool cpvrsl = false;                // steps of their own lengths (approximate complementarity run)
  double cpslen = 0.0, cpsdon = 0.0;  // this step's length and the part done, in subinterval fractions
  std::string meth0 = std::string(6, ' ');  // the solution method, "gragg" for Gragg's
  StepPosition pos;     // the pass now running
  char newtan = 'u';    // its Newton action
  bool fmrhsc = false;  // its right-hand sides are computed
};
StepShockSettings& step_shock_settings();

// Replaces `shock`(1..tshock) by the shares of step `pos.kstep`; `shcmp`(i)
// values belong to variable i, of type `cvctp`(i) and name `cvcnam`(i).
// `errmes` may come back with "W-Gragg not suitable this shock".
void mgpshk(const StepPosition& pos, std::int32_t numcvc, std::span<const std::int32_t> shcmp,
            std::span<const char> cvctp, std::span<const std::string> cvcnam, std::int32_t tshock,
            std::span<float> shock, std::string& errmes);

}  // namespace hv
